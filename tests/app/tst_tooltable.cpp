/*
 * Checks that the tool table and the navigation module agree: each row's tool and key are unique
 * and resolve back to that row, the tool slots and toolbar keys resolve to rows, and a data table
 * fixes each tool's slot and key.
 */
#include "app/ToolTable.h"
#include "core/Navigation.h"

#include <QTest>

#include <set>

using namespace crvn;

// The tool table is the one list of tools: each tool has one row, and its slot and key are the
// ones the main window's navigation shows.
class TestToolTable : public QObject
{
    Q_OBJECT

private slots:
    void everyToolHasOneRow();
    void everyToolSlotAndToolKeyLeadsToARow();
    void eachToolHasItsSlotAndKey_data();
    void eachToolHasItsSlotAndKey();
};

void TestToolTable::everyToolHasOneRow()
{
    std::set<Tool> tools;
    for (const ToolRow& row : toolTable()) {
        // set::insert reports false as its second value when the tool is already present.
        QVERIFY2(tools.insert(row.tool).second, "a tool has two rows");
        QVERIFY(row.open);
        QCOMPARE(toolRow(row.tool).tool, row.tool);
    }
    // Together with the duplicate check, the table holds exactly Tool::Finder + 1 distinct tools.
    QCOMPARE(int(tools.size()), int(Tool::Finder) + 1);
}

void TestToolTable::everyToolSlotAndToolKeyLeadsToARow()
{
    // Every slot from the first tool slot up to kSlotCount, inclusive, must map to a row that
    // reports that slot.
    for (int slot = navigation::kFirstToolSlot; slot <= navigation::kSlotCount; ++slot) {
        const ToolRow* row = toolRowOfSlot(slot);
        QVERIFY2(row, qPrintable(navigation::toolNameOfSlot(slot)));
        QCOMPARE(row->slot, slot);
    }
    QVERIFY(!toolRowOfSlot(0));
    // Slots 0 and 12 have no row; the slots in the data rows below start at 13.
    QVERIFY(!toolRowOfSlot(12));

    std::set<QString> keys;
    for (const navigation::ToolbarKey& key : navigation::toolbarKeys()) {
        if (!key.key)
            continue;
        const QString name = QString::fromLatin1(key.key);
        keys.insert(name);
        const bool converter = navigation::converterNumberOfToolbarKey(name) != 0;
        const bool tool = toolRowOfToolbarKey(name) != nullptr;
        // Each key belongs either to a converter or to a tool, never to both or neither; only
        // Disclaimer is exempt from this.
        QVERIFY2(converter != tool || name == QLatin1String("Disclaimer"), qPrintable(name));
    }
    // A row's key is a key of the toolbar.
    for (const ToolRow& row : toolTable()) {
        // A row without a toolbar key is skipped.
        if (row.toolbarKey)
            QVERIFY2(keys.count(QString::fromLatin1(row.toolbarKey)), row.toolbarKey);
    }
}

void TestToolTable::eachToolHasItsSlotAndKey_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("slot");    // 0: none
    QTest::addColumn<QString>("key"); // empty: none
    QTest::newRow("temperature") << int(Tool::Temperature) << 13 << "Temperature";
    QTest::newRow("dB-dBm") << int(Tool::DbDbm) << 14 << "dB";
    QTest::newRow("percentage") << int(Tool::Percentage) << 15 << "Percentage";
    QTest::newRow("solution") << int(Tool::Solution) << 16 << "Solution";
    QTest::newRow("loan") << int(Tool::Loan) << 17 << "Loan";
    QTest::newRow("constants") << int(Tool::Constants) << 18 << "Constants";
    QTest::newRow("calculator") << int(Tool::Calculator) << 19 << "Calculator";
    QTest::newRow("fun clock") << int(Tool::FunClock) << 20 << "MyClock";
    QTest::newRow("about") << int(Tool::About) << 21 << "About";
    // The world clock has a toolbar key but no slot.
    QTest::newRow("world clock") << int(Tool::WorldClock) << 0 << "WorldClock";
    QTest::newRow("read-me") << int(Tool::Readme) << 0 << "";
    QTest::newRow("group renaming") << int(Tool::GroupRenaming) << 0 << "";
    QTest::newRow("new-unit help") << int(Tool::NewUnitHelp) << 0 << "";
    QTest::newRow("finder") << int(Tool::Finder) << 0 << "";
}

void TestToolTable::eachToolHasItsSlotAndKey()
{
    QFETCH(int, tool);
    QFETCH(int, slot);
    QFETCH(QString, key);
    const ToolRow& row = toolRow(Tool(tool));
    QCOMPARE(row.slot, slot);
    // A null toolbarKey gives a null QString, which compares equal to the empty key in the rows
    // above.
    QCOMPARE(QString::fromLatin1(row.toolbarKey), key);
}

QTEST_MAIN(TestToolTable)
#include "tst_tooltable.moc"
