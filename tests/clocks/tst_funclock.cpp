// The personal clock window on a test data file, with the clock fixed: load, ticks, entries that
// give no birth moment, Clear, the world clock button, and record 28 on closing.

#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "support/ToolWindows.h"

#include "app/MDIForm1.h"
#include "clocks/ClockSpan.h"
#include "clocks/FunClock.h"
#include "core/WallClock.h"
#include "format/Format.h"
#include "ui/Placement.h"
#include "ui/WindowSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace crvn;
using crvn::test::TestDataFile;

namespace
{

// Builds a local date and time, midnight when no time is given.
QDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}

// The moment the window takes as now; init installs it as the wall clock's source, and the tests
// move it by hand before each tick.
QDateTime g_now;

void setNow(const QDateTime& now)
{
    g_now = now;
}

// The age headline ends with this tail after "You are N", and kCountdown stands as the whole
// headline when the birth moment lies after now.
const QString kAgeTail = QStringLiteral(" years, and have been in this world");
const QString kCountdown = QStringLiteral("This Is A Future Time, The Countdown Time Is:");

} // namespace

// Runs the personal clock window inside a main window opened on a fresh test data file, with a
// fixed clock and the window's own timer stopped.
class TestFunClock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadFillsBoxesAndRunsOneTick();
    void facesAlternateAndTitleFollowsTheClock();
    void typedEntries_data();
    void typedEntries();
    void unreadableEntryEmptiesFigures_data();
    void unreadableEntryEmptiesFigures();
    void mendedEntryShowsFiguresAtOnce_data();
    void mendedEntryShowsFiguresAtOnce();
    void clearEmptiesFiguresAndWritesNothing();
    void closingWritesRecordCutToFieldWidths_data();
    void closingWritesRecordCutToFieldWidths();
    void programEndingWithWindowOpenStoresTheEntries_data();
    void programEndingWithWindowOpenStoresTheEntries();
    void worldClockButtonOpensWorldClock();
    void opensOneWindow();
    void openedFromSlotAndToolbar();

private:
    // Opens the personal clock, first opening the main window on m_file if no test has, and stops
    // its timer before returning it.
    FunClock* open();

    // A fresh data file for each test, so records set by one test never reach the next.
    std::unique_ptr<TestDataFile> m_file;
    // Set by a test or by the first open(); cleanup resets it before the file.
    std::unique_ptr<MDIForm1> m_main;
    // Whether Timer1 was running at a one-second interval when open() found the window, read
    // before open() stops it.
    bool m_timerWasRunning = false;
};

// Every test starts at 08:00 on 26 May 2001 in en_US; from here the wall clock reads g_now, so the
// window sees only the times a test sets.
void TestFunClock::init()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    setNow(at(2001, 5, 26, 8, 0, 0));
    wallclock::setSource([] { return g_now; });
    m_file = std::make_unique<TestDataFile>();
}

// The main window goes first, while the data file it was opened on still exists; the empty source
// then takes g_now off the wall clock.
void TestFunClock::cleanup()
{
    m_main.reset();
    m_file.reset();
    wallclock::setSource({});
}

FunClock* TestFunClock::open()
{
    if (!m_main)
        m_main = test::openMainWindow(*m_file);
    // openTool hands back the existing window when one is open, so a second open() returns the
    // same pointer; the cast gives null for any other window type.
    auto* w = qobject_cast<FunClock*>(m_main->openTool(Tool::FunClock));
    // The tests tick by hand; a real second passing must not tick under them.
    m_timerWasRunning = w && w->Timer1->isActive() && w->Timer1->interval() == 1000;
    if (w)
        w->Timer1->stop();
    return w;
}

// The record's blanks are trimmed in the boxes, and the figures are computed during load, with no
// timer event needed.
void TestFunClock::loadFillsBoxesAndRunsOneTick()
{
    m_file->set(rec::kPersonalClock,
                ClockRecord{QStringLiteral("  Ada Lovelace"), QStringLiteral(" 1965/5/26"),
                            QStringLiteral("00:00:00  ")});
    FunClock* w = open();
    QVERIFY(w);
    QCOMPARE(w->txtName->text(), QStringLiteral("Ada Lovelace"));
    QCOMPARE(w->txtDate->text(), QStringLiteral("1965/5/26"));
    QCOMPARE(w->txtTime->text(), QStringLiteral("00:00:00"));

    // the figures are there before any timer event
    QCOMPARE(w->lblHowOld->text(), QStringLiteral("You are 36") + kAgeTail);
    // Birth 1965-05-26 00:00 to now 2001-05-26 08:00 is 36 years with nine leap days, 13149 days
    // and 8 hours, so 13149 * 24 + 8 = 315,584 hours, 18,935,040 minutes and 1,136,102,400
    // seconds, grouped the en_US way.
    QCOMPARE(w->lblToday->text(), QStringLiteral("13149 Days, 8 Hours 0 Minutes and 0 Seconds"));
    QCOMPARE(w->lblHour->text(), QStringLiteral("315,584"));
    QCOMPARE(w->lblMinutes->text(), QStringLiteral("18,935,040"));
    QCOMPARE(w->lblSeconds->text(), QStringLiteral("1,136,102,400"));
    // The title is "Current Time: ", the long time, a comma and two spaces, then the long date,
    // all of g_now.
    QCOMPARE(w->windowTitle(), QStringLiteral("Current Time: ") +
                                   fmt::formatDate(g_now, QStringLiteral("Long Time")) +
                                   QStringLiteral(",  ") +
                                   fmt::formatDate(g_now, QStringLiteral("Long Date")));
    // The window started Timer1 at 1000 ms on its own before open() stopped it.
    QVERIFY(m_timerWasRunning);
    QCOMPARE(w->Command1->text(), QStringLiteral("Clea&r"));
    QCOMPARE(w->cmdClose->text(), QStringLiteral("Clos&e"));
    QCOMPARE(w->Command2->text(), QStringLiteral("World Clock"));
}

// With a blank record there is nothing to compute, so each tick changes only the faces and the
// title.
void TestFunClock::facesAlternateAndTitleFollowsTheClock()
{
    FunClock* w = open(); // blank record: nothing to compute
    // Picture2 lies over Picture3 at the same place and Picture3 stays shown, so showing and
    // hiding Picture2 alone switches the face.
    QCOMPARE(w->Picture2->geometry(), w->Picture3->geometry());
    QVERIFY(!w->Picture3->isHidden());
    const bool first = w->Picture2->isHidden();
    for (int tick = 1; tick <= 3; ++tick) {
        setNow(g_now.addSecs(1));
        w->Timer1_Timer();
        // Picture2 flips with every tick: after ticks 1 and 3 it is the opposite of its first
        // state, after tick 2 the same.
        QCOMPARE(w->Picture2->isHidden(), tick % 2 == 1 ? !first : first);
        QVERIFY(!w->Picture3->isHidden());
        QVERIFY(w->windowTitle().contains(fmt::formatDate(g_now, QStringLiteral("Long Time"))));
    }
    QVERIFY(w->lblToday->text().isEmpty());
    QVERIFY(w->lblSeconds->text().isEmpty());
    QVERIFY(w->lblHowOld->text().isEmpty());
}

// Each row types a birth date and time, moves now, and names the five figures one tick must show.
void TestFunClock::typedEntries_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("span");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");

    // On 1 May 2001 the birthday is still 25 days off, so 13149 - 25 = 13124 days, 314,976 hours,
    // and the age is 35.
    QTest::newRow("35 on the first of the birth month")
        << "en_US"
        << "1965/5/26"
        << "00:00:00" << at(2001, 5, 1) << "You are 35" + kAgeTail
        << "13124 Days, 0 Hours 0 Minutes and 0 Seconds"
        << "314,976"
        << "18,898,560"
        << "1,133,913,600";
    QTest::newRow("36 from the birthday")
        << "en_US"
        << "5/26/1965"
        << "00:00:00" << at(2001, 5, 26) << "You are 36" + kAgeTail
        << "13149 Days, 0 Hours 0 Minutes and 0 Seconds"
        << "315,576"
        << "18,934,560"
        << "1,136,073,600";
    QTest::newRow("month name and AM/PM")
        << "en_US"
        << "May 26, 1965"
        << "3:30 PM" << at(2001, 5, 26, 15, 30, 0) << "You are 36" + kAgeTail
        << "13149 Days, 0 Hours 0 Minutes and 0 Seconds"
        << "315,576"
        << "18,934,560"
        << "1,136,073,600";
    // 10:59:59 to 11:00:01 is 2 seconds, under a whole minute, so hours and minutes stay 0 and the
    // age is 0.
    QTest::newRow("two seconds across an hour mark")
        << "en_US"
        << "2001/5/26"
        << "10:59:59" << at(2001, 5, 26, 11, 0, 1) << "You are 0" + kAgeTail
        << "0 Days, 0 Hours 0 Minutes and 2 Seconds"
        << "0"
        << "0"
        << "2";
    // A birth moment one second after now gives the countdown headline, with the figures counting
    // the gap ahead.
    QTest::newRow("one second ahead within the minute")
        << "en_US"
        << "2001/5/26"
        << "11:00:02" << at(2001, 5, 26, 11, 0, 1) << kCountdown
        << "0 Days, 0 Hours 0 Minutes and 1 Seconds"
        << "0"
        << "0"
        << "1";
    // 1 January 2002 00:00 lies 1 day 1:29:45 after now, so 25 hours, 25 * 60 + 29 = 1,529 minutes
    // and 1,529 * 60 + 45 = 91,785 seconds.
    QTest::newRow("countdown to new year")
        << "en_US"
        << "2002/1/1"
        << "00:00:00" << at(2001, 12, 30, 22, 30, 15) << kCountdown
        << "1 Days, 1 Hours 29 Minutes and 45 Seconds"
        << "25"
        << "1,529"
        << "91,785";
    // 100 years from 1901 hold 25 leap days, 36525 days, so 36525 * 24 + 6 = 876,606 hours.
    QTest::newRow("hundred years")
        << "en_US"
        << "1901/1/1"
        << "0:00:00" << at(2001, 1, 1, 6, 7, 8) << "You are 100" + kAgeTail
        << "36525 Days, 6 Hours 7 Minutes and 8 Seconds"
        << "876,606"
        << "52,596,367"
        << "3,155,782,028";
    QTest::newRow("de_DE day first")
        << "de_DE"
        << "26.05.1965"
        << "15:30:00" << at(2001, 5, 26, 15, 30, 0) << "You are 36" + kAgeTail
        << "13149 Days, 0 Hours 0 Minutes and 0 Seconds"
        << "315.576"
        << "18.934.560"
        << "1.136.073.600";
    // Read day first, 06.05.2001 is 6 May, one day before 7 May, so 24 hours, with de_DE grouping
    // by dots.
    QTest::newRow("de_DE day 6 of month 5, not 5 June")
        << "de_DE"
        << "06.05.2001"
        << "12:00:00" << at(2001, 5, 7, 12, 0, 0) << "You are 0" + kAgeTail
        << "1 Days, 0 Hours 0 Minutes and 0 Seconds"
        << "24"
        << "1.440"
        << "86.400";
}

void TestFunClock::typedEntries()
{
    QFETCH(QString, locale);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QDateTime, now);
    QFETCH(QString, headline);
    QFETCH(QString, span);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);

    // The locale is set before the window opens, so the window reads the typed date and groups the
    // figures with it, e.g. "315.576" in de_DE.
    QLocale::setDefault(QLocale(locale));
    FunClock* w = open();
    QVERIFY(test::typeInto(w->txtName, QStringLiteral("Someone")));
    QVERIFY(test::typeInto(w->txtDate, date));
    QVERIFY(test::typeInto(w->txtTime, time));
    // Typing already computes figures at the old now; setting the row's now and running one tick
    // recomputes them at that moment.
    setNow(now);
    w->Timer1_Timer();

    QCOMPARE(w->lblHowOld->text(), headline);
    QCOMPARE(w->lblToday->text(), span);
    QCOMPARE(w->lblHour->text(), hours);
    QCOMPARE(w->lblMinutes->text(), minutes);
    QCOMPARE(w->lblSeconds->text(), seconds);
}

// dateMarked and timeMarked say which box must carry the no-number mark: an empty or half-typed
// date is left unmarked, while February 30, month 13, a word or hour 25 is marked.
void TestFunClock::unreadableEntryEmptiesFigures_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("dateMarked");
    QTest::addColumn<bool>("timeMarked");

    for (const char* locale : {"en_US", "de_DE"}) {
        const QString l = QString::fromLatin1(locale);
        // Row names join the locale and the case, e.g. "de_DE month 13"; the year-first texts are
        // the same in both locales.
        const auto row = [&](const char* name) { return &QTest::addRow("%s %s", locale, name); };
        *row("birth time emptied") << l << "1965/5/26"
                                   << "" << false << false;
        *row("birthday emptied") << l << ""
                                 << "00:00:00" << false << false;
        *row("birthday on its way") << l << "1965/5/"
                                    << "00:00:00" << false << false;
        *row("February 30") << l << "1980/02/30"
                            << "00:00:00" << true << false;
        *row("month 13") << l << "1965/13/26"
                         << "00:00:00" << true << false;
        *row("a word for the birthday") << l << "abc"
                                        << "00:00:00" << true << false;
        *row("a word for the birth time") << l << "1965/5/26"
                                          << "soon" << false << true;
        *row("hour 25") << l << "1965/5/26"
                        << "25:00" << false << true;
    }
    // The day-first form of February 30, tried only in de_DE.
    QTest::newRow("de_DE 30.02.1980") << "de_DE"
                                      << "30.02.1980"
                                      << "00:00:00" << true << false;
}

// An entry that gives no birth moment takes the age or countdown off the screen at once, with the
// next key; one that typing more cannot mend is marked as a value box that is no number is.
void TestFunClock::unreadableEntryEmptiesFigures()
{
    QFETCH(QString, locale);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(bool, dateMarked);
    QFETCH(bool, timeMarked);

    QLocale::setDefault(QLocale(locale));
    // A readable record makes figures appear on open, so the test can see the keys take them away.
    m_file->set(rec::kPersonalClock, ClockRecord{QStringLiteral("Ada"), QStringLiteral("1965/5/26"),
                                                 QStringLiteral("00:00:00")});
    FunClock* w = open();
    QVERIFY(!w->lblSeconds->text().isEmpty());
    QVERIFY(!w->lblHowOld->text().isEmpty());

    QVERIFY(test::typeInto(w->txtDate, date));
    QVERIFY(test::typeInto(w->txtTime, time));
    // no tick has run: the keys alone took the figures away
    for (QLabel* result : {w->lblHowOld, w->lblToday, w->lblHour, w->lblMinutes, w->lblSeconds})
        QVERIFY2(result->text().isEmpty(), qPrintable(result->objectName()));

    // A box marked through showNumberText with NotANumber gives the style sheet a marked entry
    // must carry, so the test does not spell that style out.
    QLineEdit noNumber;
    noNumber.setText(QStringLiteral("abc"));
    showNumberText(noNumber, fmt::NumberText::NotANumber);
    // An unmarked box has no style sheet and no tool tip; a marked one has a tip starting "Not a "
    // and ending with its own text; the accessible description always equals the tip.
    for (auto [box, marked] :
         {std::pair{w->txtDate, dateMarked}, std::pair{w->txtTime, timeMarked}}) {
        QCOMPARE(box->styleSheet(), marked ? noNumber.styleSheet() : QString());
        QCOMPARE(box->toolTip().isEmpty(), !marked);
        QCOMPARE(box->accessibleDescription(), box->toolTip());
        if (marked) {
            QVERIFY(box->toolTip().startsWith(QStringLiteral("Not a ")));
            QVERIFY(box->toolTip().endsWith(box->text()));
        }
    }

    // ticks change the faces and the title, and bring no figures back
    setNow(g_now.addSecs(3600));
    // Picture2's state before the tick, to check the tick still flips the face.
    const bool pictureBefore = w->Picture2->isHidden();
    w->Timer1_Timer();
    QVERIFY(w->lblHowOld->text().isEmpty());
    QVERIFY(w->lblSeconds->text().isEmpty());
    QCOMPARE(w->Picture2->isHidden(), !pictureBefore);
    QVERIFY(w->windowTitle().contains(fmt::formatDate(g_now, QStringLiteral("Long Time"))));
}

// 1980 is a leap year, so February 29 is a real date and February 30 is not, in either order of
// day and month.
void TestFunClock::mendedEntryShowsFiguresAtOnce_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("wrong");
    QTest::addColumn<QString>("right");
    QTest::newRow("en_US") << "en_US"
                           << "1980/02/30"
                           << "1980/02/29";
    QTest::newRow("de_DE") << "de_DE"
                           << "30.02.1980"
                           << "29.02.1980";
}

// Mending the entry takes the mark off and shows the figures with the key that mends it.
void TestFunClock::mendedEntryShowsFiguresAtOnce()
{
    QFETCH(QString, locale);
    QFETCH(QString, wrong);
    QFETCH(QString, right);

    QLocale::setDefault(QLocale(locale));
    FunClock* w = open();
    // The time is typed first and is readable, so only the date decides whether figures show.
    QVERIFY(test::typeInto(w->txtTime, QStringLiteral("12:00:00")));
    QVERIFY(test::typeInto(w->txtDate, wrong));
    QVERIFY(!w->txtDate->toolTip().isEmpty());
    QVERIFY(w->lblSeconds->text().isEmpty());

    QVERIFY(test::typeInto(w->txtDate, right));
    QVERIFY(w->txtDate->toolTip().isEmpty());
    QVERIFY(w->txtDate->accessibleDescription().isEmpty());
    QVERIFY(w->txtDate->styleSheet().isEmpty());
    // The expected seconds come from birthMoment and clockFigures at the unchanged now of 26 May
    // 2001 08:00; the birthday of 29 February 1980 has passed by then, so the age is 21.
    const auto birth = clocks::birthMoment(right, QStringLiteral("12:00:00"));
    QVERIFY(birth.has_value());
    QCOMPARE(w->lblSeconds->text(), clocks::clockFigures(*birth, g_now).seconds);
    QCOMPARE(w->lblHowOld->text(), QStringLiteral("You are 21") + kAgeTail);
}

// Clear empties the three entries and all five figures at once and writes nothing to the data
// file.
void TestFunClock::clearEmptiesFiguresAndWritesNothing()
{
    m_file->set(rec::kPersonalClock, ClockRecord{QStringLiteral("Ada"), QStringLiteral("1965/5/26"),
                                                 QStringLiteral("00:00:00")});
    FunClock* w = open();
    const QByteArray before = m_file->bytes();
    QVERIFY(!w->lblHowOld->text().isEmpty());

    QTest::mouseClick(w->Command1, Qt::LeftButton);
    for (QLineEdit* entry : {w->txtName, w->txtDate, w->txtTime})
        QVERIFY(entry->text().isEmpty());
    for (QLabel* result : {w->lblHowOld, w->lblToday, w->lblHour, w->lblMinutes, w->lblSeconds})
        QVERIFY(result->text().isEmpty());
    QCOMPARE(m_file->bytes(), before);

    // later ticks change only the faces and the title
    setNow(g_now.addSecs(1));
    w->Timer1_Timer();
    QVERIFY(w->lblHowOld->text().isEmpty());
    QVERIFY(w->lblToday->text().isEmpty());
    QVERIFY(w->lblSeconds->text().isEmpty());
}

// Both ways of closing must write record 28 the same way.
void TestFunClock::closingWritesRecordCutToFieldWidths_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Close button") << true;
    QTest::newRow("close box") << false;
}

void TestFunClock::closingWritesRecordCutToFieldWidths()
{
    QFETCH(bool, byButton);

    FunClock* w = open();
    const QString name = QStringLiteral("Augusta Ada King, Countess of Lovelace"); // 38
    const QString date = QStringLiteral("December 10, 1815 (London)");             // 27
    const QString time = QStringLiteral("  12:34:56 in the morning");              // 25
    QVERIFY(test::typeInto(w->txtName, name));
    QVERIFY(test::typeInto(w->txtDate, date));
    QVERIFY(test::typeInto(w->txtTime, time));

    const QByteArray before = m_file->bytes();
    // QPointer turns null once the window is deleted; QTRY_VERIFY keeps the event loop running
    // until then, since deletion can come after the close returns.
    QPointer<FunClock> guard(w);
    if (byButton)
        QTest::mouseClick(w->cmdClose, Qt::LeftButton);
    else
        QVERIFY(w->close());
    QTRY_VERIFY(guard.isNull());

    QCOMPARE(test::changedRecords(before, m_file->bytes()), QList<int>{rec::kPersonalClock});
    // Each field is cut to its width: the name keeps "Augusta Ada King, Countess of " with a
    // trailing space, the date "December 10, 18" and the time "  12:34:56 in t".
    const ClockRecord expected{name.left(30), date.left(15), time.left(15)};
    QCOMPARE(m_file->record(rec::kPersonalClock), QByteArray(encode(expected).data(), kRecordSize));

    FunClock* again = open();
    // On reopening, the name and time come back without their outer blanks, "Augusta Ada King,
    // Countess of" and "12:34:56 in t", while the cut date has none to lose.
    QCOMPARE(again->txtName->text(), name.left(30).trimmed());
    QCOMPARE(again->txtDate->text(), date.left(15));
    QCOMPARE(again->txtTime->text(), time.left(15).trimmed());
}

// Each locale stores its date as typed, whether or not it is in that locale's own order, e.g. year
// first in de_DE.
void TestFunClock::programEndingWithWindowOpenStoresTheEntries_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<test::Ending>("ending");
    QTest::addColumn<QString>("date");
    QTest::newRow("en_US close box") << "en_US" << test::Ending::CloseBox << "1791/12/26";
    QTest::newRow("en_US SIGTERM") << "en_US" << test::Ending::Sigterm << "12/26/1791";
    QTest::newRow("de_DE close box") << "de_DE" << test::Ending::CloseBox << "26.12.1791";
    QTest::newRow("de_DE SIGTERM") << "de_DE" << test::Ending::Sigterm << "1791/12/26";
}

// The program ended with the window open stores what its own Close stores, before the data file
// is closed.
void TestFunClock::programEndingWithWindowOpenStoresTheEntries()
{
    QFETCH(QString, locale);
    QFETCH(test::Ending, ending);
    QFETCH(QString, date);
    QLocale::setDefault(QLocale(locale));
    m_file->set(rec::kPersonalClock, ClockRecord{QStringLiteral("Ada"), QStringLiteral("1965/5/26"),
                                                 QStringLiteral("00:00:00")});
    FunClock* w = open();
    QVERIFY(test::typeInto(w->txtName, QStringLiteral("Charles Babbage")));
    QVERIFY(test::typeInto(w->txtDate, date));
    QVERIFY(test::typeInto(w->txtTime, QStringLiteral("12:30:00")));
    const QByteArray before = m_file->bytes();

    QVERIFY(test::endProgram(*m_main, ending));
    // Dropping the ended main window makes the next open() build a new one that reads the stored
    // record.
    m_main.reset();
    // Only the placement record and record 28 differ after the program ends.
    QCOMPARE(test::changedRecords(before, m_file->bytes()),
             QList<int>({rec::kPlacement, rec::kPersonalClock}));
    // The date is stored exactly as typed, with no change of order between locales.
    const ClockRecord expected{QStringLiteral("Charles Babbage"), date, QStringLiteral("12:30:00")};
    QCOMPARE(m_file->record(rec::kPersonalClock), QByteArray(encode(expected).data(), kRecordSize));

    FunClock* again = open();
    QCOMPARE(again->txtName->text(), QStringLiteral("Charles Babbage"));
    QCOMPARE(again->txtDate->text(), date);
    QCOMPARE(again->txtTime->text(), QStringLiteral("12:30:00"));
}

// The World Clock button opens the world clock beside the personal clock, which stays open and
// still registered as the FunClock tool.
void TestFunClock::worldClockButtonOpensWorldClock()
{
    FunClock* w = open();
    QVERIFY(!m_main->toolWindow(Tool::WorldClock));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QWidget* world = m_main->toolWindow(Tool::WorldClock);
    QVERIFY(world);
    QVERIFY(world->isVisible());
    QCOMPARE(world->objectName(), QStringLiteral("frmWorldClock"));
    QVERIFY(w->isVisible());
    QCOMPARE(m_main->toolWindow(Tool::FunClock), w);

    // a second click brings the same window forward
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    // A second click makes no new world clock; toolWindow still returns the first one.
    QCOMPARE(m_main->toolWindow(Tool::WorldClock), world);
}

// A shown main window already exists here, so open() uses it instead of opening its own.
void TestFunClock::opensOneWindow()
{
    m_main = test::shownMainWindow(*m_file);
    QVERIFY(m_main);
    FunClock* w = open();
    QVERIFY(w);
    QCOMPARE(m_main->toolWindow(Tool::FunClock), w);
    // A second open returns the same window, so only one personal clock exists at a time.
    QCOMPARE(open(), w); // one instance
}

// The personal clock opens through slot button 20, labelled "Fun Clock", and the world clock by
// its toolbar key as a top-level window of its own.
void TestFunClock::openedFromSlotAndToolbar()
{
    m_main = test::shownMainWindow(*m_file);
    QVERIFY(m_main);
    QCOMPARE(m_main->slotButton(20)->text(), QStringLiteral("Fun Clock"));
    QVERIFY(test::openToolBy(*m_main, Tool::FunClock, test::OpenedBy::SlotButton));

    QWidget* world = test::openToolBy(*m_main, Tool::WorldClock, test::OpenedBy::ToolbarKey);
    QVERIFY(world);
    QVERIFY(world->isVisible());
    QVERIFY(world->isWindow());
}

// QTEST_MAIN creates a full application, which the widgets here need.
QTEST_MAIN(TestFunClock)
#include "tst_funclock.moc"
