/*
 * Places the About and read-me windows in twips and keeps child windows inside a client area
 * measured in pixels.
 */
#include "InfoLayout.h"

#include <QRect>
#include <QSize>

#include <algorithm>

namespace crvn
{

QPoint aboutWindowTopLeft(const twips::Rect& main, int width, int height)
{
    return {(main.width - width - 1800) / 2, (main.height - 1200 - height) / 2};
}

QPoint keptInside(const QRect& window, const QSize& area)
{
    // min comes before max, so a window wider than the area is pinned at 0: x 500, width 900, area
    // 800 gives min(500, -100) = -100, then 0.
    const int x = std::max(0, std::min(window.x(), area.width() - window.width()));
    const int y = std::max(0, std::min(window.y(), area.height() - window.height()));
    return {x, y};
}

QPoint readmeTopLeft(const twips::Rect& main, int width, int height)
{
    return {main.left + main.width / 2 - width / 2, main.top + 300 + main.height / 2 - height / 2};
}

int readmeTextHeight(int windowHeight)
{
    return std::max(0, windowHeight - kReadmeChromeHeight);
}

} // namespace crvn
