#pragma once

#include "converter/ConverterMath.h"
#include "core/Navigation.h"
#include "store/RecordChanges.h"
#include "store/Records.h"

#include <array>
#include <optional>
#include <vector>

namespace crvn
{
class DataFile;
}

// A converter's block of records as the sheet reads and writes it: the title record (shown flag
// "1", title, decimal choice), then the 49 unit records (shown flag, name, factor).
namespace crvn::converter
{

constexpr int kBlockRecords = 1 + kRowCount;

// Converter numbers whose block lies in the data file; any other number would address the fixed
// records.
constexpr bool isConverterNumber(int converter)
{
    return converter >= 1 && converter <= navigation::kConverterCount;
}

// The converter's title record, or nothing when it cannot be read.
std::optional<UnitRecord> readTitle(DataFile& file, int converter);

using UnitRecords = std::array<std::optional<UnitRecord>, kRowCount>;
// The 49 unit records of a converter, read in one access; a record that cannot be read is empty.
UnitRecords readUnitRecords(DataFile& file, int converter);

// The title record and a unit record as Save writes them.
UnitRecord titleRecord(const QString& title, const QString& decimalChoice);
UnitRecord unitRecord(bool shown, const QString& name, const QString& factor);

// A whole block (title, then the units) as one save's changes; none for a number that is no
// converter's.
RecordChanges blockChanges(int converter, const std::vector<UnitRecord>& block);

// Whether the converter's records hold exactly this block, as the file would store it.
bool holdsBlock(DataFile& file, int converter, const std::vector<UnitRecord>& block);

} // namespace crvn::converter
