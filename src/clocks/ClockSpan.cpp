/*
 * Does the personal clock's date arithmetic. birthMoment builds a UTC-tagged birth moment from the
 * two entry texts. wallSecondsBetween counts Julian days plus the time-of-day difference.
 * clockFigures turns the span between birth and now into the headline, the span text and the
 * grouped totals.
 */
#include "ClockSpan.h"

#include "format/Format.h"

namespace crvn::clocks
{

namespace
{

constexpr std::int64_t kSecondsPerDay = 86400;

// Milliseconds are dropped, so every span counts whole seconds.
QTime wholeSeconds(const QTime& t)
{
    return QTime(t.hour(), t.minute(), t.second());
}

} // namespace

std::optional<QDateTime> birthMoment(const QString& dateText, const QString& timeText,
                                     const QLocale& locale)
{
    const auto day = fmt::toDateTime(dateText, locale);
    const auto timeOfDay = fmt::toDateTime(timeText, locale);
    if (!day || !timeOfDay || !day->date().isValid())
        return std::nullopt;
    // A birth-time text that parses without a valid time counts as midnight.
    const QTime t = timeOfDay->time().isValid() ? wholeSeconds(timeOfDay->time()) : QTime(0, 0);
    // Held as UTC so that the fields stay exactly as read: a birth time inside a daylight-saving
    // gap must not move.
    return QDateTime(day->date(), t, Qt::UTC);
}

std::int64_t wallSecondsBetween(const QDateTime& from, const QDateTime& to)
{
    // From 23:59:50 on one day to 00:00:10 on the next: 1 day gives 86400, plus 10 - 86390 for the
    // time of day, which is 20 seconds.
    const std::int64_t days = to.date().toJulianDay() - from.date().toJulianDay();
    const std::int64_t secondsInDay =
        QTime(0, 0).secsTo(wholeSeconds(to.time())) - QTime(0, 0).secsTo(wholeSeconds(from.time()));
    return kSecondsPerDay * days + secondsInDay;
}

SpanParts splitSpan(std::int64_t seconds)
{
    // The sign is dropped; callers that need the direction keep it themselves.
    if (seconds < 0)
        seconds = -seconds;
    SpanParts parts;
    // For example, 90061 seconds gives 1 day, and the remaining 3661 splits into 1 hour, 1 minute
    // and 1 second.
    parts.days = seconds / kSecondsPerDay;
    const std::int64_t rest = seconds % kSecondsPerDay;
    parts.hours = int(rest / 3600);
    parts.minutes = int(rest % 3600 / 60);
    parts.seconds = int(rest % 60);
    return parts;
}

QString spanText(const SpanParts& parts)
{
    return QStringLiteral("%1 Days, %2 Hours %3 Minutes and %4 Seconds")
        .arg(parts.days)
        .arg(parts.hours)
        .arg(parts.minutes)
        .arg(parts.seconds);
}

int completedYears(const QDate& birth, const QDate& now)
{
    if (!birth.isValid() || !now.isValid() || now <= birth)
        return 0;
    int years = now.year() - birth.year();
    // Before this year's birthday the last year is not complete yet. Comparing month and day
    // puts a 29 February birthday on 1 March in a common year.
    if (now.month() < birth.month() || (now.month() == birth.month() && now.day() < birth.day()))
        --years;
    return std::max(years, 0);
}

QString ageHeadline(int years)
{
    return QStringLiteral("You are %1 years, and have been in this world").arg(years);
}

ClockFigures clockFigures(const QDateTime& birth, const QDateTime& now, const QLocale& locale)
{
    // Measured from now to the birth, so the result is positive exactly when the birth lies ahead,
    // which marks a countdown.
    const std::int64_t signedSpan = wallSecondsBetween(now, birth);
    const std::int64_t span = signedSpan < 0 ? -signedSpan : signedSpan;
    const QString grouped = QStringLiteral("##,##0");

    ClockFigures figures;
    figures.future = signedSpan > 0;
    figures.headline =
        figures.future ? kCountdownHeadline : ageHeadline(completedYears(birth.date(), now.date()));
    figures.span = spanText(splitSpan(span));
    // Integer division comes before the conversion to double, so totals are truncated: 7199
    // seconds shows as 1 hour.
    figures.hours = fmt::formatNumber(double(span / 3600), grouped, locale);
    figures.minutes = fmt::formatNumber(double(span / 60), grouped, locale);
    figures.seconds = fmt::formatNumber(double(span), grouped, locale);
    return figures;
}

QString clockTitle(const QDateTime& now, const QLocale& locale)
{
    return QStringLiteral("Current Time: ") +
           fmt::formatDate(now, QStringLiteral("Long Time"), locale) + QStringLiteral(",  ") +
           fmt::formatDate(now, QStringLiteral("Long Date"), locale);
}

} // namespace crvn::clocks
