#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

// The arithmetic of the personal clock: the birth moment read from the two entry texts, the span
// between it and now, and the texts the window shows.
//
// Moments are wall-clock readings: only their date and time-of-day fields are used, and every
// day counts 86400 seconds, so a daylight-saving change neither adds nor loses an hour.
namespace crvn::clocks
{

// The birth moment: the calendar date of the birthday text at the time of day of the birth-time
// text. A time in the birthday text and a date in the birth-time text are ignored; a birth-time
// text that holds only a date means midnight. Empty when either text fails the date test.
std::optional<QDateTime> birthMoment(const QString& dateText, const QString& timeText,
                                     const QLocale& locale = QLocale());

// Signed whole seconds from one wall-clock moment to another (negative when `to` is earlier).
std::int64_t wallSecondsBetween(const QDateTime& from, const QDateTime& to);

// A span of whole seconds split into days, hours (0..23), minutes and seconds (0..59).
struct SpanParts {
    std::int64_t days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    friend bool operator==(const SpanParts&, const SpanParts&) = default;
};
SpanParts splitSpan(std::int64_t seconds);

// "<d> Days, <h> Hours <m> Minutes and <s> Seconds", plain digits.
QString spanText(const SpanParts& parts);

// Completed years from birth to now: the count goes up on the birthday itself (its calendar
// date, whatever the birth time). A 29 February birthday is reached on 1 March in common years.
// Zero when now is not later than the birth.
int completedYears(const QDate& birth, const QDate& now);

// Everything one tick of the personal clock writes into its result labels.
struct ClockFigures {
    bool future = false;
    QString headline; // lblHowOld
    QString span;     // lblToday
    QString hours;    // lblHour: whole hours of the span, "##,##0"
    QString minutes;  // lblMinutes: whole minutes of the span, "##,##0"
    QString seconds;  // lblSeconds: the span in seconds, "##,##0"
};

// The figures for a birth moment seen from now. A birth moment later than now, by however
// little, counts down to it.
ClockFigures clockFigures(const QDateTime& birth, const QDateTime& now,
                          const QLocale& locale = QLocale());

inline const QString kCountdownHeadline =
    QStringLiteral("This Is A Future Time, The Countdown Time Is:");
QString ageHeadline(int years);

// The window title: "Current Time: <Long Time>,  <Long Date>".
QString clockTitle(const QDateTime& now, const QLocale& locale = QLocale());

} // namespace crvn::clocks
