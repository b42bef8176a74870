/*
 * Converts between the typed record structs and 60-byte file records. encode starts from a record
 * of blanks and writes each field at its fixed offset, and decode reads the same offsets back.
 * Text goes through keptText and the code-page conversion. The placement's four numbers are
 * little-endian 16-bit values, followed by 52 bytes copied unchanged.
 */
#include "Records.h"

#include "Cp1252.h"
#include "Storable.h"

#include <QList>

#include <cstring>

namespace crvn
{

RawRecord blankRecord()
{
    RawRecord r;
    r.fill(' ');
    return r;
}

QString keptText(const QString& text, int width, TextKind kind)
{
    const QString stored = kind == TextKind::Number ? storableNumberText(text) : storableText(text);
    const QList<uint> codePoints = stored.toUcs4();
    // Width is counted in code points, not UTF-16 units, so a character outside the Basic
    // Multilingual Plane takes one place.
    if (codePoints.size() <= width)
        return stored;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), width);
}

void putText(RawRecord& record, int offset, int width, const QString& text, TextKind kind)
{
    // left(width) keeps the write inside the field even if the conversion yields more bytes than
    // characters. The caller must keep offset plus width within the 60 bytes.
    const QByteArray bytes = toCp1252(keptText(text, width, kind)).left(width);
    std::memcpy(record.data() + offset, bytes.constData(), bytes.size());
    // Pads with blanks: a 30-character name in the 36-byte name field at offset 2 leaves bytes
    // 32..37 as spaces.
    std::memset(record.data() + offset + bytes.size(), ' ', width - bytes.size());
}

QString getText(const RawRecord& record, int offset, int width)
{
    return fromCp1252(QByteArrayView(record.data() + offset, width));
}

void putInt16(RawRecord& record, int offset, std::int16_t value)
{
    // Low byte first: -2 is 0xFFFE, stored as 0xFE then 0xFF. getInt16 rebuilds 0xFFFE and reads
    // it back as -2.
    const auto u = static_cast<std::uint16_t>(value);
    record[offset] = static_cast<char>(u & 0xFF);
    record[offset + 1] = static_cast<char>(u >> 8);
}

std::int16_t getInt16(const RawRecord& record, int offset)
{
    const auto lo = static_cast<unsigned char>(record[offset]);
    const auto hi = static_cast<unsigned char>(record[offset + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

RawRecord encode(const HeaderRecord& r)
{
    RawRecord raw = blankRecord();
    putText(raw, 0, field::kMagic, r.magic);
    return raw;
}

RawRecord encode(const WindowPlacementRecord& r)
{
    RawRecord raw = blankRecord();
    putInt16(raw, 0, r.left);
    putInt16(raw, 2, r.top);
    putInt16(raw, 4, r.width);
    putInt16(raw, 6, r.height);
    // A shorter rest leaves its tail as the blanks of blankRecord, and a longer one is cut to 52
    // bytes.
    const QByteArray rest = r.rest.left(field::kPlacementRest);
    std::memcpy(raw.data() + 8, rest.constData(), rest.size());
    return raw;
}

RawRecord encode(const UnitRecord& r)
{
    RawRecord raw = blankRecord();
    putText(raw, 0, field::kFlag, r.flag);
    // The fields tile the record: flag in bytes 0..1, name in 2..37, value in 38..59.
    putText(raw, 2, field::kName, r.name);
    putText(raw, 38, field::kValue, r.value, TextKind::Number);
    return raw;
}

RawRecord encode(const ClockRecord& r)
{
    RawRecord raw = blankRecord();
    putText(raw, 0, field::kClockName, r.name);
    putText(raw, 30, field::kClockDate, r.date, TextKind::Number);
    putText(raw, 45, field::kClockTime, r.time, TextKind::Number);
    return raw;
}

RawRecord encode(const TextRecord& r)
{
    RawRecord raw = blankRecord();
    putText(raw, 0, field::kText, r.text, TextKind::Number);
    return raw;
}

HeaderRecord decodeHeader(const RawRecord& raw)
{
    return {getText(raw, 0, field::kMagic)};
}

WindowPlacementRecord decodePlacement(const RawRecord& raw)
{
    WindowPlacementRecord r;
    r.left = getInt16(raw, 0);
    r.top = getInt16(raw, 2);
    r.width = getInt16(raw, 4);
    r.height = getInt16(raw, 6);
    r.rest = QByteArray(raw.data() + 8, field::kPlacementRest);
    return r;
}

UnitRecord decodeUnit(const RawRecord& raw)
{
    return {getText(raw, 0, field::kFlag), getText(raw, 2, field::kName),
            getText(raw, 38, field::kValue)};
}

ClockRecord decodeClock(const RawRecord& raw)
{
    return {getText(raw, 0, field::kClockName), getText(raw, 30, field::kClockDate),
            getText(raw, 45, field::kClockTime)};
}

TextRecord decodeText(const RawRecord& raw)
{
    return {getText(raw, 0, field::kText)};
}

} // namespace crvn
