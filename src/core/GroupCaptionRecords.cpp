/*
 * Reads and writes the group buttons' captions, one record per group, through DataFile::readUnit
 * and RecordChanges.
 */
#include "GroupCaptionRecords.h"

#include "store/DataFile.h"

namespace crvn::navigation
{

std::optional<QString> readGroupCaption(DataFile& file, int group)
{
    // A group outside 1..8 yields nothing without touching the file.
    if (group < 1 || group > kGroupCount)
        return std::nullopt;
    const auto stored = file.readUnit(rec::kGroupCaption(group));
    if (!stored)
        return std::nullopt;
    return stored->name.trimmed();
}

GroupCaptions readGroupCaptions(DataFile& file)
{
    GroupCaptions captions;
    for (int g = 1; g <= kGroupCount; ++g)
        captions[g - 1] = readGroupCaption(file, g);
    return captions;
}

RecordChanges groupCaptionChanges(const std::array<QString, kGroupCount>& captions)
{
    RecordChanges changes;
    for (int g = 1; g <= kGroupCount; ++g)
        changes.put(rec::kGroupCaption(g), UnitRecord{QString(), captions[g - 1], QString()});
    return changes;
}

} // namespace crvn::navigation
