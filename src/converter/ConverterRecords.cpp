#include "ConverterRecords.h"

#include "store/DataFile.h"

namespace crvn::converter
{

std::optional<UnitRecord> readTitle(DataFile& file, int converter)
{
    return file.readUnit(rec::kConverterTitle(converter));
}

UnitRecords readUnitRecords(DataFile& file, int converter)
{
    UnitRecords units;
    if (const auto raw = file.readRawRange(rec::kConverterUnit(converter, 0), kRowCount)) {
        for (int i = 0; i < kRowCount; ++i)
            units[i] = decodeUnit((*raw)[i]);
        return units;
    }
    for (int i = 0; i < kRowCount; ++i)
        units[i] = file.readUnit(rec::kConverterUnit(converter, i));
    return units;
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
        if ((*stored)[i] != encode(block[i]))
            return false;
    }
    return true;
}

} // namespace crvn::converter
