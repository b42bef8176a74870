/*
 * Finds a font size for a constants table. At each candidate size it measures every label and
 * value and asks tabColumnFor for a tab distance that lines the values up. It accepts the first
 * size whose value column fits the width and whose lines fit the height.
 */
#include "ConstantsFace.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace crvn
{

std::optional<TableFace> tableFaceFor(const QString& table, const QFont& base, QSizeF area)
{
    const QList<TabbedLine> lines = tabbedLines(table);
    // A font set in pixels reports no point size (Qt gives -1), so the search then starts from 9
    // points.
    const qreal largest = base.pointSizeF() > 0 ? base.pointSizeF() : 9;
    // Rounds the start down to a half point, so 8.7 points tries 8.5, then 8.0, 7.5 and so on down
    // to 6.
    for (qreal size = std::floor(largest * 2) / 2; size >= 6; size -= 0.5) {
        QFont font = base;
        font.setPointSizeF(size);
        const QFontMetricsF metrics(font);
        QList<LabelExtent> labels;
        qreal widestValue = 0;
        for (const TabbedLine& line : lines) {
            labels.append({metrics.horizontalAdvance(line.label), line.tabs});
            widestValue = std::max(widestValue, metrics.horizontalAdvance(line.value));
        }
        const std::optional<TabColumn> column = tabColumnFor(labels);
        // When no tab distance lines up the labels at this size, a smaller size may still work.
        if (!column)
            continue;
        const bool fitsAcross = column->position() + widestValue <= area.width();
        const bool fitsDown = (lines.size() + 1) * metrics.lineSpacing() <= area.height();
        if (fitsAcross && fitsDown)
            return TableFace{font, *column};
    }
    return std::nullopt;
}

} // namespace crvn
