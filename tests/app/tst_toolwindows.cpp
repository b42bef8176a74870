// The tool windows open once, from their slot and their toolbar key, each in its place; the
// separate ones belong to the main window, which places them and takes them along when it is
// minimised and restored, but the window manager minimises each alone, and none of them blocks
// it.

#include "app/CustomToolBar.h"
#include "app/MDIForm1.h"
#include "app/ToolTable.h"
#include "clocks/frmTimeZoneFormat.h"
#include "clocks/frmWorldClock.h"
#include "converter/GeneralConverter.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "support/ToolRows.h"
#include "support/ToolWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace crvn;

class TestToolWindows : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    // Opened again, the same window comes forward, neither placed nor loaded again; no other
    // tool's window opens, and nothing is written.
    void opensOnceFromItsSlotAndItsKey_data() { test::addToolOpeningRows(); }
    void opensOnceFromItsSlotAndItsKey()
    {
        QFETCH(Tool, tool);
        QFETCH(test::OpenedBy, first);
        test::TestDataFile data;
        const QByteArray before = data.bytes();
        auto main = test::shownMainWindow(data);
        QVERIFY(main);
        test::verifyOpensOnceInPlace(*main, tool, first);
        if (QTest::currentTestFailed())
            return;
        for (const ToolRow& row : toolTable()) {
            if (row.tool != tool)
                QVERIFY(!main->toolWindow(row.tool));
        }
        QCOMPARE(test::changedRecords(before, data.bytes()), QList<int>{});
    }

    void standsBesideTheMainWindowWithoutBlockingIt_data() { test::addTopLevelToolRows(); }
    void standsBesideTheMainWindowWithoutBlockingIt()
    {
        QFETCH(Tool, tool);
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        test::TestDataFile data;
        auto main = test::shownMainWindow(data);
        QVERIFY(main);

        QWidget* window = main->openTool(tool);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->isWindow());
        QVERIFY(window->windowHandle());
        // Owned by the main window, but a plain window to the window system: a dialog-type one
        // would be transient for the main window, and a window manager such as openbox
        // minimises a transient window's owner with it.
        QCOMPARE(window->windowHandle()->transientParent(), main->windowHandle());
        QCOMPARE(window->windowHandle()->type(), Qt::Window);
        QVERIFY(!(window->windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(window->windowModality(), Qt::NonModal);
        QCOMPARE(window->windowHandle()->modality(), Qt::NonModal);
        QVERIFY(!QApplication::activeModalWidget());

        // The main window goes on taking clicks while the tool is open, and the tool stays.
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        test::realClick(main->groupButton(3));
        QCOMPARE(main->groupNumber(), 3);
        test::realClick(main->groupButton(1));
        QCOMPARE(main->groupNumber(), 1);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isMinimized());
        QCOMPARE(main->toolWindow(tool), window);

        // Minimised, it comes back when it is opened again, and the main window stays.
        window->showMinimized();
        QTRY_VERIFY(window->isMinimized());
        QVERIFY(!main->isMinimized());
        QCOMPARE(main->openTool(tool), window);
        QTRY_VERIFY(!window->isMinimized());
        QVERIFY(window->isVisible());

        // The main window takes it along when it is minimised and brings it back when restored,
        // even after the tool was minimised on its own.
        main->showMinimized();
        QTRY_VERIFY(window->isMinimized());
        main->showNormal();
        QTRY_VERIFY(!window->isMinimized());
        QVERIFY(window->isVisible());
        window->showMinimized();
        QTRY_VERIFY(window->isMinimized());
        main->showMinimized();
        main->showNormal();
        QTRY_VERIFY(!window->isMinimized());
        QVERIFY(window->isVisible());
    }

    // Escape closes every tool window of its own, as it closes a dialog, whatever box holds the
    // focus; in the group renaming it is the Cancel: the old captions come back, nothing is
    // written, and the converter sheet behind it keeps its configure-mode edits.
    void escapeClosesIt_data()
    {
        test::addTopLevelToolRows();
        QTest::newRow("group renaming") << Tool::GroupRenaming;
    }
    void escapeClosesIt()
    {
        QFETCH(Tool, tool);
        test::TestDataFile data;
        auto main = test::shownMainWindow(data);
        QVERIFY(main);
        const QString title = QStringLiteral("Edited Title");
        QWidget* window = nullptr;
        QByteArray before;
        if (tool == Tool::GroupRenaming) {
            // As a user opens it: a converter, "Configure", an edit of the title, "Button".
            test::realClick(main->slotButton(1));
            GeneralConverter* sheet = main->converterSheet();
            QVERIFY(sheet);
            test::realClick(sheet->Command1);
            QVERIFY(sheet->isConfigureMode());
            QVERIFY(test::typeInto(sheet->UnitTitle, title));
            before = data.bytes();
            test::realClick(sheet->Command8);
            auto* renaming = qobject_cast<CustomToolBar*>(main->toolWindow(Tool::GroupRenaming));
            QVERIFY(renaming);
            QVERIFY(test::typeInto(renaming->Text1, QStringLiteral("Renamed")));
            QCOMPARE(main->groupButton(1)->text(), QStringLiteral("Renamed"));
            window = renaming;
        } else {
            // From its slot or toolbar key; the read-me, which About opens, directly.
            const ToolRow& row = toolRow(tool);
            if (row.slot != 0 || row.toolbarKey)
                window = test::openToolBy(*main, tool,
                                          row.slot != 0 ? test::OpenedBy::SlotButton
                                                        : test::OpenedBy::ToolbarKey);
            else
                window = main->openTool(tool);
            QVERIFY(test::makeActive(window));
            // The key goes to a control inside the window, as after a click into it.
            if (!window->isAncestorOf(QApplication::focusWidget()))
                window->nextInFocusChain()->setFocus(Qt::TabFocusReason);
        }
        QVERIFY(window->isAncestorOf(QApplication::focusWidget()));
        QPointer<QWidget> guard = window;
        QVERIFY(test::realKeyClick(Qt::Key_Escape));
        QTRY_VERIFY(!guard);
        QVERIFY(!main->toolWindow(tool));
        QVERIFY(main->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        if (tool == Tool::GroupRenaming) {
            QCOMPARE(main->groupButton(1)->text(), QStringLiteral("Unit 1"));
            QCOMPARE(test::changedRecords(before, data.bytes()), QList<int>{});
            GeneralConverter* sheet = main->converterSheet();
            QVERIFY(sheet && sheet->isVisible());
            QVERIFY(sheet->isConfigureMode());
            QCOMPARE(sheet->UnitTitle->text(), title);
        }
    }

    void formatHelpStaysAboveTheWorldClock()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        test::TestDataFile data;
        auto main = test::shownMainWindow(data);
        QVERIFY(main);
        auto* clock = qobject_cast<frmWorldClock*>(main->openTool(Tool::WorldClock));
        QVERIFY(clock);
        QVERIFY(QTest::qWaitForWindowExposed(clock));
        clock->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(clock));

        // A zone that is not in the expected form, left with Tab, brings the help up.
        test::realClick(clock->TimeZone[0]->lineEdit());
        QVERIFY(test::realKeyClick(Qt::Key_A, Qt::ControlModifier));
        QVERIFY(test::realKeyClicks(QStringLiteral("Nowhere")));
        QVERIFY(test::realKeyClick(Qt::Key_Tab));
        frmTimeZoneFormat* help = clock->formatWindow();
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QCOMPARE(help->windowHandle()->transientParent(), clock->windowHandle());
        QCOMPARE(help->windowHandle()->type(), Qt::Dialog);
        QCOMPARE(help->windowModality(), Qt::NonModal);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestToolWindows)
#include "tst_toolwindows.moc"
