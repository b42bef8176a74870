// The toolbar's icons and the program's icon are drawn at whatever size and pixel ratio they are
// asked for, and each key has a picture of its own.

#include "app/Icons.h"
#include "app/MDIForm1.h"
#include "support/TestSupport.h"
#include "support/ToolWindows.h"

#include <QAction>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace crvn;

namespace
{

const QStringList kKeys = {"Area",       "Density", "Energy",      "Flow",       "Force",
                           "Length",     "Mass",    "Power",       "Pressure",   "Speed",
                           "Time",       "Volume",  "Temperature", "dB",         "Percentage",
                           "Solution",   "Loan",    "Constants",   "Calculator", "MyClock",
                           "WorldClock", "About",   "Disclaimer",  "Find"};

// Counts the pixels that are neither transparent nor the tile's own colour: the pictogram.
int pictogramPixels(const QImage& image)
{
    const QRgb tile = image.pixel(image.width() / 8 + 1, image.height() / 2);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 255 && p != tile)
                ++count;
        }
    return count;
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void drawnAtEverySize_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("18 at 1") << 18 << 1.0;
        QTest::newRow("18 at 1.5") << 18 << 1.5;
        QTest::newRow("18 at 2") << 18 << 2.0;
        QTest::newRow("64 at 1") << 64 << 1.0;
    }
    void drawnAtEverySize()
    {
        QFETCH(int, side);
        QFETCH(qreal, ratio);
        QList<QImage> seen;
        for (const QString& key : kKeys) {
            const QIcon icon = toolbarIcon(key);
            QVERIFY2(!icon.isNull(), qPrintable(key));
            const QPixmap pm = icon.pixmap(QSize(side, side), ratio);
            QCOMPARE(pm.deviceIndependentSize().toSize(), QSize(side, side));
            const QImage image = pm.toImage();
            QCOMPARE(image.width(), qRound(side * ratio));
            QVERIFY2(pictogramPixels(image) > image.width(), qPrintable(key));
            // No two keys look the same.
            for (const QImage& other : seen)
                QVERIFY2(other != image, qPrintable(key));
            seen << image;
        }
    }

    void unknownKeyHasNoIcon() { QVERIFY(toolbarIcon(QStringLiteral("area")).isNull()); }

    void programIcon()
    {
        const QIcon icon = applicationIcon();
        QVERIFY(!icon.isNull());
        const QImage image = icon.pixmap(QSize(48, 48), 2.0).toImage();
        QCOMPARE(image.size(), QSize(96, 96));
        // The teal tile of the desktop entry's icon.
        QCOMPARE(QColor(image.pixel(10, 48)).name(), QStringLiteral("#006064"));
    }

    // All 23 buttons stand inside the toolbar's width; none is pushed into an overflow menu.
    void everyToolbarButtonIsVisible()
    {
        test::TestDataFile data;
        auto main = test::shownMainWindow(data);
        QVERIFY(main);
        auto* toolbar = main->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        QVERIFY(toolbar);
        int buttons = 0;
        for (QAction* action : toolbar->actions()) {
            if (action->isSeparator())
                continue;
            ++buttons;
            QWidget* button = toolbar->widgetForAction(action);
            QVERIFY(button);
            QVERIFY2(button->isVisible(), qPrintable(action->objectName()));
            QVERIFY(toolbar->rect().contains(button->geometry()));
        }
        QCOMPARE(buttons, 23);
    }
};

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
