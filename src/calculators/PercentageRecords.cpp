/*
 * Maps the percentage table to data-file records and back: readTable reads record kPercentTitle
 * and the kRowCount records from kPercentFirstRow on, and tableChanges lists the same records for
 * one save.
 */
#include "PercentageRecords.h"

#include "store/DataFile.h"

namespace crvn::percentage
{

StoredTable readTable(DataFile& file)
{
    StoredTable table;
    if (const auto heading = file.readUnit(rec::kPercentTitle))
        table.heading = Heading{trimBlanks(heading->name), trimBlanks(heading->value)};
    for (int i = 0; i < kRowCount; ++i) {
        // Rows are read one by one, so an unreadable one stays empty while the others still load.
        if (const auto row = file.readUnit(rec::kPercentFirstRow + i))
            table.rows[i] = Row{trimBlanks(row->name), trimBlanks(row->value)};
    }
    return table;
}

RecordChanges tableChanges(const Heading& heading, const std::array<Row, kRowCount>& rows)
{
    RecordChanges changes;
    changes.put(rec::kPercentTitle, UnitRecord{QString(), heading.title, heading.decimalChoice});
    for (int i = 0; i < kRowCount; ++i)
        changes.put(rec::kPercentFirstRow + i, UnitRecord{QString(), rows[i].name, rows[i].weight});
    return changes;
}

} // namespace crvn::percentage
