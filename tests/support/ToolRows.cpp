/*
 * Builds the data-driven test rows for the tools from the main window's tool table. Each tool is
 * filtered by whether toolOpening gives it a valid size, and each row is named from its toolbar
 * key, its slot's name or its number.
 */
#include "ToolRows.h"

#include "ToolWindows.h"

#include "app/ToolTable.h"
#include "core/Navigation.h"

#include <QTest>

namespace crvn::test
{

namespace
{

// A row's name for a tool: its toolbar key, else its slot's name, else its number.
QString toolName(const ToolRow& row)
{
    if (row.toolbarKey)
        return QString::fromLatin1(row.toolbarKey);
    if (row.slot != 0)
        return navigation::toolNameOfSlot(row.slot);
    return QStringLiteral("tool %1").arg(int(row.tool));
}

bool hasWindowOfItsOwn(const ToolRow& row)
{
    // Tools missing from toolOpening's list get an entry whose default QSize is invalid, so this
    // is false for them, e.g. the calculator.
    return toolOpening(row.tool).size.isValid();
}

} // namespace

void addTopLevelToolRows()
{
    QTest::addColumn<Tool>("tool");
    for (const ToolRow& row : toolTable()) {
        // Child windows of the work area are left out, so only separate top-level windows get a
        // row.
        if (hasWindowOfItsOwn(row) && !toolOpening(row.tool).childWindow)
            QTest::newRow(qPrintable(toolName(row))) << row.tool;
    }
}

void addToolOpeningRows()
{
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<OpenedBy>("first");
    for (const ToolRow& row : toolTable()) {
        if (!hasWindowOfItsOwn(row))
            continue;
        // A tool with both a slot and a toolbar key gets two rows, one for each way of opening it;
        // a tool with neither gets none.
        if (row.slot != 0)
            QTest::addRow("%s from slot %d", qPrintable(toolName(row)), row.slot)
                << row.tool << OpenedBy::SlotButton;
        if (row.toolbarKey)
            QTest::addRow("%s from its toolbar key", qPrintable(toolName(row)))
                << row.tool << OpenedBy::ToolbarKey;
    }
}

} // namespace crvn::test
