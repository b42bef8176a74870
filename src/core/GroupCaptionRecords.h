#pragma once

#include "core/Navigation.h"
#include "store/RecordChanges.h"

#include <QString>

#include <array>
#include <optional>

namespace crvn
{
class DataFile;
}

// The captions of the eight group buttons as the data file keeps them: group g's caption in the
// name field of record 35 + (g - 1); the flag and value fields are not used.
namespace crvn::navigation
{

// Group g's (1..8) stored caption without the blanks around it, or nothing when its record
// cannot be read.
std::optional<QString> readGroupCaption(DataFile& file, int group);

using GroupCaptions = std::array<std::optional<QString>, kGroupCount>;
// Every group's caption, group 1 first.
GroupCaptions readGroupCaptions(DataFile& file);

// The records that the group renaming's OK writes: every group's caption, group 1 first.
RecordChanges groupCaptionChanges(const std::array<QString, kGroupCount>& captions);

} // namespace crvn::navigation
