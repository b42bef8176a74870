// The colour rule that keeps every text readable on light and dark desktops.

#include "ui/Contrast.h"

#include <QLabel>
#include <QTest>

using namespace crvn;

// Tests the contrast ratio, the choice of plain text colour, the adjustment of meaningful colours,
// and the widget helpers that put them into palettes.
class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    // Figures from the WCAG 2 definition and the colours the windows give meaning.
    void ratios_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << QColor(128, 0, 0) << QColor(128, 0, 0) << 1.0;
        // The same 21 as black on white, so the ratio does not depend on the order of the
        // arguments.
        QTest::newRow("either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        // Red's relative luminance is 0.2126, so (1 + 0.05) / (0.2126 + 0.05) ≈ 4.0.
        QTest::newRow("red base unit on white") << QColor(255, 0, 0) << QColor(Qt::white) << 4.0;
        QTest::newRow("blue on white") << QColor(0, 0, 255) << QColor(Qt::white) << 8.59;
        QTest::newRow("mid grey on white") << QColor(118, 118, 118) << QColor(Qt::white) << 4.54;
        QTest::newRow("blue on a dark base") << QColor(0, 0, 255) << QColor(42, 42, 42) << 1.67;
    }
    void ratios()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // The 0.01 tolerance covers expected figures rounded to two decimals; on a failure the
        // message shows the actual ratio.
        QVERIFY2(qAbs(contrastRatio(a, b) - ratio) < 0.01,
                 qPrintable(QString::number(contrastRatio(a, b))));
    }

    void plainText_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("the grey panels") << QColor(192, 192, 192) << QColor(Qt::black);
        QTest::newRow("cyan") << QColor(0, 255, 255) << QColor(Qt::black);
        QTest::newRow("a dark base") << QColor(42, 42, 42) << QColor(Qt::white);
        QTest::newRow("pure blue") << QColor(0, 0, 255) << QColor(Qt::white);
    }
    void plainText()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        QCOMPARE(plainTextOn(background), text);
        // isDark has to agree with plainTextOn: white text exactly on the backgrounds counted as
        // dark, pure blue among them.
        QCOMPARE(isDark(background), text == QColor(Qt::white));
    }

    // A colour that reads stays as it is; one that does not becomes a lighter or darker shade of
    // itself that reads comfortably, never plain black or white while a shade will do.
    void readableColours_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("kept");
        QTest::newRow("red on white") << QColor(255, 0, 0) << QColor(Qt::white) << true;
        QTest::newRow("red on a dark base") << QColor(255, 0, 0) << QColor(42, 42, 42) << true;
        QTest::newRow("blue on a light grey box")
            << QColor(0, 0, 255) << QColor(224, 224, 224) << true;
        QTest::newRow("blue on a dark base") << QColor(0, 0, 255) << QColor(42, 42, 42) << false;
        QTest::newRow("black on a dark base") << QColor(Qt::black) << QColor(42, 42, 42) << false;
        QTest::newRow("magenta on the grey box")
            << QColor(255, 0, 255) << QColor(224, 224, 224) << false;
        QTest::newRow("red on the grey panel")
            << QColor(255, 0, 0) << QColor(192, 192, 192) << false;
        QTest::newRow("green on a dark window") << QColor(0, 128, 0) << QColor(53, 53, 53) << false;
    }
    void readableColours()
    {
        QFETCH(QColor, colour);
        QFETCH(QColor, background);
        QFETCH(bool, kept);
        // A kept colour is held to kLeastContrast; a changed one must reach kChangedContrast.
        const QColor readable = readableOn(colour, background);
        QCOMPARE(readable == colour, kept);
        QVERIFY(contrastRatio(readable, background) >= (kept ? kLeastContrast : kChangedContrast));
        if (!kept) {
            // Mixed toward the plain text's end: lighter on dark, darker on light.
            const bool lighter = relativeLuminance(readable) > relativeLuminance(colour);
            // The changed shade is lighter exactly when the background is dark.
            QCOMPARE(lighter, isDark(background));
            QVERIFY(readable != plainTextOn(background));
        }
    }

    void widgetsTakeTheRule()
    {
        QWidget panel;
        QLabel label(QStringLiteral("F=C*9/5+32"), &panel);
        QPalette dark = panel.palette();
        dark.setColor(QPalette::Window, QColor(53, 53, 53));
        dark.setColor(QPalette::WindowText, Qt::white);
        panel.setPalette(dark);
        // The panel's dark palette gives the background that the blue is checked against; blue on
        // that base has a ratio near 1.67, so it has to change while keeping more blue than red.
        setMeaningfulText(label, QPalette::WindowText, QColor(0, 0, 255));
        const QColor blue = label.palette().color(QPalette::WindowText);
        QVERIFY(contrastRatio(blue, QColor(53, 53, 53)) >= kChangedContrast);
        QVERIFY(blue.blue() > blue.red());

        // The label keeps the blue it already has, while the panel's own text and the text of a
        // label made later (which inherits it) become black, as for the grey panel row in
        // plainText_data.
        setFixedBackground(panel, QPalette::Window, QColor(192, 192, 192));
        QCOMPARE(label.palette().color(QPalette::WindowText), blue);
        QCOMPARE(panel.palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(QLabel(&panel).palette().color(QPalette::WindowText), QColor(Qt::black));
    }
};

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
