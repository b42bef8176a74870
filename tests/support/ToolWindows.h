#pragma once

#include "app/MDIForm1.h"
#include "support/TestSupport.h"
#include "ui/Twips.h"

#include <QMetaType>
#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace crvn::test
{

// The main window on `data`, shown and active as after start-up, in the frame given (twips,
// set before it shows) or where the file places it; nullptr when the file does not open or the
// window does not become the active one.
std::unique_ptr<MDIForm1> shownMainWindow(const TestDataFile& data,
                                          const std::optional<twips::Rect>& frame = {});

// Brings a window to the front and waits until it is the active window, as a click on it does
// on a desktop. False when it does not become active.
bool makeActive(QWidget* window);

// Opens a tool through MDIForm1::openTool and makes its window active; nullptr when it does
// not open as a `Window` or does not become active.
template <typename Window> Window* openActiveTool(MDIForm1& main, Tool tool)
{
    auto* window = qobject_cast<Window*>(main.openTool(tool));
    return makeActive(window) ? window : nullptr;
}

// A blank data file, the main window on it, shown, and one tool window open and active, so that
// keys and clicks reach it as on a desktop. Stops the test program when any of it fails.
template <typename Window, Tool tool> struct ToolFixture {
    TestDataFile data;
    std::unique_ptr<MDIForm1> main = shownMainWindow(data);
    Window* window = main ? openActiveTool<Window>(*main, tool) : nullptr;

    ToolFixture()
    {
        if (!window)
            qFatal("the tool window does not open active");
    }
};

// Where a tool window places itself, in twips, from the main window's frame and its own size.
using PlacementRule = QPoint (*)(const twips::Rect& main, int width, int height);

// Where a tool's window goes, as its design gives it; the slot and the toolbar key that open it
// are the tool table's (app/ToolTable).
struct ToolOpening {
    Tool tool;
    QSize size{}; // its fixed outer size, in twips
    PlacementRule placement = nullptr;
    bool childWindow = false;    // inside the main window's work area instead of top-level
    bool minimizeButton = false; // whether its title bar offers minimising
};

// The size and placement rule of each tool window that a slot, a toolbar key or another tool
// opens (not the calculator, which has none); an invalid size for any other tool.
const ToolOpening& toolOpening(Tool tool);

enum class OpenedBy { SlotButton, ToolbarKey };

// Opens the tool as the user does, with a mouse click on its slot button or on its toolbar key.
// Returns the tool's window, or nullptr when none is open afterwards.
QWidget* openToolBy(MDIForm1& main, Tool tool, OpenedBy how);

// Opens the tool the `first` way and checks that it is one shown window of its fixed size, at
// the place its rule gives, with no maximise button (and no minimise button unless it has one).
// Then marks its first box (when it has one), moves it, opens it the other way (the same
// way when the tool has only one) and checks that the same, single window came forward, neither
// placed nor loaded again. Failures are reported as test failures.
void verifyOpensOnceInPlace(MDIForm1& main, Tool tool, OpenedBy first);

} // namespace crvn::test

Q_DECLARE_METATYPE(crvn::test::OpenedBy)
