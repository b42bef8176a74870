#include "ZoneText.h"

#include "format/Format.h"

namespace crvn::clocks
{

namespace
{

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
    return hhmm.size() == 5 && isDigit(hhmm[0]) && isDigit(hhmm[1]) &&
           hhmm[2] == QLatin1Char(':') && isDigit(hhmm[3]) && isDigit(hhmm[4]);
}

} // namespace

const QStringList& zoneList()
{
    static const QStringList list = {
        QStringLiteral("(GMT-12:00) Eniwetok, Kwajalein"),
        QStringLiteral("(GMT-11:00) Midway Island, Samoa"),
        QStringLiteral("(GMT-10:00) Hawaii"),
        QStringLiteral("(GMT-09:00) Alaska"),
        QStringLiteral("(GMT-08:00) Pacific Time (US/Canada)"),
        QStringLiteral("(GMT-08:00) Tijuana"),
        QStringLiteral("(GMT-07:00) Arizona"),
        QStringLiteral("(GMT-07:00) Mountain Time (US/Canada)"),
        QStringLiteral("(GMT-06:00) Central Time (US/Canada)"),
        QStringLiteral("(GMT-06:00) Mexico City, Tegucigalpa"),
        QStringLiteral("(GMT-06:00) Saskatchewan"),
        QStringLiteral("(GMT-05:00) Bogota, Lima, Quito"),
        QStringLiteral("(GMT-05:00) Eastern Time (US/Canada)"),
        QStringLiteral("(GMT-04:00) Atlantic Time (Canada)"),
        QStringLiteral("(GMT-04:00) Caracas, La Paz"),
        QStringLiteral("(GMT-04:00) Santiago"),
        QStringLiteral("(GMT-03:00) Newfoundland"),
        QStringLiteral("(GMT-03:00) Brasilia"),
        QStringLiteral("(GMT-03:00) Buenos Aires, Georgetown"),
        QStringLiteral("(GMT-02:00) Mid-Atlantic"),
        QStringLiteral("(GMT-01:00) Azores, CApe Verde Is."),
        QStringLiteral("(GMT-00:00) GMT: Dublin, Edinburgh"),
        QStringLiteral("(GMT-00:00) GMT: London, Lisbon"),
        QStringLiteral("(GMT+01:00) Amsterdam, Berlin, Bern"),
        QStringLiteral("(GMT+01:00) Rome, Stockholm, Vienna"),
        QStringLiteral("(GMT+01:00) Belgrade, Budapest"),
        QStringLiteral("(GMT+01:00) Ljubljana, Prague"),
        QStringLiteral("(GMT+01:00) Brussels, Copenhagen, Madrid"),
        QStringLiteral("(GMT+01:00) Paris, Vilnius"),
        QStringLiteral("(GMT+01:00) Sarajevo, Sofija, Zagreb"),
        QStringLiteral("(GMT+02:00) Athens, Istanbul, Minsk"),
        QStringLiteral("(GMT+02:00) Bucharest"),
        QStringLiteral("(GMT+02:00) Cairo"),
        QStringLiteral("(GMT+02:00) Harare, Pretoria"),
        QStringLiteral("(GMT+02:00) Helsinki, Riga, Tallinn"),
        QStringLiteral("(GMT+02:00) Jerusalem"),
        QStringLiteral("(GMT+03:00) Baghdad, Kuwait, Riyadh"),
        QStringLiteral("(GMT+03:00) Moscow, St. Petersburg"),
        QStringLiteral("(GMT+04:00) Nairobi"),
        QStringLiteral("(GMT+03:30) Tehran"),
        QStringLiteral("(GMT+04:00) Abu Dhabi, Buscat"),
        QStringLiteral("(GMT+04:00) Baku, Tbilisi"),
        QStringLiteral("(GMT+04:30) Kabul"),
        QStringLiteral("(GMT+05:00) Ekaterinburg"),
        QStringLiteral("(GMT+05:00) Islamabad, Karachi"),
        QStringLiteral("(GMT+05:30) Bombay, Madras, New Delhi"),
        QStringLiteral("(GMT+06:00) Astana, Almaty, Dhaka"),
        QStringLiteral("(GMT+06:00) Colombo"),
        QStringLiteral("(GMT+07:00) Bangkok, Hanoi, Jakarta"),
        QStringLiteral("(GMT+08:00) China (Beijing, Shanghai)"),
        QStringLiteral("(GMT+08:00) Hong Kong"),
        QStringLiteral("(GMT+08:00) Perth"),
        QStringLiteral("(GMT+08:00) Singapore"),
        QStringLiteral("(GMT+08:00) Taipei"),
        QStringLiteral("(GMT+09:00) Japan (Osaka, Tokyo)"),
        QStringLiteral("(GMT+09:00) Seoul"),
        QStringLiteral("(GMT+09:00) Yakutsk"),
        QStringLiteral("(GMT+09:30) Adelaide"),
        QStringLiteral("(GMT+09:30) Darwin"),
        QStringLiteral("(GMT+10:00) Brisbane"),
        QStringLiteral("(GMT+10:00) Canberra, Melbourne, Sydney"),
        QStringLiteral("(GMT+10:00) Guam, Port Moresby"),
        QStringLiteral("(GMT+10:00) Bobart"),
        QStringLiteral("(GMT+10:00) Vladivostok"),
        QStringLiteral("(GMT+11:00) Magadan, Solomon Is."),
        QStringLiteral("(GMT+12:00) Auckland, Wellington"),
        QStringLiteral("(GMT+12:00) Fiji, Kamchatka"),
    };
    return list;
}

QString initialCurrentZone()
{
    return QStringLiteral("(GMT-08:00) Pacific Time (US/Canada)");
}

QString initialZone(int zone)
{
    if (zone < 0 || zone >= kZoneCount)
        return {};
    return QString::fromLatin1(kInitialZones[zone]);
}

bool isWellFormedZone(const QString& text, const QLocale& locale)
{
    if (text.size() < 10)
        return false;
    const QChar sign = text[4];
    if (sign != QLatin1Char('+') && sign != QLatin1Char('-'))
        return false;
    const QString hhmm = text.mid(5, 5);
    return hasClockShape(hhmm) && fmt::isDate(hhmm, locale);
}

std::optional<std::int16_t> zoneOffsetMinutes(const QString& text, const QLocale& locale)
{
    if (!isWellFormedZone(text, locale))
        return std::nullopt;
    const int hours = text.mid(5, 2).toInt();
    const int minutes = text.mid(8, 2).toInt();
    const int sign = text[4] == QLatin1Char('-') ? -1 : 1;
    return std::int16_t(sign * (60 * hours + minutes));
}

std::optional<std::int16_t> zoneShift(const QString& zone, const QString& currentZone,
                                      const QLocale& locale)
{
    const auto offset = zoneOffsetMinutes(zone, locale);
    const auto current = zoneOffsetMinutes(currentZone, locale);
    if (!offset || !current)
        return std::nullopt;
    return std::int16_t(*offset - *current);
}

QString zoneTime(const QDateTime& now, int shiftMinutes, const QLocale& locale)
{
    // The shift moves the wall clock: computed on the reading's own fields, held as UTC.
    const QDateTime wall(now.date(), now.time(), Qt::UTC);
    const QDateTime shifted = wall.addSecs(qint64(shiftMinutes) * 60);
    return fmt::formatDate(shifted, kDisplayPattern, locale);
}

} // namespace crvn::clocks
