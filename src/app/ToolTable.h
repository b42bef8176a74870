#pragma once

#include "ui/Tool.h"

#include <QString>

#include <span>

class MDIForm1;
class QWidget;

namespace crvn
{

// One tool of the main window: the slot button and the toolbar key that open it (their captions,
// tooltips and icons go by the slot and the key), and what opening it first does.
struct ToolRow {
    Tool tool;
    int slot;               // 13..21 of group 1, or 0 when no slot opens it
    const char* toolbarKey; // or null when no toolbar key opens it
    // Creates the tool's window on the main window, wired to ask the main window for other
    // tools; null for a tool without a window of its own (the calculator is started instead).
    QWidget* (*open)(MDIForm1& main);
};

// Every tool, once. Adding a tool is one window class and one row here.
std::span<const ToolRow> toolTable();

const ToolRow& toolRow(Tool tool);
// The row of the tool that a tool slot (13..21) or a toolbar key opens, or null.
const ToolRow* toolRowOfSlot(int slot);
const ToolRow* toolRowOfToolbarKey(const QString& key);

} // namespace crvn
