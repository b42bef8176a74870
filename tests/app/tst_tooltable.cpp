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
};

void TestToolTable::everyToolHasOneRow()
{
    std::set<Tool> tools;
    for (const ToolRow& row : toolTable()) {
        QVERIFY2(tools.insert(row.tool).second, "a tool has two rows");
        QVERIFY(row.open);
        QCOMPARE(toolRow(row.tool).tool, row.tool);
    }
    QCOMPARE(int(tools.size()), int(Tool::Finder) + 1);
}

void TestToolTable::everyToolSlotAndToolKeyLeadsToARow()
{
    for (int slot = navigation::kFirstToolSlot; slot <= navigation::kSlotCount; ++slot) {
        const ToolRow* row = toolRowOfSlot(slot);
        QVERIFY2(row, qPrintable(navigation::toolNameOfSlot(slot)));
        QCOMPARE(row->slot, slot);
    }
    QVERIFY(!toolRowOfSlot(0));
    QVERIFY(!toolRowOfSlot(12));

    std::set<QString> keys;
    for (const navigation::ToolbarKey& key : navigation::toolbarKeys()) {
        if (!key.key)
            continue;
        const QString name = QString::fromLatin1(key.key);
        keys.insert(name);
        const bool converter = navigation::converterNumberOfToolbarKey(name) != 0;
        const bool tool = toolRowOfToolbarKey(name) != nullptr;
        QVERIFY2(converter != tool || name == QLatin1String("Disclaimer"), qPrintable(name));
    }
    // A row's key is a key of the toolbar.
    for (const ToolRow& row : toolTable()) {
        if (row.toolbarKey)
            QVERIFY2(keys.count(QString::fromLatin1(row.toolbarKey)), row.toolbarKey);
    }
}

QTEST_MAIN(TestToolTable)
#include "tst_tooltable.moc"
