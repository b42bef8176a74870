// The arithmetic behind the two clock windows: spans, ages and countdowns, zone texts, their
// offsets, the zones they are tied to and the times they show.

#include "clocks/ClockSpan.h"
#include "clocks/ZoneText.h"
#include "format/Format.h"

#include <QTest>
#include <QTimeZone>

#include <iterator>

using namespace crvn::clocks;

namespace
{
// Builds a moment in QDateTime's default local time. The figures rows take both birth and now from
// here, so both share one time spec.
QDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}

// A moment in UTC, used by the zone rows, so that the instant does not depend on the zone of the
// machine running the test.
QDateTime utc(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s), Qt::UTC);
}

// The time QTimeZone itself gives for an instant in a zone, in the window's pattern.
QString shownIn(const QByteArray& id, const QDateTime& instant, const QLocale& locale = QLocale())
{
    // Moves the instant into the zone, then rebuilds its date and time labelled as UTC. The value
    // then carries the zone's wall reading independently of the machine's own zone.
    const QDateTime there = instant.toTimeZone(QTimeZone(id));
    return crvn::fmt::formatDate(QDateTime(there.date(), there.time(), Qt::UTC), kDisplayPattern,
                                 locale);
}
} // namespace

class TestClockMath : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase runs once for the whole class. Tests that need another locale pass a QLocale
    // argument instead of changing this default.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void birthMomentCombinesDateAndTime_data();
    void birthMomentCombinesDateAndTime();
    void figures_data();
    void figures();
    void completedYears_data();
    void completedYears();
    void splitSpanCoversAllParts();

    void zoneList();
    void zoneOffsets_data();
    void zoneOffsets();
    void zoneTimes_data();
    void zoneTimes();
    void readyMadeZonesTellTheirZonesTime_data();
    void readyMadeZonesTellTheirZonesTime();
    void desktopZoneText_data();
    void desktopZoneText();
    void startingCurrentZone_data();
    void startingCurrentZone();
};

// Rows pair a birthday text with a birth time text. Only the date is taken from the first and only
// the time from the second. An invalid expected moment marks the rows where no birth moment comes
// back.
void TestClockMath::birthMomentCombinesDateAndTime_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("dateText");
    QTest::addColumn<QString>("timeText");
    QTest::addColumn<QDateTime>("expected"); // invalid: no birth moment

    const QDateTime may26 = at(1965, 5, 26, 15, 30, 0);
    QTest::newRow("year/month/day") << "en_US"
                                    << "1965/5/26"
                                    << "15:30:00" << may26;
    QTest::newRow("month/day/year") << "en_US"
                                    << "5/26/1965"
                                    << "15:30:00" << may26;
    QTest::newRow("month name") << "en_US"
                                << "May 26, 1965"
                                << "3:30 PM" << may26;
    QTest::newRow("time in birthday ignored") << "en_US"
                                              << "1965/5/26 08:00"
                                              << "15:30:00" << may26;
    QTest::newRow("date in birth time ignored") << "en_US"
                                                << "1965/5/26"
                                                << "1999/1/1 15:30:00" << may26;
    // A birth time that parses only as a date gives midnight rather than no moment.
    QTest::newRow("birth time only a date: midnight") << "en_US"
                                                      << "1965/5/26"
                                                      << "1999/1/1" << at(1965, 5, 26);
    QTest::newRow("de_DE day first") << "de_DE"
                                     << "26.05.1965"
                                     << "15:30:00" << may26;
    QTest::newRow("de_DE year first") << "de_DE"
                                      << "1965/5/26"
                                      << "15:30" << may26;
    QTest::newRow("de_DE month name") << "de_DE"
                                      << "26. Mai 1965"
                                      << "15:30:00" << may26;
    // Either text left empty gives no moment.
    QTest::newRow("birth time empty") << "en_US"
                                      << "1965/5/26"
                                      << "" << QDateTime();
    QTest::newRow("birthday empty") << "en_US"
                                    << ""
                                    << "15:30:00" << QDateTime();
    QTest::newRow("not a date") << "en_US"
                                << "yesterday"
                                << "15:30:00" << QDateTime();
    // Hour 25 and minute 61 are out of range, so the time does not parse.
    QTest::newRow("not a time") << "en_US"
                                << "1965/5/26"
                                << "25:61" << QDateTime();
}

void TestClockMath::birthMomentCombinesDateAndTime()
{
    QFETCH(QString, locale);
    QFETCH(QString, dateText);
    QFETCH(QString, timeText);
    QFETCH(QDateTime, expected);

    const auto birth = birthMoment(dateText, timeText, QLocale(locale));
    QCOMPARE(birth.has_value(), expected.isValid());
    // Only the date and the time are compared, so the time spec of the returned moment is left
    // free.
    if (birth) {
        QCOMPARE(birth->date(), expected.date());
        QCOMPARE(birth->time(), expected.time());
    }
}

// Each row gives a birth and a now. The figures are the headline, the span split into days, hours,
// minutes and seconds, and the whole span as total hours, minutes and seconds in the locale's
// grouping.
void TestClockMath::figures_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("birth");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("span");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");

    const QString countdown = QStringLiteral("This Is A Future Time, The Countdown Time Is:");
    auto age = [](int years) {
        return QStringLiteral("You are %1 years, and have been in this world").arg(years);
    };

    // 10:59:59 to 11:00:01 crosses an hour mark and a minute mark but lasts only 2 seconds. The
    // totals therefore come from the seconds divided down, not from marks crossed.
    QTest::newRow("whole hours and minutes elapsed, not marks crossed")
        << "en_US" << at(2001, 5, 26, 10, 59, 59) << at(2001, 5, 26, 11, 0, 1) << age(0)
        << "0 Days, 0 Hours 0 Minutes and 2 Seconds"
        << "0"
        << "0"
        << "2";
    // A birth one second after now is a future moment and gets the countdown headline.
    QTest::newRow("one second ahead in the same minute counts down")
        << "en_US" << at(2001, 5, 26, 12, 0, 11) << at(2001, 5, 26, 12, 0, 10) << countdown
        << "0 Days, 0 Hours 0 Minutes and 1 Seconds"
        << "0"
        << "0"
        << "1";
    QTest::newRow("twenty seconds ahead in the same minute counts down")
        << "en_US" << at(2001, 5, 26, 12, 0, 30) << at(2001, 5, 26, 12, 0, 10) << countdown
        << "0 Days, 0 Hours 0 Minutes and 20 Seconds"
        << "0"
        << "0"
        << "20";
    QTest::newRow("one second ahead across a minute mark")
        << "en_US" << at(2001, 5, 26, 12, 1, 0) << at(2001, 5, 26, 12, 0, 59) << countdown
        << "0 Days, 0 Hours 0 Minutes and 1 Seconds"
        << "0"
        << "0"
        << "1";
    // Equal moments still get the age headline, so only a birth strictly after now counts down.
    QTest::newRow("this very second")
        << "en_US" << at(2001, 5, 26, 12, 0, 0) << at(2001, 5, 26, 12, 0, 0) << age(0)
        << "0 Days, 0 Hours 0 Minutes and 0 Seconds"
        << "0"
        << "0"
        << "0";
    // Traced: from 2001-12-30 22:30:15 to 2002-01-01 00:00 is 1 day 1:29:45, which is 91785
    // seconds. 91785 / 60 = 1529.75 and 91785 / 3600 ≈ 25.496, shown truncated as 1,529 and 25.
    QTest::newRow("countdown of days") << "en_US" << at(2002, 1, 1) << at(2001, 12, 30, 22, 30, 15)
                                       << countdown << "1 Days, 1 Hours 29 Minutes and 45 Seconds"
                                       << "25"
                                       << "1,529"
                                       << "91,785";
    // Before 26 May the completed years are still 35. 13124 days are 13124 × 86400 = 1,133,913,600
    // seconds, and 13124 × 24 = 314,976 hours.
    QTest::newRow("35 on the first of the birth month")
        << "en_US" << at(1965, 5, 26) << at(2001, 5, 1) << age(35)
        << "13124 Days, 0 Hours 0 Minutes and 0 Seconds"
        << "314,976"
        << "18,898,560"
        << "1,133,913,600";
    QTest::newRow("36 on the birthday") << "en_US" << at(1965, 5, 26) << at(2001, 5, 26) << age(36)
                                        << "13149 Days, 0 Hours 0 Minutes and 0 Seconds"
                                        << "315,576"
                                        << "18,934,560"
                                        << "1,136,073,600";
    // 3,155,782,028 seconds is more than 2^31 − 1 = 2,147,483,647, so the seconds total does not
    // fit a 32-bit int.
    QTest::newRow("hundred years without overflow")
        << "en_US" << at(1901, 1, 1) << at(2001, 1, 1, 6, 7, 8) << age(100)
        << "36525 Days, 6 Hours 7 Minutes and 8 Seconds"
        << "876,606"
        << "52,596,367"
        << "3,155,782,028";
    // Only the three totals take the de_DE grouping with points. The headline and the span text
    // stay English, with the days ungrouped.
    QTest::newRow("hundred years in de_DE")
        << "de_DE" << at(1901, 1, 1) << at(2001, 1, 1, 6, 7, 8) << age(100)
        << "36525 Days, 6 Hours 7 Minutes and 8 Seconds"
        << "876.606"
        << "52.596.367"
        << "3.155.782.028";
    // 2001 to 2101 holds 24 leap days, so 100 × 365 + 24 = 36524 days.
    QTest::newRow("countdown of a century")
        << "en_US" << at(2101, 1, 1, 6, 7, 8) << at(2001, 1, 1) << countdown
        << "36524 Days, 6 Hours 7 Minutes and 8 Seconds"
        << "876,582"
        << "52,594,927"
        << "3,155,695,628";
}

void TestClockMath::figures()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, birth);
    QFETCH(QDateTime, now);
    QFETCH(QString, headline);
    QFETCH(QString, span);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);

    const ClockFigures f = clockFigures(birth, now, QLocale(locale));
    QCOMPARE(f.headline, headline);
    // future must be set exactly when the headline is the countdown one.
    QCOMPARE(f.future, headline.startsWith(QStringLiteral("This Is")));
    QCOMPARE(f.span, span);
    QCOMPARE(f.hours, hours);
    QCOMPARE(f.minutes, minutes);
    QCOMPARE(f.seconds, seconds);
}

// Completed years count the birthdays reached by month and day. A 29 February birth reaches its
// birthday on 1 March in a common year and on 29 February in a leap year.
void TestClockMath::completedYears_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("now");
    QTest::addColumn<int>("years");

    QTest::newRow("day before the birthday") << QDate(1965, 5, 26) << QDate(2001, 5, 25) << 35;
    QTest::newRow("first of the birth month") << QDate(1965, 5, 26) << QDate(2001, 5, 1) << 35;
    QTest::newRow("30 April") << QDate(1965, 5, 26) << QDate(2001, 4, 30) << 35;
    QTest::newRow("birthday") << QDate(1965, 5, 26) << QDate(2001, 5, 26) << 36;
    QTest::newRow("after the birthday") << QDate(1965, 5, 26) << QDate(2001, 12, 31) << 36;
    QTest::newRow("29 Feb, common year, 28 Feb") << QDate(1964, 2, 29) << QDate(2001, 2, 28) << 36;
    QTest::newRow("29 Feb, common year, 1 March") << QDate(1964, 2, 29) << QDate(2001, 3, 1) << 37;
    QTest::newRow("29 Feb, leap year, 28 Feb") << QDate(1964, 2, 29) << QDate(2004, 2, 28) << 39;
    QTest::newRow("29 Feb, leap year, 29 Feb") << QDate(1964, 2, 29) << QDate(2004, 2, 29) << 40;
    QTest::newRow("born today") << QDate(2001, 5, 26) << QDate(2001, 5, 26) << 0;
    // A change of year number without a birthday completes no year.
    QTest::newRow("31 Dec to 1 Jan") << QDate(2000, 12, 31) << QDate(2001, 1, 1) << 0;
}

void TestClockMath::completedYears()
{
    QFETCH(QDate, birth);
    QFETCH(QDate, now);
    QFETCH(int, years);
    QCOMPARE(crvn::clocks::completedYears(birth, now), years);
}

void TestClockMath::splitSpanCoversAllParts()
{
    QCOMPARE(splitSpan(0), (SpanParts{0, 0, 0, 0}));
    // 86399 seconds is one second short of a day: 23 hours, 59 minutes and 59 seconds.
    QCOMPARE(splitSpan(86399), (SpanParts{0, 23, 59, 59}));
    // A negative span is split by its size: 90061 = 86400 + 3600 + 60 + 1.
    QCOMPARE(splitSpan(-90061), (SpanParts{1, 1, 1, 1}));
    // beyond 2^31 seconds
    QCOMPARE(splitSpan(std::int64_t(36524) * 86400 + 3600), (SpanParts{36524, 1, 0, 0}));
    // Parts that are zero are still written, as "0 Minutes" shows.
    QCOMPARE(spanText(SpanParts{12, 3, 0, 9}),
             QStringLiteral("12 Days, 3 Hours 0 Minutes and 9 Seconds"));
}

void TestClockMath::zoneList()
{
    const QStringList& list = crvn::clocks::zoneList();
    // The count matches the 67 rows of the table in readyMadeZonesTellTheirZonesTime_data.
    QCOMPARE(list.size(), 67);
    QCOMPARE(list.first(), QStringLiteral("(GMT-12:00) Eniwetok, Kwajalein"));
    QCOMPARE(list.last(), QStringLiteral("(GMT+12:00) Fiji, Kamchatka"));
    // the list's own spellings and order are kept
    QCOMPARE(list.at(20), QStringLiteral("(GMT-01:00) Azores, CApe Verde Is."));
    // The list is not sorted by offset: Nairobi at +04:00 comes before Tehran at +03:30.
    QCOMPARE(list.at(38), QStringLiteral("(GMT+04:00) Nairobi"));
    QCOMPARE(list.at(39), QStringLiteral("(GMT+03:30) Tehran"));
    QCOMPARE(list.at(40), QStringLiteral("(GMT+04:00) Abu Dhabi, Buscat"));
    QCOMPARE(list.at(62), QStringLiteral("(GMT+10:00) Bobart"));
    // Every shipped entry must meet the same format that the zoneOffsets rows define for any zone
    // text.
    for (const QString& zone : list)
        QVERIFY2(isWellFormedZone(zone), qPrintable(zone));

    // The starting texts for the current zone and for each of the kZoneCount clocks must all be
    // entries of the list.
    QCOMPARE(initialCurrentZone(), QStringLiteral("(GMT-08:00) Pacific Time (US/Canada)"));
    QCOMPARE(initialZone(0), QStringLiteral("(GMT-07:00) Mountain Time (US/Canada)"));
    QCOMPARE(initialZone(3), QStringLiteral("(GMT-00:00) GMT: London, Lisbon"));
    QCOMPARE(initialZone(9), QStringLiteral("(GMT+10:00) Canberra, Melbourne, Sydney"));
    for (int i = 0; i < kZoneCount; ++i)
        QVERIFY(list.contains(initialZone(i)));
}

// A well-formed text is "(GMT", a sign + or -, two-digit hours 00 to 23, a colon and two-digit
// minutes 00 to 59, as in "(GMT+02:15)", with any name after it or none. The offset is sign ×
// (hours × 60 + minutes), so +05:30 = 330 and -23:59 = -1439.
void TestClockMath::zoneOffsets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<int>("offset");

    QTest::newRow("Pacific") << "(GMT-08:00) Pacific Time (US/Canada)" << true << -480;
    QTest::newRow("Bombay") << "(GMT+05:30) Bombay, Madras, New Delhi" << true << 330;
    // -00:00 reads as 0, since the sign changes nothing there.
    QTest::newRow("London") << "(GMT-00:00) GMT: London, Lisbon" << true << 0;
    QTest::newRow("Paris") << "(GMT+01:00) Paris, Vilnius" << true << 60;
    QTest::newRow("Tehran") << "(GMT+03:30) Tehran" << true << 210;
    QTest::newRow("fourteen hours") << "(GMT+14:00) Line Islands" << true << 840;
    QTest::newRow("plus half an hour") << "(GMT+00:30) somewhere" << true << 30;
    // With zero hours the sign still applies to the minutes, so -00:30 is -30.
    QTest::newRow("minus half an hour") << "(GMT-00:30) somewhere" << true << -30;
    QTest::newRow("no name") << "(GMT+02:15)" << true << 135;
    QTest::newRow("23:59") << "(GMT-23:59) far" << true << -1439;
    QTest::newRow("one-digit hour") << "(GMT+5:30) Bombay" << false << 0;
    QTest::newRow("letter for the sign") << "(GMTx07:00) Nowhere" << false << 0;
    QTest::newRow("blank for the sign") << "(GMT 07:00) Nowhere" << false << 0;
    QTest::newRow("hour 24") << "(GMT+24:00) Nowhere" << false << 0;
    QTest::newRow("minute 60") << "(GMT+07:60) Nowhere" << false << 0;
    QTest::newRow("date-like") << "(GMT+01/02) Nowhere" << false << 0;
    QTest::newRow("letters") << "(GMT+ab:cd) Nowhere" << false << 0;
    // A leading blank is rejected here, although readyMadeZoneId ignores blanks around a text.
    QTest::newRow("leading blank") << " (GMT+01:00) Paris" << false << 0;
    QTest::newRow("cut short") << "(GMT+01:0" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
}

void TestClockMath::zoneOffsets()
{
    QFETCH(QString, text);
    QFETCH(bool, wellFormed);
    QFETCH(int, offset);

    for (const char* name : {"en_US", "de_DE"}) {
        // Each text must get the same verdict and the same offset under en_US and de_DE, so the
        // locale argument must not change how the offset is read.
        const QLocale locale{QString::fromLatin1(name)};
        QCOMPARE(isWellFormedZone(text, locale), wellFormed);
        const auto minutes = zoneOffsetMinutes(text, locale);
        QCOMPARE(minutes.has_value(), wellFormed);
        if (minutes)
            QCOMPARE(int(*minutes), offset);
    }
}

// Each row gives a zone text, an instant, the zone's offset in minutes from UTC at that instant,
// and the wall time shown in kDisplayPattern under en_US.
void TestClockMath::zoneTimes_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("shown");

    // Ready-made zones, daylight saving included.
    QTest::newRow("Bombay") << "(GMT+05:30) Bombay, Madras, New Delhi" << utc(2002, 1, 1, 6, 0, 0)
                            << 330 << "January 1, 2002,    11:30:00 AM";
    // London follows daylight saving: 16:02 UTC in July is shown as 5:02 PM with +60, while the
    // December row keeps the written -00:00.
    QTest::newRow("London in summer, from 18:02 in Berlin")
        << "(GMT-00:00) GMT: London, Lisbon" << utc(2026, 7, 14, 16, 2, 0) << 60
        << "July 14, 2026,    5:02:00 PM";
    QTest::newRow("London in winter, from 18:02 in Berlin")
        << "(GMT-00:00) GMT: London, Lisbon" << utc(2026, 12, 14, 17, 2, 0) << 0
        << "December 14, 2026,    5:02:00 PM";
    // Sydney is +660 in its summer month of December and +600 in June, although its text says
    // +10:00.
    QTest::newRow("Sydney in December")
        << "(GMT+10:00) Canberra, Melbourne, Sydney" << utc(2025, 12, 1, 0, 0, 0) << 660
        << "December 1, 2025,    11:00:00 AM";
    QTest::newRow("Sydney in June")
        << "(GMT+10:00) Canberra, Melbourne, Sydney" << utc(2025, 6, 1, 0, 0, 0) << 600
        << "June 1, 2025,    10:00:00 AM";
    // 09:00 UTC minus 600 minutes is 23:00 on the day before, so the date moves back as well.
    QTest::newRow("Hawaii westward across midnight")
        << "(GMT-10:00) Hawaii" << utc(2002, 1, 1, 9, 0, 0) << -600
        << "December 31, 2001,    11:00:00 PM";
    // Typed texts keep the offset they say, all year.
    QTest::newRow("typed, half an hour") << "(GMT+00:30) Somewhere" << utc(2026, 7, 1, 23, 45, 0)
                                         << 30 << "July 2, 2026,    12:15:00 AM";
    // 12:00 UTC plus 840 minutes is 02:00 on the next day.
    QTest::newRow("typed, fourteen hours")
        << "(GMT+14:00) Line Islands" << utc(2026, 1, 1, 12, 0, 0) << 840
        << "January 2, 2026,    2:00:00 AM";
    // 12:00 UTC minus 1439 minutes is 12:01 PM on the day before.
    QTest::newRow("typed, far west") << "(GMT-23:59) far" << utc(2026, 1, 1, 12, 0, 0) << -1439
                                     << "December 31, 2025,    12:01:00 PM";
    // The name here is a zone id whose offset differs from the written +01:00, and the written
    // offset is the one that counts.
    QTest::newRow("typed name of a zone with another offset")
        << "(GMT+01:00) America/New_York" << utc(2026, 7, 1, 12, 0, 0) << 60
        << "July 1, 2026,    1:00:00 PM";
    // The desktop's zone written with its name keeps its daylight saving.
    QTest::newRow("named zone in summer")
        << "(GMT-06:00) America/Winnipeg" << utc(2026, 7, 1, 12, 0, 0) << -300
        << "July 1, 2026,    7:00:00 AM";
    // In January Winnipeg is at its written -06:00; the summer row's -300 shows the tie to the
    // named zone.
    QTest::newRow("named zone in winter")
        << "(GMT-06:00) America/Winnipeg" << utc(2026, 1, 1, 12, 0, 0) << -360
        << "January 1, 2026,    6:00:00 AM";
    // The same instant given in another zone is the same instant.
    QTest::newRow("instant given in local time")
        << "(GMT+09:00) Japan (Osaka, Tokyo)"
        << utc(2026, 3, 1, 0, 0, 0).toTimeZone(QTimeZone("America/Denver")) << 540
        << "March 1, 2026,    9:00:00 AM";
}

void TestClockMath::zoneTimes()
{
    QFETCH(QString, zone);
    QFETCH(QDateTime, now);
    QFETCH(int, offset);
    QFETCH(QString, shown);

    // zoneRule is given now as well, and the offset, the text and the wall time are all taken for
    // that same instant.
    const auto rule = zoneRule(zone, now);
    QVERIFY(rule.has_value());
    QCOMPARE(offsetMinutesAt(*rule, now), offset);
    QCOMPARE(zoneTime(now, *rule), shown);
    // the wall clock is the instant moved by the offset
    QCOMPARE(now.secsTo(wallTime(*rule, now)), qint64(offset) * 60);

    // Another locale's month names and day-period texts, by the same pattern.
    const QLocale de(QStringLiteral("de_DE"));
    // Under de_DE the text must be exactly formatDate of wallTime in kDisplayPattern, so zoneTime
    // is that formatting of the wall time.
    QCOMPARE(zoneTime(now, *rule, de),
             crvn::fmt::formatDate(wallTime(*rule, now), kDisplayPattern, de));
}

void TestClockMath::readyMadeZonesTellTheirZonesTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("id");

    // Each text of the list, paired with the zone id whose time it is to tell.
    struct Row {
        const char* text;
        const char* id;
    };
    const Row rows[] = {
        {"(GMT-12:00) Eniwetok, Kwajalein", "Pacific/Kwajalein"},
        {"(GMT-11:00) Midway Island, Samoa", "Pacific/Pago_Pago"},
        {"(GMT-10:00) Hawaii", "Pacific/Honolulu"},
        {"(GMT-09:00) Alaska", "America/Anchorage"},
        {"(GMT-08:00) Pacific Time (US/Canada)", "America/Los_Angeles"},
        {"(GMT-08:00) Tijuana", "America/Tijuana"},
        {"(GMT-07:00) Arizona", "America/Phoenix"},
        {"(GMT-07:00) Mountain Time (US/Canada)", "America/Denver"},
        {"(GMT-06:00) Central Time (US/Canada)", "America/Chicago"},
        {"(GMT-06:00) Mexico City, Tegucigalpa", "America/Mexico_City"},
        {"(GMT-06:00) Saskatchewan", "America/Regina"},
        {"(GMT-05:00) Bogota, Lima, Quito", "America/Bogota"},
        {"(GMT-05:00) Eastern Time (US/Canada)", "America/New_York"},
        {"(GMT-04:00) Atlantic Time (Canada)", "America/Halifax"},
        {"(GMT-04:00) Caracas, La Paz", "America/Caracas"},
        {"(GMT-04:00) Santiago", "America/Santiago"},
        {"(GMT-03:00) Newfoundland", "America/St_Johns"},
        {"(GMT-03:00) Brasilia", "America/Sao_Paulo"},
        {"(GMT-03:00) Buenos Aires, Georgetown", "America/Argentina/Buenos_Aires"},
        {"(GMT-02:00) Mid-Atlantic", "Atlantic/South_Georgia"},
        {"(GMT-01:00) Azores, CApe Verde Is.", "Atlantic/Azores"},
        {"(GMT-00:00) GMT: Dublin, Edinburgh", "Europe/Dublin"},
        {"(GMT-00:00) GMT: London, Lisbon", "Europe/London"},
        {"(GMT+01:00) Amsterdam, Berlin, Bern", "Europe/Berlin"},
        {"(GMT+01:00) Rome, Stockholm, Vienna", "Europe/Rome"},
        {"(GMT+01:00) Belgrade, Budapest", "Europe/Budapest"},
        {"(GMT+01:00) Ljubljana, Prague", "Europe/Prague"},
        {"(GMT+01:00) Brussels, Copenhagen, Madrid", "Europe/Brussels"},
        {"(GMT+01:00) Paris, Vilnius", "Europe/Paris"},
        {"(GMT+01:00) Sarajevo, Sofija, Zagreb", "Europe/Sarajevo"},
        {"(GMT+02:00) Athens, Istanbul, Minsk", "Europe/Athens"},
        {"(GMT+02:00) Bucharest", "Europe/Bucharest"},
        {"(GMT+02:00) Cairo", "Africa/Cairo"},
        {"(GMT+02:00) Harare, Pretoria", "Africa/Johannesburg"},
        {"(GMT+02:00) Helsinki, Riga, Tallinn", "Europe/Helsinki"},
        {"(GMT+02:00) Jerusalem", "Asia/Jerusalem"},
        {"(GMT+03:00) Baghdad, Kuwait, Riyadh", "Asia/Baghdad"},
        {"(GMT+03:00) Moscow, St. Petersburg", "Europe/Moscow"},
        {"(GMT+04:00) Nairobi", "Africa/Nairobi"},
        {"(GMT+03:30) Tehran", "Asia/Tehran"},
        {"(GMT+04:00) Abu Dhabi, Buscat", "Asia/Dubai"},
        {"(GMT+04:00) Baku, Tbilisi", "Asia/Baku"},
        {"(GMT+04:30) Kabul", "Asia/Kabul"},
        {"(GMT+05:00) Ekaterinburg", "Asia/Yekaterinburg"},
        {"(GMT+05:00) Islamabad, Karachi", "Asia/Karachi"},
        {"(GMT+05:30) Bombay, Madras, New Delhi", "Asia/Kolkata"},
        {"(GMT+06:00) Astana, Almaty, Dhaka", "Asia/Dhaka"},
        {"(GMT+06:00) Colombo", "Asia/Colombo"},
        {"(GMT+07:00) Bangkok, Hanoi, Jakarta", "Asia/Bangkok"},
        {"(GMT+08:00) China (Beijing, Shanghai)", "Asia/Shanghai"},
        {"(GMT+08:00) Hong Kong", "Asia/Hong_Kong"},
        {"(GMT+08:00) Perth", "Australia/Perth"},
        {"(GMT+08:00) Singapore", "Asia/Singapore"},
        {"(GMT+08:00) Taipei", "Asia/Taipei"},
        {"(GMT+09:00) Japan (Osaka, Tokyo)", "Asia/Tokyo"},
        {"(GMT+09:00) Seoul", "Asia/Seoul"},
        {"(GMT+09:00) Yakutsk", "Asia/Yakutsk"},
        {"(GMT+09:30) Adelaide", "Australia/Adelaide"},
        {"(GMT+09:30) Darwin", "Australia/Darwin"},
        {"(GMT+10:00) Brisbane", "Australia/Brisbane"},
        {"(GMT+10:00) Canberra, Melbourne, Sydney", "Australia/Sydney"},
        {"(GMT+10:00) Guam, Port Moresby", "Pacific/Guam"},
        {"(GMT+10:00) Bobart", "Australia/Hobart"},
        {"(GMT+10:00) Vladivostok", "Asia/Vladivostok"},
        {"(GMT+11:00) Magadan, Solomon Is.", "Asia/Magadan"},
        {"(GMT+12:00) Auckland, Wellington", "Pacific/Auckland"},
        {"(GMT+12:00) Fiji, Kamchatka", "Pacific/Fiji"},
    };
    // The table must cover the list entry for entry, so a text added to or dropped from the list
    // fails here first.
    QCOMPARE(int(std::size(rows)), crvn::clocks::zoneList().size());
    for (int i = 0; i < int(std::size(rows)); ++i) {
        // every text of the list, in its order
        QCOMPARE(QString::fromLatin1(rows[i].text), crvn::clocks::zoneList().at(i));
        // The list text is both the row name and the first column.
        QTest::newRow(rows[i].text) << QString::fromLatin1(rows[i].text) << QByteArray(rows[i].id);
    }
}

void TestClockMath::readyMadeZonesTellTheirZonesTime()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, id);

    QCOMPARE(readyMadeZoneId(text), id);
    // Blanks around the text are ignored when the id is looked up.
    QCOMPARE(readyMadeZoneId(QStringLiteral("  ") + text + QStringLiteral(" ")), id);
    const QTimeZone zone(id);
    // The system's time zone database must know each id, and the id is printed when it does not.
    QVERIFY2(zone.isValid(), id.constData());
    // Mid-January and mid-July fall on opposite sides of daylight saving in either hemisphere, so
    // a zone with saving is checked at both of its offsets.
    for (const QDateTime& now : {utc(2026, 1, 15, 12, 0, 0), utc(2026, 7, 15, 12, 0, 0)}) {
        const auto rule = zoneRule(text, now);
        QVERIFY(rule.has_value());
        QCOMPARE(rule->zone.id(), id);
        // offsetFromUtc is in seconds, hence the division by 60.
        QCOMPARE(offsetMinutesAt(*rule, now), zone.offsetFromUtc(now) / 60);
        // The shown text must equal the one that shownIn builds from QTimeZone directly.
        QCOMPARE(zoneTime(now, *rule), shownIn(id, now));
    }
    // a desktop in that zone starts with this text
    QCOMPARE(crvn::clocks::desktopZoneText(zone, utc(2026, 1, 15)), text);
}

// Rows give a desktop zone and the text written for it. Vienna gets the Rome entry and Winnipeg
// the Central one, while a zone without a list entry gets its offset and its id, as in
// "(GMT+05:45) Asia/Kathmandu".
void TestClockMath::desktopZoneText_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tied"); // the text tells that zone's time

    QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << "(GMT+01:00) Amsterdam, Berlin, Bern"
                            << false;
    QTest::newRow("Vienna, named beside Rome")
        << QByteArray("Europe/Vienna") << "(GMT+01:00) Rome, Stockholm, Vienna" << false;
    QTest::newRow("Winnipeg, beside Chicago")
        << QByteArray("America/Winnipeg") << "(GMT-06:00) Central Time (US/Canada)" << false;
    QTest::newRow("Kathmandu") << QByteArray("Asia/Kathmandu") << "(GMT+05:45) Asia/Kathmandu"
                               << true;
    QTest::newRow("Noronha") << QByteArray("America/Noronha") << "(GMT-02:00) America/Noronha"
                             << true;
    QTest::newRow("Marquesas") << QByteArray("Pacific/Marquesas") << "(GMT-09:30) Pacific/Marquesas"
                               << true;
    // UTC is written with +00:00, where the list's own GMT entries use -00:00.
    QTest::newRow("UTC") << QByteArray("UTC") << "(GMT+00:00) UTC" << true;
    QTest::newRow("unknown") << QByteArray() << initialCurrentZone() << false;
}

void TestClockMath::desktopZoneText()
{
    QFETCH(QByteArray, id);
    QFETCH(QString, text);
    QFETCH(bool, tied);

    // An empty id gives the default QTimeZone, which is invalid, instead of a lookup of an empty
    // id.
    const QTimeZone zone = id.isEmpty() ? QTimeZone() : QTimeZone(id);
    for (const QDateTime& now : {utc(2026, 1, 15, 12, 0, 0), utc(2026, 7, 15, 12, 0, 0)}) {
        // The same text comes back in January and in July, so the written offset does not follow
        // daylight saving.
        QCOMPARE(crvn::clocks::desktopZoneText(zone, now), text);
        // Every written text must be well formed, so it passes the same check as a typed zone
        // text.
        QVERIFY(isWellFormedZone(text));
        if (tied) {
            // the text it is written as comes back as that zone, daylight saving and all
            const auto rule = zoneRule(text, now);
            QVERIFY(rule.has_value());
            // A tied text comes back as that very zone, and its offset follows the zone in both
            // months.
            QCOMPARE(rule->zone.id(), id);
            QCOMPARE(offsetMinutesAt(*rule, now), zone.offsetFromUtc(now) / 60);
        }
    }
}

// Rows give what the data file holds, if anything, and the text that the current zone starts with
// when the desktop's text is the Berlin entry.
void TestClockMath::startingCurrentZone_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<QString>("starts");
    const QString berlin = QStringLiteral("(GMT+01:00) Amsterdam, Berlin, Bern");
    QTest::newRow("none stored") << std::optional<QString>() << berlin;
    // The stored text equals initialCurrentZone, so it counts as not chosen and the desktop's text
    // is used.
    QTest::newRow("the shipped one") << std::optional(initialCurrentZone()) << berlin;
    QTest::newRow("a ready-made one chosen")
        << std::optional(QStringLiteral("(GMT-05:00) Eastern Time (US/Canada)"))
        << QStringLiteral("(GMT-05:00) Eastern Time (US/Canada)");
    // Any other stored text, typed or taken from the list, is kept.
    QTest::newRow("a typed one") << std::optional(QStringLiteral("(GMT+03:00) Somewhere"))
                                 << QStringLiteral("(GMT+03:00) Somewhere");
}

// The shipped data file holds the initial zone, which no user chose: the desktop's wins over it.
void TestClockMath::startingCurrentZone()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(QString, starts);
    QCOMPARE(crvn::clocks::startingCurrentZone(
                 stored, QStringLiteral("(GMT+01:00) Amsterdam, Berlin, Bern")),
             starts);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestClockMath)
#include "tst_clockmath.moc"
