#pragma once

#include "ConstantsTables.h"

#include <QFont>
#include <QSizeF>

#include <optional>

namespace crvn
{

// The table font and tab stops for a text area of the given size (pixels, inside the frame and
// document margins).
struct TableFace {
    QFont font;
    TabColumn column;
};

// The largest size of the base font, from its own size down to 6 points in half points, at
// which the table's values stand in one column within the width and all its lines (plus the
// empty one after the last line end) fit in the height.
std::optional<TableFace> tableFaceFor(const QString& table, const QFont& base, QSizeF area);

} // namespace crvn
