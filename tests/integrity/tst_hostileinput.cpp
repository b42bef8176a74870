// Hostile texts typed into every text box of every window: nothing crashes or hangs, no box or
// label shows "inf" or "nan", and the box being edited keeps what was typed into it.

#include "IntegritySupport.h"
#include "converter/ConverterMath.h"
#include "support/TestSupport.h"
#include "support/ToolWindows.h"

#include <QLabel>
#include <QPointer>
#include <QRegularExpression>

#include <functional>

using namespace crvn;
using namespace crvn::test;
using namespace crvn::test::integrity;

namespace
{

using Opener = std::function<QWidget*(MDIForm1&)>;

struct Window {
    const char* name;
    Opener open;
};

QWidget* openSheet(MDIForm1& main, bool configure)
{
    QTest::mouseClick(main.groupButton(1), Qt::LeftButton);
    QTest::mouseClick(main.slotButton(6), Qt::LeftButton);
    GeneralConverter* sheet = main.converterSheet();
    if (sheet && configure && !sheet->isConfigureMode())
        QTest::mouseClick(sheet->Command1, Qt::LeftButton);
    return sheet;
}

QList<Window> windows()
{
    const auto tool = [](Tool t) { return [t](MDIForm1& main) { return main.openTool(t); }; };
    return {
        {"converter sheet", [](MDIForm1& main) { return openSheet(main, false); }},
        {"converter sheet configuring", [](MDIForm1& main) { return openSheet(main, true); }},
        {"temperature", tool(Tool::Temperature)},
        {"dB/dBm", tool(Tool::DbDbm)},
        {"percentage", tool(Tool::Percentage)},
        {"solution", tool(Tool::Solution)},
        {"loan", tool(Tool::Loan)},
        {"personal clock", tool(Tool::FunClock)},
        {"world clock", tool(Tool::WorldClock)},
        {"group renaming", tool(Tool::GroupRenaming)},
    };
}

QList<std::pair<const char*, QString>> hostileTexts()
{
    return {
        {"empty", QString()},
        {"blanks", QStringLiteral("     ")},
        {"10000 digits", QString(10000, QLatin1Char('9'))},
        {"10000 letters", QString(10000, QLatin1Char('x'))},
        {"1e309", QStringLiteral("1e309")},
        {"-1e309", QStringLiteral("-1e309")},
        {"1e-400", QStringLiteral("1e-400")},
        {"largest double", QStringLiteral("1.7976931348623157e308")},
        {"smallest denormal", QStringLiteral("4.9e-324")},
        {"-0", QStringLiteral("-0")},
        {"NaN", QStringLiteral("NaN")},
        {"Inf", QStringLiteral("Inf")},
        {"-Infinity", QStringLiteral("-Infinity")},
        {"control characters", QStringLiteral("1\x01\x07\t\x1b\r\n2")},
        {"outside the code page", QStringLiteral("\u20ac\u00fc\u65e5\u672c \U0001F600 \u0416")},
        {"grouping misplaced", QStringLiteral("1,2,3.4,5")},
        {"decimal comma", QStringLiteral("1.234,5")},
        {"huge integer", QStringLiteral("99999999999999999999999999")},
        {"date-like", QStringLiteral("31/02/99999 25:61")},
    };
}

// The text boxes a user can type into: line edits, editable combo boxes, multi-line boxes.
QList<QWidget*> editableBoxes(QWidget* window)
{
    QList<QWidget*> boxes;
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly())
            boxes << e;
    }
    for (QTextEdit* e : window->findChildren<QTextEdit*>()) {
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly())
            boxes << e;
    }
    return boxes;
}

QString textOf(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* e = qobject_cast<QTextEdit*>(w))
        return e->toPlainText();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return {};
}

// Puts the text into the box as the user would leave it there: short printable texts are typed
// key by key, others are pasted in one piece; a key release follows either way.
void enter(QWidget* box, const QString& text)
{
    box->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->selectAll();
    else if (auto* t = qobject_cast<QTextEdit*>(box))
        t->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    bool printable = text.size() <= 40;
    for (QChar c : text)
        printable = printable && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (printable) {
        QTest::keyClicks(box, text);
    } else if (auto* e = qobject_cast<QLineEdit*>(box)) {
        e->insert(text);
        QTest::keyClick(box, Qt::Key_End);
    } else if (auto* t = qobject_cast<QTextEdit*>(box)) {
        t->insertPlainText(text);
        QTest::keyClick(box, Qt::Key_End);
    }
}

// What a line edit holds after the text went in: its own filtering of line breaks and its
// length limit.
QString expectedIn(QWidget* box, const QString& typed)
{
    auto* e = qobject_cast<QLineEdit*>(box);
    if (!e)
        return {};
    QLineEdit probe;
    probe.setMaxLength(e->maxLength());
    probe.insert(typed);
    return probe.text();
}

// Whether a text is one of the hostile texts as a box may keep it (cut to its length).
bool typedBefore(const QString& shown)
{
    if (shown.trimmed().isEmpty())
        return false;
    for (const auto& [name, text] : hostileTexts()) {
        if (text.startsWith(shown) || text.trimmed() == shown.trimmed())
            return true;
    }
    return false;
}

// The box being edited keeps its text, except a converter value box whose row has no factor:
// that one is emptied on every key release.
bool keepsTypedText(QWidget* window, QWidget* box)
{
    if (auto* sheet = qobject_cast<GeneralConverter*>(window)) {
        for (int i = 0; i < GeneralConverter::kRows; ++i) {
            if (sheet->Conversn[i] == box)
                return !sheet->UnitFactor[i]->text().isEmpty();
        }
    }
    return true;
}

// The boxes of a window whose texts the data file keeps, and how the window saves them.
struct StoredBox {
    QWidget* box;
    bool number; // a number, date, time or zone: digits of any script are stored as ASCII
};

struct WritingWindow {
    const char* name;
    std::function<QWidget*(MDIForm1&)> open;
    std::function<QList<StoredBox>(QWidget*)> boxes;
    std::function<void(QWidget*)> save;
};

QList<WritingWindow> writingWindows()
{
    const auto tool = [](Tool t) { return [t](MDIForm1& main) { return main.openTool(t); }; };
    const auto click = [](QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); };
    return {
        {"converter", [](MDIForm1& main) { return openSheet(main, true); },
         [](QWidget* w) {
             auto* s = qobject_cast<GeneralConverter*>(w);
             return QList<StoredBox>{
                 {s->UnitTitle, false}, {s->UnitName[0], false}, {s->UnitFactor[0], true}};
         },
         [click](QWidget* w) { click(qobject_cast<GeneralConverter*>(w)->Command2); }},
        {"percentage", tool(Tool::Percentage),
         [](QWidget* w) {
             auto* p = qobject_cast<Percentage1*>(w);
             return QList<StoredBox>{{p->UnitTitle, false}, {p->Text1[0], false}, {p->w1[0], true}};
         },
         [click](QWidget* w) { click(qobject_cast<Percentage1*>(w)->Command2); }},
        {"group renaming", tool(Tool::GroupRenaming),
         [](QWidget* w) {
             return QList<StoredBox>{{qobject_cast<CustomToolBar*>(w)->Text3, false}};
         },
         [click](QWidget* w) { click(qobject_cast<CustomToolBar*>(w)->Command1); }},
        {"personal clock", tool(Tool::FunClock),
         [](QWidget* w) {
             auto* c = qobject_cast<FunClock*>(w);
             return QList<StoredBox>{{c->txtName, false}, {c->txtDate, true}, {c->txtTime, true}};
         },
         [](QWidget* w) { w->close(); }},
        {"world clock", tool(Tool::WorldClock),
         [](QWidget* w) {
             return QList<StoredBox>{
                 {qobject_cast<frmWorldClock*>(w)->TimeZone[5]->lineEdit(), true}};
         },
         [](QWidget* w) { w->close(); }},
    };
}

// Answers every message box that shows up while it lives with the button of the given text,
// keeping the texts of the boxes.
class AnswerWith : public QObject
{
public:
    explicit AnswerWith(const QString& button) : m_button(button)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            m_texts << box->text();
            for (QAbstractButton* b : box->buttons()) {
                if (b->text() == m_button) {
                    b->click();
                    return;
                }
            }
            box->close();
        });
        m_timer.start(0);
    }
    QStringList texts() const { return m_texts; }

private:
    QString m_button;
    QTimer m_timer;
    QStringList m_texts;
};

} // namespace

class HostileInputTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyBoxTakesHostileText_data();
    void everyBoxTakesHostileText();
    void storedTextReopensAsShown_data();
    void storedTextReopensAsShown();
    void cleanupTestCase();

private:
    std::unique_ptr<TestDataFile> m_file;
    std::unique_ptr<MDIForm1> m_main;
    int m_inputs = 0; // texts entered, over all boxes of all windows
};

void HostileInputTest::initTestCase()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    const QString shipped = shippedDataFile();
    m_file = shipped.isEmpty() ? std::make_unique<TestDataFile>()
                               : std::make_unique<TestDataFile>(shipped);
    if (shipped.isEmpty()) {
        m_file->setConverterTitle(6, QStringLiteral("Length"), QStringLiteral("Default"));
        m_file->setUnit(6, 0, QStringLiteral("1"), QStringLiteral("metre"), QStringLiteral("1"));
        m_file->setUnit(6, 1, QStringLiteral("1"), QStringLiteral("foot"), QStringLiteral("3.28"));
    }
    m_main = test::shownMainWindow(*m_file);
    QVERIFY(m_main);
}

void HostileInputTest::cleanupTestCase()
{
    qInfo("%d hostile texts entered", m_inputs);
    if (m_main) {
        // Closing closes every window as its own close does; what they ask is answered.
        ModalWatch watch;
        m_main->close();
    }
    m_main.reset();
}

void HostileInputTest::everyBoxTakesHostileText_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("text");
    const QList<Window> all = windows();
    const auto texts = hostileTexts();
    for (int w = 0; w < all.size(); ++w) {
        for (const auto& [name, text] : texts)
            QTest::addRow("%s: %s", all[w].name, name) << w << text;
    }
}

void HostileInputTest::everyBoxTakesHostileText()
{
    QFETCH(int, window);
    QFETCH(QString, text);
    ModalWatch watch;
    QPointer<QWidget> w = windows().at(window).open(*m_main);
    QVERIFY(w);
    const QList<QWidget*> boxes = editableBoxes(w);
    QVERIFY(!boxes.isEmpty());
    const QRegularExpression infOrNan(QStringLiteral("\\b(inf|infinity|nan)\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
    QSet<QWidget*> typedInto;
    const auto checkShown = [&](const char* when, QWidget* edited) {
        for (QWidget* shown : w->findChildren<QWidget*>()) {
            if (typedInto.contains(shown) || !shown->isVisible())
                continue;
            const QString t = textOf(shown);
            if (typedBefore(t))
                continue; // a hostile text left in a box by an earlier row
            if (t.contains(infOrNan))
                QFAIL(qPrintable(QStringLiteral("%1 shows \"%2\" after %3 in %4")
                                     .arg(shown->objectName(), t.left(60), QLatin1String(when),
                                          edited->objectName())));
        }
    };
    for (QWidget* box : boxes) {
        if (!w)
            break;
        if (!box->isVisible() || !box->isEnabled())
            continue;
        typedInto.insert(box);
        if (auto* combo = qobject_cast<QComboBox*>(box->parentWidget()))
            typedInto.insert(combo);
        enter(box, text);
        ++m_inputs;
        if (!w)
            break;
        if (qobject_cast<QLineEdit*>(box) && keepsTypedText(w, box))
            QVERIFY2(textOf(box) == expectedIn(box, text),
                     qPrintable(box->objectName() + QStringLiteral(" holds \"") +
                                textOf(box).left(40) + QLatin1Char('"')));
        checkShown("typing", box);
        if (QApplication::focusWidget() == box) {
            QTest::keyClick(box, Qt::Key_Return);
            if (w)
                checkShown("Enter", box);
        }
    }
    if (w)
        w->close();
}

void HostileInputTest::storedTextReopensAsShown_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("asWords");  // what a name field reopens with
    QTest::addColumn<QString>("asNumber"); // what a number, date or zone field reopens with
    const struct {
        const char* name;
        QString text, asWords, asNumber;
    } texts[] = {
        {"Persian digits", QStringLiteral("\u06F1\u06F9\u06F8\u06F0/\u06F0\u06F5/\u06F2\u06F6"),
         QStringLiteral("???\?/?\?/??"), QStringLiteral("1980/05/26")},
        {"Arabic digits", QStringLiteral("\u0661\u0660\u0660"), QStringLiteral("???"),
         QStringLiteral("100")},
        {"decomposed accents", QStringLiteral("Cafe\u0301 cre\u0300me"),
         QStringLiteral("Caf\u00E9 cr\u00E8me"), QStringLiteral("Caf\u00E9 cr\u00E8me")},
        {"emoji", QStringLiteral("Tea \U0001F375"), QStringLiteral("Tea ?"),
         QStringLiteral("Tea ?")},
        {"Chinese", QStringLiteral("\u957F\u5EA6"), QStringLiteral("??"), QStringLiteral("??")},
    };
    const QList<WritingWindow> all = writingWindows();
    for (int w = 0; w < all.size(); ++w) {
        for (const auto& t : texts)
            QTest::addRow("%s: %s", all[w].name, t.name) << w << t.text << t.asWords << t.asNumber;
    }
}

// The text is saved and the program started again: every box reopens with what it showed (in
// composed form, number digits in ASCII), or the user was told before anything was written,
// declined once, and then had the characters stored as "?".
void HostileInputTest::storedTextReopensAsShown()
{
    QFETCH(int, window);
    QFETCH(QString, text);
    QFETCH(QString, asWords);
    QFETCH(QString, asNumber);
    const WritingWindow writer = writingWindows().at(window);
    TestDataFile file;
    const QByteArray before = file.bytes();
    QList<QString> expected;
    bool told = false;
    {
        auto main = test::shownMainWindow(file);
        QVERIFY(main);
        QPointer<QWidget> w = writer.open(*main);
        QVERIFY(w);
        for (const StoredBox& stored : writer.boxes(w)) {
            const QString prefix = stored.box->objectName() == QLatin1String("TimeZone(5)") ||
                                           qobject_cast<QComboBox*>(stored.box->parentWidget())
                                       ? QStringLiteral("(GMT+03:00) ")
                                       : QString();
            // A converter stores only a number above 0 as a factor (a text that is none is
            // refused, tst_converterconfig): such a text goes into the names alone here.
            const bool refusedFactor =
                stored.box->objectName().startsWith(QLatin1String("UnitFactor")) &&
                !crvn::converter::usableFactor(asNumber);
            enter(stored.box, refusedFactor ? QStringLiteral("1") : prefix + text);
            const QString reopens =
                refusedFactor ? QStringLiteral("1") : prefix + (stored.number ? asNumber : asWords);
            expected << reopens;
            told = told || reopens.contains(QLatin1Char('?'));
        }
        {
            AnswerWith answer(QStringLiteral("Change Them"));
            writer.save(w);
            QCOMPARE(answer.texts().size(), told ? 1 : 0);
            if (told) {
                for (const char32_t c : text.toUcs4()) {
                    const QString one = QString::fromUcs4(&c, 1);
                    if (c > 0x7F && !asWords.contains(one) && !asNumber.contains(one))
                        QVERIFY2(answer.texts().first().contains(one),
                                 qPrintable(answer.texts().first()));
                }
                QCOMPARE(file.bytes(), before);
                QVERIFY(w && w->isVisible()); // kept open for the change
            }
        }
        if (told) {
            AnswerWith answer(QStringLiteral("Save with \"?\""));
            writer.save(w);
            QCOMPARE(answer.texts().size(), 1);
        }
        QVERIFY(file.bytes() != before);
        QVERIFY(main->close());
    }
    auto main = test::shownMainWindow(file);
    QVERIFY(main);
    QWidget* w = writer.open(*main);
    QVERIFY(w);
    QStringList reopened;
    for (const StoredBox& stored : writer.boxes(w))
        reopened << textOf(stored.box).trimmed();
    QCOMPARE(reopened, QStringList(expected));
    main->close();
}

QTEST_MAIN(HostileInputTest)
#include "tst_hostileinput.moc"
