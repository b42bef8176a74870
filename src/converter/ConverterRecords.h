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

// Every converter's block as raw records, for a pass over all of them: a few converters at a time
// in one read each, into a buffer that stays small rather than memory new to the process for the
// whole file.
class BlockReader
{
public:
    explicit BlockReader(DataFile& file) : m_file(file) {}
    // The record at index (0 the title, 1..49 the units) of the converter's block, the block's
    // records one after another; nothing when that part of the file cannot be read. Valid while
    // the next call is for a converter read with it (the same eight).
    const RawRecord* record(int converter, int index);

private:
    static constexpr int kConvertersPerRead = 8;
    DataFile& m_file;
    std::vector<RawRecord> m_records;
    bool m_read = false; // m_records hold the converters from m_first on
    int m_first = 0;
};

// Whether a record holds nothing but blanks and zero bytes: no name, no factor, no flag.
bool isBlankRecord(const RawRecord& raw);

// The title record and a unit record as Save writes them.
UnitRecord titleRecord(const QString& title, const QString& decimalChoice);
UnitRecord unitRecord(bool shown, const QString& name, const QString& factor);

// A whole block (title, then the units) as one save's changes; none for a number that is no
// converter's.
RecordChanges blockChanges(int converter, const std::vector<UnitRecord>& block);

// Whether the converter's records hold exactly this block, as the file would store it.
bool holdsBlock(DataFile& file, int converter, const std::vector<UnitRecord>& block);

} // namespace crvn::converter
