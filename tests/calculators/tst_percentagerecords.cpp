// The percentage window's table in the data file: where each field lies, what a read trims and
// the bytes that Save writes.

#include "calculators/PercentageRecords.h"
#include "store/DataFile.h"
#include "support/TestDataFile.h"

#include <QTest>

using namespace crvn;
using namespace crvn::percentage;

namespace
{

// A record as the test writes it straight into the file: flag, name and value at their widths.
QByteArray unitBytes(const QString& flag, const QString& name, const QString& value)
{
    // Builds the record the way the file holds it: the flag, name and value are padded with blanks
    // and cut to 2, 36 and 22 characters, 60 Latin-1 bytes in all.
    return (flag.leftJustified(2, ' ', true) + name.leftJustified(36, ' ', true) +
            value.leftJustified(22, ' ', true))
        .toLatin1();
}

// Row i is named "Part i" and weighs i + 1, so the last row, 23, is "Part 23" with weight "24".
std::array<Row, kRowCount> numberedRows()
{
    std::array<Row, kRowCount> rows;
    for (int i = 0; i < kRowCount; ++i)
        rows[i] = {QStringLiteral("Part %1").arg(i), QString::number(i + 1)};
    return rows;
}

} // namespace

class TestPercentageRecords : public QObject
{
    Q_OBJECT

private slots:
    void readTrimsBlanks_data();
    void readTrimsBlanks();
    void rowsLieInOrderAfterTheHeading();
    void saveWritesTheHeadingAndEveryRow();
    void saveCutsToTheFieldWidths_data();
    void saveCutsToTheFieldWidths();
    void roundTrip();
};

// A read trims blanks only at the ends of a field. Blanks and line breaks inside the text stay as
// stored.
void TestPercentageRecords::readTrimsBlanks_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");
    QTest::newRow("blanks around") << "  Bronze  "
                                   << "Bronze";
    QTest::newRow("blanks inside kept") << " Tin  alloy "
                                        << "Tin  alloy";
    QTest::newRow("all blank") << "   "
                               << "";
    QTest::newRow("line break kept") << " a\nb "
                                     << "a\nb";
}

void TestPercentageRecords::readTrimsBlanks()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    test::TestDataFile data;
    // The heading is given a flag of "1" and a value of " 2 ". The value comes back trimmed as the
    // decimal choice "2", and row 5 lies five records after the first row.
    data.set(rec::kPercentTitle, UnitRecord{QStringLiteral("1"), stored, QStringLiteral(" 2 ")});
    data.set(rec::kPercentFirstRow + 5, UnitRecord{{}, stored, QStringLiteral("  12  ")});

    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    const StoredTable table = readTable(file);
    QVERIFY(table.heading);
    QCOMPARE(table.heading->title, read);
    QCOMPARE(table.heading->decimalChoice, QStringLiteral("2"));
    QVERIFY(table.rows[5]);
    QCOMPARE(table.rows[5]->name, read);
    QCOMPARE(table.rows[5]->weight, QStringLiteral("12"));
}

void TestPercentageRecords::rowsLieInOrderAfterTheHeading()
{
    test::TestDataFile data;
    // The rows are written straight into records 3 to 26, one per row in order. Record 27, just
    // past the last row, holds a name that must not show up in any row.
    for (int i = 0; i < kRowCount; ++i)
        data.setRecord(3 + i, encode(UnitRecord{{}, QStringLiteral("Row %1").arg(i), {}}));
    data.setRecord(27, encode(UnitRecord{{}, QStringLiteral("not a row"), {}}));

    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    const StoredTable table = readTable(file);
    for (int i = 0; i < kRowCount; ++i) {
        QVERIFY(table.rows[i]);
        QCOMPARE(table.rows[i]->name, QStringLiteral("Row %1").arg(i));
    }
}

void TestPercentageRecords::saveWritesTheHeadingAndEveryRow()
{
    test::TestDataFile data;
    // The bytes are taken before the save so that the list of changed records can be compared
    // afterwards.
    const QByteArray before = data.bytes();
    {
        // The DataFile lives only inside this block, so it is gone before the bytes on disk are
        // read back.
        DataFile file;
        QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
        const RecordChanges changes =
            tableChanges({QStringLiteral("Bronze"), QStringLiteral("1")}, numberedRows());
        QCOMPARE(file.save(changes).status, SaveResult::Status::Saved);
    }
    QList<int> expected;
    // Records 2 to 26 are the heading and the 24 rows, and the save is expected to change exactly
    // those records and no others.
    for (int n = 2; n <= 26; ++n)
        expected << n;
    QCOMPARE(test::changedRecords(before, data.bytes()), expected);
    // The flag field is written blank, as two spaces in the expected bytes.
    QCOMPARE(data.record(2), unitBytes({}, QStringLiteral("Bronze"), QStringLiteral("1")));
    QCOMPARE(data.record(3), unitBytes({}, QStringLiteral("Part 0"), QStringLiteral("1")));
    QCOMPARE(data.record(26), unitBytes({}, QStringLiteral("Part 23"), QStringLiteral("24")));
}

// The name field is cut at 36 characters and the weight at 22. Forty Ns and thirty 7s test text
// longer than the fields, and the "exactly" row tests text that fills them to the last character.
void TestPercentageRecords::saveCutsToTheFieldWidths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedWeight");
    const QString forty = QStringLiteral("N").repeated(40);
    const QString thirty = QStringLiteral("7").repeated(30);
    QTest::newRow("fit") << "Tin"
                         << "12"
                         << "Tin"
                         << "12";
    QTest::newRow("36 and 22 exactly")
        << forty.left(36) << thirty.left(22) << forty.left(36) << thirty.left(22);
    QTest::newRow("longer cut") << forty << thirty << forty.left(36) << thirty.left(22);
}

void TestPercentageRecords::saveCutsToTheFieldWidths()
{
    QFETCH(QString, name);
    QFETCH(QString, weight);
    QFETCH(QString, storedName);
    QFETCH(QString, storedWeight);
    test::TestDataFile data;
    std::array<Row, kRowCount> rows = numberedRows();
    // Row 0 gets the same name and weight as the heading, so records 2 and 3 can be checked
    // against the same expected bytes.
    rows[0] = {name, weight};
    {
        DataFile file;
        QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
        QCOMPARE(file.save(tableChanges({name, weight}, rows)).status, SaveResult::Status::Saved);
    }
    QCOMPARE(data.record(2), unitBytes({}, storedName, storedWeight));
    QCOMPARE(data.record(3), unitBytes({}, storedName, storedWeight));
}

void TestPercentageRecords::roundTrip()
{
    test::TestDataFile data;
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    const std::array<Row, kRowCount> rows = numberedRows();
    // "Sci 2" is not a number, yet it is saved as it stands and read back unchanged, so the record
    // does not check the decimal choice.
    QCOMPARE(
        file.save(tableChanges({QStringLiteral("Solder"), QStringLiteral("Sci 2")}, rows)).status,
        SaveResult::Status::Saved);
    // The table is read through the same open DataFile that just saved it, without reopening the
    // file.
    const StoredTable table = readTable(file);
    QVERIFY(table.heading);
    QCOMPARE(table.heading->title, QStringLiteral("Solder"));
    QCOMPARE(table.heading->decimalChoice, QStringLiteral("Sci 2"));
    for (int i = 0; i < kRowCount; ++i) {
        QVERIFY(table.rows[i]);
        QCOMPARE(table.rows[i]->name, rows[i].name);
        QCOMPARE(table.rows[i]->weight, rows[i].weight);
    }
}

// The tests only use records and files, so no GUI application object is needed.
QTEST_GUILESS_MAIN(TestPercentageRecords)
#include "tst_percentagerecords.moc"
