#include "ShippedEditions.h"

#include "converter/ConverterRecords.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace crvn
{

namespace
{

constexpr std::size_t kBlockBytes = std::size_t(kConverterBlockRecords) * kRecordSize;

RawRecord recordOf(std::string_view block, int i)
{
    RawRecord r;
    std::memcpy(r.data(), block.data() + std::size_t(i) * kRecordSize, kRecordSize);
    return r;
}

// The current edition's block of the converter when its block in the file is an earlier
// edition's and differs from the current one.
std::optional<std::string_view> replacementFor(std::string_view inFile, int converter,
                                               std::span<const ShippedBlock> blocks, int current)
{
    std::optional<std::string_view> now;
    bool earlier = false;
    for (const ShippedBlock& b : blocks) {
        if (b.converter != converter || b.records.size() != kBlockBytes)
            continue;
        if (b.edition == current)
            now = b.records;
        else if (b.edition < current && b.records == inFile)
            earlier = true;
    }
    if (!earlier || !now || *now == inFile)
        return std::nullopt;
    return now;
}

// The records of the upgrade, and the converters it replaces; nothing when the file cannot be
// read.
std::optional<RecordChanges> upgradeChanges(DataFile& file, std::span<const ShippedBlock> blocks,
                                            int current, QList<int>& replaced)
{
    static_assert(sizeof(RawRecord) == kRecordSize);
    static_assert(kConverterBlockRecords == converter::kBlockRecords);
    // A few blocks at a time, into a buffer that is read again: each block lies in one piece.
    converter::BlockReader reader(file);
    RecordChanges changes;
    for (int n = 1; n <= kLastBuiltInConverter; ++n) {
        const int first = rec::kConverterTitle(n);
        const RawRecord* title = reader.record(n, 0);
        if (!title)
            return std::nullopt;
        const std::string_view inFile(title->data(), kBlockBytes);
        const auto now = replacementFor(inFile, n, blocks, current);
        if (!now)
            continue;
        for (int i = 0; i < kConverterBlockRecords; ++i)
            changes.putRaw(first + i, recordOf(*now, i));
        replaced << n;
    }
    return changes;
}

} // namespace

EditionUpgrade upgradeBuiltInConverters(DataFile& file, std::span<const ShippedBlock> blocks,
                                        int current)
{
    EditionUpgrade result;
    const auto changes = upgradeChanges(file, blocks, current, result.replaced);
    if (!changes)
        return {{}, false};
    // Nothing matched: nothing written, no sync. Otherwise every converter is replaced or none.
    if (changes->isEmpty())
        return result;
    if (file.save(*changes).status != SaveResult::Status::Saved)
        return {{}, false};
    return result;
}

EditionUpgrade upgradeBuiltInConverters(DataFile& file)
{
    return upgradeBuiltInConverters(file, shippedConverterBlocks(), currentEdition());
}

RecordChanges builtInConverterUpgrade(DataFile& file, QList<int>* replaced)
{
    QList<int> converters;
    const auto changes =
        upgradeChanges(file, shippedConverterBlocks(), currentEdition(), converters);
    if (replaced)
        *replaced = converters;
    return changes.value_or(RecordChanges());
}

} // namespace crvn
