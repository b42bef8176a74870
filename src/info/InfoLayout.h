#pragma once

#include "app/Twips.h"

// Sizes and places of the About and read-me windows (twips).
namespace crvn
{

constexpr int kAboutWidth = 7740;
constexpr int kAboutHeight = 5625;

// The About window's top-left corner inside the main window's client area: centred, less the
// slot panel's 1800 twips across and the strips' 1200 twips down.
QPoint aboutWindowTopLeft(const twips::Rect& main, int width, int height);

// Where a child window at `window` goes when the client area it lives in becomes `area` large
// (pixels): moved left and up just far enough to lie inside, its top-left corner never outside.
// A window that lies inside stays where it is.
QPoint keptInside(const QRect& window, const QSize& area);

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
