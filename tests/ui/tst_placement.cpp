// Where the windows place themselves, without building them: the main window's placement
// restored at start-up, the About window inside the client area and kept inside it when the
// area shrinks, and the world clock with its format help.

#include "ui/Placement.h"

#include <QTest>

using namespace crvn;

class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void restoredPlacement_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("wantLeft");
        QTest::addColumn<int>("wantTop");
        QTest::addColumn<int>("wantWidth");
        QTest::addColumn<int>("wantHeight");
        QTest::newRow("as stored")
            << 1395 << 1815 << 10000 << 8000 << 1395 << 1815 << 10000 << 8000;
        QTest::newRow("left off screen")
            << 20000 << 100 << 9600 << 7485 << 2910 << 100 << 9600 << 7485;
        QTest::newRow("negative top") << 0 << -1 << 9600 << 7485 << 0 << 2040 << 9600 << 7485;
        QTest::newRow("too small") << 10 << 10 << 5000 << 3000 << 10 << 10 << 9600 << 7485;
        QTest::newRow("blank record") << 0 << 0 << 0 << 0 << 0 << 0 << 9600 << 7485;
        // The clamp looks at the designed width, not the stored one.
        QTest::newRow("left fits designed width")
            << 5820 << 0 << 12000 << 7485 << 5820 << 0 << 12000 << 7485;
        QTest::newRow("left past designed width")
            << 5821 << 0 << 12000 << 7485 << 2910 << 0 << 12000 << 7485;
    }
    void restoredPlacement()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        WindowPlacementRecord stored;
        stored.left = std::int16_t(left);
        stored.top = std::int16_t(top);
        stored.width = std::int16_t(width);
        stored.height = std::int16_t(height);
        const twips::Rect r = crvn::restoredPlacement(stored, 15360, 11160);
        QTEST(r.left, "wantLeft");
        QTEST(r.top, "wantTop");
        QTEST(r.width, "wantWidth");
        QTEST(r.height, "wantHeight");
    }

    void placement_data()
    {
        QTest::addColumn<int>("mainWidth");
        QTest::addColumn<int>("mainHeight");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("designed size") << 9540 << 7080 << QPoint(0, 127);
        QTest::newRow("large") << 12000 << 9000 << QPoint(1230, 1087);
        QTest::newRow("odd sums round towards zero") << 9601 << 7486 << QPoint(30, 330);
    }
    void placement()
    {
        QFETCH(int, mainWidth);
        QFETCH(int, mainHeight);
        QFETCH(QPoint, topLeft);
        QCOMPARE(aboutWindowTopLeft({500, 700, mainWidth, mainHeight}, kAboutWidth, kAboutHeight),
                 topLeft);
    }

    void keptInside_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("inside stays")
            << QRect(10, 20, 100, 50) << QSize(200, 100) << QPoint(10, 20);
        QTest::newRow("past the right")
            << QRect(150, 20, 100, 50) << QSize(200, 100) << QPoint(100, 20);
        QTest::newRow("past the bottom")
            << QRect(10, 80, 100, 50) << QSize(200, 100) << QPoint(10, 50);
        QTest::newRow("past both") << QRect(150, 80, 100, 50) << QSize(200, 100) << QPoint(100, 50);
        QTest::newRow("larger than the area")
            << QRect(40, 30, 300, 150) << QSize(200, 100) << QPoint(0, 0);
        QTest::newRow("left of the area")
            << QRect(-30, -5, 100, 50) << QSize(200, 100) << QPoint(0, 0);
    }
    void keptInside()
    {
        QFETCH(QRect, window);
        QFETCH(QSize, area);
        QFETCH(QPoint, place);
        QCOMPARE(crvn::keptInside(window, area), place);
    }

    // A window opens inside the screen's available area, whatever the scale: at twice the scale
    // a 1600 x 1000 screen is 800 x 500 pixels, less a panel.
    void fittedInto_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("fitted");
        const QRect screen(0, 0, 1600, 1000);
        QTest::newRow("inside stays")
            << QRect(100, 50, 640, 499) << screen << QRect(100, 50, 640, 499);
        QTest::newRow("past the bottom moves up")
            << QRect(93, 121, 640, 499) << QRect(0, 0, 800, 500) << QRect(93, 1, 640, 499);
        QTest::newRow("taller than the area is cut to it")
            << QRect(93, 34, 640, 530) << QRect(0, 0, 800, 500) << QRect(93, 0, 640, 500);
        QTest::newRow("above a top panel moves down")
            << QRect(10, 0, 300, 200) << QRect(0, 30, 800, 470) << QRect(10, 30, 300, 200);
        QTest::newRow("past the right edge moves left")
            << QRect(700, 10, 300, 200) << QRect(0, 0, 800, 500) << QRect(500, 10, 300, 200);
        QTest::newRow("left of a second screen's area moves right")
            << QRect(1500, 10, 300, 200) << QRect(1600, 0, 1024, 768) << QRect(1600, 10, 300, 200);
        QTest::newRow("larger both ways") << QRect(-20, -20, 2000, 1200) << screen << screen;
        // openbox at twice the scale frames the least-size window (640 x 499) after it is shown,
        // 10 pixels above and 3 below: the frame rises above the screen and past its bottom.
        QTest::newRow("a late frame at scale 2")
            << QRect(80, -9, 642, 512) << QRect(0, 0, 800, 500) << QRect(80, 0, 642, 500);
    }

    // The frame that a window manager reports is taken once it holds the window; on the way it
    // may report none, or a frame of nothing (openbox while it reparents the window).
    void isFrameKnown_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("inner");
        QTest::addColumn<bool>("known");
        QTest::newRow("openbox at scale 2")
            << QRect(80, -9, 642, 512) << QRect(81, 1, 640, 499) << true;
        QTest::newRow("no frame at all")
            << QRect(81, 1, 640, 499) << QRect(81, 1, 640, 499) << true;
        QTest::newRow("a frame of nothing") << QRect(0, 0, 0, 0) << QRect(81, 1, 640, 499) << false;
        QTest::newRow("a frame beside the window")
            << QRect(0, 0, 640, 499) << QRect(81, 1, 640, 499) << false;
        QTest::newRow("no window yet") << QRect(0, 0, 10, 10) << QRect(0, 0, 0, 0) << false;
    }
    void isFrameKnown()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, inner);
        QTEST(crvn::isFrameKnown(frame, inner), "known");
        // a known frame fitted into the area leaves the window's frame inside it
        if (crvn::isFrameKnown(frame, inner))
            QVERIFY(QRect(0, 0, 800, 500).contains(crvn::fittedInto(frame, QRect(0, 0, 800, 500))));
    }
    void fittedInto()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, area);
        QTEST(crvn::fittedInto(frame, area), "fitted");
    }

    void placementRules()
    {
        const crvn::twips::Rect main{1395, 1815, 9600, 7485};
        QCOMPARE(worldClockTopLeft(main, 9465, 6315),
                 QPoint(1395 + (9600 - 9465) / 2, 1815 + 320 + (7485 - 6315) / 2));
        QCOMPARE(zoneFormatTopLeft(QPoint(1000, 2000)), QPoint(1800, 4800));
    }
};

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
