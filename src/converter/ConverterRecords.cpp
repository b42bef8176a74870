/*
 * Reads and writes a converter's block of records in the data file: its title record followed by
 * its unit records. Unit records are read in one ranged raw read when that succeeds, and otherwise
 * one at a time. BlockReader serves a pass over all converters from a buffer that it refills eight
 * converters at a time. On the saving side, the block's records are built, turned into one set of
 * changes, and then compared with what the file holds.
 */
#include "ConverterRecords.h"

#include "store/DataFile.h"

#include <algorithm>

namespace crvn::converter
{

std::optional<UnitRecord> readTitle(DataFile& file, int converter)
{
    return file.readUnit(rec::kConverterTitle(converter));
}

UnitRecords readUnitRecords(DataFile& file, int converter)
{
    UnitRecords units;
    // One ranged read decodes all units at once. If it fails, each record is read on its own, so
    // an unreadable record empties only its own row.
    if (const auto raw = file.readRawRange(rec::kConverterUnit(converter, 0), kRowCount)) {
        for (int i = 0; i < kRowCount; ++i)
            units[i] = decodeUnit((*raw)[i]);
        return units;
    }
    for (int i = 0; i < kRowCount; ++i)
        units[i] = file.readUnit(rec::kConverterUnit(converter, i));
    return units;
}

const RawRecord* BlockReader::record(int converter, int index)
{
    // The first converter of the group of eight that holds this one; for example, converter 11
    // gives (10 / 8) x 8 + 1 = 9.
    const int first = (converter - 1) / kConvertersPerRead * kConvertersPerRead + 1;
    if (first != m_first) {
        m_first = first;
        // The last group is cut short at the converter count.
        const int count = std::min(kConvertersPerRead, navigation::kConverterCount - first + 1);
        m_records.resize(std::size_t(count) * kBlockRecords);
        // A failed read is remembered for the whole group: every record of that group returns null
        // until another group is asked for.
        m_read = m_file.readRawRange(rec::kConverterTitle(first), m_records);
    }
    if (!m_read)
        return nullptr;
    // Blocks lie back to back from the group's first title; for converter 11, index 2 is entry 2 x
    // 50 + 2 = 102.
    return &m_records[std::size_t(converter - first) * kBlockRecords + index];
}

bool isBlankRecord(const RawRecord& raw)
{
    // Most are all blanks, which one comparison of the whole record tells.
    static const RawRecord blank = blankRecord();
    // The whole-record comparison is tried first; failing that, a byte-by-byte check also accepts
    // mixes of blanks and zero bytes.
    return raw == blank ||
           std::all_of(raw.begin(), raw.end(), [](char c) { return c == ' ' || c == '\0'; });
}

UnitRecord titleRecord(const QString& title, const QString& decimalChoice)
{
    return UnitRecord{QStringLiteral("1"), title, decimalChoice};
}

UnitRecord unitRecord(bool shown, const QString& name, const QString& factor)
{
    return UnitRecord{flagOfCheck(shown), name, factor};
}

RecordChanges blockChanges(int converter, const std::vector<UnitRecord>& block)
{
    RecordChanges changes;
    // A wrong converter number or block size gives empty changes, so nothing is written.
    if (!isConverterNumber(converter) || block.size() != std::size_t(kBlockRecords))
        return changes;
    changes.put(rec::kConverterTitle(converter), block[0]);
    for (int i = 0; i < kRowCount; ++i)
        changes.put(rec::kConverterUnit(converter, i), block[1 + i]);
    return changes;
}

bool holdsBlock(DataFile& file, int converter, const std::vector<UnitRecord>& block)
{
    if (!isConverterNumber(converter) || block.size() != std::size_t(kBlockRecords))
        return false;
    const auto stored = file.readRawRange(rec::kConverterTitle(converter), kBlockRecords);
    if (!stored)
        return false;
    for (std::size_t i = 0; i < block.size(); ++i) {
        // Each record is compared in its encoded form against the stored bytes, and the first
        // mismatch ends the check.
        if ((*stored)[i] != encode(block[i]))
            return false;
    }
    return true;
}

} // namespace crvn::converter
