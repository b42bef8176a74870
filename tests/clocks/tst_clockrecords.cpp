// The two clock windows' records in the data file: the personal clock's entries and the world
// clock's zones, where each lies, what a read takes and trims, and the bytes a close writes.

#include "clocks/FunClockRecords.h"
#include "clocks/WorldClockRecords.h"
#include "store/DataFile.h"
#include "support/TestDataFile.h"

#include <QTest>

using namespace crvn;
using namespace crvn::clocks;

namespace
{

// A well-formed zone text that reads back unchanged and, as the current zone of a save, lands in
// record 31 padded with spaces to 60 bytes.
const QString kParis = QStringLiteral("(GMT+01:00) Paris");

// The records of the current zone and of zone boxes 0..9, in this order.
const QList<int> kZoneRecords{31, 32, 33, 34, 43, 44, 45, 46, 47, 48, 49};

} // namespace

class TestClockRecords : public QObject
{
    Q_OBJECT

private slots:
    // Pins the default locale once for the whole class, so no result depends on the locale of the
    // machine running the tests.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void personalClockReadTrims();
    void personalClockSave_data();
    void personalClockSave();

    void zonesLieInTheirRecords();
    void zoneReadTakesOnlyWellFormedTexts_data();
    void zoneReadTakesOnlyWellFormedTexts();
    void zoneSaveWritesElevenRecords();
    void zoneRoundTrip();
};

// Record 28 holds name, date and time; the read gives back each field with the blanks on both
// sides removed, so "  Ada  " comes back as "Ada".
void TestClockRecords::personalClockReadTrims()
{
    test::TestDataFile data;
    data.set(28, ClockRecord{QStringLiteral("  Ada  "), QStringLiteral(" 1965/5/26 "),
                             QStringLiteral("15:30 ")});
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    const auto clock = readPersonalClock(file);
    QVERIFY(clock);
    QCOMPARE(clock->name, QStringLiteral("Ada"));
    QCOMPARE(clock->date, QStringLiteral("1965/5/26"));
    QCOMPARE(clock->time, QStringLiteral("15:30"));
}

// Record 28 is 60 bytes: name, date and time cut to 30, 15 and 15 and padded with spaces, so 31 N,
// 16 D and 20 T keep 30, 15 and 15, and three empty entries store 60 blanks.
void TestClockRecords::personalClockSave_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("fit") << "Ada"
                         << "1965/5/26"
                         << "15:30"
                         << QByteArray("Ada").leftJustified(30) +
                                QByteArray("1965/5/26").leftJustified(15) +
                                QByteArray("15:30").leftJustified(15);
    QTest::newRow("cut to 30, 15 and 15")
        << QStringLiteral("N").repeated(31) << QStringLiteral("D").repeated(16)
        << QStringLiteral("T").repeated(20)
        << QByteArray(30, 'N') + QByteArray(15, 'D') + QByteArray(15, 'T');
    QTest::newRow("empty") << ""
                           << ""
                           << "" << QByteArray(60, ' ');
}

void TestClockRecords::personalClockSave()
{
    QFETCH(QString, name);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QByteArray, stored);
    test::TestDataFile data;
    // Record 28 starts with other content so the save has to overwrite it, and the snapshot taken
    // next shows which records the save touched.
    data.set(28, ClockRecord{QStringLiteral("Old"), QStringLiteral("1/1/2000"), {}});
    const QByteArray before = data.bytes();
    {
        // The DataFile lives in its own block, so it is destroyed before the file's bytes are read
        // back and compared.
        DataFile file;
        QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
        QCOMPARE(file.save(personalClockChanges({name, date, time})).status,
                 SaveResult::Status::Saved);
    }
    QCOMPARE(test::changedRecords(before, data.bytes()), QList<int>{28});
    QCOMPARE(data.record(28), stored);
}

// Each record gets a text whose hour is its index in kZoneRecords, so a zone read from the wrong
// record shows the wrong number: index 0 is the current zone and box i is index i + 1, e.g. box 3
// comes from record 43 as "(GMT+04:00) Zone 4".
void TestClockRecords::zonesLieInTheirRecords()
{
    test::TestDataFile data;
    // The hour is padded to two digits as in kParis, 3 becoming "03".
    for (int i = 0; i < kZoneRecords.size(); ++i)
        data.set(kZoneRecords[i],
                 TextRecord{
                     QStringLiteral("(GMT+%1:00) Zone %2").arg(i, 2, 10, QLatin1Char('0')).arg(i)});
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    const StoredZones stored = readZones(file);
    QCOMPARE(stored.current, QStringLiteral("(GMT+00:00) Zone 0"));
    for (int i = 0; i < kZoneCount; ++i) {
        QCOMPARE(
            stored.zones[i],
            QStringLiteral("(GMT+%1:00) Zone %2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(i + 1));
    }
}

// Each row stores one text and names what the read must give: trailing blanks are trimmed, a blank
// record, a missing sign and hour 25 give nothing, and a minus sign with 30 minutes is taken.
void TestClockRecords::zoneReadTakesOnlyWellFormedTexts_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read"); // empty: nothing read
    QTest::newRow("well formed") << kParis << kParis;
    QTest::newRow("blanks after") << kParis + QStringLiteral("   ") << kParis;
    QTest::newRow("blank record") << ""
                                  << "";
    QTest::newRow("no sign") << "(GMT 01:00) Paris"
                             << "";
    QTest::newRow("hours out of range") << "(GMT+25:00) Nowhere"
                                        << "";
    QTest::newRow("negative half hour") << "(GMT-03:30) Newfoundland"
                                        << "(GMT-03:30) Newfoundland";
}

void TestClockRecords::zoneReadTakesOnlyWellFormedTexts()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    test::TestDataFile data;
    for (int record : kZoneRecords)
        data.set(record, TextRecord{stored});
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    const StoredZones zones = readZones(file);
    // The read column marks "nothing read" with an empty string; it becomes nullopt here, as
    // readZones gives an optional for the current zone and for each box.
    const std::optional<QString> expected = read.isEmpty() ? std::nullopt : std::optional(read);
    QCOMPARE(zones.current, expected);
    for (int i = 0; i < kZoneCount; ++i)
        QCOMPARE(zones.zones[i], expected);
}

// Starts from the initial zones and changes two boxes, one to a text longer than a record and one
// to a short text, to show how a save cuts and pads each text to 60 bytes.
void TestClockRecords::zoneSaveWritesElevenRecords()
{
    test::TestDataFile data;
    const QByteArray before = data.bytes();
    std::array<QString, kZoneCount> zones;
    for (int i = 0; i < kZoneCount; ++i)
        zones[i] = initialZone(i);
    // The 12-character prefix plus 60 x make 72 characters, so the record keeps the first 60 with
    // no padding.
    const QString longText = QStringLiteral("(GMT+02:00) ") + QStringLiteral("x").repeated(60);
    zones[9] = longText;
    zones[4] = QStringLiteral("(GMT+5:30) half typed"); // stored as typed, well formed or not
    {
        DataFile file;
        QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
        QCOMPARE(file.save(zoneChanges(kParis, zones)).status, SaveResult::Status::Saved);
    }
    QCOMPARE(test::changedRecords(before, data.bytes()), kZoneRecords);
    QCOMPARE(data.record(31), kParis.toLatin1().leftJustified(60));
    QCOMPARE(data.record(44), QByteArray("(GMT+5:30) half typed").leftJustified(60));
    QCOMPARE(data.record(49), longText.left(60).toLatin1());
    // The untouched boxes keep their initial texts, box i in record kZoneRecords[i + 1], padded to
    // 60 bytes.
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8})
        QCOMPARE(data.record(kZoneRecords[i + 1]), initialZone(i).toLatin1().leftJustified(60));
}

// Box i gets the initial text of box 9 - i, so no box gets its own index's text and a box read
// from the wrong record would show; the read runs on the same open DataFile right after the save.
void TestClockRecords::zoneRoundTrip()
{
    test::TestDataFile data;
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    std::array<QString, kZoneCount> zones;
    for (int i = 0; i < kZoneCount; ++i)
        zones[i] = initialZone(kZoneCount - 1 - i);
    QCOMPARE(file.save(zoneChanges(initialCurrentZone(), zones)).status, SaveResult::Status::Saved);
    const StoredZones stored = readZones(file);
    QCOMPARE(stored.current, initialCurrentZone());
    for (int i = 0; i < kZoneCount; ++i)
        QCOMPARE(stored.zones[i], zones[i]);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, as nothing here needs widgets.
QTEST_GUILESS_MAIN(TestClockRecords)
#include "tst_clockrecords.moc"
