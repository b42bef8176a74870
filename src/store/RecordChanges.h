#pragma once

#include "Records.h"

#include <QString>

#include <utility>
#include <vector>

namespace crvn
{

// A field whose text holds characters that the data file's code page cannot store.
struct FieldFault {
    QString field;      // the field's name as its window shows it: "Unit 3 name", "Date"
    QString text;       // the text as it would be stored, the faulty characters included
    QString characters; // each faulty character once
};

// The records of one user action, written together by DataFile::save: all of them or none.
// Texts are taken as the data file keeps them (composed, number digits in ASCII); a field with
// characters the code page lacks is listed in faults().
class RecordChanges
{
public:
    void put(int record, const UnitRecord& r);
    void put(int record, const ClockRecord& r);
    void put(int record, const TextRecord& r);
    void put(int record, const WindowPlacementRecord& r);
    // A record as it stands in the file, taken without any check.
    void putRaw(int record, const RawRecord& raw);

    const std::vector<std::pair<int, RawRecord>>& records() const { return m_records; }
    const std::vector<FieldFault>& faults() const { return m_faults; }
    bool isEmpty() const { return m_records.empty(); }

private:
    void check(int record, int field, const QString& text, int width, TextKind kind);

    std::vector<std::pair<int, RawRecord>> m_records;
    std::vector<FieldFault> m_faults;
};

// The name of field 0, 1 or 2 (in the order of the record's layout) of a record, as the window
// that owns the record shows it.
QString fieldName(int record, int field);

} // namespace crvn
