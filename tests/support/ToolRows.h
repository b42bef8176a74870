#pragma once

#include "app/MDIForm1.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Tool)

// Test rows for the tools, from the main window's tool table (app/ToolTable): a tool added there
// is tested here without a row written by hand.
namespace crvn::test
{

// Adds a "tool" column and one row for each tool with a separate top-level window.
void addTopLevelToolRows();

// Adds the columns "tool" and "first" (test::OpenedBy) and one row for each way that a tool's
// window opens: its slot button and its toolbar key.
void addToolOpeningRows();

} // namespace crvn::test
