/*
 * Moves the world clock's zone texts between the data file and the window: readZones fills a
 * StoredZones for the current zone and each of the kZoneCount boxes, and zoneChanges builds the
 * matching records for writing.
 */
#include "WorldClockRecords.h"

#include "store/DataFile.h"

namespace crvn::clocks
{

namespace
{

std::optional<QString> readZone(DataFile& file, int record)
{
    const auto stored = file.readText(record);
    // The well-formed check runs on the text as stored, before its blanks are trimmed.
    if (!stored || !isWellFormedZone(stored->text))
        return std::nullopt;
    return stored->text.trimmed();
}

} // namespace

StoredZones readZones(DataFile& file)
{
    StoredZones stored;
    stored.current = readZone(file, rec::kCurrentZone);
    for (int i = 0; i < kZoneCount; ++i)
        stored.zones[i] = readZone(file, rec::kZone(i));
    return stored;
}

RecordChanges zoneChanges(const QString& current, const std::array<QString, kZoneCount>& zones)
{
    RecordChanges changes;
    changes.put(rec::kCurrentZone, TextRecord{current});
    for (int i = 0; i < kZoneCount; ++i)
        changes.put(rec::kZone(i), TextRecord{zones[i]});
    return changes;
}

} // namespace crvn::clocks
