// At twice the scale on a 1600 x 1000 screen, which leaves the program 800 x 500 pixels, the main
// window and the tools open inside the screen, the finder's entry is reached with the keyboard,
// and shutdown stores the placement the file gave, in its twips, unless the user moved the window.

#include "app/MDIForm1.h"
#include "store/Records.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "support/ToolRows.h"
#include "support/ToolWindows.h"
#include "ui/Placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>

using namespace crvn;

Q_DECLARE_METATYPE(WindowPlacementRecord)

namespace
{

WindowPlacementRecord placement(int left, int top, int width, int height)
{
    WindowPlacementRecord stored;
    stored.left = std::int16_t(left);
    stored.top = std::int16_t(top);
    stored.width = std::int16_t(width);
    stored.height = std::int16_t(height);
    return stored;
}

WindowPlacementRecord storedPlacement(const test::TestDataFile& data)
{
    RawRecord raw;
    const QByteArray r = data.record(rec::kPlacement);
    std::copy(r.begin(), r.end(), raw.begin());
    return decodePlacement(raw);
}

QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestScaledScreen : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void screenIsSmall()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QCOMPARE(screen->devicePixelRatio(), 2.0);
        QCOMPARE(screen->availableGeometry(), QRect(0, 0, 800, 500));
    }

    void mainWindowOpensInside_data()
    {
        QTest::addColumn<WindowPlacementRecord>("stored");
        // 640 x 499 pixels at y = 34: the bottom 33 pixels and the frame stand off the screen.
        QTest::newRow("least size, low") << placement(1395, 510, 9600, 7485);
        QTest::newRow("wider and taller than the screen") << placement(0, 0, 14000, 9000);
        QTest::newRow("blank record") << placement(0, 0, 0, 0);
    }
    void mainWindowOpensInside()
    {
        QFETCH(WindowPlacementRecord, stored);
        test::TestDataFile data;
        data.set(rec::kPlacement, stored);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        {
            auto main = test::shownMainWindow(data);
            QVERIFY(main);
            QVERIFY2(area.contains(main->frameGeometry()),
                     qPrintable(describe(main->frameGeometry())));

            // Tab from the last slot reaches the finder's entry, which comes into sight.
            main->slotButton(21)->setFocus(Qt::TabFocusReason);
            QVERIFY(test::realKeyClick(Qt::Key_Tab));
            QCOMPARE(QApplication::focusWidget(), main->FindEntry);
            const QRect entry(main->FindEntry->mapToGlobal(QPoint(0, 0)), main->FindEntry->size());
            QVERIFY2(area.contains(entry), qPrintable(describe(entry)));
            QCOMPARE(main->FindEntry->visibleRegion().boundingRect(), main->FindEntry->rect());
            QVERIFY(main->close());
        }
        // Left where it opened, the window keeps the placement start-up took from the file (the
        // file's own, but for a place off the screen), to the pixel.
        const twips::Rect restored = restoredPlacement(stored, twips::fromPixels(area.width()),
                                                       twips::fromPixels(area.height()));
        const WindowPlacementRecord written = storedPlacement(data);
        QVERIFY(std::abs(written.left - restored.left) < twips::kPerPixel);
        QVERIFY(std::abs(written.top - restored.top) < twips::kPerPixel);
        QVERIFY(std::abs(written.width - restored.width) < twips::kPerPixel);
        QVERIFY(std::abs(written.height - restored.height) < twips::kPerPixel);
    }

    void movedByTheUserStoresWhereItStands()
    {
        test::TestDataFile data;
        data.set(rec::kPlacement, placement(1395, 510, 9600, 7485));
        {
            auto main = test::shownMainWindow(data);
            QVERIFY(main);
            main->move(twips::point(300, 150));
            QTRY_COMPARE(main->pos(), twips::point(300, 150));
            QVERIFY(main->close());
        }
        const WindowPlacementRecord written = storedPlacement(data);
        QCOMPARE(written.left, 300);
        QCOMPARE(written.top, 150);
    }

    void toolsOpenInside_data()
    {
        test::addTopLevelToolRows();
        QTest::newRow("finder") << Tool::Finder;
    }
    void toolsOpenInside()
    {
        QFETCH(Tool, tool);
        test::TestDataFile data;
        data.set(rec::kPlacement, placement(1395, 510, 9600, 7485));
        auto main = test::shownMainWindow(data);
        QVERIFY(main);
        QWidget* window = main->openTool(tool);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(area.contains(window->frameGeometry()),
                 qPrintable(describe(window->frameGeometry())));
    }
};

// The screen is made before the application: the offscreen platform's own screen, 1600 x 1000,
// with window frames, at twice the scale.
int main(int argc, char** argv)
{
    QTemporaryFile config;
    if (!config.open())
        return 1;
    config.write(R"({"windowFrameMargins": true,
                     "screens": [{"name": "small", "x": 0, "y": 0, "width": 1600,
                                  "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96,
                                  "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    TestScaledScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scaledscreen.moc"
