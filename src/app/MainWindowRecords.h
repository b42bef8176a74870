#pragma once

#include "store/RecordChanges.h"
#include "store/Records.h"

#include <optional>

namespace crvn
{
class DataFile;
}

// The main window's placement as the data file keeps it in record 27: left, top, width and
// height in twips, then 52 bytes that are written back exactly as they were read.
namespace crvn::mainwindow
{

// The stored placement, or nothing when the record cannot be read.
std::optional<WindowPlacementRecord> readPlacement(DataFile& file);

// What stands in for a placement that could not be read: zeros and blank trailing bytes.
WindowPlacementRecord blankPlacement();

// Whether the platform tells where a window stands: a Wayland compositor does not, and a position
// read there is none to keep.
enum class Position { Known, Unknown };

// The placement read at start-up with the window's frame at shutdown (twips, rounded); an edge
// or size that a 16-bit field cannot hold keeps the value read at start-up, and so do both edges
// when the position is unknown.
WindowPlacementRecord closingPlacement(const WindowPlacementRecord& atStart, double left,
                                       double top, double width, double height,
                                       Position position = Position::Known);

// The record that the shutdown writes.
RecordChanges placementChanges(const WindowPlacementRecord& placement);

} // namespace crvn::mainwindow
