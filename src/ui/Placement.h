#pragma once

#include "store/Records.h"
#include "ui/Twips.h"

// Where the windows place themselves, and the sizes those rules use (all twips).
namespace crvn
{

// --- The main window ----------------------------------------------------------------------

constexpr int kInitialWidth = 9540;
constexpr int kInitialHeight = 7080;
constexpr int kInitialLeft = 1395;
constexpr int kInitialTop = 1815;
constexpr int kLeastWidth = 9600;
constexpr int kLeastHeight = 7485;

// Placement at start-up: the stored record clamped to the screen.
twips::Rect restoredPlacement(const WindowPlacementRecord& stored, int screenWidth,
                              int screenHeight);
// The group buttons' width and the status bar's left edge for a main window width.
int groupButtonWidth(int mainWidth);
int statusBarLeft(int mainWidth);

// --- Top-level tool windows ---------------------------------------------------------------

// Where a top-level tool window places itself at load: centred on the main window, shifted
// 830 twips right and 350 down (screen coordinates).
QPoint toolWindowTopLeft(const twips::Rect& main, int width, int height);

// Where the world clock places itself: centred on the main window, 320 twips lower.
QPoint worldClockTopLeft(const twips::Rect& main, int width, int height);
// Where the format help window places itself: 800 twips right of and 2800 below the world clock.
QPoint zoneFormatTopLeft(const QPoint& worldClockTopLeft);

// --- Child windows of the main frame ------------------------------------------------------

// Where the new-unit help places itself inside the main window's client area: centred, less
// 1800 twips across and 1000 down.
QPoint newUnitHelpTopLeft(const twips::Rect& main, int width, int height);

// --- The About and read-me windows --------------------------------------------------------

constexpr int kAboutWidth = 7740;
constexpr int kAboutHeight = 5625;

// The About window's top-left corner inside the main window's client area: centred, less the
// slot panel's 1800 twips across and the strips' 1200 twips down.
QPoint aboutWindowTopLeft(const twips::Rect& main, int width, int height);

// Where a child window at `window` goes when the client area it lives in becomes `area` large
// (pixels): moved left and up just far enough to lie inside, its top-left corner never outside.
// A window that lies inside stays where it is.
QPoint keptInside(const QRect& window, const QSize& area);

// --- Every top-level window ---------------------------------------------------------------

// Where a top-level window whose frame is `frame` goes when it opens on a screen whose available
// area is `area` (both pixels): a frame larger than the area is cut to it, and the frame is then
// moved just far enough to lie inside. A frame that lies inside stays as it is.
QRect fittedInto(const QRect& frame, const QRect& area);

// Whether a window's frame, as the platform reports it round the window's own `inner` rectangle
// (both pixels), is one the window manager has really put there: while it reparents a window a
// window manager may report an empty frame or one that does not hold the window.
bool isFrameKnown(const QRect& frame, const QRect& inner);

constexpr int kReadmeWidth = 9495;
constexpr int kReadmeInitialHeight = 6600;
// Height of the read-me window that its text box does not take.
constexpr int kReadmeChromeHeight = 1080;

// The read-me window's top-left corner on the screen: centred on the main window, 300 twips
// lower.
QPoint readmeTopLeft(const twips::Rect& main, int width, int height);

// The read-me text box's height for a window height; never below zero.
int readmeTextHeight(int windowHeight);

} // namespace crvn
