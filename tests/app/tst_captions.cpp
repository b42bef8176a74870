// Slot and group captions wider than their button: drawn smaller, then cut at their end, never
// at both ends, and shown whole in the button's tooltip, whichever way the caption changed.

#include "app/CustomToolBar.h"
#include "app/MDIForm1.h"
#include "converter/GeneralConverter.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "support/ToolWindows.h"
#include "ui/CaptionButton.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

using namespace crvn;

namespace
{

// A user's title wider than a slot button, used both through the window and in the direct fitting
// rows, where at 90 pixels it must be shrunk and then cut.
const QString kUserTitle = QStringLiteral("Polyurethane Foam Recipe for Batch 7");
// U+2026, the single ellipsis character that ends a cut caption, not three dots.
const QString kEllipsis = QString(QChar(0x2026));

// The part of a button that its caption inks: the button drawn with and without its caption,
// compared pixel by pixel.
QRect captionInk(QPushButton* button)
{
    // Grabs the button twice, with and without its caption, and restores the caption, so the
    // button ends as it began.
    const QString caption = button->text();
    const QImage with = button->grab().toImage();
    button->setText(QString());
    const QImage without = button->grab().toImage();
    button->setText(caption);
    // Uniting one-pixel rectangles makes ink the bounding box of every pixel that differs; it
    // stays empty when the two images agree everywhere.
    QRect ink;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

// Checks CaptionButton's fitting through the running main window, by each route that changes a
// caption, and fitCaption directly at fixed widths.
class TestCaptions : public QObject
{
    Q_OBJECT

    // Checks that a button shows `caption` from its beginning, inside its bevel, and that
    // hovering over it shows the whole caption when the button cannot.
    static void verifyFitted(QPushButton* button, const QString& caption, bool wholeAtFullSize)
    {
        // text() keeps the whole caption, while shownCaption() gives what is drawn, so the two are
        // checked apart.
        QCOMPARE(button->text(), caption);
        auto* fitted = qobject_cast<CaptionButton*>(button);
        QVERIFY(fitted);
        const CaptionFit fit = fitted->shownCaption();
        // However far a caption shrinks, its font never goes below kLeastCaptionPoints.
        QVERIFY2(fit.font.pointSizeF() >= kLeastCaptionPoints,
                 qPrintable(QString::number(fit.font.pointSizeF())));
        // A caption is whole at full size exactly when the fit neither shrank nor cut it.
        QCOMPARE(!fit.shrunk && !fit.elided, wholeAtFullSize);
        // The beginning is always there; only the end may give way to "…".
        if (fit.elided) {
            QVERIFY2(fit.text.endsWith(kEllipsis), qPrintable(fit.text));
            // More than four characters: some letters must stand before the ellipsis, so a caption
            // cut to a bare '…' fails.
            QVERIFY2(fit.text.size() > 4, qPrintable(fit.text));
            // chopped(1) drops the ellipsis and trimmed() any blank left at the cut, so 'Magnetic
            // Flux …' must be the start of the caption, 'Magnetic Flux'.
            QVERIFY2(caption.startsWith(fit.text.chopped(1).trimmed()), qPrintable(fit.text));
        } else {
            QCOMPARE(fit.text, caption);
        }

        // The ink stays clear of the button's left and right edges.
        const QRect ink = captionInk(button);
        QVERIFY(!ink.isEmpty());
        // With ink.right() at most width - 3, two pixels stay clear on the right, as on the left.
        QVERIFY2(ink.left() >= 2 && ink.right() <= button->width() - 3,
                 qPrintable(QStringLiteral("ink %1..%2 in a button %3 wide")
                                .arg(ink.left())
                                .arg(ink.right())
                                .arg(button->width())));

        // Hides any tooltip left by an earlier check, so the checks below start with none shown.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        if (wholeAtFullSize) {
            // What hovering sends once the pointer rests: no tooltip repeats a caption that is
            // there to read.
            const QPoint centre = button->rect().center();
            // Sends the tooltip event directly, so the check needs no real hover and no waiting.
            QHelpEvent help(QEvent::ToolTip, centre, button->mapToGlobal(centre));
            QApplication::sendEvent(button, &help);
            QVERIFY(!QToolTip::isVisible());
            return;
        }
        // Qt shows tooltips for the widgets of the active window, so the window is activated
        // before the pointer moves onto the button.
        button->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(button->window()));
        QTest::mouseMove(button);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), caption);
        QToolTip::hideText();
        // Moves the pointer off the button, so the next check does not start hovering over it.
        QTest::mouseMove(button->window(), QPoint(1, 1));
    }

private slots:
    // Runs after every test function, so a tooltip left by a failure does not cover the next one.
    void cleanup() { QToolTip::hideText(); }

    void captionsFitTheirButtons_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("whole");
        // Every route and caption is tried under both locales, with the default locale set again
        // for each row.
        for (const char* locale : {"en_US", "de_DE"}) {
            for (const char* route : {"group change", "title typed", "group renamed"}) {
                const QString prefix = QStringLiteral("%1, %2, ").arg(locale, route);
                // A caption that fits whole, one from the shipped data that must shrink, and the
                // user's long title, which must be cut.
                QTest::newRow(qPrintable(prefix + "short"))
                    << locale << route << QStringLiteral("Mass") << true;
                QTest::newRow(qPrintable(prefix + "shipped title"))
                    << locale << route << QStringLiteral("Magnetic Flux Density") << false;
                QTest::newRow(qPrintable(prefix + "user title"))
                    << locale << route << kUserTitle << false;
            }
        }
    }
    void captionsFitTheirButtons()
    {
        QFETCH(QString, locale);
        QFETCH(QString, route);
        QFETCH(QString, caption);
        QFETCH(bool, whole);
        QLocale::setDefault(QLocale(locale));
        test::TestDataFile data;
        // Group 3's first slot shows converter 34.
        data.setConverterTitle(
            34, route == QLatin1String("group change") ? caption : QStringLiteral("Start"));
        auto main = test::shownMainWindow(data);
        QVERIFY(main);
        test::realClick(main->groupButton(3));
        QPushButton* button = main->slotButton(1);

        // Opens the converter's sheet from the slot, enters configure mode with Command1, and
        // types the caption as the unit title; the slot button must follow.
        if (route == QLatin1String("title typed")) {
            test::realClick(button);
            GeneralConverter* sheet = main->converterSheet();
            QVERIFY(sheet);
            test::realClick(sheet->Command1);
            QVERIFY(sheet->isConfigureMode());
            QVERIFY(test::typeInto(sheet->UnitTitle, caption));
            QCOMPARE(sheet->UnitTitle->text(), caption);
        } else if (route == QLatin1String("group renamed")) {
            auto* renaming = qobject_cast<CustomToolBar*>(main->openTool(Tool::GroupRenaming));
            QVERIFY(renaming);
            QVERIFY(QTest::qWaitForWindowExposed(renaming));
            QVERIFY(test::typeInto(renaming->Text3, caption));
            button = main->groupButton(3);
        }
        verifyFitted(button, caption, whole);
    }

    void shippedCaptionsFit_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("de_DE") << "de_DE";
    }
    void shippedCaptionsFit()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        const auto data = test::shippedCopy();
        // shippedCopy gives nothing when the shipped data file was not built.
        QVERIFY2(data, "the shipped data file was not built");
        auto main = test::shownMainWindow(*data);
        QVERIFY(main);
        // All eight groups, with 21 slots in each; slots without a caption are skipped.
        for (int g = 1; g <= 8; ++g) {
            test::realClick(main->groupButton(g));
            QCOMPARE(main->groupNumber(), g);
            for (int s = 1; s <= 21; ++s) {
                QPushButton* button = main->slotButton(s);
                if (button->text().isEmpty())
                    continue;
                const CaptionFit fit = qobject_cast<CaptionButton*>(button)->shownCaption();
                // A shipped caption may be drawn smaller, but never cut.
                QVERIFY2(!fit.elided, qPrintable(button->text()));
                const QRect ink = captionInk(button);
                QVERIFY2(ink.left() >= 2 && ink.right() <= button->width() - 3,
                         qPrintable(button->text()));
            }
        }
        // Group 2's slot 19 holds a shipped caption that only fits when shrunk, so it is checked
        // in full, tooltip included.
        test::realClick(main->groupButton(2));
        verifyFitted(main->slotButton(19), QStringLiteral("Magnetic Flux Density"), false);
    }

    void fitShrinksBeforeItCuts_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shrunk");
        QTest::addColumn<bool>("elided");
        QTest::newRow("fits") << "Mass" << 100 << false << false;
        QTest::newRow("a little too wide") << "Magnetic Flux Density" << 110 << true << false;
        QTest::newRow("far too wide") << kUserTitle << 90 << true << true;
        // '&' marks an access key and is not drawn, so '&Mass' fits as 'Mass' does.
        QTest::newRow("access key not counted") << "&Mass" << 100 << false << false;
        // At width 0 there is no room, so the fit both shrinks and cuts.
        QTest::newRow("no room at all") << "Mass" << 0 << true << true;
    }
    void fitShrinksBeforeItCuts()
    {
        QFETCH(QString, caption);
        QFETCH(int, width);
        QFETCH(bool, shrunk);
        QFETCH(bool, elided);
        // A fixed font at 9 points, so the results do not depend on any widget's font.
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(9);
        const CaptionFit fit = fitCaption(caption, font, width);
        QCOMPARE(fit.shrunk, shrunk);
        QCOMPARE(fit.elided, elided);
        QVERIFY(fit.font.pointSizeF() >= kLeastCaptionPoints);
        QVERIFY(fit.font.pointSizeF() <= 9);
        // A caption is only cut at the least size: the fit shrinks it all the way before it cuts.
        if (!elided)
            QCOMPARE(fit.text, caption);
        else
            QVERIFY(fit.font.pointSizeF() == kLeastCaptionPoints);
        // Measured with TextShowMnemonic, so an '&' takes no width. At width 0 an empty text or a
        // bare ellipsis is allowed to stand.
        const QFontMetrics metrics(fit.font);
        QVERIFY(metrics.size(Qt::TextShowMnemonic, fit.text).width() <= std::max(width, 0) ||
                fit.text.isEmpty() || fit.text == kEllipsis);
        // Where a larger size would do, it is taken.
        if (shrunk && !elided) {
            // A size half a point larger would not fit, so the fit did not stop short of the
            // largest size by half a point or more.
            QFont larger = fit.font;
            larger.setPointSizeF(fit.font.pointSizeF() + 0.5);
            QVERIFY(QFontMetrics(larger).horizontalAdvance(caption) > width);
        }
    }
};

// Makes a QApplication, which the widgets need.
QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
