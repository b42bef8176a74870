// Sharing a converter as text from the sheet: export by the title's menu or the keys, through
// the desktop's file dialog; import in configure mode, written only by Save and undone by
// Cancel; a faulty file reported in one message with every line and nothing changed.

#include "ConverterTestSupport.h"

#include "converter/ConverterRecords.h"
#include "converter/ConverterText.h"
#include "store/Records.h"

#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace crvn;
using namespace crvn::test;
using namespace crvn::test::converter;

namespace
{

// Cuts one converter's block out of a whole data-file image. Record numbers count from 1, so the
// title record's number minus one gives the block's first record. The block spans kBlockRecords
// records of kRecordSize bytes each, and the qint64 casts keep the offset multiplication out of
// int range.
QByteArray blockBytes(const QByteArray& image, int converter)
{
    return image.mid(qint64(rec::kConverterTitle(converter) - 1) * kRecordSize,
                     qint64(crvn::converter::kBlockRecords) * kRecordSize);
}

// Gives an empty array when the file cannot be opened, so an export that never happened compares
// unequal to any non-empty expected text.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate makes the new bytes replace any longer earlier content. A QVERIFY or QCOMPARE failing
// here records the failure but only returns from this helper, so the caller keeps running.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// The text of a shipped converter as the core writes it, read from a copy of its own.
QByteArray shippedText(int converter)
{
    // Reads from a private copy of the shipped file, so the fixture's own data file is never
    // opened here. An open failure gives an empty array, and so does a converter that
    // readConverterText cannot read.
    TestDataFile copy(shippedDataFile());
    DataFile file;
    if (file.open(copy.path()).status != DataFile::OpenStatus::Ok)
        return {};
    const auto text = crvn::converter::readConverterText(file, converter);
    return text ? crvn::converter::writeConverterText(*text) : QByteArray();
}

// While it lives, answers every file dialog the program opens as a user does: clicks into the
// file name box, types the path over what stands there and presses Enter; or presses Escape
// when the path is empty.
class FileDialogAnswer
{
public:
    // Polls every 5 ms. The timer runs inside a modal dialog's own event loop, which is why a
    // dialog opened by a blocking call still gets answered. The timer is a member, so the polling
    // ends when this object goes out of scope.
    explicit FileDialogAnswer(QString path) : m_path(std::move(path))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    int dialogs() const { return m_dialogs; }
    QFileDialog::AcceptMode lastMode() const { return m_mode; }
    QString suggestedName() const { return m_suggested; }

private:
    void answer()
    {
        // A null pointer, meaning no modal widget or one that is no file dialog, ends the tick
        // with nothing done.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // A user answers once the dialog has come up in front, with the keyboard in it.
        if (!dialog || !dialog->isVisible() || !dialog->isActiveWindow() || dialog == m_answered)
            return;
        // Remembering the answered dialog keeps later ticks from typing into it again while it
        // closes. QPointer turns null when that dialog is destroyed, so a later dialog at the same
        // address still counts as new.
        m_answered = dialog;
        ++m_dialogs;
        m_mode = dialog->acceptMode();
        // When this line edit is missing, the QVERIFY fails and returns from answer(). No key is
        // pressed, and the dialog stays open.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // Read before typing, because typing replaces the text that the program suggested.
        m_suggested = name->text();
        if (m_path.isEmpty()) {
            realKeyClick(Qt::Key_Escape);
            return;
        }
        QVERIFY(typeInto(name, m_path));
        realKeyClick(Qt::Key_Return);
        // A completion list that took the first Enter.
        if (dialog->isVisible())
            realKeyClick(Qt::Key_Return);
    }

    QString m_path;
    QTimer m_timer;
    QPointer<QFileDialog> m_answered;
    int m_dialogs = 0;
    QFileDialog::AcceptMode m_mode = QFileDialog::AcceptOpen;
    QString m_suggested;
};

// An action of a menu by its objectName, or by its text without the "&" and the shortcut.
QString actionKey(const QAction* action)
{
    // Example: an action with no objectName and the text "&Paste\tCtrl+V" gives "Paste". The part
    // after the tab is dropped first, and then every "&" is removed.
    if (!action->objectName().isEmpty())
        return action->objectName();
    return action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

// Right-clicks the title and picks one of its menu's actions with the mouse; the menu's actions
// as the user saw them come back through `seen` (actionKey -> enabled).
void pickFromTitleMenu(GeneralConverter& sheet, const QString& action,
                       QMap<QString, bool>* seen = nullptr)
{
    // Set from inside the callback, so it proves that the menu was really shown and not only
    // requested.
    bool shown = false;
    const bool picked = pickFromContextMenu(sheet.UnitTitle, [&](QMenu& menu) {
        shown = true;
        QAction* chosen = nullptr;
        // Every non-separator action goes into `seen` with its enabled state. When several actions
        // share a key, the last one is picked.
        for (QAction* a : menu.actions()) {
            if (seen && !a->isSeparator())
                (*seen)[actionKey(a)] = a->isEnabled();
            if (actionKey(a) == action)
                chosen = a;
        }
        return chosen;
    });
    QVERIFY(shown);
    // A closed menu can leave the window without activation. Activating it again lets later real
    // key presses reach the sheet.
    if (!picked) {
        // Nothing was picked: the menu was closed, and the window is made active again.
        QWidget* window = sheet.UnitTitle->window();
        window->activateWindow();
        QVERIFY(makeActive(window));
    }
}

// The title that a converter's title record holds, trimmed.
QString storedTitle(const TestDataFile& file, int converter)
{
    // Skips the record's first two bytes and reads 36 bytes as Latin-1. Trimming removes the
    // spaces that pad a short title.
    return QString::fromLatin1(file.record(rec::kConverterTitle(converter)).mid(2, 36)).trimmed();
}

struct SheetFixture {
    // The fixture works on its own copy of the given file, by default the shipped one. Every write
    // a test causes lands in that copy, and the temporary directory holds the text files it
    // exchanges.
    explicit SheetFixture(const QString& copyOf = shippedDataFile()) : data(copyOf) {}
    TestDataFile data;
    QTemporaryDir files;
    std::unique_ptr<MDIForm1> main;
    GeneralConverter* sheet = nullptr;

    // Opens converter 1..33 of the shipped file through its slot button.
    bool open(int converter)
    {
        main = shownMainWindow(data);
        if (!main)
            return false;
        // Converters 13 to 33 sit in group 2 at slot converter - 12; for example, converter 33 is
        // slot 21 of group 2.
        if (converter > 12)
            clickGroup(*main, 2);
        clickSlot(*main, converter > 12 ? converter - 12 : converter);
        sheet = main->converterSheet();
        // Fails if the main window did not come up, no sheet opened, or the sheet shows another
        // converter than the one asked for.
        return sheet && sheet->converterNumber() == converter;
    }
    QString file(const QString& name) const { return files.filePath(name); }
};

} // namespace

class TestConverterExchange : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function, so a German locale set by one test or data row does not leak
    // into the next.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void exportWritesTheStoredConverter_data();
    void exportWritesTheStoredConverter();
    void exportInConfigureModeWritesTheScreen();
    void importThenSaveGivesBackTheBuiltInBytes_data();
    void importThenSaveGivesBackTheBuiltInBytes();
    void cancelUndoesAnImport();
    void faultyFileChangesNothing_data();
    void faultyFileChangesNothing();
    void importIsOfferedInConfigureModeOnly();
    void importRefusesWhatIsNoFileAtOnce_data();
    void importRefusesWhatIsNoFileAtOnce();
    void failedWriteIsReported();
    void exportNeverReplacesTheDataFile();
    void leavingTheSheetAsksAboutUnsavedEdits_data();
    void leavingTheSheetAsksAboutUnsavedEdits();
};

void TestConverterExchange::exportWritesTheStoredConverter_data()
{
    QTest::addColumn<int>("converter");
    QTest::addColumn<bool>("byKeys");
    QTest::addColumn<QString>("locale");
    QTest::newRow("Length, title menu") << 6 << false << "en_US";
    QTest::newRow("Length, keys") << 6 << true << "en_US";
    QTest::newRow("group 2, keys, German desktop") << 33 << true << "de_DE";
}

void TestConverterExchange::exportWritesTheStoredConverter()
{
    QFETCH(int, converter);
    QFETCH(bool, byKeys);
    QFETCH(QString, locale);
    // Set before the sheet opens, so the sheet formats its numbers in this locale. The exported
    // text must still match the core's text byte for byte.
    QLocale::setDefault(QLocale(locale));
    SheetFixture f;
    QVERIFY(f.open(converter));
    const QByteArray before = f.data.bytes();
    const QString path = f.file(QStringLiteral("shared.txt"));

    FileDialogAnswer dialog(path);
    if (byKeys)
        QVERIFY(realKeyClick(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier));
    else
        pickFromTitleMenu(*f.sheet, QStringLiteral("ExportConverter"));
    // Exactly one dialog, in save mode, offering the title plus ".txt" as the name.
    QCOMPARE(dialog.dialogs(), 1);
    QCOMPARE(dialog.lastMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog.suggestedName(), f.sheet->UnitTitle->text() + QStringLiteral(".txt"));
    const QByteArray expected = shippedText(converter);
    // Checks the format's first two lines: the fixed header, then the title line with a tab
    // between the key and the sheet's title.
    QVERIFY(expected.startsWith("Corvane converter 1\ntitle\t" +
                                f.sheet->UnitTitle->text().toUtf8() + "\n"));
    QCOMPARE(readAll(path), expected);
    // Exporting must not write a single byte of the data file.
    QCOMPARE(f.data.bytes(), before);
}

void TestConverterExchange::exportInConfigureModeWritesTheScreen()
{
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    SheetFixture f;
    QVERIFY(f.open(6));
    const QByteArray before = f.data.bytes();
    // Command1 switches the sheet into configure mode. The edits below stay on screen only and are
    // never saved.
    click(f.sheet->Command1);
    QVERIFY(typeInto(f.sheet->UnitName[0], QStringLiteral("Meter")));
    // Typed with a German decimal comma. The exported line must end in "0.001", so the text file
    // holds the factor with a point whatever the desktop's locale is.
    QVERIFY(typeInto(f.sheet->UnitFactor[1], QStringLiteral("0,001")));
    click(f.sheet->Check1[2]); // hidden now
    const QString path = f.file(QStringLiteral("edited.txt"));
    {
        FileDialogAnswer dialog(path);
        QVERIFY(realKeyClick(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier));
        QCOMPARE(dialog.dialogs(), 1);
    }
    // In this exported file, list index 4 holds the first unit row and indices 5 and 6 the next
    // two. value() returns an empty array for a missing line, so a short file fails the comparison
    // without crashing.
    const QList<QByteArray> lines = readAll(path).split('\n');
    QCOMPARE(lines.value(4), QByteArray("1\tMeter\t1"));
    QVERIFY(lines.value(5).endsWith("\t0.001"));
    // The third row was unchecked before the export, so its shown flag is written as 0.
    QVERIFY(lines.value(6).startsWith("0\t"));
    QCOMPARE(f.data.bytes(), before);
}

void TestConverterExchange::importThenSaveGivesBackTheBuiltInBytes_data()
{
    // A few built-in converters on an English and a German desktop; the text's own round trip
    // of every one is the core's.
    QTest::addColumn<int>("converter");
    QTest::addColumn<QString>("locale");
    QTest::newRow("Area, German") << 1 << "de_DE";
    QTest::newRow("Length, English") << 6 << "en_US";
    QTest::newRow("converter 33, German") << 33 << "de_DE";
}

void TestConverterExchange::importThenSaveGivesBackTheBuiltInBytes()
{
    QFETCH(int, converter);
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    SheetFixture f;
    // Taken before the sheet opens, so it is the block exactly as the shipped file stores it.
    const QByteArray original = blockBytes(f.data.bytes(), converter);
    QVERIFY(f.open(converter));
    const QString title = f.sheet->UnitTitle->text();
    const QString path = f.file(QStringLiteral("round trip.txt"));
    {
        FileDialogAnswer dialog(path);
        pickFromTitleMenu(*f.sheet, QStringLiteral("ExportConverter"));
        QCOMPARE(dialog.dialogs(), 1);
    }

    // The converter emptied and stored so, then imported again.
    click(f.sheet->Command1);
    click(f.sheet->Command6);
    click(f.sheet->Command2);
    const QByteArray cleared = f.data.bytes();
    QVERIFY(blockBytes(cleared, converter) != original);
    QCOMPARE(f.main->slotButton(converter > 12 ? converter - 12 : converter)->text(), QString());
    {
        FileDialogAnswer dialog(path);
        MessageBoxAnswer boxes(QMessageBox::Ok);
        pickFromTitleMenu(*f.sheet, QStringLiteral("ImportConverter"));
        QCOMPARE(dialog.dialogs(), 1);
        QCOMPARE(dialog.lastMode(), QFileDialog::AcceptOpen);
        // A clean import shows no message box at all.
        QCOMPARE(boxes.texts(), QStringList());
    }
    QCOMPARE(f.sheet->UnitTitle->text(), title);
    // The slot's caption follows the imported title before anything is saved.
    QCOMPARE(f.main->slotButton(converter > 12 ? converter - 12 : converter)->text(), title);
    QVERIFY(!f.sheet->UnitName[0]->text().isEmpty());
    QVERIFY(f.sheet->Check1[0]->isChecked());
    QVERIFY(f.sheet->isConfigureMode());
    QCOMPARE(f.data.bytes(), cleared); // nothing written before Save

    click(f.sheet->Command1); // "Finish Config."
    QVERIFY(!f.sheet->isConfigureMode());
    // Leaving configure mode writes the imported converter, and its block equals the built-in
    // bytes again.
    QCOMPARE(blockBytes(f.data.bytes(), converter), original);
    // Every record of the block changed from the cleared state, and nothing outside it. The count
    // alone allows no other record to change.
    QCOMPARE(changedRecords(cleared, f.data.bytes()).size(), crvn::converter::kBlockRecords);
}

void TestConverterExchange::cancelUndoesAnImport()
{
    SheetFixture f;
    QVERIFY(f.open(6));
    const QByteArray before = f.data.bytes();
    const QStringList namesBefore = rowNames(*f.sheet);
    const QString path = f.file(QStringLiteral("mass.txt"));
    // The file holds converter 7, titled Mass, so the import visibly replaces the Length sheet's
    // rows and title.
    writeAll(path, shippedText(7));

    click(f.sheet->Command1);
    {
        FileDialogAnswer dialog(path);
        QVERIFY(realKeyClick(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier));
        QCOMPARE(dialog.dialogs(), 1);
    }
    QCOMPARE(f.sheet->UnitTitle->text(), QStringLiteral("Mass"));
    QCOMPARE(f.main->slotButton(6)->text(), QStringLiteral("Mass"));
    QVERIFY(rowNames(*f.sheet) != namesBefore);

    // Command5 leaves configure mode without saving. The sheet, the slot caption and the data file
    // must all return to Length as stored.
    click(f.sheet->Command5);
    QVERIFY(!f.sheet->isConfigureMode());
    QCOMPARE(rowNames(*f.sheet), namesBefore);
    QCOMPARE(f.sheet->UnitTitle->text(), QStringLiteral("Length"));
    QCOMPARE(f.main->slotButton(6)->text(), QStringLiteral("Length"));
    QCOMPARE(f.data.bytes(), before);
}

void TestConverterExchange::faultyFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("faults");
    const QByteArray head = "Corvane converter 1\ntitle\tT\ndecimal\tDefault\n";
    QTest::newRow("missing header")
        << QByteArray("title\tT\n1\tA\t1\n")
        << QStringList{"Line 1: the file does not start with \"Corvane converter 1\""};
    QTest::newRow("later version")
        << QByteArray("Corvane converter 3\n")
        << QStringList{"Line 1: the file was made by a later version of the program"};
    QTest::newRow("name over 36")
        << head + "1\tThis name is far too long for the data file\t1\n"
        << QStringList{"Line 4: the name \"This name is far too long for the data file\" is "
                       "longer than 36 characters (43)"};
    QTest::newRow("characters the file cannot store")
        << head + "1\tOK\t1\n1\tα particle\t2\n"
        << QStringList{"Line 5: the name \"α particle\" holds characters the data file cannot "
                       "store: \"α\" (U+03B1)"};
    QByteArray many = head;
    for (int i = 0; i < 50; ++i)
        many += "1\tU" + QByteArray::number(i) + "\t" + QByteArray::number(i + 1) + "\n";
    QTest::newRow("50 units") << many << QStringList{"Line 53: more than 49 units"};
    // A German decimal comma is no number in the file's format, and a shown flag other than 0 or 1
    // is refused. Both faults must appear together in one message.
    QTest::newRow("factor no number, German style, and a bad flag")
        << head + "1\tA\t1\n1\tB\t2,5\nx\tC\t3\n"
        << QStringList{"Line 5: the factor \"2,5\" of \"B\" is not a number",
                       "Line 6: the shown flag \"x\" is neither 0 nor 1"};
}

void TestConverterExchange::faultyFileChangesNothing()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, faults);
    SheetFixture f;
    QVERIFY(f.open(6));
    const QByteArray before = f.data.bytes();
    const QString path = f.file(QStringLiteral("faulty.txt"));
    writeAll(path, text);

    click(f.sheet->Command1);
    // An unsaved edit typed before the import must survive the failed import unchanged.
    QVERIFY(typeInto(f.sheet->UnitName[3], QStringLiteral("Typed before")));
    const QStringList namesBefore = rowNames(*f.sheet);
    {
        FileDialogAnswer dialog(path);
        MessageBoxAnswer boxes(QMessageBox::Ok);
        pickFromTitleMenu(*f.sheet, QStringLiteral("ImportConverter"));
        QCOMPARE(dialog.dialogs(), 1);
        QCOMPARE(boxes.texts().size(), 1);
        const QString message = boxes.texts().constFirst();
        // The message names the file and every expected fault. Counting "Line " makes sure no
        // other line is reported.
        QVERIFY2(message.contains(path), qPrintable(message));
        for (const QString& fault : faults)
            QVERIFY2(message.contains(fault), qPrintable(message));
        QCOMPARE(message.count(QStringLiteral("Line ")), faults.size());
    }
    QCOMPARE(rowNames(*f.sheet), namesBefore);
    QCOMPARE(f.sheet->UnitTitle->text(), QStringLiteral("Length"));
    QCOMPARE(f.main->slotButton(6)->text(), QStringLiteral("Length"));
    // The sheet stays in configure mode, and the data file stays untouched.
    QVERIFY(f.sheet->isConfigureMode());
    QCOMPARE(f.data.bytes(), before);
}

void TestConverterExchange::importIsOfferedInConfigureModeOnly()
{
    SheetFixture f;
    QVERIFY(f.open(6));
    const QString path = f.file(QStringLiteral("any.txt"));
    writeAll(path, shippedText(7));
    // Puts text on the clipboard, so Paste has something to insert once the title can be edited.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));

    FileDialogAnswer dialog(path);
    QMap<QString, bool> seen;
    pickFromTitleMenu(*f.sheet, QStringLiteral("ImportConverter"), &seen);
    QCOMPARE(seen.value(QStringLiteral("ExportConverter")), true);
    // The default of true makes a missing action fail the check as well. The action must be listed
    // and be disabled.
    QCOMPARE(seen.value(QStringLiteral("ImportConverter"), true), false);
    QVERIFY(seen.contains(QStringLiteral("Copy")));
    QVERIFY(!seen.value(QStringLiteral("Paste"))); // the title is read-only
    // The keyboard is back in the title once the menu has gone.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.sheet->UnitTitle));
    // The import keys do nothing outside configure mode either. The wait gives a dialog time to
    // appear, and the 5 ms polling would have counted it.
    QVERIFY(realKeyClick(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier));
    QTest::qWait(50);
    QCOMPARE(dialog.dialogs(), 0);
    QCOMPARE(f.sheet->UnitTitle->text(), QStringLiteral("Length"));

    // In configure mode the box's own menu serves editing as before.
    click(f.sheet->Command1);
    seen.clear();
    pickFromTitleMenu(*f.sheet, QStringLiteral("Paste"), &seen);
    // In configure mode import is enabled and the title's own Paste works, inserting the clipboard
    // text. No file dialog opens.
    QCOMPARE(seen.value(QStringLiteral("ImportConverter")), true);
    QCOMPARE(seen.value(QStringLiteral("Paste")), true);
    QVERIFY(f.sheet->UnitTitle->text().contains(QStringLiteral("pasted")));
    QCOMPARE(dialog.dialogs(), 0);
}

void TestConverterExchange::importRefusesWhatIsNoFileAtOnce_data()
{
    QTest::addColumn<QString>("plant");
    QTest::addColumn<QString>("told");
    QTest::newRow("a named pipe another process holds open") << "pipe"
                                                             << "it is a named pipe, not a file";
    QTest::newRow("a device") << "device"
                              << "it is a device, not a file";
}

// A named pipe that another process holds open, or a device, picked in the import's dialog: the
// window says why at once instead of waiting on it, and nothing changes.
void TestConverterExchange::importRefusesWhatIsNoFileAtOnce()
{
    QFETCH(QString, plant);
    QFETCH(QString, told);
    SheetFixture f;
    QVERIFY(f.open(6));
    const QByteArray before = f.data.bytes();
    // The device row uses /dev/zero. The pipe row replaces it with a FIFO in the temporary
    // directory.
    QString path = QStringLiteral("/dev/zero");
    pid_t holder = -1;
    if (plant == QLatin1String("pipe")) {
        path = f.file(QStringLiteral("shared.txt"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // The child opens the FIFO for reading and writing, which does not wait for a partner, and
        // then sleeps in pause(). It holds the pipe open until it is killed. _exit leaves the
        // child without running the parent's exit handlers.
        holder = ::fork();
        if (holder == 0) {
            if (::open(QFile::encodeName(path).constData(), O_RDWR) >= 0)
                ::pause();
            ::_exit(0);
        }
    }
    // Kills and reaps the child on every way out of the test, including a failed QVERIFY that
    // returns early.
    const auto ended = qScopeGuard([holder] {
        if (holder > 0) {
            ::kill(holder, SIGKILL);
            ::waitpid(holder, nullptr, 0);
        }
    });
    click(f.sheet->Command1);
    const QStringList namesBefore = rowNames(*f.sheet);
    {
        FileDialogAnswer dialog(path);
        MessageBoxAnswer boxes(QMessageBox::Ok);
        pickFromTitleMenu(*f.sheet, QStringLiteral("ImportConverter"));
        QCOMPARE(dialog.dialogs(), 1);
        QCOMPARE(boxes.texts().size(), 1);
        const QString message = boxes.texts().constFirst();
        // The one message must name the path and give the reason that fits what was picked.
        QVERIFY2(message.contains(path) && message.contains(told), qPrintable(message));
    }
    QCOMPARE(rowNames(*f.sheet), namesBefore);
    QVERIFY(f.sheet->isConfigureMode());
    QCOMPARE(f.data.bytes(), before);
}

void TestConverterExchange::failedWriteIsReported()
{
    // The test needs /dev/full, whose every write fails for want of space.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    SheetFixture f;
    QVERIFY(f.open(6));
    FileDialogAnswer dialog(QStringLiteral("/dev/full"));
    // The path exists, so the program first asks whether to replace it. Yes answers that question,
    // and the last box is the report.
    MessageBoxAnswer boxes(QMessageBox::Yes); // replace the "existing file", then the report
    QVERIFY(realKeyClick(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier));
    QCOMPARE(dialog.dialogs(), 1);
    QVERIFY(!boxes.texts().isEmpty());
    const QString report = boxes.texts().constLast();
    QVERIFY2(report.contains(QStringLiteral("/dev/full")), qPrintable(report));
    // The report carries the system's text for ENOSPC.
    QVERIFY2(report.contains(QStringLiteral("No space left on device")), qPrintable(report));
}

// The data file, here reached through a link, is refused with the reason; not a byte of it changes.
void TestConverterExchange::exportNeverReplacesTheDataFile()
{
    SheetFixture f;
    QVERIFY(f.open(6));
    const QString link = f.file(QStringLiteral("Length.txt"));
    // A symbolic link named like a suggested export leads to the fixture's data file. Following it
    // must be refused.
    QVERIFY(QFile::link(f.data.path(), link));
    const QByteArray before = f.data.bytes();
    FileDialogAnswer dialog(link);
    MessageBoxAnswer boxes(QMessageBox::Yes); // replace the "existing file", then the report
    QVERIFY(realKeyClick(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier));
    QCOMPARE(dialog.dialogs(), 1);
    QVERIFY(!boxes.texts().isEmpty());
    const QString report = boxes.texts().constLast();
    QVERIFY2(report.contains(QStringLiteral("it is the program's data file")), qPrintable(report));
    // The refusal leaves the data file byte for byte as it was.
    QCOMPARE(f.data.bytes(), before);
}

// Configure mode with a typed title or an imported converter on the Length sheet (slot 6), then
// something that closes the sheet or puts another converter on it: the question, and after each
// answer the records, the slot's caption and what the sheet shows.
void TestConverterExchange::leavingTheSheetAsksAboutUnsavedEdits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("answer");
    // Each answer is crossed with both kinds of edit and all six ways of leaving: 2 × 6 × 3 = 36
    // rows.
    const QList<std::pair<const char*, int>> answers = {{"Save", QMessageBox::Save},
                                                        {"Discard", QMessageBox::Discard},
                                                        {"Cancel", QMessageBox::Cancel}};
    for (const char* edit : {"title", "import"}) {
        for (const char* way : {"Close", "X", "slot", "group", "finder", "toolbar"}) {
            for (const auto& [name, answer] : answers)
                QTest::addRow("%s, %s, %s", edit, way, name)
                    << QString::fromLatin1(edit) << QString::fromLatin1(way) << answer;
        }
    }
}

void TestConverterExchange::leavingTheSheetAsksAboutUnsavedEdits()
{
    QFETCH(QString, edit);
    QFETCH(QString, way);
    QFETCH(int, answer);
    SheetFixture f;
    QVERIFY(f.open(6));
    const QByteArray before = f.data.bytes();
    click(f.sheet->Command1);
    // "Brine" is the typed title. The import row uses "Mass", the title of converter 7's text.
    QString title = QStringLiteral("Brine");
    if (edit == QLatin1String("title")) {
        QVERIFY(typeInto(f.sheet->UnitTitle, title));
    } else {
        title = QStringLiteral("Mass");
        const QString path = f.file(QStringLiteral("mass.txt"));
        writeAll(path, shippedText(7));
        FileDialogAnswer dialog(path);
        QVERIFY(realKeyClick(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier));
        QCOMPARE(dialog.dialogs(), 1);
    }
    // The unsaved title already shows on slot 6's caption, and the question must quote it.
    QCOMPARE(f.main->slotButton(6)->text(), title);

    QStringList asked;
    {
        MessageBoxAnswer reply{QMessageBox::StandardButton(answer)};
        if (way == QLatin1String("Close"))
            click(f.sheet->Command3);
        else if (way == QLatin1String("X"))
            click(f.sheet->Command4);
        else if (way == QLatin1String("slot"))
            clickSlot(*f.main, 9);
        else if (way == QLatin1String("group"))
            clickGroup(*f.main, 2);
        else if (way == QLatin1String("toolbar"))
            clickToolbar(*f.main, QStringLiteral("Pressure"));
        else {
            // The finder path clicks the find entry, waits for the finder's window to become
            // active and types a unit name. Enter then opens the converter it finds.
            realClick(f.main->FindEntry);
            auto* finder = f.main->toolWindow(Tool::Finder);
            QVERIFY(finder);
            QTRY_COMPARE(QApplication::activeWindow(), finder);
            QVERIFY(realKeyClicks(QStringLiteral("kilopascal")));
            QVERIFY(realKeyClick(Qt::Key_Return));
        }
        asked = reply.texts();
    }
    // Exactly one question, quoting the edited title, whichever way is used to leave.
    QCOMPARE(asked, QStringList({u"Save changes to the converter \"%1\"?"_qs.arg(title)}));

    if (answer == QMessageBox::Cancel) {
        // Everything stays as it was: the sheet with its edits, the slot still the current one.
        QCOMPARE(f.data.bytes(), before);
        QCOMPARE(f.main->converterSheet(), f.sheet);
        QVERIFY(f.sheet->isVisible());
        QVERIFY(f.sheet->isConfigureMode());
        QCOMPARE(f.sheet->converterNumber(), 6);
        QCOMPARE(f.sheet->UnitTitle->text(), title);
        QCOMPARE(f.main->groupNumber(), 1);
        QCOMPARE(f.main->slotButton(6)->text(), title);
        // Slot 6 stays the current slot, and its button stays disabled.
        QVERIFY(!f.main->slotButton(6)->isEnabled());
        return;
    }

    const bool saved = answer == QMessageBox::Save;
    // Save stores the edited title. Discard leaves "Length" in the record.
    const QString stored = saved ? title : QStringLiteral("Length");
    QCOMPARE(storedTitle(f.data, 6), stored);
    if (saved) {
        // A save may touch only records of converter 6's block, from its title record up to the
        // one before converter 7's title record.
        for (const int record : changedRecords(before, f.data.bytes())) {
            QVERIFY2(record >= rec::kConverterTitle(6) && record < rec::kConverterTitle(7),
                     qPrintable(QString::number(record)));
        }
    } else {
        QCOMPARE(f.data.bytes(), before);
    }
    if (way == QLatin1String("Close") || way == QLatin1String("X")) {
        // Polled, because the sheet goes away only after the question is answered.
        QTRY_VERIFY(!f.main->converterSheet());
        QVERIFY(f.main->isSheetClosed());
    } else if (way == QLatin1String("group")) {
        // A group switch keeps converter 6 on the sheet, now showing the stored title. Switching
        // back to group 1 lets the checks below read slot 6's caption.
        QCOMPARE(f.main->groupNumber(), 2);
        QCOMPARE(f.sheet->converterNumber(), 6);
        QCOMPARE(f.sheet->UnitTitle->text(), stored);
        clickGroup(*f.main, 1);
    } else {
        // The slot, the toolbar and the finder all put converter 9 on the sheet, showing its
        // stored title.
        QCOMPARE(f.sheet->converterNumber(), 9);
        QCOMPARE(f.sheet->UnitTitle->text(), storedTitle(f.data, 9));
    }
    QCOMPARE(f.main->groupNumber(), 1);
    QCOMPARE(f.main->slotButton(6)->text(), stored);
}

QTEST_MAIN(TestConverterExchange)
#include "tst_converterexchange.moc"
