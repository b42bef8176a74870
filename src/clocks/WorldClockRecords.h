#pragma once

#include "clocks/ZoneText.h"
#include "store/RecordChanges.h"

#include <QString>

#include <array>
#include <optional>

namespace crvn
{
class DataFile;
}

// The world clock's zones as the data file keeps them: the current zone in record 31, zone
// boxes 0..2 in records 32..34 and 3..9 in records 43..49, each the box's text.
namespace crvn::clocks
{

// The stored zone texts without the blanks around them; a record that cannot be read or whose
// text is no well-formed zone is empty, so that its box keeps the text it starts with.
struct StoredZones {
    std::optional<QString> current;
    std::array<std::optional<QString>, kZoneCount> zones;
};

StoredZones readZones(DataFile& file);

// The records that closing the window writes: the current zone and every zone box, as typed.
RecordChanges zoneChanges(const QString& current, const std::array<QString, kZoneCount>& zones);

} // namespace crvn::clocks
