/*
 * Reads and builds the one personal-clock record of the data file: reading trims each entry, while
 * the changes carry the entries exactly as given.
 */
#include "FunClockRecords.h"

#include "store/DataFile.h"

namespace crvn::clocks
{

std::optional<PersonalClock> readPersonalClock(DataFile& file)
{
    const auto stored = file.readClock(rec::kPersonalClock);
    // A record that is missing or cannot be read leaves the caller with nothing.
    if (!stored)
        return std::nullopt;
    return PersonalClock{stored->name.trimmed(), stored->date.trimmed(), stored->time.trimmed()};
}

RecordChanges personalClockChanges(const PersonalClock& clock)
{
    RecordChanges changes;
    changes.put(rec::kPersonalClock, ClockRecord{clock.name, clock.date, clock.time});
    return changes;
}

} // namespace crvn::clocks
