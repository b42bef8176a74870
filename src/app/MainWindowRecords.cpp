/*
 * Builds the main window's placement record: reading goes straight to the data file, and at
 * shutdown the placement read at start-up is overlaid with the window's current frame and wrapped
 * as the change to write.
 */
#include "MainWindowRecords.h"

#include "store/DataFile.h"

#include <cmath>
#include <limits>

namespace crvn::mainwindow
{

namespace
{

std::optional<std::int16_t> asInt16(double value)
{
    // Rounding comes before the range check, so 32767.4 becomes 32767 and fits, while 32767.6
    // becomes 32768 and is refused, as are NaN and infinities.
    const double rounded = std::round(value);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

} // namespace

std::optional<WindowPlacementRecord> readPlacement(DataFile& file)
{
    return file.readPlacement(rec::kPlacement);
}

WindowPlacementRecord blankPlacement()
{
    WindowPlacementRecord placement;
    placement.rest = QByteArray(field::kPlacementRest, ' ');
    return placement;
}

WindowPlacementRecord closingPlacement(const WindowPlacementRecord& atStart, double left,
                                       double top, double width, double height, Position position)
{
    // Starting from the start-up copy keeps its trailing bytes and every field that the new value
    // cannot replace.
    WindowPlacementRecord placement = atStart;
    if (position == Position::Known) {
        if (const auto v = asInt16(left))
            placement.left = *v;
        if (const auto v = asInt16(top))
            placement.top = *v;
    }
    if (const auto v = asInt16(width))
        placement.width = *v;
    if (const auto v = asInt16(height))
        placement.height = *v;
    return placement;
}

RecordChanges placementChanges(const WindowPlacementRecord& placement)
{
    RecordChanges changes;
    changes.put(rec::kPlacement, placement);
    return changes;
}

} // namespace crvn::mainwindow
