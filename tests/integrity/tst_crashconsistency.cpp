// Kills the program with SIGKILL while it saves a converter over and over, many times, and checks
// the data file after every kill: its length and magic are kept, no save that had completed is
// lost, and every record of the converter holds the whole contents of one save (the last
// completed one or the one under way), never a mix within a record.
//
// The saving program is this test binary itself, started again with CRVN_SAVER_FILE set: it
// builds the main window on that file, opens converter 1 in the real sheet, and in a loop fills
// the title, names and factors with a new version number and clicks Save, printing each version
// once Save has returned.

#include "app/MDIForm1.h"
#include "converter/GeneralConverter.h"
#include "store/DataFile.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include <cstdio>
#include <optional>

using namespace crvn;

namespace
{

constexpr int kConverter = 1;
constexpr const char* kSaverVariable = "CRVN_SAVER_FILE";

QString titleOf(int version)
{
    return QStringLiteral("v%1").arg(version);
}
QString nameOf(int version, int unit)
{
    return QStringLiteral("v%1 u%2").arg(version).arg(unit);
}
QString factorOf(int version)
{
    return QString::number(version);
}

// The version a record of the converter's block holds, or nullopt when its fields do not belong
// to one and the same save. Record index 0 is the title, 1..49 the units.
std::optional<int> versionOf(const UnitRecord& r, int index)
{
    const QString name = r.name.trimmed();
    if (name.isEmpty() && r.value.trimmed().isEmpty())
        return 0; // never saved yet
    if (!name.startsWith(QLatin1Char('v')))
        return std::nullopt;
    bool ok = false;
    const int version = name.mid(1).section(QLatin1Char(' '), 0, 0).toInt(&ok);
    if (!ok)
        return std::nullopt;
    const bool whole = index == 0 ? name == titleOf(version)
                                  : name == nameOf(version, index - 1) &&
                                        r.value.trimmed() == factorOf(version) &&
                                        r.flag.trimmed() == QLatin1String("1");
    return whole ? std::optional(version) : std::nullopt;
}

int runSaver(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto file = std::make_unique<DataFile>();
    if (file->open(qEnvironmentVariable(kSaverVariable)).status != DataFile::OpenStatus::Ok)
        return 2;
    int version = 0;
    for (int i = 0; i < 50; ++i) {
        if (const auto r = file->readUnit(rec::kConverterTitle(kConverter) + i))
            version = std::max(version, versionOf(*r, i).value_or(0));
    }
    MDIForm1 main(std::move(file));
    main.show();
    main.SlotButton_Click(kConverter);
    GeneralConverter* sheet = main.converterSheet();
    if (!sheet)
        return 3;
    sheet->Command1_Click(); // configure mode: every row editable
    for (;;) {
        ++version;
        sheet->UnitTitle->setText(titleOf(version));
        for (int i = 0; i < GeneralConverter::kRows; ++i) {
            sheet->Check1[i]->setChecked(true);
            sheet->UnitName[i]->setText(nameOf(version, i));
            sheet->UnitFactor[i]->setText(factorOf(version));
        }
        sheet->Command2_Click();
        std::printf("%d\n", version);
        std::fflush(stdout);
    }
}

} // namespace

class CrashConsistencyTest : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileSavingKeepsEveryCompletedSave();
};

void CrashConsistencyTest::killedWhileSavingKeepsEveryCompletedSave()
{
    const int kills = qEnvironmentVariableIntValue("CRVN_KILLS") > 0
                          ? qEnvironmentVariableIntValue("CRVN_KILLS")
                          : 40;
    test::TestDataFile file;
    const QByteArray original = file.bytes();
    QCOMPARE(original.size(), kFullFileSize);
    const int blockFirst = rec::kConverterTitle(kConverter);
    auto* random = QRandomGenerator::global();

    int lastCompleted = 0;
    int killedMidSave = 0;
    for (int run = 0; run < kills; ++run) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kSaverVariable), file.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));

        // Let it complete a few saves, then kill it in the middle of whatever it does.
        const int savesWanted = 1 + int(random->bounded(6));
        int seen = 0;
        while (seen < savesWanted) {
            if (!child.canReadLine() && !child.waitForReadyRead(60000))
                break;
            while (child.canReadLine()) {
                const int v = child.readLine().trimmed().toInt();
                QVERIFY(v > lastCompleted);
                lastCompleted = v;
                ++seen;
            }
        }
        QVERIFY2(seen >= savesWanted, child.readAllStandardError().constData());
        child.kill();
        QVERIFY(child.waitForFinished(60000));
        while (child.canReadLine())
            lastCompleted = std::max(lastCompleted, child.readLine().trimmed().toInt());

        const QByteArray after = file.bytes();
        QCOMPARE(after.size(), kFullFileSize);
        QVERIFY(DataFile::isValidMagic(QString::fromLatin1(after.left(8))));
        // Nothing outside the converter's block changed.
        for (int n : test::changedRecords(original, after))
            QVERIFY2(n >= blockFirst && n < blockFirst + 50, qPrintable(QString::number(n)));
        // Title first, then units in order: the save under way has reached a prefix of them.
        int previous = std::numeric_limits<int>::max();
        int lowest = std::numeric_limits<int>::max();
        int highest = 0;
        for (int i = 0; i < 50; ++i) {
            RawRecord raw{};
            const QByteArray bytes = file.record(blockFirst + i);
            std::copy(bytes.begin(), bytes.end(), raw.begin());
            const auto version = versionOf(decodeUnit(raw), i);
            QVERIFY2(version, qPrintable(QStringLiteral("record %1 torn").arg(blockFirst + i)));
            QVERIFY(*version <= previous);
            previous = *version;
            lowest = std::min(lowest, *version);
            highest = std::max(highest, *version);
        }
        QVERIFY2(lowest >= lastCompleted, "a completed save was lost");
        QVERIFY(highest - lowest <= 1);
        if (highest != lowest)
            ++killedMidSave;
    }
    qInfo("%d kills survived (%d in the middle of a save), last completed save %d", kills,
          killedMidSave, lastCompleted);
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
