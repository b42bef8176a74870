// The arithmetic behind the two clock windows: spans, ages and countdowns, zone texts, offsets
// and shifted times.

#include "clocks/ClockSpan.h"
#include "clocks/ZoneText.h"
#include "format/Format.h"

#include <QTest>

using namespace crvn::clocks;

namespace
{
QDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}
} // namespace

class TestClockMath : public QObject
{
    Q_OBJECT

private slots:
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
};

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
    QTest::newRow("birth time empty") << "en_US"
                                      << "1965/5/26"
                                      << "" << QDateTime();
    QTest::newRow("birthday empty") << "en_US"
                                    << ""
                                    << "15:30:00" << QDateTime();
    QTest::newRow("not a date") << "en_US"
                                << "yesterday"
                                << "15:30:00" << QDateTime();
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
    if (birth) {
        QCOMPARE(birth->date(), expected.date());
        QCOMPARE(birth->time(), expected.time());
    }
}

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

    QTest::newRow("whole hours and minutes elapsed, not marks crossed")
        << "en_US" << at(2001, 5, 26, 10, 59, 59) << at(2001, 5, 26, 11, 0, 1) << age(0)
        << "0 Days, 0 Hours 0 Minutes and 2 Seconds"
        << "0"
        << "0"
        << "2";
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
    QTest::newRow("this very second")
        << "en_US" << at(2001, 5, 26, 12, 0, 0) << at(2001, 5, 26, 12, 0, 0) << age(0)
        << "0 Days, 0 Hours 0 Minutes and 0 Seconds"
        << "0"
        << "0"
        << "0";
    QTest::newRow("countdown of days") << "en_US" << at(2002, 1, 1) << at(2001, 12, 30, 22, 30, 15)
                                       << countdown << "1 Days, 1 Hours 29 Minutes and 45 Seconds"
                                       << "25"
                                       << "1,529"
                                       << "91,785";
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
    QTest::newRow("hundred years without overflow")
        << "en_US" << at(1901, 1, 1) << at(2001, 1, 1, 6, 7, 8) << age(100)
        << "36525 Days, 6 Hours 7 Minutes and 8 Seconds"
        << "876,606"
        << "52,596,367"
        << "3,155,782,028";
    QTest::newRow("hundred years in de_DE")
        << "de_DE" << at(1901, 1, 1) << at(2001, 1, 1, 6, 7, 8) << age(100)
        << "36525 Days, 6 Hours 7 Minutes and 8 Seconds"
        << "876.606"
        << "52.596.367"
        << "3.155.782.028";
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
    QCOMPARE(f.future, headline.startsWith(QStringLiteral("This Is")));
    QCOMPARE(f.span, span);
    QCOMPARE(f.hours, hours);
    QCOMPARE(f.minutes, minutes);
    QCOMPARE(f.seconds, seconds);
}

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
    QCOMPARE(splitSpan(86399), (SpanParts{0, 23, 59, 59}));
    QCOMPARE(splitSpan(-90061), (SpanParts{1, 1, 1, 1}));
    // beyond 2^31 seconds
    QCOMPARE(splitSpan(std::int64_t(36524) * 86400 + 3600), (SpanParts{36524, 1, 0, 0}));
    QCOMPARE(spanText(SpanParts{12, 3, 0, 9}),
             QStringLiteral("12 Days, 3 Hours 0 Minutes and 9 Seconds"));
}

void TestClockMath::zoneList()
{
    const QStringList& list = crvn::clocks::zoneList();
    QCOMPARE(list.size(), 67);
    QCOMPARE(list.first(), QStringLiteral("(GMT-12:00) Eniwetok, Kwajalein"));
    QCOMPARE(list.last(), QStringLiteral("(GMT+12:00) Fiji, Kamchatka"));
    // the list's own spellings and order are kept
    QCOMPARE(list.at(20), QStringLiteral("(GMT-01:00) Azores, CApe Verde Is."));
    QCOMPARE(list.at(38), QStringLiteral("(GMT+04:00) Nairobi"));
    QCOMPARE(list.at(39), QStringLiteral("(GMT+03:30) Tehran"));
    QCOMPARE(list.at(40), QStringLiteral("(GMT+04:00) Abu Dhabi, Buscat"));
    QCOMPARE(list.at(62), QStringLiteral("(GMT+10:00) Bobart"));
    for (const QString& zone : list)
        QVERIFY2(isWellFormedZone(zone), qPrintable(zone));

    QCOMPARE(initialCurrentZone(), QStringLiteral("(GMT-08:00) Pacific Time (US/Canada)"));
    QCOMPARE(initialZone(0), QStringLiteral("(GMT-07:00) Mountain Time (US/Canada)"));
    QCOMPARE(initialZone(3), QStringLiteral("(GMT-00:00) GMT: London, Lisbon"));
    QCOMPARE(initialZone(9), QStringLiteral("(GMT+10:00) Canberra, Melbourne, Sydney"));
    for (int i = 0; i < kZoneCount; ++i)
        QVERIFY(list.contains(initialZone(i)));
}

void TestClockMath::zoneOffsets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<int>("offset");

    QTest::newRow("Pacific") << "(GMT-08:00) Pacific Time (US/Canada)" << true << -480;
    QTest::newRow("Bombay") << "(GMT+05:30) Bombay, Madras, New Delhi" << true << 330;
    QTest::newRow("London") << "(GMT-00:00) GMT: London, Lisbon" << true << 0;
    QTest::newRow("Paris") << "(GMT+01:00) Paris, Vilnius" << true << 60;
    QTest::newRow("Tehran") << "(GMT+03:30) Tehran" << true << 210;
    QTest::newRow("fourteen hours") << "(GMT+14:00) Line Islands" << true << 840;
    QTest::newRow("plus half an hour") << "(GMT+00:30) somewhere" << true << 30;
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
        const QLocale locale{QString::fromLatin1(name)};
        QCOMPARE(isWellFormedZone(text, locale), wellFormed);
        const auto minutes = zoneOffsetMinutes(text, locale);
        QCOMPARE(minutes.has_value(), wellFormed);
        if (minutes)
            QCOMPARE(int(*minutes), offset);
    }
}

void TestClockMath::zoneTimes_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("shown");

    QTest::newRow("Bombay from Pacific")
        << "(GMT+05:30) Bombay, Madras, New Delhi"
        << "(GMT-08:00) Pacific Time (US/Canada)" << at(2001, 12, 31, 22, 0, 0) << 810
        << "January 1, 2002,    11:30:00 AM";
    QTest::newRow("London from Paris") << "(GMT-00:00) GMT: London, Lisbon"
                                       << "(GMT+01:00) Paris, Vilnius" << at(2001, 3, 1, 0, 15, 0)
                                       << -60 << "February 28, 2001,    11:15:00 PM";
    QTest::newRow("same zone") << "(GMT+01:00) Paris, Vilnius"
                               << "(GMT+01:00) Rome" << at(2001, 7, 4, 12, 5, 9) << 0
                               << "July 4, 2001,    12:05:09 PM";
    QTest::newRow("westward across midnight")
        << "(GMT-10:00) Hawaii"
        << "(GMT+12:00) Fiji, Kamchatka" << at(2002, 1, 1, 9, 0, 0) << -1320
        << "December 31, 2001,    11:00:00 AM";
}

void TestClockMath::zoneTimes()
{
    QFETCH(QString, zone);
    QFETCH(QString, current);
    QFETCH(QDateTime, now);
    QFETCH(int, shift);
    QFETCH(QString, shown);

    const auto s = zoneShift(zone, current);
    QVERIFY(s.has_value());
    QCOMPARE(int(*s), shift);
    QCOMPARE(zoneTime(now, *s), shown);

    // Another locale's month names and day-period texts, by the same pattern.
    const QLocale de(QStringLiteral("de_DE"));
    QCOMPARE(zoneTime(now, *s, de),
             crvn::fmt::formatDate(now.addSecs(qint64(*s) * 60), kDisplayPattern, de));
}

QTEST_GUILESS_MAIN(TestClockMath)
#include "tst_clockmath.moc"
