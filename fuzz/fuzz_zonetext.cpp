// Fuzzes the world clock's zone texts: the format check, the offset and the rule each text tells
// the time by, with the offset between two zones, in en_US and de_DE.
//
// Input: byte 0 picks the locale (bit 0) ; the rest is UTF-8 text. A 0x00 byte in the text
// splits it into a zone and a current zone for the shift.

#include "clocks/ZoneText.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace
{

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkZone(const QString& text, const QLocale& locale)
{
    const bool wellFormed = crvn::clocks::isWellFormedZone(text, locale);
    const auto offset = crvn::clocks::zoneOffsetMinutes(text, locale);
    check(wellFormed == offset.has_value());
    if (offset) {
        // HH:MM passes the date test, so the hours are 0..23 and the minutes 0..59.
        check(*offset > -24 * 60 && *offset < 24 * 60);
        const QChar sign = text.at(4); // character 5, counted from 1
        check(sign == u'+' || sign == u'-');
        if (*offset != 0)
            check((sign == u'-') == (*offset < 0));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QLocale locale((data[0] & 1) ? QLocale(QStringLiteral("de_DE"))
                                       : QLocale(QStringLiteral("en_US")));
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const qsizetype split = bytes.indexOf('\0');
    const QString zone = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
    const QString current =
        split < 0 ? crvn::clocks::initialCurrentZone() : QString::fromUtf8(bytes.mid(split + 1));

    checkZone(zone, locale);
    checkZone(current, locale);
    const QDateTime now(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC);
    for (const QString& text : {zone, current}) {
        const auto rule = crvn::clocks::zoneRule(text, now, locale);
        const auto offset = crvn::clocks::zoneOffsetMinutes(text, locale);
        check(rule.has_value() == offset.has_value());
        if (!rule)
            continue;
        // A text tied to no zone of the database keeps the offset it says.
        if (!rule->zone.isValid())
            check(crvn::clocks::offsetMinutesAt(*rule, now) == *offset);
        const QDateTime wall = crvn::clocks::wallTime(*rule, now);
        check(now.secsTo(wall) == 60 * qint64(crvn::clocks::offsetMinutesAt(*rule, now)));
    }
    return 0;
}
