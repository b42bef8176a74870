// The main window's records in the data file: its placement, kept in twips with 52 bytes that go
// back exactly as they came, and the captions of the eight group buttons.

#include "app/MainWindowRecords.h"
#include "core/GroupCaptionRecords.h"
#include "store/DataFile.h"
#include "support/TestDataFile.h"

#include <QTest>

#include <limits>

using namespace crvn;

namespace
{

// Builds a placement record from plain ints. Each value is narrowed to std::int16_t, so the values
// the tests pass stay within -32768..32767.
WindowPlacementRecord placement(int left, int top, int width, int height, const QByteArray& rest)
{
    WindowPlacementRecord p;
    p.left = std::int16_t(left);
    p.top = std::int16_t(top);
    p.width = std::int16_t(width);
    p.height = std::int16_t(height);
    p.rest = rest;
    return p;
}

// The 29 bytes are given with an explicit length so that the trailing zero byte is kept. The
// result is then padded to the 52-byte tail with 0x7f. Control bytes, 0xff and 0x00 together show
// whether the tail goes through reading and writing unchanged.
const QByteArray kRest =
    QByteArray("\x01\x02 tail kept byte for byte \xff\x00", 29).leftJustified(52, '\x7f');

} // namespace

class TestMainWindowRecords : public QObject
{
    Q_OBJECT

private slots:
    void placementReadsAsStored();
    void closingPlacement_data();
    void closingPlacement();
    void blankPlacementHasBlankTail();
    void placementSaveWritesRecord27Only();

    void captionsReadTrimmed();
    void captionOfNoGroupIsNothing_data();
    void captionOfNoGroupIsNothing();
    void captionSave_data();
    void captionSave();
};

void TestMainWindowRecords::placementReadsAsStored()
{
    test::TestDataFile data;
    // 32767 is the largest int16 and -2 is negative, so reading must keep both the sign and the
    // full 16-bit range.
    data.set(27, placement(-2, 0x1234, 9600, 32767, kRest));
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    const auto stored = mainwindow::readPlacement(file);
    QVERIFY(stored);
    QCOMPARE(stored->left, -2);
    QCOMPARE(stored->top, 0x1234);
    QCOMPARE(stored->width, 9600);
    QCOMPARE(stored->height, 32767);
    QCOMPARE(stored->rest, kRest);
}

void TestMainWindowRecords::closingPlacement_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("positionKnown");
    QTest::addColumn<QList<int>>("written"); // left, top, width, height
    // NaN and the infinities stand for sizes and positions that are not finite numbers.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("fits") << 900.0 << 750.0 << 12000.0 << 9000.0 << true
                          << QList<int>{900, 750, 12000, 9000};
    // 899.5 rounds up to 900 and 9000.6 to 9001, while -10.4 becomes -10 and 12000.49 becomes
    // 12000.
    QTest::newRow("rounded") << 899.5 << -10.4 << 12000.49 << 9000.6 << true
                             << QList<int>{900, -10, 12000, 9001};
    // Values that round into the int16 range are kept: 32767.4 gives 32767 and -32768.4 gives
    // -32768.
    QTest::newRow("16-bit edges") << 32767.0 << -32768.0 << 32767.4 << -32768.4 << true
                                  << QList<int>{32767, -32768, 32767, -32768};
    // 45000 and 32768 both lie past the int16 range, so the left and top from the record at start,
    // 1234 and 567, are written instead. The size, which fits, is kept.
    QTest::newRow("too far right and down")
        << 45000.0 << 32768.0 << 9600.0 << 7485.0 << true << QList<int>{1234, 567, 9600, 7485};
    // An out-of-range width or height falls back to the stored 8000 or 6000. The position 0, 0
    // fits and is written.
    QTest::newRow("too large") << 0.0 << 0.0 << 40000.0 << -40000.0 << true
                               << QList<int>{0, 0, 8000, 6000};
    // With no finite number given, every field keeps its stored value.
    QTest::newRow("no number") << nan << infinity << -infinity << nan << true
                               << QList<int>{1234, 567, 8000, 6000};
    // A Wayland compositor gives every window the position (0, 0) or what it likes: the stored
    // position stays, the size is saved.
    QTest::newRow("position unknown")
        << -45.0 << -450.0 << 12000.0 << 9000.0 << false << QList<int>{1234, 567, 12000, 9000};
    // Width and height fall back each on its own: 40000 gives the stored 8000 while 9000 is
    // written.
    QTest::newRow("position unknown, size too large")
        << 0.0 << 0.0 << 40000.0 << 9000.0 << false << QList<int>{1234, 567, 8000, 9000};
}

void TestMainWindowRecords::closingPlacement()
{
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, positionKnown);
    QFETCH(QList<int>, written);
    // Every row starts from this record, so the fallback values 1234, 567, 8000 and 6000 in the
    // data come from here.
    const WindowPlacementRecord atStart = placement(1234, 567, 8000, 6000, kRest);
    const WindowPlacementRecord p = mainwindow::closingPlacement(
        atStart, left, top, width, height,
        positionKnown ? mainwindow::Position::Known : mainwindow::Position::Unknown);
    QCOMPARE((QList<int>{p.left, p.top, p.width, p.height}), written);
    // The 52-byte tail is carried over from the record at start in every row.
    QCOMPARE(p.rest, kRest);
}

void TestMainWindowRecords::blankPlacementHasBlankTail()
{
    const WindowPlacementRecord p = mainwindow::blankPlacement();
    QCOMPARE((QList<int>{p.left, p.top, p.width, p.height}), (QList<int>{0, 0, 0, 0}));
    // A blank placement has zero in all four fields and a tail of 52 spaces.
    QCOMPARE(p.rest, QByteArray(52, ' '));
}

void TestMainWindowRecords::placementSaveWritesRecord27Only()
{
    test::TestDataFile data;
    data.set(27, placement(600, 450, 9600, 7485, kRest));
    const QByteArray before = data.bytes();
    {
        DataFile file;
        QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
        const auto atStart = mainwindow::readPlacement(file);
        QVERIFY(atStart);
        // This call passes no position argument, and the bytes checked below show that the given
        // left and top are written.
        const WindowPlacementRecord closing =
            mainwindow::closingPlacement(*atStart, -2, 0x1234, 9600, 32767);
        QCOMPARE(file.save(mainwindow::placementChanges(closing)).status,
                 SaveResult::Status::Saved);
    }
    QCOMPARE(test::changedRecords(before, data.bytes()), QList<int>{27});
    // The four fields are stored as little-endian 16-bit values in the order left, top, width,
    // height, followed by the tail. Traced: fe ff is -2, 34 12 is 0x1234, 80 25 is 9600 and ff 7f
    // is 32767.
    QCOMPARE(data.record(27), QByteArray::fromHex("feff34128025ff7f") + kRest);
}

void TestMainWindowRecords::captionsReadTrimmed()
{
    test::TestDataFile data;
    // Group g's caption comes from the middle field of record 34 + g, so record 36 gives group 2
    // and record 42 gives group 8. The other two fields play no part in the caption.
    data.set(36, UnitRecord{QStringLiteral("1"), QStringLiteral("  Mine  "), QStringLiteral("x")});
    data.set(42, UnitRecord{{}, QStringLiteral("Last group"), {}});
    // Records 34 and 43 lie just outside the eight caption records and must not show up in any
    // caption.
    data.set(34, UnitRecord{{}, QStringLiteral("before the captions"), {}});
    data.set(43, UnitRecord{{}, QStringLiteral("after the captions"), {}});
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    const navigation::GroupCaptions captions = navigation::readGroupCaptions(file);
    // Groups whose record was not set read as these names, and "Mine" comes back without its
    // surrounding spaces.
    const QStringList expected{"Unit 1",   "Mine",     "Custom 1", "Custom 2",
                               "Custom 3", "Recipe 1", "Recipe 2", "Last group"};
    for (int g = 1; g <= navigation::kGroupCount; ++g) {
        QCOMPARE(captions[g - 1], expected[g - 1]);
        // The one-group reader must agree with the reader of all eight.
        QCOMPARE(navigation::readGroupCaption(file, g), expected[g - 1]);
    }
}

void TestMainWindowRecords::captionOfNoGroupIsNothing_data()
{
    QTest::addColumn<int>("group");
    // Valid groups run from 1 to kGroupCount. 0, 9 and -1 give no caption at all rather than an
    // empty one.
    QTest::newRow("0") << 0;
    QTest::newRow("9") << 9;
    QTest::newRow("-1") << -1;
}

void TestMainWindowRecords::captionOfNoGroupIsNothing()
{
    QFETCH(int, group);
    test::TestDataFile data;
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    QCOMPARE(navigation::readGroupCaption(file, group), std::nullopt);
}

void TestMainWindowRecords::captionSave_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QByteArray>("name"); // the 36 bytes of the name field
    // The name field is padded with spaces to 36 bytes. An empty caption becomes 36 spaces and a
    // 40-character one is cut to its first 36.
    QTest::newRow("fits") << "Kitchen" << QByteArray("Kitchen").leftJustified(36);
    QTest::newRow("empty") << "" << QByteArray(36, ' ');
    QTest::newRow("cut") << QStringLiteral("C").repeated(40) << QByteArray(36, 'C');
}

void TestMainWindowRecords::captionSave()
{
    QFETCH(QString, caption);
    QFETCH(QByteArray, name);
    test::TestDataFile data;
    // Record 37, group 3's record, starts with a flag, a name and a value of its own, so the test
    // shows that all three are overwritten.
    data.set(37, UnitRecord{QStringLiteral("99"), QStringLiteral("Old"), QStringLiteral("old")});
    const QByteArray before = data.bytes();
    std::array<QString, navigation::kGroupCount> captions;
    for (int g = 1; g <= navigation::kGroupCount; ++g)
        captions[g - 1] = QStringLiteral("Group %1").arg(g);
    // Index 2 is group 3, whose caption goes to record 37.
    captions[2] = caption;
    {
        DataFile file;
        QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
        QCOMPARE(file.save(navigation::groupCaptionChanges(captions)).status,
                 SaveResult::Status::Saved);
    }
    // Saving writes all eight caption records, 35 to 42, and no record outside them.
    QCOMPARE(test::changedRecords(before, data.bytes()),
             (QList<int>{35, 36, 37, 38, 39, 40, 41, 42}));
    // flag and value are written blank
    QCOMPARE(data.record(37), QByteArray(2, ' ') + name + QByteArray(22, ' '));
    // Each record is 2 flag bytes, 36 name bytes and 22 value bytes, and record 35 holds group 1's
    // caption padded the same way.
    QCOMPARE(data.record(35),
             QByteArray("  ") + QByteArray("Group 1").leftJustified(36) + QByteArray(22, ' '));
}

QTEST_GUILESS_MAIN(TestMainWindowRecords)
#include "tst_mainwindowrecords.moc"
