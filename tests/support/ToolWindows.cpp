#include "ToolWindows.h"

#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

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
    auto main = data.openMainWindow();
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

QWidget* openToolBy(MDIForm1& main, const ToolOpening& tool, OpenedBy how)
{
    if (how == OpenedBy::SlotButton) {
        if (tool.slot == 0)
            return nullptr;
        QTest::mouseClick(main.slotButton(tool.slot), Qt::LeftButton);
    } else {
        auto* action = main.Toolbar1->findChild<QAction*>(tool.key);
        QWidget* button = action ? main.Toolbar1->widgetForAction(action) : nullptr;
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    return main.toolWindow(tool.tool);
}

void verifyOpensOnceInPlace(MDIForm1& main, const ToolOpening& tool, OpenedBy first,
                            const std::function<void(QWidget&)>& edit)
{
    QWidget* window = openToolBy(main, tool, first);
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
    QCOMPARE(openToolBy(main, tool, again), window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->pos(), moved);
    QCOMPARE(shownWindowsLike(main, *window, tool.childWindow), 1);
}

} // namespace crvn::test
