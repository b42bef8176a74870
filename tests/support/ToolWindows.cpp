/*
 * Helpers for tests that open tool windows. They start a shown, active main window, look up each
 * tool's designed size and placement rule, click the slot button or toolbar key that opens a tool,
 * and check a second opening. verifyOpensOnceInPlace ties these together: it calls openToolBy
 * twice, compares the window with toolOpening's size and rule, and counts shown windows of the
 * same class with shownWindowsLike. toolOpening's table is a function-local static, so the
 * references it returns stay valid for the whole run.
 */
#include "ToolWindows.h"

#include "TestSupport.h"

#include "app/ToolTable.h"

#include "ui/Placement.h"
#include "ui/WindowSupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace crvn::test
{

namespace
{

// How many shown windows of the same class as `window` there are: top-level ones, or the child
// windows of the work area.
int shownWindowsLike(const MDIForm1& main, const QWidget& window, bool childWindow)
{
    QList<QWidget*> windows;
    if (childWindow) {
        for (QMdiSubWindow* child : main.mdiArea()->subWindowList())
            windows.append(child);
    } else {
        windows = QApplication::topLevelWidgets();
    }
    int count = 0;
    for (const QWidget* w : windows) {
        // Matching by metaObject counts windows of the same most-derived class, so a second copy
        // of the tool would raise the count to 2 while the first is still shown.
        if (w->isVisible() && w->metaObject() == window.metaObject())
            ++count;
    }
    return count;
}

// The first box of a window that takes typing, in the order of its children, but not the one
// with the focus (leaving a box may rewrite it).
QLineEdit* firstEntry(QWidget& window)
{
    for (QLineEdit* box : window.findChildren<QLineEdit*>()) {
        // Hidden, disabled and read-only boxes cannot take the typed mark, so they are passed
        // over.
        if (box->isVisible() && box->isEnabled() && !box->isReadOnly() && !box->hasFocus())
            return box;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<MDIForm1> shownMainWindow(const TestDataFile& data,
                                          const std::optional<twips::Rect>& frame)
{
    auto main = test::openMainWindow(data);
    if (!main)
        return nullptr;
    // The frame is set before show(), so the window first appears in that frame instead of being
    // moved there afterwards.
    if (frame)
        main->setTwipsGeometry(*frame);
    main->show();
    // Failure gives nullptr instead of a test failure, leaving it to the caller (ToolFixture stops
    // the program) to decide what to do.
    if (!QTest::qWaitForWindowActive(main.get()))
        return nullptr;
    return main;
}

bool makeActive(QWidget* window)
{
    if (!window)
        return false;
    window->activateWindow();
    // The check compares with window->window(), so a widget inside a top-level window passes once
    // its top-level window is active; qWaitFor polls until this holds or its timeout ends.
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window->window(); });
}

const ToolOpening& toolOpening(Tool tool)
{
    // Sizes are in twips; each placement is a PlacementRule function that is applied later against
    // the main window's frame.
    static const QList<ToolOpening> tools = {
        {.tool = Tool::Temperature,
         .size = QSize(4800, 4230),
         .placement = toolWindowTopLeft,
         .minimizeButton = true},
        {.tool = Tool::DbDbm,
         .size = QSize(4800, 2610),
         .placement = toolWindowTopLeft,
         .minimizeButton = true},
        {.tool = Tool::Percentage, .size = QSize(7860, 5760), .placement = toolWindowTopLeft},
        {.tool = Tool::Solution,
         .size = QSize(6450, 3360),
         .placement = toolWindowTopLeft,
         .minimizeButton = true},
        {.tool = Tool::Loan, .size = QSize(7215, 3855), .placement = toolWindowTopLeft},
        {.tool = Tool::Constants, .size = QSize(7680, 5250), .placement = toolWindowTopLeft},
        {.tool = Tool::FunClock, .size = QSize(7425, 4665), .placement = toolWindowTopLeft},
        {.tool = Tool::About,
         .size = QSize(7740, 5625),
         .placement = aboutWindowTopLeft,
         .childWindow = true},
        {.tool = Tool::WorldClock, .size = QSize(9465, 6315), .placement = worldClockTopLeft},
        // Opened from About alone; the size it opens with, for it may be made taller.
        {.tool = Tool::Readme,
         .size = QSize(kReadmeWidth, kReadmeInitialHeight),
         .placement = readmeTopLeft},
    };
    // Any other tool: no window of its own (the calculator) or no tool window (the finder).
    static const ToolOpening none{.tool = Tool::Calculator};
    // A linear search; a tool not in the list gets `none`, whose default QSize is invalid, and
    // that is how callers tell it has no window of its own.
    for (const ToolOpening& t : tools) {
        if (t.tool == tool)
            return t;
    }
    return none;
}

QWidget* openToolBy(MDIForm1& main, Tool toolName, OpenedBy how)
{
    const ToolRow& tool = toolRow(toolName);
    if (how == OpenedBy::SlotButton) {
        // Slot 0 means the tool has no slot button, so nothing is clicked.
        if (tool.slot == 0)
            return nullptr;
        QTest::mouseClick(main.slotButton(tool.slot), Qt::LeftButton);
    } else {
        if (!tool.toolbarKey)
            return nullptr;
        // The action is found by an object name equal to the toolbar key; widgetForAction gives
        // the button that shows it, or null when the action is not on the toolbar.
        auto* action = main.Toolbar1->findChild<QAction*>(QString::fromLatin1(tool.toolbarKey));
        QWidget* button = action ? main.Toolbar1->widgetForAction(action) : nullptr;
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The window is read back from the main window after the click, so nullptr means the click
    // left no window open for the tool.
    return main.toolWindow(toolName);
}

void verifyOpensOnceInPlace(MDIForm1& main, Tool toolName, OpenedBy first)
{
    const ToolOpening& tool = toolOpening(toolName);
    const ToolRow& row = toolRow(toolName);
    QWidget* window = openToolBy(main, toolName, first);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    if (tool.childWindow) {
        auto* child = qobject_cast<QMdiSubWindow*>(window);
        QVERIFY(child);
        QCOMPARE(child->mdiArea(), main.mdiArea());
    } else {
        QVERIFY(window->isWindow());
    }
    QCOMPARE(shownWindowsLike(main, *window, tool.childWindow), 1);

    // The designed twips are converted to pixels, and the window must match them exactly.
    QCOMPARE(window->size(), twips::size(tool.size.width(), tool.size.height()));
    // Equal minimum and maximum sizes are what keep the size fixed.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(tool.placement);
    // The rule takes the main window's frame and the tool's size, both in twips; its point is
    // converted to pixels before it is compared.
    const QPoint place =
        tool.placement(main.twipsGeometry(), tool.size.width(), tool.size.height());
    QCOMPARE(window->pos(), twips::point(place.x(), place.y()));
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(bool(window->windowFlags() & Qt::WindowMinimizeButtonHint), tool.minimizeButton);

    // A window loaded again would lose what its boxes hold.
    const QString mark = QStringLiteral("8");
    QLineEdit* entry = firstEntry(*window);
    if (entry)
        entry->setText(mark);
    // Moving by 40 x 30 pixels makes any re-placement visible: if the second opening applied the
    // rule again, pos would go back to the rule's point.
    window->move(window->pos() + QPoint(40, 30));
    const QPoint moved = window->pos();

    // Example: a tool with only a toolbar key that was first opened by ToolbarKey switches to
    // SlotButton here, finds slot 0, and falls back to ToolbarKey.
    OpenedBy again = first == OpenedBy::SlotButton ? OpenedBy::ToolbarKey : OpenedBy::SlotButton;
    if ((again == OpenedBy::SlotButton && row.slot == 0) ||
        (again == OpenedBy::ToolbarKey && !row.toolbarKey))
        again = first;
    // Getting the same pointer back shows that no new window was built.
    QCOMPARE(openToolBy(main, toolName, again), window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->pos(), moved);
    QCOMPARE(shownWindowsLike(main, *window, tool.childWindow), 1);
    if (entry)
        QCOMPARE(entry->text(), mark);
}

} // namespace crvn::test
