#include "InfoLayout.h"

#include <QWidget>

#include <algorithm>

namespace crvn
{

QPoint aboutWindowTopLeft(const twips::Rect& main, int width, int height)
{
    return {(main.width - width - 1800) / 2, (main.height - 1200 - height) / 2};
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
