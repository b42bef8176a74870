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

RawRecord titleRecord(const QString& title, const QString& decimalChoice)
{
    return encode(UnitRecord{QStringLiteral("1"), title, decimalChoice});
}

RawRecord unitRecord(bool shown, const QString& name, const QString& factor)
{
    return encode(UnitRecord{flagOfCheck(shown), name, factor});
}

void writeBlock(DataFile& file, int converter, const std::vector<RawRecord>& block)
{
    if (!isConverterNumber(converter) || block.size() != std::size_t(kBlockRecords))
        return;
    WriteBatch batch(file);
    file.writeRaw(rec::kConverterTitle(converter), block[0]);
    for (int i = 0; i < kRowCount; ++i)
        file.writeRaw(rec::kConverterUnit(converter, i), block[1 + i]);
}

bool holdsBlock(DataFile& file, int converter, const std::vector<RawRecord>& block)
{
    if (!isConverterNumber(converter))
        return false;
    const auto stored = file.readRawRange(rec::kConverterTitle(converter), kBlockRecords);
    return stored && *stored == block;
}

} // namespace crvn::converter
