/*
 * Drives the main window against a test data file and checks start-up, layout, button state, tools
 * and shutdown. Each test builds a TestDataFile and opens the window through openMainWindow or
 * shownMainWindow. It then clicks group and slot buttons or triggers toolbar actions and reads
 * back the group number, the converter number, the disabled buttons and the open tool windows.
 * Geometry is compared in twips through the twips helpers. Comparing the data file's bytes before
 * and after shows that start-up writes nothing and that shutdown changes only the placement
 * record. init sets a US English default locale, and cleanup restores the wall clock source so
 * neither leaks into the next test.
 */
#include "app/MDIForm1.h"
#include "converter/GeneralConverter.h"
#include "core/WallClock.h"
#include "support/TestSupport.h"
#include "support/ToolWindows.h"
#include "ui/Placement.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

using namespace crvn;

namespace
{

// Captions of slots 1 to 21 in order, so index 0 is slot 1 and index 11 is slot 12.
QStringList slotCaptions(const MDIForm1& main)
{
    QStringList captions;
    for (int s = 1; s <= 21; ++s)
        captions << main.slotButton(s)->text();
    return captions;
}

// Slot numbers are 1-based. The tests expect only the slot of the open converter to be disabled,
// and none when no converter of the current group is open.
QList<int> disabledSlots(const MDIForm1& main)
{
    QList<int> disabled;
    for (int s = 1; s <= 21; ++s) {
        if (!main.slotButton(s)->isEnabled())
            disabled << s;
    }
    return disabled;
}

// The button of the current group is the disabled one, so a single entry names the selected group.
QList<int> disabledGroups(const MDIForm1& main)
{
    QList<int> groups;
    for (int g = 1; g <= 8; ++g) {
        if (!main.groupButton(g)->isEnabled())
            groups << g;
    }
    return groups;
}

// The primary screen's width in twips, used to work out the centred left edge that start-up
// expects.
int screenWidthTwips()
{
    return twips::fromPixels(QGuiApplication::primaryScreen()->geometry().width());
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts in en_US; the clock test overrides this for its own rows.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // An empty source undoes the fixed time that clockShowsTheDesktopsTime installs.
    void cleanup() { wallclock::setSource({}); }

    // The clock in the toolbar strip shows the time of day as the desktop's clock does.
    void clockShowsTheDesktopsTime_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("United States") << u"en_US"_qs << u"4:41 PM"_qs;
        QTest::newRow("Germany") << u"de_DE"_qs << u"16:41"_qs;
    }
    void clockShowsTheDesktopsTime()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        // The fixed time is 16:41:30; both expected texts drop the seconds.
        wallclock::setSource([] { return QDateTime(QDate(2002, 5, 26), QTime(16, 41, 30)); });
        test::TestDataFile data;
        auto main = test::openMainWindow(data);
        QVERIFY(main);
        const auto* clock = main->findChild<QLabel*>(u"StatusBar1Time"_qs);
        QVERIFY(clock);
        QCOMPARE(clock->text(), expected);
    }

    // The stored left edge and the 5000 by 3000 size are not kept, while the top of 300 is. The
    // window gets 9600 by 7485, and its left edge is (screen width − 9540) / 2 rounded to a whole
    // pixel through toPixels and back.
    void startUpRestoresThePlacement()
    {
        test::TestDataFile data;
        WindowPlacementRecord stored;
        stored.left = 20000;
        stored.top = 300;
        stored.width = 5000;
        stored.height = 3000;
        stored.rest = QByteArray(52, 'x');
        data.set(rec::kPlacement, stored);
        auto main = test::openMainWindow(data);
        QVERIFY(main);
        const twips::Rect r = main->twipsGeometry();
        QCOMPARE(r.left, twips::fromPixels(twips::toPixels((screenWidthTwips() - 9540) / 2)));
        QCOMPARE(r.top, 300);
        QCOMPARE(r.width, 9600);
        QCOMPARE(r.height, 7485);
    }

    void startUpSelectsGroupOne()
    {
        test::TestDataFile data;
        // The padding is trimmed, so slot 1's caption is "Area".
        data.setConverterTitle(1, QStringLiteral("  Area  "));
        data.setConverterTitle(12, QStringLiteral("Volume"));
        data.set(rec::kGroupCaption(2), UnitRecord{{}, QStringLiteral("  Mine  "), {}});
        const QByteArray before = data.bytes();
        auto main = test::openMainWindow(data);
        QVERIFY(main);
        // Group 1 is selected, so its button is the only disabled group button, and no slot is
        // disabled because no converter is open.
        QCOMPARE(disabledGroups(*main), QList<int>{1});
        QVERIFY(disabledSlots(*main).isEmpty());
        QCOMPARE(main->groupButton(2)->text(), QStringLiteral("Mine"));
        const QStringList captions = slotCaptions(*main);
        QCOMPARE(captions.at(0), QStringLiteral("Area"));
        QCOMPARE(captions.at(11), QStringLiteral("Volume"));
        // Slots 13 to 21 of group 1 carry fixed tool captions rather than converter titles.
        QCOMPARE(captions.mid(12),
                 (QStringList{"Temperature", "dB-dBm", "Percentage", "Solution", "Loan",
                              "Constants", "Calculator", "Fun Clock", "About"}));
        // 0 means that no converter sheet is open.
        QCOMPARE(main->converterNumber(), 0);
        QVERIFY(main->ActiveOrNot->isEnabled());
        QVERIFY(main->isSheetClosed());
        QVERIFY(main->mdiArea()->subWindowList().isEmpty());
        QCOMPARE(data.bytes(), before); // start-up writes nothing
    }

    void controlsCarryTheirNames()
    {
        test::TestDataFile data;
        auto main = test::openMainWindow(data);
        // Object names do not follow slot order: slot 13 is Command15 and slot 21 is Command23.
        // The list is indexed by s − 1.
        const QStringList slotNames = {
            "Command1",  "Command2",  "Command3",  "Command4",  "Command5",  "Command6",
            "Command7",  "Command8",  "Command9",  "Command10", "Command11", "Command12",
            "Command15", "Command21", "Command14", "Command13", "Command16", "Command19",
            "Command18", "Command17", "Command23"};
        for (int s = 1; s <= 21; ++s) {
            QCOMPARE(main->slotButton(s)->objectName(), slotNames.at(s - 1));
            // Slot buttons stack downward 300 twips apart, starting at the top.
            QCOMPARE(main->slotButton(s)->y(), twips::toPixels(300 * (s - 1)));
        }
        const QStringList groupNames = {"Command26", "Command27", "Command28", "Command29",
                                        "Command32", "Command30", "Command31", "Command20"};
        for (int g = 1; g <= 8; ++g)
            QCOMPARE(main->groupButton(g)->objectName(), groupNames.at(g - 1));
        QCOMPARE(main->objectName(), QStringLiteral("MDIForm1"));
        QCOMPARE(main->windowTitle(), QStringLiteral("Corvane 2002"));
    }

    void toolbarHasItsKeysTooltipsAndIcons()
    {
        test::TestDataFile data;
        auto main = test::openMainWindow(data);
        const QList<QAction*> actions = main->Toolbar1->actions();
        // 25 actions: 23 keyed ones and the two separators, which show as "|" in the joined keys.
        QCOMPARE(actions.size(), 25);
        QStringList keys;
        for (QAction* a : actions) {
            if (a->isSeparator()) {
                keys << QStringLiteral("|");
                continue;
            }
            keys << a->objectName();
            QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
            // Each icon must also render a pixmap at 32 by 32, not merely exist.
            QVERIFY(!a->icon().pixmap(QSize(32, 32)).isNull());
        }
        QCOMPARE(keys.join(' '), QStringLiteral("Area Density Energy Flow Force Length Mass Power "
                                                "Pressure Speed Time Volume Temperature dB | "
                                                "Percentage Solution Loan Constants Calculator "
                                                "MyClock WorldClock | About Disclaimer"));
        // These indexes count the separators: index 16 is Solution because index 14 is the first
        // separator, and index 23 is About after the second separator at 22.
        QCOMPARE(actions.at(6)->toolTip(), QStringLiteral("Mass, Weight"));
        QCOMPARE(actions.at(8)->toolTip(), QStringLiteral("Pressure, Strength"));
        QCOMPARE(actions.at(16)->toolTip(), QStringLiteral("Solution Calculation"));
        QCOMPARE(actions.at(20)->toolTip(), QStringLiteral("My Fun Clock"));
        QCOMPARE(actions.at(23)->toolTip(), QStringLiteral("About Corvane"));
    }

    void resizeLaysOutTheStrips_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("buttonWidth");
        QTest::addColumn<int>("statusLeft");
        QTest::newRow("least size") << 9600 << 7485 << 1185 << 8450;
        QTest::newRow("12000 wide") << 12000 << 8000 << 1485 << 10850;
        // Widths below 9600 are clamped, so this row expects the same layout as the least size.
        QTest::newRow("dragged too small") << 3000 << 2000 << 1185 << 8450;
    }
    void resizeLaysOutTheStrips()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, buttonWidth);
        QFETCH(int, statusLeft);
        test::TestDataFile data;
        auto main = test::shownMainWindow(data);
        QVERIFY(main);
        main->resize(twips::size(width, height));
        QCoreApplication::processEvents();
        const twips::Rect r = main->twipsGeometry();
        // One pixel of slack allows for rounding between twips and pixels.
        QVERIFY(r.width >= 9600 - twips::kPerPixel && r.height >= 7485 - twips::kPerPixel);
        for (int k = 0; k < 8; ++k) {
            // The 8 group buttons lie side by side, each 300 twips tall. Going from 9600 to 12000
            // wide adds 2400 twips, which is 300 per button (1185 to 1485), and moves the status
            // bar from 8450 to 10850.
            QCOMPARE(main->groupButton(k + 1)->geometry(),
                     twips::rect(k * buttonWidth, 0, buttonWidth, 300));
        }
        QCOMPARE(main->StatusBar1->x(), twips::toPixels(statusLeft));
        // The Placement helpers must give the same numbers as the live layout once the width is
        // clamped to 9600.
        QCOMPARE(groupButtonWidth(width < 9600 ? 9600 : width), buttonWidth);
        QCOMPARE(statusBarLeft(width < 9600 ? 9600 : width), statusLeft);
    }

    void slotsOpenConvertersInTheCurrentGroup_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("converter");
        // Group and slot map to a converter number: slot 7 of group 1 is 7, slot 13 of group 2 is
        // 25, slot 1 of group 3 is 34, and slot 21 of group 8 is 159.
        QTest::newRow("custom 1, slot 1") << 3 << 1 << 34;
        QTest::newRow("recipe 3, slot 21") << 8 << 21 << 159;
        QTest::newRow("unit 1, slot 7") << 1 << 7 << 7;
        QTest::newRow("unit 2, slot 13") << 2 << 13 << 25;
    }
    void slotsOpenConvertersInTheCurrentGroup()
    {
        QFETCH(int, group);
        QFETCH(int, slot);
        QFETCH(int, converter);
        test::TestDataFile data;
        auto main = test::openMainWindow(data);
        main->show();
        QTest::mouseClick(main->groupButton(group), Qt::LeftButton);
        QCOMPARE(main->groupNumber(), group);
        QCOMPARE(disabledGroups(*main), QList<int>{group});
        QTest::mouseClick(main->slotButton(slot), Qt::LeftButton);
        QCOMPARE(main->converterNumber(), converter);
        QVERIFY(main->converterSheet());
        QVERIFY(main->converterSheet()->isVisible());
        // ActiveOrNot is disabled while a sheet is open and enabled again once it closes.
        QVERIFY(!main->ActiveOrNot->isEnabled());
        QVERIFY(!main->isSheetClosed());
        QCOMPARE(disabledSlots(*main), QList<int>{slot});
    }

    void toolbarConverterKeepsTheGroup()
    {
        test::TestDataFile data;
        auto main = test::openMainWindow(data);
        main->show();
        QTest::mouseClick(main->groupButton(3), Qt::LeftButton);
        QTest::mouseClick(main->slotButton(4), Qt::LeftButton);
        QCOMPARE(disabledSlots(*main), QList<int>{4});
        // The toolbar opens converter 1 without leaving group 3. Slot 4 is enabled again because
        // the open converter is not one of group 3's slots.
        main->Toolbar1->findChild<QAction*>(QStringLiteral("Area"))->trigger();
        QCOMPARE(main->converterNumber(), 1);
        QCOMPARE(main->groupNumber(), 3);
        QVERIFY(disabledSlots(*main).isEmpty());
        main->Toolbar1->findChild<QAction*>(QStringLiteral("Volume"))->trigger();
        QCOMPARE(main->converterNumber(), 12);
    }

    void groupChangeLeavesTheSheetAlone()
    {
        test::TestDataFile data;
        data.setConverterTitle(20, QStringLiteral("Twenty"));
        data.setConverterTitle(41, QStringLiteral("Forty-one"));
        auto main = test::openMainWindow(data);
        main->show();
        QTest::mouseClick(main->groupButton(2), Qt::LeftButton);
        // Slot 8 of group 2 is converter 20, and slot 8 of group 3 is converter 41.
        QCOMPARE(main->slotButton(8)->text(), QStringLiteral("Twenty"));
        QTest::mouseClick(main->slotButton(8), Qt::LeftButton);
        QCOMPARE(main->converterNumber(), 20);
        GeneralConverter* sheet = main->converterSheet();
        // Changing group keeps the same sheet and converter and only re-captions the slots. No
        // slot is disabled because converter 20 is not in group 3.
        QTest::mouseClick(main->groupButton(3), Qt::LeftButton);
        QCOMPARE(main->converterNumber(), 20);
        QCOMPARE(main->converterSheet(), sheet);
        QVERIFY(disabledSlots(*main).isEmpty());
        QCOMPARE(main->slotButton(8)->text(), QStringLiteral("Forty-one"));
        // Slot 13 of group 3 is converter 46, which has no title, so its caption is empty.
        QCOMPARE(main->slotButton(13)->text(), QString()); // converter 46 is blank
    }

    void toolSlotComparesItsCaptionExactly_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("opensTool");
        QTest::newRow("tool name") << "Loan" << true;
        QTest::newRow("blanks around, trimmed") << "  Loan  " << true;
        QTest::newRow("lower case") << "loan" << false;
        QTest::newRow("other title") << "Loans" << false;
    }
    void toolSlotComparesItsCaptionExactly()
    {
        QFETCH(QString, title);
        QFETCH(bool, opensTool);
        test::TestDataFile data;
        // Converter 29 sits at slot 17 of group 2. Its title opens the Loan tool only when, once
        // trimmed, it equals "Loan" with the same case.
        data.setConverterTitle(29, title);
        auto main = test::openMainWindow(data);
        main->show();
        QTest::mouseClick(main->groupButton(2), Qt::LeftButton);
        QCOMPARE(main->slotButton(17)->text(), title.trimmed());
        QTest::mouseClick(main->slotButton(17), Qt::LeftButton);
        QCOMPARE(main->toolWindow(Tool::Loan) != nullptr, opensTool);
        // When the tool opens, no converter sheet is opened and no slot is disabled.
        QCOMPARE(main->converterNumber(), opensTool ? 0 : 29);
        QCOMPARE(main->converterSheet() != nullptr, !opensTool);
        QCOMPARE(disabledSlots(*main), opensTool ? QList<int>{} : QList<int>{17});
    }

    void toolsOpenOnceAndComeToTheFront_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("window");
        QTest::newRow("temperature") << "Temperature" << 13 << "frmTemperature";
        QTest::newRow("dB") << "dB" << 14 << "frmNonlinearPower";
        QTest::newRow("percentage") << "Percentage" << 15 << "Percentage1";
        QTest::newRow("solution") << "Solution" << 16 << "frmSolution";
        QTest::newRow("loan") << "Loan" << 17 << "frmLoan";
        QTest::newRow("constants") << "Constants" << 18 << "PhysicalConstants";
        QTest::newRow("personal clock") << "MyClock" << 20 << "FunClock";
        QTest::newRow("about") << "About" << 21 << "frmInfo";
        // The world clock has no slot (0), so only its toolbar action is tried.
        QTest::newRow("world clock") << "WorldClock" << 0 << "frmWorldClock";
    }
    void toolsOpenOnceAndComeToTheFront()
    {
        QFETCH(QString, key);
        QFETCH(int, slot);
        QFETCH(QString, window);
        test::TestDataFile data;
        auto main = test::openMainWindow(data);
        main->show();
        main->Toolbar1->findChild<QAction*>(key)->trigger();
        QWidget* first = main->findChild<QWidget*>(window);
        QVERIFY(first);
        QVERIFY(first->isVisible());
        if (slot) {
            QTest::mouseClick(main->slotButton(slot), Qt::LeftButton);
            // Opening the tool a second time through its slot must reuse the single window already
            // open.
            QCOMPARE(main->findChildren<QWidget*>(window).size(), 1);
            QCOMPARE(main->findChild<QWidget*>(window), first);
        }
        // A tool changes neither the group, the converter nor the buttons.
        QCOMPARE(main->groupNumber(), 1);
        QCOMPARE(main->converterNumber(), 0);
        QVERIFY(disabledSlots(*main).isEmpty());
        QCOMPARE(disabledGroups(*main), QList<int>{1});
    }

    void emptySlotShowsTheHelpWindow()
    {
        test::TestDataFile data;
        data.setConverterTitle(77, QStringLiteral("Mine"));
        auto main = test::shownMainWindow(data);
        QVERIFY(main);
        QTest::mouseClick(main->groupButton(5), Qt::LeftButton);
        QCOMPARE(main->slotButton(2)->text(), QStringLiteral("Mine"));
        QTest::mouseMove(main->slotButton(2));
        // Hovering slot 2 of group 5 (converter 77, titled) shows no help. Hovering the empty slot
        // 3 shows it, and moving on to slot 4 keeps the same window.
        QVERIFY(!main->toolWindow(Tool::NewUnitHelp));
        QTest::mouseMove(main->slotButton(3));
        QVERIFY(main->toolWindow(Tool::NewUnitHelp));
        QWidget* help = main->toolWindow(Tool::NewUnitHelp);
        QTest::mouseMove(main->slotButton(4));
        QCOMPARE(main->toolWindow(Tool::NewUnitHelp), help);
        QTest::mouseClick(main->slotButton(3), Qt::LeftButton);
        // Clicking the empty slot still opens its converter, number 78.
        QCOMPARE(main->converterNumber(), 78);
    }

    void shutdownWritesOnlyThePlacement()
    {
        test::TestDataFile data;
        WindowPlacementRecord stored;
        stored.left = 600;
        stored.top = 450;
        stored.width = 9600;
        stored.height = 7485;
        // The explicit length 29 keeps the trailing NUL byte, which a C string would drop, before
        // padding with 0x7f to 52 bytes; the tail must survive shutdown unchanged.
        stored.rest =
            QByteArray("\x01\x02 tail kept byte for byte \xff\x00", 29).leftJustified(52, '\x7f');
        data.set(rec::kPlacement, stored);
        data.setConverterTitle(34, QStringLiteral("Custom"));
        const QByteArray before = data.bytes();
        {
            auto main = test::openMainWindow(data);
            main->show();
            QTest::mouseClick(main->groupButton(3), Qt::LeftButton);
            QTest::mouseClick(main->slotButton(1), Qt::LeftButton);
            QTest::mouseClick(main->groupButton(1), Qt::LeftButton);
            main->Toolbar1->findChild<QAction*>(QStringLiteral("Area"))->trigger();
            main->resize(twips::size(12000, 9000));
            main->move(twips::point(900, 750));
            // The closed signal must be emitted exactly once, and the data file must be closed by
            // the time close() returns.
            QSignalSpy closed(main.get(), &MDIForm1::closed);
            QVERIFY(main->close());
            QCOMPARE(closed.size(), 1);
            QVERIFY(!main->dataFile().isOpen());
        }
        const QByteArray after = data.bytes();
        QCOMPARE(after.size(), before.size());
        // Group changes, slot clicks and toolbar actions write nothing; only the placement record
        // differs after shutdown.
        QCOMPARE(test::changedRecords(before, after), QList<int>{rec::kPlacement});
        // The lambda copies the record's bytes into a RawRecord so decodePlacement can read it.
        const WindowPlacementRecord written = decodePlacement([&] {
            RawRecord raw;
            const QByteArray r = data.record(rec::kPlacement);
            std::copy(r.begin(), r.end(), raw.begin());
            return raw;
        }());
        // The size comes from the resize; the trailing bytes are written back exactly as stored.
        QCOMPARE(written.width, 12000);
        QCOMPARE(written.height, 9000);
        QCOMPARE(written.rest, stored.rest);
    }

    void shutdownKeepsFieldsThatDoNotFit()
    {
        test::TestDataFile data;
        WindowPlacementRecord stored;
        stored.left = 1234;
        stored.top = 567;
        stored.width = 9600;
        stored.height = 7485;
        stored.rest = QByteArray(52, ' ');
        data.set(rec::kPlacement, stored);
        {
            auto main = test::openMainWindow(data);
            main->show();
            // The left edge cannot be stored, so the stored 1234 is kept, while the 40-pixel top
            // fits and is written as 600.
            main->move(3000, 40); // 45000 twips: more than a 16-bit field holds
            main->close();
        }
        RawRecord raw;
        const QByteArray r = data.record(rec::kPlacement);
        std::copy(r.begin(), r.end(), raw.begin());
        const WindowPlacementRecord written = decodePlacement(raw);
        QCOMPARE(written.left, 1234);
        QCOMPARE(written.top, 600);
    }

    void closingTheSheetEnablesAllSlots()
    {
        test::TestDataFile data;
        auto main = test::openMainWindow(data);
        main->show();
        QTest::mouseClick(main->slotButton(5), Qt::LeftButton);
        QPointer<GeneralConverter> sheet = main->converterSheet();
        QVERIFY(sheet);
        // QTRY_VERIFY keeps processing events until the QPointer clears, so the sheet may be
        // deleted after close() returns.
        sheet->close();
        QTRY_VERIFY(!sheet);
        QVERIFY(main->ActiveOrNot->isEnabled());
        QVERIFY(main->isSheetClosed());
        QVERIFY(disabledSlots(*main).isEmpty());
    }
};

// A full application main, since these tests create and click widgets.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
