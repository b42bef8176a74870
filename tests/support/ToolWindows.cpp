#include "ToolWindows.h"

#include "TestSupport.h"

#include "ui/Placement.h"
#include "ui/WindowSupport.h"

#include <QAction>
#include <QApplication>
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
        if (w->isVisible() && w->metaObject() == window.metaObject())
            ++count;
    }
    return count;
}

} // namespace

std::unique_ptr<MDIForm1> shownMainWindow(const TestDataFile& data,
                                          const std::optional<twips::Rect>& frame)
{
    auto main = test::openMainWindow(data);
    if (!main)
        return nullptr;
    if (frame)
        main->setTwipsGeometry(*frame);
    main->show();
    if (!QTest::qWaitForWindowActive(main.get()))
        return nullptr;
    return main;
}

bool makeActive(QWidget* window)
{
    if (!window)
        return false;
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window->window(); });
}

const ToolOpening& toolOpening(Tool tool)
{
    static const QList<ToolOpening> tools = {
        {.tool = Tool::Temperature,
         .slot = 13,
         .key = QStringLiteral("Temperature"),
         .size = QSize(4800, 4230),
         .placement = toolWindowTopLeft,
         .minimizeButton = true},
        {.tool = Tool::DbDbm,
         .slot = 14,
         .key = QStringLiteral("dB"),
         .size = QSize(4800, 2610),
         .placement = toolWindowTopLeft,
         .minimizeButton = true},
        {.tool = Tool::Percentage,
         .slot = 15,
         .key = QStringLiteral("Percentage"),
         .size = QSize(7860, 5760),
         .placement = toolWindowTopLeft},
        {.tool = Tool::Solution,
         .slot = 16,
         .key = QStringLiteral("Solution"),
         .size = QSize(6450, 3360),
         .placement = toolWindowTopLeft,
         .minimizeButton = true},
        {.tool = Tool::Loan,
         .slot = 17,
         .key = QStringLiteral("Loan"),
         .size = QSize(7215, 3855),
         .placement = toolWindowTopLeft},
        {.tool = Tool::Constants,
         .slot = 18,
         .key = QStringLiteral("Constants"),
         .size = QSize(7680, 5250),
         .placement = toolWindowTopLeft},
        {.tool = Tool::FunClock,
         .slot = 20,
         .key = QStringLiteral("MyClock"),
         .size = QSize(7425, 4665),
         .placement = toolWindowTopLeft},
        {.tool = Tool::About,
         .slot = 21,
         .key = QStringLiteral("About"),
         .size = QSize(7740, 5625),
         .placement = aboutWindowTopLeft,
         .childWindow = true},
        {.tool = Tool::WorldClock,
         .key = QStringLiteral("WorldClock"),
         .size = QSize(9465, 6315),
         .placement = worldClockTopLeft},
    };
    // Any other tool: no slot or key here to open it by.
    static const ToolOpening none{.tool = Tool::Readme};
    for (const ToolOpening& t : tools) {
        if (t.tool == tool)
            return t;
    }
    return none;
}

QWidget* openToolBy(MDIForm1& main, Tool toolName, OpenedBy how)
{
    const ToolOpening& tool = toolOpening(toolName);
    if (how == OpenedBy::SlotButton) {
        if (tool.slot == 0)
            return nullptr;
        QTest::mouseClick(main.slotButton(tool.slot), Qt::LeftButton);
    } else {
        if (tool.key.isEmpty())
            return nullptr;
        auto* action = main.Toolbar1->findChild<QAction*>(tool.key);
        QWidget* button = action ? main.Toolbar1->widgetForAction(action) : nullptr;
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    return main.toolWindow(toolName);
}

void verifyOpensOnceInPlace(MDIForm1& main, Tool toolName, OpenedBy first,
                            const std::function<void(QWidget&)>& edit)
{
    const ToolOpening& tool = toolOpening(toolName);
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

    QCOMPARE(window->size(), twips::size(tool.size.width(), tool.size.height()));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(tool.placement);
    const QPoint place =
        tool.placement(main.twipsGeometry(), tool.size.width(), tool.size.height());
    QCOMPARE(window->pos(), twips::point(place.x(), place.y()));
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(bool(window->windowFlags() & Qt::WindowMinimizeButtonHint), tool.minimizeButton);

    if (edit)
        edit(*window);
    window->move(window->pos() + QPoint(40, 30));
    const QPoint moved = window->pos();

    OpenedBy again = first == OpenedBy::SlotButton ? OpenedBy::ToolbarKey : OpenedBy::SlotButton;
    if ((again == OpenedBy::SlotButton && tool.slot == 0) ||
        (again == OpenedBy::ToolbarKey && tool.key.isEmpty()))
        again = first;
    QCOMPARE(openToolBy(main, toolName, again), window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->pos(), moved);
    QCOMPARE(shownWindowsLike(main, *window, tool.childWindow), 1);
}

} // namespace crvn::test
