/*
 * Holds the window layout rules as plain arithmetic. Most functions compute twips positions from
 * the main window's rectangle in twips. keptInside and fittedInto clamp pixel rectangles into an
 * area, and isFrameKnown screens reported frames.
 */
#include "ui/Placement.h"

#include <QRect>
#include <QSize>

#include <algorithm>

namespace crvn
{

twips::Rect restoredPlacement(const WindowPlacementRecord& stored, int screenWidth,
                              int screenHeight)
{
    twips::Rect r;
    r.left = stored.left;
    // A stored left edge outside 0 to screenWidth - kInitialWidth is centred by the initial width,
    // not the stored one. For example, with screenWidth 19200 and a stored left of -30, the result
    // is (19200 - 9540) / 2 = 4830.
    if (stored.left < 0 || stored.left > screenWidth - kInitialWidth)
        r.left = (screenWidth - kInitialWidth) / 2;
    r.top = stored.top;
    if (stored.top < 0 || stored.top > screenHeight - kInitialHeight)
        r.top = (screenHeight - kInitialHeight) / 2;
    // Width and height are only raised to the least size and never cut to the screen.
    r.width = std::max<int>(stored.width, kLeastWidth);
    r.height = std::max<int>(stored.height, kLeastHeight);
    return r;
}

int groupButtonWidth(int mainWidth)
{
    // Example: a mainWidth of 9600 gives (9600 - 120) / 8 = 1185.
    return (mainWidth - 120) / 8;
}

int statusBarLeft(int mainWidth)
{
    return mainWidth - 1150;
}

QPoint toolWindowTopLeft(const twips::Rect& main, int width, int height)
{
    return {main.left + 830 + (main.width - width) / 2,
            main.top + 350 + (main.height - height) / 2};
}

QPoint worldClockTopLeft(const twips::Rect& main, int width, int height)
{
    return {main.left + (main.width - width) / 2, main.top + 320 + (main.height - height) / 2};
}

QPoint zoneFormatTopLeft(const QPoint& worldClockTopLeft)
{
    return worldClockTopLeft + QPoint(800, 2800);
}

QPoint newUnitHelpTopLeft(const twips::Rect& main, int width, int height)
{
    // These coordinates are relative to the client area, so main.left and main.top are not added.
    return {(main.width - width - 1800) / 2, (main.height - height - 1000) / 2};
}

QPoint aboutWindowTopLeft(const twips::Rect& main, int width, int height)
{
    return {(main.width - width - 1800) / 2, (main.height - 1200 - height) / 2};
}

QPoint keptInside(const QRect& window, const QSize& area)
{
    // The max is applied after the min, so when the window is wider than the area, x becomes 0.
    // For example, x 500, area width 400 and window width 300 give min(500, 100) = 100.
    const int x = std::max(0, std::min(window.x(), area.width() - window.width()));
    const int y = std::max(0, std::min(window.y(), area.height() - window.height()));
    return {x, y};
}

QRect fittedInto(const QRect& frame, const QRect& area)
{
    // The size is bounded first so that each clamp's upper bound never falls below its lower
    // bound, which std::clamp requires.
    const QSize size = frame.size().boundedTo(area.size());
    const int x = std::clamp(frame.x(), area.left(), area.left() + area.width() - size.width());
    const int y = std::clamp(frame.y(), area.top(), area.top() + area.height() - size.height());
    return {QPoint(x, y), size};
}

bool isFrameKnown(const QRect& frame, const QRect& inner)
{
    return !frame.isEmpty() && !inner.isEmpty() && frame.contains(inner);
}

QPoint readmeTopLeft(const twips::Rect& main, int width, int height)
{
    // Each term is halved on its own, so odd sizes can land one twip away from (main.width -
    // width) / 2.
    return {main.left + main.width / 2 - width / 2, main.top + 300 + main.height / 2 - height / 2};
}

int readmeTextHeight(int windowHeight)
{
    return std::max(0, windowHeight - kReadmeChromeHeight);
}

} // namespace crvn
