/*
 * Holds the ready-made zone texts, each tied to time-zone database ids, and turns any zone text
 * into an offset or a ZoneRule. Well-formedness, the offset and the rule all read fixed positions:
 * the sign at index 4, HH at 5..6 and MM at 8..9. A ZoneRule from zoneRule feeds offsetMinutesAt
 * and wallTime, and zoneTime formats that wall time for display. desktopZoneText and
 * startingCurrentZone choose the text the current zone starts with.
 */
#include "ZoneText.h"

#include "format/Format.h"

#include <initializer_list>

namespace crvn::clocks
{

namespace
{

// Indexed by box. Each text here also appears in kReadyMadeZones, so every starting box is tied to
// a database zone.
const char* const kInitialZones[kZoneCount] = {
    "(GMT-07:00) Mountain Time (US/Canada)", "(GMT-06:00) Central Time (US/Canada)",
    "(GMT-05:00) Eastern Time (US/Canada)",  "(GMT-00:00) GMT: London, Lisbon",
    "(GMT+01:00) Amsterdam, Berlin, Bern",   "(GMT+01:00) Brussels, Copenhagen, Madrid",
    "(GMT+03:00) Moscow, St. Petersburg",    "(GMT+08:00) China (Beijing, Shanghai)",
    "(GMT+09:00) Japan (Osaka, Tokyo)",      "(GMT+10:00) Canberra, Melbourne, Sydney",
};

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Characters 6 to 10 written as two digits, a colon and two digits.
bool hasClockShape(const QString& hhmm)
{
    // For example "05:30" passes, while "5:30 " or "05-30" fail.
    return hhmm.size() == 5 && isDigit(hhmm[0]) && isDigit(hhmm[1]) &&
           hhmm[2] == QLatin1Char(':') && isDigit(hhmm[3]) && isDigit(hhmm[4]);
}

// The 67 ready-made zones in their list order, each with the time-zone database zone it tells the
// time of, then the zones of the other places it names that keep the same clock today (a desktop
// in one of those is given this text).
struct ReadyMadeZone {
    const char* text;
    std::initializer_list<const char*> zones;
};

// The first id of each entry is the one readyMadeZoneId returns; the later ids only let
// desktopZoneText recognise a desktop zone. The order here is the drop-down order of zoneList.
const ReadyMadeZone kReadyMadeZones[] = {
    {"(GMT-12:00) Eniwetok, Kwajalein", {"Pacific/Kwajalein"}},
    {"(GMT-11:00) Midway Island, Samoa", {"Pacific/Pago_Pago", "Pacific/Midway"}},
    {"(GMT-10:00) Hawaii", {"Pacific/Honolulu"}},
    {"(GMT-09:00) Alaska", {"America/Anchorage"}},
    {"(GMT-08:00) Pacific Time (US/Canada)", {"America/Los_Angeles", "America/Vancouver"}},
    {"(GMT-08:00) Tijuana", {"America/Tijuana"}},
    {"(GMT-07:00) Arizona", {"America/Phoenix"}},
    {"(GMT-07:00) Mountain Time (US/Canada)", {"America/Denver", "America/Edmonton"}},
    {"(GMT-06:00) Central Time (US/Canada)", {"America/Chicago", "America/Winnipeg"}},
    {"(GMT-06:00) Mexico City, Tegucigalpa", {"America/Mexico_City", "America/Tegucigalpa"}},
    {"(GMT-06:00) Saskatchewan", {"America/Regina"}},
    {"(GMT-05:00) Bogota, Lima, Quito", {"America/Bogota", "America/Lima", "America/Guayaquil"}},
    {"(GMT-05:00) Eastern Time (US/Canada)", {"America/New_York", "America/Toronto"}},
    {"(GMT-04:00) Atlantic Time (Canada)", {"America/Halifax"}},
    {"(GMT-04:00) Caracas, La Paz", {"America/Caracas", "America/La_Paz"}},
    {"(GMT-04:00) Santiago", {"America/Santiago"}},
    {"(GMT-03:00) Newfoundland", {"America/St_Johns"}},
    {"(GMT-03:00) Brasilia", {"America/Sao_Paulo"}},
    {"(GMT-03:00) Buenos Aires, Georgetown", {"America/Argentina/Buenos_Aires"}},
    {"(GMT-02:00) Mid-Atlantic", {"Atlantic/South_Georgia"}},
    {"(GMT-01:00) Azores, CApe Verde Is.", {"Atlantic/Azores"}},
    {"(GMT-00:00) GMT: Dublin, Edinburgh", {"Europe/Dublin"}},
    {"(GMT-00:00) GMT: London, Lisbon", {"Europe/London", "Europe/Lisbon"}},
    {"(GMT+01:00) Amsterdam, Berlin, Bern", {"Europe/Berlin", "Europe/Amsterdam", "Europe/Zurich"}},
    {"(GMT+01:00) Rome, Stockholm, Vienna", {"Europe/Rome", "Europe/Stockholm", "Europe/Vienna"}},
    {"(GMT+01:00) Belgrade, Budapest", {"Europe/Budapest", "Europe/Belgrade"}},
    {"(GMT+01:00) Ljubljana, Prague", {"Europe/Prague", "Europe/Ljubljana"}},
    {"(GMT+01:00) Brussels, Copenhagen, Madrid",
     {"Europe/Brussels", "Europe/Copenhagen", "Europe/Madrid"}},
    {"(GMT+01:00) Paris, Vilnius", {"Europe/Paris"}},
    {"(GMT+01:00) Sarajevo, Sofija, Zagreb", {"Europe/Sarajevo", "Europe/Zagreb"}},
    {"(GMT+02:00) Athens, Istanbul, Minsk", {"Europe/Athens"}},
    {"(GMT+02:00) Bucharest", {"Europe/Bucharest"}},
    {"(GMT+02:00) Cairo", {"Africa/Cairo"}},
    {"(GMT+02:00) Harare, Pretoria", {"Africa/Johannesburg", "Africa/Harare"}},
    {"(GMT+02:00) Helsinki, Riga, Tallinn", {"Europe/Helsinki", "Europe/Riga", "Europe/Tallinn"}},
    {"(GMT+02:00) Jerusalem", {"Asia/Jerusalem"}},
    {"(GMT+03:00) Baghdad, Kuwait, Riyadh", {"Asia/Baghdad", "Asia/Kuwait", "Asia/Riyadh"}},
    {"(GMT+03:00) Moscow, St. Petersburg", {"Europe/Moscow"}},
    {"(GMT+04:00) Nairobi", {"Africa/Nairobi"}},
    {"(GMT+03:30) Tehran", {"Asia/Tehran"}},
    {"(GMT+04:00) Abu Dhabi, Buscat", {"Asia/Dubai", "Asia/Muscat"}},
    {"(GMT+04:00) Baku, Tbilisi", {"Asia/Baku", "Asia/Tbilisi"}},
    {"(GMT+04:30) Kabul", {"Asia/Kabul"}},
    {"(GMT+05:00) Ekaterinburg", {"Asia/Yekaterinburg"}},
    {"(GMT+05:00) Islamabad, Karachi", {"Asia/Karachi"}},
    {"(GMT+05:30) Bombay, Madras, New Delhi", {"Asia/Kolkata", "Asia/Calcutta"}},
    {"(GMT+06:00) Astana, Almaty, Dhaka", {"Asia/Dhaka"}},
    {"(GMT+06:00) Colombo", {"Asia/Colombo"}},
    {"(GMT+07:00) Bangkok, Hanoi, Jakarta", {"Asia/Bangkok", "Asia/Jakarta", "Asia/Ho_Chi_Minh"}},
    {"(GMT+08:00) China (Beijing, Shanghai)", {"Asia/Shanghai"}},
    {"(GMT+08:00) Hong Kong", {"Asia/Hong_Kong"}},
    {"(GMT+08:00) Perth", {"Australia/Perth"}},
    {"(GMT+08:00) Singapore", {"Asia/Singapore"}},
    {"(GMT+08:00) Taipei", {"Asia/Taipei"}},
    {"(GMT+09:00) Japan (Osaka, Tokyo)", {"Asia/Tokyo"}},
    {"(GMT+09:00) Seoul", {"Asia/Seoul"}},
    {"(GMT+09:00) Yakutsk", {"Asia/Yakutsk"}},
    {"(GMT+09:30) Adelaide", {"Australia/Adelaide"}},
    {"(GMT+09:30) Darwin", {"Australia/Darwin"}},
    {"(GMT+10:00) Brisbane", {"Australia/Brisbane"}},
    {"(GMT+10:00) Canberra, Melbourne, Sydney",
     {"Australia/Sydney", "Australia/Melbourne", "Australia/Canberra"}},
    {"(GMT+10:00) Guam, Port Moresby", {"Pacific/Guam", "Pacific/Port_Moresby"}},
    {"(GMT+10:00) Bobart", {"Australia/Hobart"}},
    {"(GMT+10:00) Vladivostok", {"Asia/Vladivostok"}},
    {"(GMT+11:00) Magadan, Solomon Is.", {"Asia/Magadan", "Pacific/Guadalcanal"}},
    {"(GMT+12:00) Auckland, Wellington", {"Pacific/Auckland"}},
    {"(GMT+12:00) Fiji, Kamchatka", {"Pacific/Fiji", "Asia/Kamchatka"}},
};

// Linear search by exact text, with only the input trimmed; the pointer returned points into the
// static table, so it stays valid for the program's life.
const ReadyMadeZone* readyMade(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (const ReadyMadeZone& zone : kReadyMadeZones) {
        if (trimmed == QLatin1String(zone.text))
            return &zone;
    }
    return nullptr;
}

QString twoDigitsOf(int value)
{
    // Pads to at least two characters: 5 gives "05", 12 stays "12", and a value over 99 is not
    // cut.
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

const QStringList& zoneList()
{
    // Built once, on the first call, from the table's texts in table order; later calls return the
    // same list.
    static const QStringList list = [] {
        QStringList texts;
        for (const ReadyMadeZone& zone : kReadyMadeZones)
            texts << QString::fromLatin1(zone.text);
        return texts;
    }();
    return list;
}

QString initialCurrentZone()
{
    return QStringLiteral("(GMT-08:00) Pacific Time (US/Canada)");
}

QString initialZone(int zone)
{
    // An index out of range gives the empty text instead of reading past the table.
    if (zone < 0 || zone >= kZoneCount)
        return {};
    return QString::fromLatin1(kInitialZones[zone]);
}

bool isWellFormedZone(const QString& text, const QLocale& locale)
{
    // Ten characters are the least that reach index 9, so "(GMT-05:00" with no name already
    // passes. Characters 0 to 3 are not examined.
    if (text.size() < 10)
        return false;
    const QChar sign = text[4];
    if (sign != QLatin1Char('+') && sign != QLatin1Char('-'))
        return false;
    // mid(5, 5) takes indices 5 to 9, e.g. "05:00" from "(GMT-05:00) Eastern Time (US/Canada)"; it
    // must have the HH:MM shape and also be accepted by fmt::isDate under the locale.
    const QString hhmm = text.mid(5, 5);
    return hasClockShape(hhmm) && fmt::isDate(hhmm, locale);
}

std::optional<std::int16_t> zoneOffsetMinutes(const QString& text, const QLocale& locale)
{
    if (!isWellFormedZone(text, locale))
        return std::nullopt;
    // The shape test already required two digits in each field, so toInt reads them without
    // failing.
    const int hours = text.mid(5, 2).toInt();
    const int minutes = text.mid(8, 2).toInt();
    // The sign comes from the character, not from the hours: "(GMT-00:30)" gives -30, and
    // "(GMT-03:30)" gives -1 × (180 + 30) = -210.
    const int sign = text[4] == QLatin1Char('-') ? -1 : 1;
    return std::int16_t(sign * (60 * hours + minutes));
}

QByteArray readyMadeZoneId(const QString& text)
{
    const ReadyMadeZone* zone = readyMade(text);
    // Only the entry's first id: for "(GMT-08:00) Pacific Time (US/Canada)" that is
    // America/Los_Angeles.
    return zone ? QByteArray(*zone->zones.begin()) : QByteArray();
}

std::optional<ZoneRule> zoneRule(const QString& text, const QDateTime& now, const QLocale& locale)
{
    const auto offset = zoneOffsetMinutes(text, locale);
    if (!offset)
        return std::nullopt;
    ZoneRule rule;
    rule.offsetMinutes = *offset;
    // A ready-made text takes its database zone even when that zone's offset differs from the
    // text's. offsetMinutes still holds the text's value, and offsetMinutesAt falls back to it
    // when the QTimeZone is invalid.
    if (const QByteArray id = readyMadeZoneId(text); !id.isEmpty()) {
        rule.zone = QTimeZone(id);
        return rule;
    }
    // The desktop's own zone, written with its name: its daylight-saving rules come with it.
    const QByteArray name = text.mid(11).trimmed().toLatin1();
    // Index 11 is just past "(GMT+HH:MM)". The zone is taken only when its standard offset at now,
    // in seconds, equals the text's minutes × 60: "(GMT-06:00) America/Winnipeg" gives -360 and
    // -21600 seconds, so it matches; a mismatch keeps the fixed offset.
    if (!name.isEmpty() && QTimeZone::isTimeZoneIdAvailable(name)) {
        const QTimeZone named(name);
        if (named.standardTimeOffset(now) == 60 * *offset)
            rule.zone = named;
    }
    return rule;
}

int offsetMinutesAt(const ZoneRule& rule, const QDateTime& now)
{
    // A valid zone gives its offset at now, daylight saving included, converted from seconds;
    // otherwise the fixed offset is used.
    if (rule.zone.isValid())
        return rule.zone.offsetFromUtc(now) / 60;
    return rule.offsetMinutes;
}

QDateTime wallTime(const ZoneRule& rule, const QDateTime& now)
{
    const QDateTime utc = now.toUTC();
    if (rule.zone.isValid()) {
        const QDateTime there = utc.toTimeZone(rule.zone);
        return QDateTime(there.date(), there.time(), Qt::UTC);
    }
    // With a fixed offset the UTC instant itself is shifted: -300 minutes moves 12:00 UTC back to
    // 07:00, still held as UTC.
    return utc.addSecs(qint64(rule.offsetMinutes) * 60);
}

QString zoneTime(const QDateTime& now, const ZoneRule& rule, const QLocale& locale)
{
    return fmt::formatDate(wallTime(rule, now), kDisplayPattern, locale);
}

QString startingCurrentZone(const std::optional<QString>& stored, const QString& desktopText)
{
    if (!stored || *stored == initialCurrentZone())
        return desktopText;
    return *stored;
}

QString desktopZoneText(const QTimeZone& zone, const QDateTime& now)
{
    if (!zone.isValid())
        return initialCurrentZone();
    const QByteArray id = zone.id();
    // Every id of every entry is tried in table order, so the first entry that lists the id wins;
    // Europe/Lisbon gives "(GMT-00:00) GMT: London, Lisbon".
    for (const ReadyMadeZone& readyMade : kReadyMadeZones) {
        for (const char* place : readyMade.zones) {
            if (id == place)
                return QString::fromLatin1(readyMade.text);
        }
    }
    // For an unlisted zone the standard offset, without daylight saving, is written out: -210
    // minutes has magnitude 210, giving "(GMT-03:30) " plus the id, and an offset of 0 is written
    // "+00:00". zoneRule later reads the id back from index 11.
    const int minutes = zone.standardTimeOffset(now) / 60;
    const int magnitude = minutes < 0 ? -minutes : minutes;
    return QStringLiteral("(GMT") + (minutes < 0 ? u'-' : u'+') + twoDigitsOf(magnitude / 60) +
           u':' + twoDigitsOf(magnitude % 60) + QStringLiteral(") ") + QString::fromLatin1(id);
}

} // namespace crvn::clocks
