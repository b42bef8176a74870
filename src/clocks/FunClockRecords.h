#pragma once

#include "store/RecordChanges.h"

#include <QString>

#include <optional>

namespace crvn
{
class DataFile;
}

// The personal clock's entries as the data file keeps them: one clock record of the name, the
// date and the time, each as typed.
namespace crvn::clocks
{

struct PersonalClock {
    QString name;
    QString date;
    QString time;
};

// The stored entries without the blanks around them, or nothing when the record cannot be read.
std::optional<PersonalClock> readPersonalClock(DataFile& file);

// The record that closing the window writes.
RecordChanges personalClockChanges(const PersonalClock& clock);

} // namespace crvn::clocks
