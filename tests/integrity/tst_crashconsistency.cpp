// Kills the program with SIGKILL while it repeats one writing action over and over, many times,
// for every action that writes the data file: a converter's Save, the group renaming's OK, the
// percentage table's Save, closing the personal clock and the world clock, and closing the main
// window (its placement). After every kill the next start-up opens the file, and then its length
// and magic are kept, nothing outside the action's records changed, no save that had completed is
// lost, and the action's records hold all of one save: the last completed one or the one that
// was under way, never a mix of the two.
//
// The saving program is this test binary itself, started again with CRVN_SAVER_FILE set: it
// builds the main window on that file and repeats the action through the real windows, with a
// new version number in every text, printing each version once the action has returned.

#include "app/CustomToolBar.h"
#include "app/MDIForm1.h"
#include "calculators/Percentage1.h"
#include "clocks/FunClock.h"
#include "clocks/frmWorldClock.h"
#include "converter/GeneralConverter.h"
#include "store/DataFile.h"
#include "store/WriteHook.h"
#include "support/ProgramProcess.h"
#include "support/TestSupport.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <optional>

using namespace crvn;

namespace
{

constexpr int kConverter = 1;
constexpr const char* kSaverVariable = "CRVN_SAVER_FILE";
constexpr const char* kActionVariable = "CRVN_SAVER_ACTION";
constexpr const char* kFirstVersionVariable = "CRVN_SAVER_FROM";
// "s,k": after s completed saves, the program kills itself right after the k-th record write of
// the next one.
constexpr const char* kKillVariable = "CRVN_SAVER_KILL";
// Milliseconds that every record write of the saver takes, so that readers meet saves under way.
constexpr const char* kSlowVariable = "CRVN_SAVER_SLOW";

enum class Action { Converter, Renaming, Percentage, PersonalClock, WorldClock, Placement };

// The records an action writes.
QList<int> recordsOf(Action action)
{
    QList<int> records;
    const auto range = [&](int first, int last) {
        for (int n = first; n <= last; ++n)
            records << n;
    };
    switch (action) {
    case Action::Converter:
        range(rec::kConverterTitle(kConverter), rec::kConverterTitle(kConverter) + 49);
        break;
    case Action::Renaming:
        range(rec::kGroupCaption(1), rec::kGroupCaption(8));
        break;
    case Action::Percentage:
        range(rec::kPercentTitle, rec::kPercentFirstRow + 23);
        break;
    case Action::PersonalClock:
        records << rec::kPersonalClock;
        break;
    case Action::WorldClock:
        records << rec::kCurrentZone;
        for (int zone = 0; zone < 10; ++zone)
            records << rec::kZone(zone);
        break;
    case Action::Placement:
        records << rec::kPlacement;
        break;
    }
    return records;
}

QString tagged(int version, const char* what, int index)
{
    return QStringLiteral("v%1 %2%3").arg(version).arg(QLatin1String(what)).arg(index);
}

// The placement carries the version in the window's left edge.
int leftOf(int version)
{
    return 20 + version % 200;
}

// The version a record holds, from the "v<n>" in its texts (or its left edge for the placement):
// nullopt when its texts name different versions, 0 for a record as the test file has it.
std::optional<int> versionOf(Action action, const QByteArray& record, const QByteArray& original)
{
    if (record == original)
        return 0;
    if (action == Action::Placement) {
        RawRecord raw{};
        std::copy(record.begin(), record.end(), raw.begin());
        return twips::toPixels(decodePlacement(raw).left);
    }
    static const QRegularExpression token(QStringLiteral("\\bv(\\d+)\\b"));
    std::optional<int> version;
    for (const auto& match : token.globalMatch(QString::fromLatin1(record))) {
        const int v = match.captured(1).toInt();
        if (version && *version != v)
            return std::nullopt;
        version = v;
    }
    return version;
}

void report(int version)
{
    std::printf("%d\n", version);
    std::fflush(stdout);
    static int reported = 0;
    const QStringList kill = qEnvironmentVariable(kKillVariable).split(QLatin1Char(','));
    if (kill.size() == 2 && ++reported == kill[0].toInt()) {
        // The process ends as a crash would, before whatever write follows the k-th record.
        writehook::set([left = kill[1].toInt()](writehook::Write what) mutable {
            if (left == 0)
                ::raise(SIGKILL);
            if (what == writehook::Write::Record)
                --left;
            return 0;
        });
    }
}

void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

[[noreturn]] void repeatConverterSave(MDIForm1& main, int version)
{
    click(main.slotButton(kConverter));
    GeneralConverter* sheet = main.converterSheet();
    click(sheet->Command1); // configure mode: every row editable
    for (;; ++version) {
        sheet->UnitTitle->setText(tagged(version, "title", 0));
        for (int i = 0; i < GeneralConverter::kRows; ++i) {
            sheet->Check1[i]->setChecked(true);
            sheet->UnitName[i]->setText(tagged(version, "u", i));
            sheet->UnitFactor[i]->setText(QString::number(version));
        }
        click(sheet->Command2);
        report(version);
    }
}

[[noreturn]] void repeatRenaming(MDIForm1& main, int version)
{
    for (;; ++version) {
        auto* w = qobject_cast<CustomToolBar*>(main.openTool(Tool::GroupRenaming));
        QLineEdit* const boxes[] = {w->Text1, w->Text2, w->Text3, w->Text4,
                                    w->Text5, w->Text6, w->Text7, w->Text8};
        for (int k = 0; k < 8; ++k)
            boxes[k]->setText(tagged(version, "g", k + 1));
        click(w->Command1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        report(version);
    }
}

[[noreturn]] void repeatPercentageSave(MDIForm1& main, int version)
{
    auto* w = qobject_cast<Percentage1*>(main.openTool(Tool::Percentage));
    for (;; ++version) {
        w->UnitTitle->setPlainText(tagged(version, "title", 0));
        for (int r = 0; r < Percentage1::kRows; ++r) {
            w->Text1[r]->setText(tagged(version, "r", r));
            w->w1[r]->setText(QString::number(r + 1));
        }
        click(w->Command2);
        report(version);
    }
}

[[noreturn]] void repeatClockClose(MDIForm1& main, Tool tool, int version)
{
    for (;; ++version) {
        QWidget* window = main.openTool(tool);
        if (auto* w = qobject_cast<FunClock*>(window))
            w->txtName->setText(tagged(version, "name", 0));
        if (auto* w = qobject_cast<frmWorldClock*>(window)) {
            w->CurrentTimeZone->setEditText(QStringLiteral("(GMT+01:00) ") +
                                            tagged(version, "z", 10));
            for (int zone = 0; zone < 10; ++zone)
                w->TimeZone[zone]->setEditText(QStringLiteral("(GMT+02:00) ") +
                                               tagged(version, "z", zone));
        }
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        report(version);
    }
}

[[noreturn]] void repeatPlacement(const QString& path, int version)
{
    for (;; ++version) {
        auto file = std::make_unique<DataFile>();
        if (file->open(path).status != DataFile::OpenStatus::Ok)
            std::exit(2);
        MDIForm1 main(std::move(file));
        main.show();
        main.move(leftOf(version), 30);
        main.close();
        report(version);
    }
}

int runSaver(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString path = qEnvironmentVariable(kSaverVariable);
    const auto action = Action(qEnvironmentVariableIntValue(kActionVariable));
    const int version = qEnvironmentVariableIntValue(kFirstVersionVariable);
    if (action == Action::Placement)
        repeatPlacement(path, version);
    if (const int slow = qEnvironmentVariableIntValue(kSlowVariable); slow > 0) {
        writehook::set([slow](writehook::Write what) {
            if (what == writehook::Write::Record)
                QThread::msleep(slow);
            return 0;
        });
    }
    auto file = std::make_unique<DataFile>();
    if (file->open(path).status != DataFile::OpenStatus::Ok)
        return 2;
    MDIForm1 main(std::move(file));
    main.show();
    switch (action) {
    case Action::Converter:
        repeatConverterSave(main, version);
    case Action::Renaming:
        repeatRenaming(main, version);
    case Action::Percentage:
        repeatPercentageSave(main, version);
    case Action::PersonalClock:
        repeatClockClose(main, Tool::FunClock, version);
    case Action::WorldClock:
        repeatClockClose(main, Tool::WorldClock, version);
    case Action::Placement:
        break;
    }
    return 3;
}

} // namespace

class CrashConsistencyTest : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileSavingKeepsEveryCompletedSave_data();
    void killedWhileSavingKeepsEveryCompletedSave();
    void readersSeeWholeSaves();
};

// A reader in another process (the command line's way of opening, and the command line itself)
// reads the converter again and again while the program saves it slowly, record by record: each
// read holds all of one save, the one before or the one under way, never part of each.
void CrashConsistencyTest::readersSeeWholeSaves()
{
    test::ProgramFolder folder;
    test::TestDataFile& file = folder.data();
    const QByteArray original = file.bytes();
    const QList<int> records = recordsOf(Action::Converter);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kSaverVariable), file.path());
    env.insert(QString::fromLatin1(kActionVariable), QString::number(int(Action::Converter)));
    env.insert(QString::fromLatin1(kFirstVersionVariable), QStringLiteral("1"));
    env.insert(QString::fromLatin1(kSlowVariable), QStringLiteral("3"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
    const auto stop = qScopeGuard([&] {
        child.kill();
        child.waitForFinished(test::scaledMs(10000));
    });
    QVERIFY(child.waitForReadyRead(test::scaledMs(60000))); // the first save is complete

    QSet<int> versionsSeen;
    for (int read = 0; read < 60; ++read) {
        DataFile reader;
        QCOMPARE(reader.openNativeForReading(QFile::encodeName(file.path())).status,
                 DataFile::OpenStatus::Ok);
        const auto block = reader.readRawRange(records.first(), int(records.size()));
        QVERIFY(block);
        std::optional<int> held;
        for (int i = 0; i < records.size(); ++i) {
            const qint64 at = qint64(records[i] - 1) * kRecordSize;
            const QByteArray bytes((*block)[i].data(), kRecordSize);
            const auto version = versionOf(Action::Converter, bytes, original.mid(at, kRecordSize));
            QVERIFY2(version && (!held || *held == *version),
                     qPrintable(QStringLiteral("read %1: record %2 holds part of another save")
                                    .arg(read)
                                    .arg(records[i])));
            held = version;
        }
        versionsSeen.insert(*held);
        QThread::msleep(QRandomGenerator::global()->bounded(20));
    }
    // The command line, which holds the file for the whole of its command.
    for (int read = 0; read < 8; ++read) {
        QProcess exporter;
        exporter.setProcessEnvironment(test::programEnvironment());
        exporter.start(folder.program(),
                       {QStringLiteral("--export"), QStringLiteral("1"), QStringLiteral("-")});
        QVERIFY(exporter.waitForFinished(test::scaledMs(60000)));
        QCOMPARE(exporter.exitCode(), 0);
        static const QRegularExpression token(QStringLiteral("\\bv(\\d+)\\b"));
        QSet<int> versions;
        for (const auto& match : token.globalMatch(QString::fromUtf8(exporter.readAll())))
            versions.insert(match.captured(1).toInt());
        QVERIFY2(
            versions.size() == 1,
            qPrintable(QStringLiteral("export %1 holds %2 saves").arg(read).arg(versions.size())));
        versionsSeen.unite(versions);
    }
    QVERIFY2(versionsSeen.size() > 1,
             qPrintable(QStringLiteral("only %1 saves seen").arg(versionsSeen.size())));
}

void CrashConsistencyTest::killedWhileSavingKeepsEveryCompletedSave_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("kills");
    const int factor = qEnvironmentVariableIntValue("CRVN_KILLS") > 0
                           ? qEnvironmentVariableIntValue("CRVN_KILLS")
                           : 1;
    QTest::newRow("converter save") << int(Action::Converter) << 30 * factor;
    QTest::newRow("group renaming") << int(Action::Renaming) << 15 * factor;
    QTest::newRow("percentage save") << int(Action::Percentage) << 15 * factor;
    QTest::newRow("personal clock") << int(Action::PersonalClock) << 8 * factor;
    QTest::newRow("world clock") << int(Action::WorldClock) << 15 * factor;
    QTest::newRow("placement") << int(Action::Placement) << 8 * factor;
}

void CrashConsistencyTest::killedWhileSavingKeepsEveryCompletedSave()
{
    QFETCH(int, action);
    QFETCH(int, kills);
    test::TestDataFile file;
    const QByteArray original = file.bytes();
    QCOMPARE(original.size(), kFullFileSize);
    const QList<int> records = recordsOf(Action(action));
    auto* random = QRandomGenerator::global();

    int lastCompleted = 0;
    int killedMidSave = 0;
    int journalsLeft = 0;
    for (int run = 0; run < kills; ++run) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kSaverVariable), file.path());
        env.insert(QString::fromLatin1(kActionVariable), QString::number(action));
        env.insert(QString::fromLatin1(kFirstVersionVariable), QString::number(lastCompleted + 2));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Every other run the program stops itself at a chosen record write of a save of
        // several records; the others are killed from outside at whatever moment.
        const int savesWanted = 1 + int(random->bounded(6));
        const bool stopsItself = records.size() > 1 && run % 2 == 1;
        if (stopsItself)
            env.insert(QString::fromLatin1(kKillVariable),
                       QStringLiteral("%1,%2")
                           .arg(savesWanted)
                           .arg(1 + random->bounded(int(records.size()) - 1)));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));

        // Let it complete a few saves, then kill it in the middle of whatever it does.
        int seen = 0;
        while (seen < savesWanted) {
            if (!child.canReadLine() && !child.waitForReadyRead(test::scaledMs(60000)))
                break;
            while (child.canReadLine()) {
                const int v = child.readLine().trimmed().toInt();
                QVERIFY(v > lastCompleted);
                lastCompleted = v;
                ++seen;
            }
        }
        QVERIFY2(seen >= savesWanted, child.readAllStandardError().constData());
        if (!stopsItself)
            child.kill();
        QVERIFY(child.waitForFinished(test::scaledMs(60000)));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        while (child.canReadLine())
            lastCompleted = std::max(lastCompleted, child.readLine().trimmed().toInt());

        // The next start-up: opening rolls back a save that the kill cut off.
        const bool journalLeft =
            QFile::exists(file.path() + QLatin1String(DataFile::kJournalSuffix));
        QVERIFY(journalLeft || !stopsItself);
        journalsLeft += journalLeft;
        {
            DataFile next;
            QCOMPARE(next.open(file.path()).status, DataFile::OpenStatus::Ok);
        }
        QVERIFY(!QFile::exists(file.path() + QLatin1String(DataFile::kJournalSuffix)));
        const QByteArray after = file.bytes();
        QCOMPARE(after.size(), kFullFileSize);
        QVERIFY(DataFile::isValidMagic(QString::fromLatin1(after.left(8))));
        for (int n : test::changedRecords(original, after))
            QVERIFY2(records.contains(n), qPrintable(QString::number(n)));

        // All of one save: the last completed one, or the one under way when it was killed.
        std::optional<int> held;
        for (int n : records) {
            const qint64 at = qint64(n - 1) * kRecordSize;
            const auto version = versionOf(Action(action), after.mid(at, kRecordSize),
                                           original.mid(at, kRecordSize));
            QVERIFY2(version, qPrintable(QStringLiteral("record %1 mixes two saves").arg(n)));
            if (held && *held != *version)
                QFAIL(qPrintable(QStringLiteral("record %1 holds save %2, record %3 save %4")
                                     .arg(n)
                                     .arg(*version)
                                     .arg(records.first())
                                     .arg(*held)));
            held = version;
        }
        if (Action(action) == Action::Placement) {
            QVERIFY2(*held == leftOf(lastCompleted) || *held == leftOf(lastCompleted + 1),
                     "a completed save was lost");
        } else {
            QVERIFY2(*held == lastCompleted || *held == lastCompleted + 1,
                     "a completed save was lost");
            if (stopsItself)
                QVERIFY2(*held == lastCompleted, "a save cut off was not rolled back");
            if (*held != lastCompleted)
                ++killedMidSave;
            lastCompleted = *held;
        }
    }
    qInfo("%d kills survived (%d left a journal to roll back, %d after a save that the output "
          "had not reported yet), last completed save %d",
          kills, journalsLeft, killedMidSave, lastCompleted);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kSaverVariable))
        return runSaver(argc, argv);
    QApplication app(argc, argv);
    CrashConsistencyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashconsistency.moc"
