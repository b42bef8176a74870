#pragma once

#include "DataFile.h"

#include <QList>

#include <span>
#include <string_view>

namespace crvn
{

// The built-in converters are 1..33; every shipped edition of the data file fills their blocks.
constexpr int kLastBuiltInConverter = 33;
constexpr int kConverterBlockRecords = 50;

// The records of one built-in converter as one edition shipped them: its whole block, 50 records
// of 60 bytes, byte for byte.
struct ShippedBlock {
    int edition = 0;
    int converter = 0;
    std::string_view records;
};

// Generated at build time from the converter sources in data/: the blocks of every edition,
// and the number of the edition this program ships.
std::span<const ShippedBlock> shippedConverterBlocks();
int currentEdition();

struct EditionUpgrade {
    QList<int> replaced; // the converters brought up to the current edition
    bool ok = true;      // false when the save failed; then no converter was replaced
};

// Brings the built-in converters that the user never changed up to the current edition: a
// converter whose block is byte for byte the block of an earlier edition is replaced by the
// current edition's. A converter changed in any byte, every record outside converters
// 1..kLastBuiltInConverter, and a file in which nothing matches are left as they are. All
// replacements are written in one batch with one sync.
EditionUpgrade upgradeBuiltInConverters(DataFile& file, std::span<const ShippedBlock> blocks,
                                        int current);
EditionUpgrade upgradeBuiltInConverters(DataFile& file);

// The records that upgradeBuiltInConverters would write, without writing them (empty when the
// file needs no upgrade or cannot be read), and the converters they replace.
RecordChanges builtInConverterUpgrade(DataFile& file, QList<int>* replaced = nullptr);

} // namespace crvn
