// The world clock window on a test data file, with the clock and the desktop's zone fixed
// (Pacific time unless a test says otherwise): the current zone taken from the desktop, the zone
// boxes driven by mouse and keyboard, each zone's time applied when its box is left, the format
// window, and the eleven records read at load and written on closing.

#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "support/ToolWindows.h"

#include "app/MDIForm1.h"
#include "clocks/ZoneText.h"
#include "clocks/frmTimeZoneFormat.h"
#include "clocks/frmWorldClock.h"
#include "core/WallClock.h"
#include "format/Format.h"
#include "ui/Placement.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

using namespace crvn;
using namespace crvn::clocks;
using crvn::test::TestDataFile;

namespace
{

QDateTime g_now;
QByteArray g_desktopZone;

QDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}

// An instant given by the wall clock of a zone.
QDateTime in(const char* zone, int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s), QTimeZone(zone));
}

QDateTime pacific(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return in("America/Los_Angeles", y, m, d, h, mi, s);
}

// The wall clock of a zone at an instant, as QTimeZone gives it.
QDateTime wallIn(const QByteArray& zone, const QDateTime& instant)
{
    const QDateTime there = instant.toTimeZone(QTimeZone(zone));
    return QDateTime(there.date(), there.time(), Qt::UTC);
}

// What a label shows for a zone standing `shiftMinutes` from Pacific time.
QString shown(const QDateTime& now, int shiftMinutes)
{
    return fmt::formatDate(wallIn("America/Los_Angeles", now).addSecs(qint64(shiftMinutes) * 60),
                           kDisplayPattern);
}

// A zone text's offset from UTC now: its zone's when it is a ready-made one, else its own.
int offsetNow(const QString& text)
{
    const QByteArray id = readyMadeZoneId(text);
    return id.isEmpty() ? *zoneOffsetMinutes(text) : QTimeZone(id).offsetFromUtc(g_now) / 60;
}

const QString kPacific = QStringLiteral("(GMT-08:00) Pacific Time (US/Canada)");
const QString kBombay = QStringLiteral("(GMT+05:30) Bombay, Madras, New Delhi");
const QString kParis = QStringLiteral("(GMT+01:00) Paris, Vilnius");

QStringList labelTexts(const frmWorldClock* w)
{
    QStringList texts;
    for (const QLabel* label : w->CustomTime)
        texts << label->text();
    return texts;
}

} // namespace

class TestWorldClock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsAndInitialTexts();
    void loadTakesOnlyWellFormedRecords_data();
    void loadTakesOnlyWellFormedRecords();
    void leavingZoneBoxMovesOnlyItsLabel_data();
    void leavingZoneBoxMovesOnlyItsLabel();
    void leavingCurrentZoneShiftsAllTen();
    void malformedTextComesBackAndFormatWindowOpens_data();
    void malformedTextComesBackAndFormatWindowOpens();
    void ticksAndListChoicesUseStoredShifts();
    void closingWritesTextsAsTheyStand();
    void programEndingWithWindowOpenStoresTheZones_data();
    void programEndingWithWindowOpenStoresTheZones();
    void displayFollowsLocale();
    void opensOneWindow();
    void currentZoneStartsAsTheDesktops_data();
    void currentZoneStartsAsTheDesktops();
    void everyReadyMadeZoneTellsItsZonesTime_data();
    void everyReadyMadeZoneTellsItsZonesTime();

private:
    frmWorldClock* open();
    void enter(QComboBox* box, const QString& text);
    void leave();

    std::unique_ptr<TestDataFile> m_file;
    std::unique_ptr<MDIForm1> m_main;
    bool m_timerWasRunning = false;
};

void TestWorldClock::init()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    g_now = pacific(2001, 12, 31, 22, 0, 0);
    g_desktopZone = "America/Los_Angeles";
    wallclock::setSource([] { return g_now; });
    wallclock::setZoneSource([] { return QTimeZone(g_desktopZone); });
    m_file = std::make_unique<TestDataFile>();
}

void TestWorldClock::cleanup()
{
    m_main.reset();
    m_file.reset();
    wallclock::setSource({});
    wallclock::setZoneSource({});
}

frmWorldClock* TestWorldClock::open()
{
    if (!m_main) {
        m_main = test::shownMainWindow(*m_file);
        if (!m_main)
            return nullptr;
    }
    auto* w = test::openActiveTool<frmWorldClock>(*m_main, Tool::WorldClock);
    if (!w)
        return nullptr;
    // The tests tick by hand; a real second passing must not refresh the labels under them.
    m_timerWasRunning = w->Timer1->isActive() && w->Timer1->interval() == 1000;
    w->Timer1->stop();
    return w;
}

// Clicks into the box, selects its text and types over it, as a user does.
void TestWorldClock::enter(QComboBox* box, const QString& text)
{
    QVERIFY(test::typeInto(box->lineEdit(), text));
    QCOMPARE(box->currentText(), text);
}

// Tab out of the box that has the focus.
void TestWorldClock::leave()
{
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(test::realKeyClick(Qt::Key_Tab));
    QVERIFY(QApplication::focusWidget() != focused);
}

void TestWorldClock::controlsAndInitialTexts()
{
    frmWorldClock* w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("World Clock"));
    QCOMPARE(w->Frame1->title(), QStringLiteral("Current Time Zone and Local Time"));
    QVERIFY(m_timerWasRunning);

    QList<QComboBox*> boxes{w->CurrentTimeZone};
    for (QComboBox* box : w->TimeZone)
        boxes << box;
    for (QComboBox* box : boxes) {
        QVERIFY(box->isEditable());
        QStringList items;
        for (int k = 0; k < box->count(); ++k)
            items << box->itemText(k);
        QCOMPARE(items, zoneList());
    }
    QCOMPARE(w->CurrentTimeZone->currentText(), kPacific);
    for (int i = 0; i < kZoneCount; ++i) {
        QCOMPARE(w->TimeZone[i]->objectName(), QStringLiteral("TimeZone(%1)").arg(i));
        QCOMPARE(w->TimeZone[i]->currentText(), initialZone(i));
        QCOMPARE(w->shift(i), offsetNow(initialZone(i)) + 480);
        QCOMPARE(w->CustomTime[i]->text(), shown(g_now, w->shift(i)));
    }
    QCOMPARE(w->CurrentTime->text(), QStringLiteral("December 31, 2001,    10:00:00 PM"));
    // Mountain time is one hour ahead of Pacific
    QCOMPARE(w->CustomTime[0]->text(), QStringLiteral("December 31, 2001,    11:00:00 PM"));
    // Sydney keeps its summer time in December
    QCOMPARE(w->shift(9), 19 * 60);
    QCOMPARE(w->CustomTime[9]->text(), QStringLiteral("January 1, 2002,    5:00:00 PM"));
}

void TestWorldClock::loadTakesOnlyWellFormedRecords_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("taken");

    QTest::newRow("well formed") << kBombay << true;
    QTest::newRow("fourteen hours") << "(GMT+14:00) Line Islands" << true;
    QTest::newRow("trailing blanks") << kParis + "      " << true;
    QTest::newRow("blank record") << "" << false;
    QTest::newRow("leading blanks") << "  " + kParis << false;
    QTest::newRow("one-digit hour") << "(GMT+5:30) Bombay" << false;
    QTest::newRow("letter for the sign") << "(GMTx01:00) Paris" << false;
}

void TestWorldClock::loadTakesOnlyWellFormedRecords()
{
    QFETCH(QString, stored);
    QFETCH(bool, taken);

    // the same text in the current zone's record and in the records of zones 2, 3 and 9
    for (int record : {rec::kCurrentZone, rec::kZone(2), rec::kZone(3), rec::kZone(9)})
        m_file->set(record, TextRecord{stored});
    QCOMPARE(rec::kZone(2), 34);
    QCOMPARE(rec::kZone(3), 43);
    QCOMPARE(rec::kZone(9), 49);

    frmWorldClock* w = open();
    QVERIFY(w);
    const QString current = taken ? stored.trimmed() : kPacific;
    QCOMPARE(w->CurrentTimeZone->currentText(), current);
    for (int i = 0; i < kZoneCount; ++i) {
        const bool fromRecord = taken && (i == 2 || i == 3 || i == 9);
        const QString text = fromRecord ? stored.trimmed() : initialZone(i);
        QCOMPARE(w->TimeZone[i]->currentText(), text);
        const int shift = offsetNow(text) - offsetNow(current);
        QCOMPARE(w->shift(i), shift);
        // each zone's own time, whichever zone is current
        QCOMPARE(w->CustomTime[i]->text(), shown(g_now, offsetNow(text) + 480));
    }
}

void TestWorldClock::leavingZoneBoxMovesOnlyItsLabel_data()
{
    QTest::addColumn<int>("zone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("label");

    QTest::newRow("Bombay from Pacific")
        << 2 << kBombay << 810 << "January 1, 2002,    11:30:00 AM";
    QTest::newRow("fourteen hours")
        << 7 << "(GMT+14:00) Line Islands" << 1320 << "January 1, 2002,    8:00:00 PM";
    QTest::newRow("half an hour east of GMT")
        << 9 << "(GMT+00:30) Somewhere" << 510 << "January 1, 2002,    6:30:00 AM";
    QTest::newRow("half an hour west of GMT")
        << 0 << "(GMT-00:30) Somewhere" << 450 << "January 1, 2002,    5:30:00 AM";
}

void TestWorldClock::leavingZoneBoxMovesOnlyItsLabel()
{
    QFETCH(int, zone);
    QFETCH(QString, text);
    QFETCH(int, shift);
    QFETCH(QString, label);

    frmWorldClock* w = open();
    QVERIFY(w);
    // Into the box first: leaving the current-zone box, which has the focus at the start,
    // shows all ten labels.
    QTest::mouseClick(w->TimeZone[zone]->lineEdit(), Qt::LeftButton);
    g_now = pacific(2001, 12, 31, 21, 0, 0); // labels show 21:00 based times until refreshed
    w->Timer1_Timer();
    const QStringList before = labelTexts(w);

    g_now = pacific(2001, 12, 31, 22, 0, 0);
    enter(w->TimeZone[zone], text);
    leave();

    QCOMPARE(w->shift(zone), shift);
    QCOMPARE(w->CustomTime[zone]->text(), label);
    QCOMPARE(w->TimeZone[zone]->currentText(), text);
    QVERIFY(!w->formatWindow());
    for (int i = 0; i < kZoneCount; ++i) {
        if (i != zone)
            QCOMPARE(w->CustomTime[i]->text(), before.at(i));
    }
}

void TestWorldClock::leavingCurrentZoneShiftsAllTen()
{
    frmWorldClock* w = open();
    QVERIFY(w);
    const QStringList before = labelTexts(w);
    enter(w->CurrentTimeZone, kParis);
    leave();

    QVERIFY(!w->formatWindow());
    for (int i = 0; i < kZoneCount; ++i) {
        const int shift = offsetNow(initialZone(i)) - 60;
        QCOMPARE(w->shift(i), shift);
        // each zone's time is its own, whatever the current zone
        QCOMPARE(w->CustomTime[i]->text(), before.at(i));
        QCOMPARE(w->CustomTime[i]->text(), shown(g_now, offsetNow(initialZone(i)) + 480));
    }
    // London from Paris
    QCOMPARE(initialZone(3), QStringLiteral("(GMT-00:00) GMT: London, Lisbon"));
    QCOMPARE(w->shift(3), -60);
    QCOMPARE(w->CustomTime[3]->text(), QStringLiteral("January 1, 2002,    6:00:00 AM"));
    // the current zone's own time is Paris time now
    QCOMPARE(w->CurrentTime->text(), QStringLiteral("January 1, 2002,    7:00:00 AM"));
}

void TestWorldClock::malformedTextComesBackAndFormatWindowOpens_data()
{
    QTest::addColumn<int>("zone"); // -1: the current-zone box
    QTest::addColumn<QString>("text");

    QTest::newRow("one-digit hour") << 4 << "(GMT+5:30) Bombay";
    QTest::newRow("letter for the sign") << 6 << "(GMTx07:00) Nowhere";
    QTest::newRow("no offset") << 8 << "Bombay";
    QTest::newRow("emptied") << 1 << "";
    QTest::newRow("current: one-digit hour") << -1 << "(GMT+5:30) Bombay";
    QTest::newRow("current: hour 25") << -1 << "(GMT+25:00) Nowhere";
}

void TestWorldClock::malformedTextComesBackAndFormatWindowOpens()
{
    QFETCH(int, zone);
    QFETCH(QString, text);

    frmWorldClock* w = open();
    QVERIFY(w);
    QComboBox* box = zone < 0 ? w->CurrentTimeZone : w->TimeZone[zone];
    const QString old = box->currentText();
    QList<int> shifts;
    for (int i = 0; i < kZoneCount; ++i)
        shifts << w->shift(i);
    if (zone >= 0)
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    g_now = g_now.addSecs(120);
    const QStringList before = labelTexts(w);

    enter(box, text);
    leave();

    QCOMPARE(box->currentText(), old);
    frmTimeZoneFormat* help = w->formatWindow();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QVERIFY(help->isWindow());
    QCOMPARE(help->windowTitle(), QStringLiteral("Time Zone Format"));
    QCOMPARE(help->Label3->text(), QStringLiteral("(GMT-HH:MM) or (GMT+HH:MM)"));
    QCOMPARE(help->Label4->text(),
             QStringLiteral("Must Be Ued Before any Region/Country/City Name"));
    QCOMPARE(help->pos(), w->pos() + twips::point(800, 2800));
    QCOMPARE(labelTexts(w), before);
    for (int i = 0; i < kZoneCount; ++i)
        QCOMPARE(w->shift(i), shifts.at(i));

    // the world clock is not blocked: a second malformed entry brings the same window back
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(test::makeActive(w));
    enter(w->TimeZone[5], QStringLiteral("(GMT+1:00)"));
    leave();
    QCOMPARE(w->TimeZone[5]->currentText(), initialZone(5));
    QCOMPARE(w->formatWindow(), help);

    QPointer<frmTimeZoneFormat> guard(help);
    QTest::mouseClick(help->Command1, Qt::LeftButton);
    QTRY_VERIFY(guard.isNull());
    QVERIFY(w->isVisible());
}

void TestWorldClock::ticksAndListChoicesUseStoredShifts()
{
    frmWorldClock* w = open();
    QVERIFY(w);
    enter(w->TimeZone[1], kBombay);                              // typed but not yet left
    w->TimeZone[2]->setCurrentIndex(zoneList().indexOf(kParis)); // chosen from the list
    QCOMPARE(w->TimeZone[2]->currentText(), kParis);

    g_now = pacific(2002, 1, 1, 0, 0, 5);
    w->Timer1_Timer();
    QCOMPARE(w->CurrentTime->text(), QStringLiteral("January 1, 2002,    12:00:05 AM"));
    QCOMPARE(w->shift(1), 120); // still Central time
    QCOMPARE(w->shift(2), 180); // still Eastern time
    for (int i = 0; i < kZoneCount; ++i)
        QCOMPARE(w->CustomTime[i]->text(), shown(g_now, w->shift(i)));

    leave(); // Bombay takes effect now
    QCOMPARE(w->shift(1), 810);
    QCOMPARE(w->shift(2), 180);
}

void TestWorldClock::closingWritesTextsAsTheyStand()
{
    frmWorldClock* w = open();
    QVERIFY(w);
    const QString longText =
        QStringLiteral("(GMT+09:30) Adelaide, Darwin, Alice Springs and the whole of Central "
                       "Australia");
    QVERIFY(longText.size() > 60);
    enter(w->TimeZone[9], longText);
    leave();
    enter(w->CurrentTimeZone, kParis);
    leave();
    enter(w->TimeZone[4], QStringLiteral("(GMT+5:30) half typed")); // still in the box

    const QByteArray before = m_file->bytes();
    QPointer<frmWorldClock> guard(w);
    QVERIFY(w->close());
    QTRY_VERIFY(guard.isNull());

    QList<int> expectedRecords{31, 32, 33, 34, 43, 44, 45, 46, 47, 48, 49};
    QList<int> changed = test::changedRecords(before, m_file->bytes());
    // the blank records all changed: every box holds a text
    QCOMPARE(changed, expectedRecords);
    auto recordText = [this](int n) { return QString::fromLatin1(m_file->record(n)); };
    QCOMPARE(recordText(31), kParis.leftJustified(60, u' '));
    QCOMPARE(recordText(rec::kZone(4)), QStringLiteral("(GMT+5:30) half typed").leftJustified(60));
    QCOMPARE(recordText(rec::kZone(9)), longText.left(60));
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8})
        QCOMPARE(recordText(rec::kZone(i)), initialZone(i).leftJustified(60));

    // next opening: the malformed text is dropped, the cut text comes back cut
    frmWorldClock* again = open();
    QVERIFY(again);
    QCOMPARE(again->CurrentTimeZone->currentText(), kParis);
    QCOMPARE(again->TimeZone[4]->currentText(), initialZone(4));
    QCOMPARE(again->TimeZone[9]->currentText(), longText.left(60));
    QCOMPARE(again->shift(9), 570 - 60);
}

void TestWorldClock::programEndingWithWindowOpenStoresTheZones_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<test::Ending>("ending");
    QTest::newRow("en_US close box") << "en_US" << test::Ending::CloseBox;
    QTest::newRow("en_US SIGTERM") << "en_US" << test::Ending::Sigterm;
    QTest::newRow("de_DE close box") << "de_DE" << test::Ending::CloseBox;
    QTest::newRow("de_DE SIGTERM") << "de_DE" << test::Ending::Sigterm;
}

// The program ended with the window open stores what closing the window stores, before the data
// file is closed.
void TestWorldClock::programEndingWithWindowOpenStoresTheZones()
{
    QFETCH(QString, locale);
    QFETCH(test::Ending, ending);
    QLocale::setDefault(QLocale(locale));
    m_file->set(rec::kZone(0), TextRecord{kParis});
    frmWorldClock* w = open();
    QVERIFY(w);
    enter(w->TimeZone[0], kBombay);
    leave();
    enter(w->CurrentTimeZone, kParis);
    leave();

    QVERIFY(test::endProgram(*m_main, ending));
    m_main.reset();
    const auto recordText = [this](int n) { return QString::fromLatin1(m_file->record(n)); };
    QCOMPARE(recordText(rec::kZone(0)), kBombay.leftJustified(60));
    QCOMPARE(recordText(rec::kCurrentZone), kParis.leftJustified(60));

    frmWorldClock* again = open();
    QVERIFY(again);
    QCOMPARE(again->TimeZone[0]->currentText(), kBombay);
    QCOMPARE(again->CurrentTimeZone->currentText(), kParis);
}

void TestWorldClock::displayFollowsLocale()
{
    const QLocale de(QStringLiteral("de_DE"));
    QLocale::setDefault(de);
    frmWorldClock* w = open();
    QVERIFY(w);
    QCOMPARE(w->CurrentTime->text(),
             fmt::formatDate(wallIn("America/Los_Angeles", g_now), kDisplayPattern, de));
    QVERIFY(w->CurrentTime->text().contains(QStringLiteral("Dezember")));
    enter(w->TimeZone[3], kBombay);
    leave();
    QCOMPARE(w->CustomTime[3]->text(),
             fmt::formatDate(at(2002, 1, 1, 11, 30), kDisplayPattern, de));
}

void TestWorldClock::opensOneWindow()
{
    m_main = test::shownMainWindow(*m_file);
    QVERIFY(m_main);
    frmWorldClock* w = open();
    QVERIFY(w);
    QCOMPARE(m_main->toolWindow(Tool::WorldClock), w);
    QCOMPARE(open(), w);
}

void TestWorldClock::currentZoneStartsAsTheDesktops_data()
{
    QTest::addColumn<QByteArray>("desktop");
    QTest::addColumn<QString>("stored"); // record 31
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("currentTime");
    QTest::addColumn<QString>("london"); // zone 3

    QTest::newRow("Berlin at 18:02 in summer")
        << QByteArray("Europe/Berlin") << "" << in("Europe/Berlin", 2026, 7, 14, 18, 2)
        << "(GMT+01:00) Amsterdam, Berlin, Bern"
        << "July 14, 2026,    6:02:00 PM"
        << "July 14, 2026,    5:02:00 PM";
    QTest::newRow("Berlin at 18:02 in winter")
        << QByteArray("Europe/Berlin") << "" << in("Europe/Berlin", 2026, 12, 14, 18, 2)
        << "(GMT+01:00) Amsterdam, Berlin, Bern"
        << "December 14, 2026,    6:02:00 PM"
        << "December 14, 2026,    5:02:00 PM";
    QTest::newRow("a zone no ready-made text names")
        << QByteArray("Asia/Kathmandu") << "" << in("Asia/Kathmandu", 2026, 7, 14, 18, 2)
        << "(GMT+05:45) Asia/Kathmandu"
        << "July 14, 2026,    6:02:00 PM"
        << "July 14, 2026,    1:17:00 PM";
    QTest::newRow("a stored current zone wins")
        << QByteArray("Europe/Berlin") << "(GMT-05:00) Eastern Time (US/Canada)"
        << in("Europe/Berlin", 2026, 7, 14, 18, 2) << "(GMT-05:00) Eastern Time (US/Canada)"
        << "July 14, 2026,    12:02:00 PM"
        << "July 14, 2026,    5:02:00 PM";
    // The shipped data file holds the initial zone, which no user chose.
    QTest::newRow("the shipped zone is no choice")
        << QByteArray("Europe/Berlin") << initialCurrentZone()
        << in("Europe/Berlin", 2026, 7, 14, 18, 2) << "(GMT+01:00) Amsterdam, Berlin, Bern"
        << "July 14, 2026,    6:02:00 PM"
        << "July 14, 2026,    5:02:00 PM";
    QTest::newRow("a stored typed zone keeps its offset")
        << QByteArray("Europe/Berlin") << "(GMT+03:00) Somewhere"
        << in("Europe/Berlin", 2026, 7, 14, 18, 2) << "(GMT+03:00) Somewhere"
        << "July 14, 2026,    7:02:00 PM"
        << "July 14, 2026,    5:02:00 PM";
}

// The desktop's zone is asked when the window opens, unless record 31 holds a zone; every time
// is the instant's in its own zone.
void TestWorldClock::currentZoneStartsAsTheDesktops()
{
    QFETCH(QByteArray, desktop);
    QFETCH(QString, stored);
    QFETCH(QDateTime, now);
    QFETCH(QString, current);
    QFETCH(QString, currentTime);
    QFETCH(QString, london);

    g_desktopZone = desktop;
    g_now = now;
    if (!stored.isEmpty())
        m_file->set(rec::kCurrentZone, TextRecord{stored});
    frmWorldClock* w = open();
    QVERIFY(w);
    QCOMPARE(w->CurrentTimeZone->currentText(), current);
    QCOMPARE(w->CurrentTime->text(), currentTime);
    QCOMPARE(w->CustomTime[3]->text(), london);
}

void TestWorldClock::everyReadyMadeZoneTellsItsZonesTime_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::newRow("January") << QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
    QTest::newRow("July") << QDateTime(QDate(2026, 7, 15), QTime(12, 0), Qt::UTC);
}

// Each text of the list, typed into a zone box and left, shows the time QTimeZone gives for its
// zone at that instant.
void TestWorldClock::everyReadyMadeZoneTellsItsZonesTime()
{
    QFETCH(QDateTime, now);
    g_now = now;
    frmWorldClock* w = open();
    QVERIFY(w);
    for (const QString& text : zoneList()) {
        enter(w->TimeZone[4], text);
        leave();
        const QByteArray id = readyMadeZoneId(text);
        QVERIFY2(!id.isEmpty(), qPrintable(text));
        QCOMPARE(w->CustomTime[4]->text(), fmt::formatDate(wallIn(id, now), kDisplayPattern));
    }
}

QTEST_MAIN(TestWorldClock)
#include "tst_worldclock.moc"
