#pragma once

#include "calculators/PercentageMath.h"
#include "store/RecordChanges.h"

#include <QString>

#include <array>
#include <optional>

namespace crvn
{
class DataFile;
}

// The percentage window's table as the data file keeps it: record 2 holds the title (name
// field) and the decimal choice (value field), records 3..26 the rows in order, each a
// component's name and its weight as typed. The flag fields are not used.
namespace crvn::percentage
{

struct Heading {
    QString title;
    QString decimalChoice;
};

struct Row {
    QString name;
    QString weight;
};

// The table as read, every text without the blanks around it; a record that cannot be read is
// empty, so that the window keeps what it shows there.
struct StoredTable {
    std::optional<Heading> heading;
    std::array<std::optional<Row>, kRowCount> rows;
};

StoredTable readTable(DataFile& file);

// The records that Save writes: the heading and all 24 rows.
RecordChanges tableChanges(const Heading& heading, const std::array<Row, kRowCount>& rows);

} // namespace crvn::percentage
