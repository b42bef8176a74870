/*
 * Collects the encoded records of one change and checks each text field before encoding it. check
 * runs the same keptText that putText later writes, so a listed fault shows exactly the text that
 * would be stored. fieldName turns a record number and field index into the label used in those
 * faults.
 */
#include "RecordChanges.h"

#include "Storable.h"

namespace crvn
{

void RecordChanges::put(int record, const UnitRecord& r)
{
    // Field indexes 0, 1 and 2 follow the record's layout, so fieldName labels them in that order.
    // A field with faults is still queued.
    check(record, 0, r.flag, field::kFlag, TextKind::Words);
    check(record, 1, r.name, field::kName, TextKind::Words);
    check(record, 2, r.value, field::kValue, TextKind::Number);
    m_records.emplace_back(record, encode(r));
}

void RecordChanges::put(int record, const ClockRecord& r)
{
    check(record, 0, r.name, field::kClockName, TextKind::Words);
    check(record, 1, r.date, field::kClockDate, TextKind::Number);
    check(record, 2, r.time, field::kClockTime, TextKind::Number);
    m_records.emplace_back(record, encode(r));
}

void RecordChanges::put(int record, const TextRecord& r)
{
    // Checked as Number, the same kind encode(TextRecord) writes it with.
    check(record, 0, r.text, field::kText, TextKind::Number);
    m_records.emplace_back(record, encode(r));
}

void RecordChanges::put(int record, const WindowPlacementRecord& r)
{
    m_records.emplace_back(record, encode(r));
}

void RecordChanges::putRaw(int record, const RawRecord& raw)
{
    m_records.emplace_back(record, raw);
}

void RecordChanges::check(int record, int field, const QString& text, int width, TextKind kind)
{
    const QString kept = keptText(text, width, kind);
    if (const QString bad = unstorableCharacters(kept); !bad.isEmpty())
        m_faults.push_back({fieldName(record, field), kept.trimmed(), bad});
}

QString fieldName(int record, int field)
{
    const auto pick = [field](const QString& a, const QString& b, const QString& c) {
        return field == 0 ? a : field == 1 ? b : c;
    };
    if (record == rec::kPercentTitle)
        return pick(QStringLiteral("Flag"), QStringLiteral("Title"), QStringLiteral("Decimal"));
    if (record > rec::kPercentTitle && record < rec::kPlacement) {
        // Records 3..26 are shown as rows 1..24: record 5 gives Component 3.
        const int row = record - rec::kPercentFirstRow + 1;
        return pick(QStringLiteral("Flag"), QStringLiteral("Component %1").arg(row),
                    QStringLiteral("Weight %1").arg(row));
    }
    if (record == rec::kPersonalClock)
        return pick(QStringLiteral("Name"), QStringLiteral("Date"), QStringLiteral("Time"));
    if (record == rec::kCurrentZone)
        return QStringLiteral("Current time zone");
    // kZone puts zones 0..2 in records 32..34 and zones 3..9 in records 43..49, with the group
    // captions in between.
    for (int zone = 0; zone < 10; ++zone) {
        if (record == rec::kZone(zone))
            return QStringLiteral("Time zone %1").arg(zone + 1);
    }
    if (record >= rec::kGroupCaption(1) && record <= rec::kGroupCaption(8))
        return QStringLiteral("Group button %1").arg(record - rec::kGroupCaption(1) + 1);
    if (record > 50) {
        // Converter n has its title at 50n+1 and unit u at 50n+2+u. Record 51 gives index 0, the
        // title. Record 52 holds unit 0 and is shown as Unit 1. Record 100 is Unit 49.
        const int index = (record - 1) % 50; // 0: the title, 1..49: the units
        if (index == 0)
            return pick(QStringLiteral("Flag"), QStringLiteral("Title"), QStringLiteral("Decimal"));
        return pick(QStringLiteral("Unit %1 shown flag").arg(index),
                    QStringLiteral("Unit %1 name").arg(index),
                    QStringLiteral("Unit %1 factor").arg(index));
    }
    // Numbers that no case above claims, such as 1, 27 or 29, fall back to their plain number.
    return QStringLiteral("Record %1").arg(record);
}

} // namespace crvn
