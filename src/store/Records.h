#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace crvn
{

constexpr int kRecordSize = 60;
constexpr int kRecordCount = 8000;
constexpr qint64 kFullFileSize = qint64(kRecordSize) * kRecordCount;

// One record as it stands in the file.
using RawRecord = std::array<char, kRecordSize>;

RawRecord blankRecord();

// Text fields are returned whole, blanks included: every caller trims what it uses.
struct HeaderRecord {
    QString magic; // 8
};

struct WindowPlacementRecord {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    QByteArray rest; // the 52 trailing bytes, kept exactly as read
};

struct UnitRecord {
    QString flag;  // 2
    QString name;  // 36
    QString value; // 22
};

struct ClockRecord {
    QString name; // 30
    QString date; // 15
    QString time; // 15
};

struct TextRecord {
    QString text; // 60
};

namespace field
{
constexpr int kMagic = 8;
constexpr int kFlag = 2;
constexpr int kName = 36;
constexpr int kValue = 22;
constexpr int kClockName = 30;
constexpr int kClockDate = 15;
constexpr int kClockTime = 15;
constexpr int kText = 60;
constexpr int kPlacementRest = 52;
} // namespace field

// Record numbers of the fixed records.
namespace rec
{
constexpr int kHeader = 1;
constexpr int kPercentTitle = 2;
constexpr int kPercentFirstRow = 3; // rows 0..23 in records 3..26
constexpr int kPlacement = 27;
constexpr int kPersonalClock = 28;
constexpr int kCurrentZone = 31;
constexpr int kFirstGroupCaption = 35; // groups 1..8 in records 35..42
constexpr int kZone(int zone)
{
    return zone < 3 ? 32 + zone : 43 + (zone - 3);
}
constexpr int kGroupCaption(int group)
{
    return kFirstGroupCaption + group - 1;
}
constexpr int kConverterTitle(int converter)
{
    return 50 * converter + 1;
}
constexpr int kConverterUnit(int converter, int unit)
{
    return 50 * converter + 2 + unit;
}
} // namespace rec

// What a field holds: words, or a number, date, time or zone whose digits of any script are
// stored as ASCII digits.
enum class TextKind { Words, Number };

// The part of text that a field of the given width keeps: in composed form, number digits as
// ASCII, cut to width characters.
QString keptText(const QString& text, int width, TextKind kind = TextKind::Words);

// Writes text left-aligned into a field of the given width, as keptText keeps it: cut when
// longer, blank-padded when shorter.
void putText(RawRecord& record, int offset, int width, const QString& text,
             TextKind kind = TextKind::Words);
QString getText(const RawRecord& record, int offset, int width);
void putInt16(RawRecord& record, int offset, std::int16_t value);
std::int16_t getInt16(const RawRecord& record, int offset);

RawRecord encode(const HeaderRecord& r);
RawRecord encode(const WindowPlacementRecord& r);
RawRecord encode(const UnitRecord& r);
RawRecord encode(const ClockRecord& r);
RawRecord encode(const TextRecord& r);

HeaderRecord decodeHeader(const RawRecord& raw);
WindowPlacementRecord decodePlacement(const RawRecord& raw);
UnitRecord decodeUnit(const RawRecord& raw);
ClockRecord decodeClock(const RawRecord& raw);
TextRecord decodeText(const RawRecord& raw);

} // namespace crvn
