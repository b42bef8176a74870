// The converter sheet: its window and layout, loading a converter, converting on each key
// release, closing.

#include "ConverterTestSupport.h"
#include "format/Format.h"
#include "store/Records.h"
#include "ui/Contrast.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QScrollBar>

using namespace crvn;
using namespace crvn::test;
using namespace crvn::test::converter;

namespace
{

// Converter 6 (slot 6 of group 1): a metre base unit and a few awkward rows.
void writeLength(TestDataFile& file)
{
    // Converter 6 gets the title "Length" and the decimal choice "2". That choice is why the later
    // checks expect two decimals, for example 3 metres giving "300.00" centimetres.
    file.setConverterTitle(6, QStringLiteral("Length"), QStringLiteral("2"));
    // The first three units give clean conversions against the metre base of factor 1. The last
    // three rows hold a blank factor, a factor of 0 and a factor that does not parse, so that each
    // of these cases has its own row.
    setUnits(file, 6,
             {{"1", "metre", "1"},
              {"1", "centimetre", "100"},
              {"1", "inch", "39.37007874"},
              {"1", "no factor", ""},
              {"1", "zero", "0"},
              {"1", "not a number", "abc"}});
}

// Converter 3: 49 units "Unit i" with factor i + 1; units 0 and 2 hidden by a flag of 0.
void writeFullWithTwoHidden(TestDataFile& file)
{
    file.setConverterTitle(3, QStringLiteral("Full"));
    // The loop writes indexes 0 through 48, so all 49 rows of converter 3 are filled. Unit i
    // stores factor i + 1, so after hiding, the factor column shows which unit landed in a row,
    // for example "2" for Unit 1.
    for (int i = 0; i < 49; ++i)
        file.setUnit(3, i, (i == 0 || i == 2) ? QStringLiteral("0") : QStringLiteral("1"),
                     QStringLiteral("Unit %1").arg(i), QString::number(i + 1));
}

} // namespace

// Each private slot is run by QTest as one test case. Slots ending in _data supply the table rows
// that the slot of the same name reads with QFETCH.
class TestGeneralConverter : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before every test function. Setting en_US here means the de_DE default set
    // in conversionFollowsTheLocale cannot leak into the cases that follow it, whose expected
    // texts use a point and comma grouping.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void sheetIsBorderlessChildWithItsControls();
    void layoutFollowsMainWindowSize_data();
    void layoutFollowsMainWindowSize();
    void scrollingStopsAtPanelLimit();
    void hiddenUnitsMoveUp();
    void hiddenUnitsKeepTheirRowsInConfigureMode();
    void flagThatIsNotANumberHidesInBothModes();
    void loadColoursRows();
    void shortFileReadsAsBlanks();
    void titleAndDecimalAreTrimmed();
    void loadResetsValuesAndScroll();
    void conversion_data();
    void conversion();
    void conversionFollowsTheLocale();
    void blankAndZeroFactors();
    void coloursAfterKeyRelease();
    void newDecimalChoiceShowsAtOnce();
    void decimalChoiceMatchesExactly_data();
    void decimalChoiceMatchesExactly();
    void enterMovesFocusOn();
    void closing_data();
    void closing();
    void openingConvertersChangesOnlyPlacement();
    void shippedConvertersConvert();
};

void TestGeneralConverter::sheetIsBorderlessChildWithItsControls()
{
    TestDataFile file;
    writeLength(file);
    // shownMainWindow opens the main window on the temporary data file. Each test builds its own
    // file and window, so no state carries over between cases.
    auto main = shownMainWindow(file);
    QVERIFY(main);
    QVERIFY(main->ActiveOrNot->isEnabled());
    QVERIFY(main->isSheetClosed());
    // Opening a slot creates the sheet. It also disables the ActiveOrNot control and clears
    // isSheetClosed, as the checks before and after this click show.
    clickSlot(*main, 6);
    GeneralConverter* sheet = main->converterSheet();
    QVERIFY(sheet);
    QVERIFY(!main->ActiveOrNot->isEnabled());
    QVERIFY(!main->isSheetClosed());
    QVERIFY(sheet->isVisible());
    QVERIFY(sheet->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(sheet->mdiArea(), main->mdiArea());
    QCOMPARE(sheet->pos(), QPoint(0, 0)); // main window at its least width
    // 7800 twips is the sheet width. The same width appears in the centring formula checked in
    // layoutFollowsMainWindowSize.
    QCOMPARE(sheet->width(), twips::toPixels(7800));

    // The 49 rows, each control named with its index.
    for (int i : {0, 17, 48}) {
        // The row controls are found by object names built from the index. Renaming them in the
        // sheet would break these lookups, and any other code that finds rows by name.
        auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("UnitName(%1)").arg(i));
        auto* factor = sheet->findChild<QLineEdit*>(QStringLiteral("UnitFactor(%1)").arg(i));
        auto* value = sheet->findChild<QLineEdit*>(QStringLiteral("Conversn(%1)").arg(i));
        auto* check = sheet->findChild<QCheckBox*>(QStringLiteral("Check1(%1)").arg(i));
        QVERIFY(name && factor && value && check);
        // Rows are 285 twips apart, so row 48 starts at 285 × 48 = 13680 twips inside the row
        // panel.
        QCOMPARE(name->geometry(), twips::rect(330, 285 * i, 3500, 285));
        QCOMPARE(value->geometry(), twips::rect(3840, 285 * i, 3600, 285));
        // The factor box and the value box share one rectangle. Only one of them is visible at a
        // time: the value box outside configure mode, the factor box inside it.
        QCOMPARE(factor->geometry(), value->geometry());
        QVERIFY(name->isReadOnly());
        QVERIFY(!value->isReadOnly());
        QVERIFY(value->isVisible());
        QVERIFY(!factor->isVisible());
        QVERIFY(!check->isVisible());
    }
    QCOMPARE(sheet->UnitTitle->geometry(), twips::rect(330, 0, 5325, 360));
    QVERIFY(sheet->UnitTitle->isReadOnly());
    QCOMPARE(sheet->UnitTitle->alignment(), Qt::AlignCenter);
    QCOMPARE(sheet->Command4->text(), QStringLiteral("X"));
    QCOMPARE(sheet->Command1->text(), QStringLiteral("Configure"));
    QCOMPARE(sheet->Command3->text(), QStringLiteral("Close"));
    // These four buttons start disabled on a freshly opened sheet.
    for (QPushButton* b : {sheet->Command8, sheet->Command2, sheet->Command6, sheet->Command5})
        QVERIFY(!b->isEnabled());
    QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Decimal"));
    QVERIFY(!sheet->DecimalPoint1->isVisible());

    QStringList entries;
    for (int k = 0; k < sheet->Combo1->count(); ++k)
        entries.append(sheet->Combo1->itemText(k));
    // The list has 26 entries. Plain digits 0 to 14 each give fixed decimals, while "Sci n"
    // entries exist only for 1 to 10, so 11 to 14 have no scientific twin.
    QCOMPARE(entries, QStringList({"Default", "0",     "1",     "Sci 1", "2",     "Sci 2", "3",
                                   "Sci 3",   "4",     "Sci 4", "5",     "Sci 5", "6",     "Sci 6",
                                   "7",       "Sci 7", "8",     "Sci 8", "9",     "Sci 9", "10",
                                   "Sci 10",  "11",    "12",    "13",    "14"}));
    // The combo is editable, so a choice outside this list can be typed or loaded.
    // titleAndDecimalAreTrimmed and decimalChoiceMatchesExactly cover that case.
    QVERIFY(sheet->Combo1->isEditable());

    QCOMPARE(sheet->VScroll1->minimum(), 0);
    QCOMPARE(sheet->VScroll1->maximum(), 9460);
    QCOMPARE(sheet->VScroll1->singleStep(), 285);
    QCOMPARE(sheet->VScroll1->pageStep(), 5415);
    // With tracking off, dragging the thumb only changes the value on release.
    // scrollingStopsAtPanelLimit depends on this when it checks the panel position mid-drag.
    QVERIFY(!sheet->VScroll1->hasTracking());
}

void TestGeneralConverter::layoutFollowsMainWindowSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Sizes are in twips. 9600 × 7485 is the least size, at which the sheet's x works out to 0.
    QTest::newRow("least size") << 9600 << 7485;
    QTest::newRow("wider and taller") << 12000 << 9000;
    QTest::newRow("taller than the sheet") << 10500 << 15000;
}

void TestGeneralConverter::layoutFollowsMainWindowSize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    TestDataFile file;
    writeLength(file);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 6);
    GeneralConverter* sheet = main->converterSheet();
    // setTwipsGeometry is applied through the window system. That is why the height is polled with
    // QTRY_COMPARE before the width and the child geometry are read.
    main->setTwipsGeometry({0, 0, width, height});
    QTRY_COMPARE(main->twipsGeometry().height, height);
    QCOMPARE(main->twipsGeometry().width, width);

    // The scroll bar fills the height left after a fixed 2050 twips. At the least height this is
    // 7485 − 2050 = 5435, the value that scrollingStopsAtPanelLimit waits for.
    const int scrollHeight = height - 2050;
    QCOMPARE(sheet->VScroll1->geometry(), twips::rect(7490, 360, 300, scrollHeight));
    QCOMPARE(sheet->Picture2->y(), twips::toPixels(360 + scrollHeight));
    QCOMPARE(sheet->Picture3->y(), twips::toPixels(360 + scrollHeight + 520));
    // The sheet is centred with 1800 twips of extra room. At width 12000 this gives x = (12000 −
    // 7800 − 1800) / 2 = 1200 twips, and at 9600 it gives 0.
    QCOMPARE(sheet->x(), twips::toPixels((width - 7800 - 1800) / 2));
    QCOMPARE(sheet->y(), 0);
    // The sheet always holds its button bar and strip.
    QVERIFY(sheet->height() >= sheet->Picture3->geometry().bottom());
    QVERIFY(sheet->Picture3->isVisible());
    // With no scrolling yet, the row panel sits at 360 twips, directly below the 360-twip-high
    // title box.
    QCOMPARE(sheet->panelTopTwips(), 360);
}

void TestGeneralConverter::scrollingStopsAtPanelLimit()
{
    TestDataFile file;
    writeLength(file);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 6);
    GeneralConverter* sheet = main->converterSheet();
    main->setTwipsGeometry({0, 0, 9600, 7485});
    // Waiting for the scroll bar to reach 5435 twips confirms that the resize has reached the
    // sheet before any click is made.
    QTRY_COMPARE(sheet->VScroll1->height(), twips::toPixels(5435));

    // One click on the lower arrow: one row.
    const QRect bar = sheet->VScroll1->rect();
    // Clicking 3 pixels above the bottom edge lands on the lower arrow, which steps by singleStep
    // (285). The panel then moves up one row, from 360 to 360 − 285 = 75.
    QTest::mouseClick(sheet->VScroll1, Qt::LeftButton, {},
                      QPoint(bar.center().x(), bar.bottom() - 3));
    QCOMPARE(sheet->VScroll1->value(), 285);
    QCOMPARE(sheet->panelTopTwips(), 75);
    QCOMPARE(sheet->Picture1->y(), twips::toPixels(75));

    sheet->VScroll1->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(sheet->VScroll1->value(), 9460);
    // At maximum, the panel top is not 360 − 9460 = −9100. It is clamped to the window height −
    // 2050 + 520 − 14190, which at height 7485 gives −8235.
    QCOMPARE(sheet->panelTopTwips(), -8235);
    QCOMPARE(sheet->Picture1->y(), twips::toPixels(-8235));

    // Dragging the thumb moves the rows only when it is let go.
    sheet->VScroll1->triggerAction(QAbstractSlider::SliderToMinimum);
    sheet->VScroll1->setSliderDown(true);
    // Moving the slider while it is held down must not move the panel, because tracking is off.
    // Only releasing it applies 2850 twips, 10 rows, giving 360 − 2850 = −2490.
    sheet->VScroll1->setSliderPosition(2850);
    QCOMPARE(sheet->panelTopTwips(), 360);
    sheet->VScroll1->setSliderDown(false);
    QCOMPARE(sheet->panelTopTwips(), 360 - 2850);
    sheet->VScroll1->triggerAction(QAbstractSlider::SliderToMaximum);

    // A taller main window moves the limit, and the panel with it.
    main->setTwipsGeometry({0, 0, 9600, 9000});
    // The scroll bar is still at its maximum, so after a resize to 9000 the clamp is recomputed:
    // 9000 − 2050 + 520 − 14190 = −6720. QTRY waits for the resize to arrive.
    QTRY_COMPARE(sheet->panelTopTwips(), 9000 - 2050 + 520 - 14190);

    // The wheel over the rows scrolls them.
    sheet->VScroll1->triggerAction(QAbstractSlider::SliderToMinimum);
    QCOMPARE(sheet->panelTopTwips(), 360);
    // A delta of −120 is one wheel notch toward the user. Sending it to the row panel, not to the
    // bar, checks that the panel forwards wheel events to VScroll1.
    QWheelEvent wheel(QPointF(20, 20), sheet->Picture1->mapToGlobal(QPointF(20, 20)), {},
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(sheet->Picture1, &wheel);
    QVERIFY(sheet->VScroll1->value() > 0);
    // Below the clamp, the panel top stays exactly 360 minus the scroll value.
    QCOMPARE(sheet->panelTopTwips(), 360 - sheet->VScroll1->value());
}

void TestGeneralConverter::hiddenUnitsMoveUp()
{
    TestDataFile file;
    writeFullWithTwoHidden(file);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 3);
    GeneralConverter* sheet = main->converterSheet();

    // Units 0 and 2 are hidden, so normal mode packs the rest upward. Row 0 holds Unit 1 with
    // factor 2, row 1 holds Unit 3, and Unit 48 ends in row 46.
    QCOMPARE(sheet->UnitName[0]->text(), QStringLiteral("Unit 1"));
    QCOMPARE(sheet->UnitFactor[0]->text(), QStringLiteral("2"));
    QCOMPARE(sheet->UnitName[1]->text(), QStringLiteral("Unit 3"));
    QCOMPARE(sheet->UnitName[2]->text(), QStringLiteral("Unit 4"));
    QCOMPARE(sheet->UnitName[46]->text(), QStringLiteral("Unit 48"));
    QCOMPARE(sheet->UnitFactor[46]->text(), QStringLiteral("49"));
    // The two rows freed by the hidden units are left with empty name, factor and value text, not
    // with stale text.
    for (int r : {47, 48}) {
        QVERIFY(sheet->UnitName[r]->text().isEmpty());
        QVERIFY(sheet->UnitFactor[r]->text().isEmpty());
        QVERIFY(sheet->Conversn[r]->text().isEmpty());
    }
}

void TestGeneralConverter::hiddenUnitsKeepTheirRowsInConfigureMode()
{
    TestDataFile file;
    writeFullWithTwoHidden(file);
    // Both converters are written into one file, so the sheet can switch from 6 to 3 without
    // reopening.
    writeLength(file);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 6);
    GeneralConverter* sheet = main->converterSheet();
    click(sheet->Command1);
    QVERIFY(sheet->isConfigureMode());

    // Configure mode ends when another converter opens; entered again, it shows every unit.
    clickSlot(*main, 3);
    // Opening another slot reuses the same sheet object instead of creating a new one. It drops
    // configure mode and restores the button caption.
    QCOMPARE(main->converterSheet(), sheet);
    QCOMPARE(sheet->Command1->text(), QStringLiteral("Configure"));
    QVERIFY(!sheet->isConfigureMode());
    QVERIFY(!sheet->Check1[0]->isVisible());
    QCOMPARE(sheet->UnitName[0]->text(), QStringLiteral("Unit 1"));
    click(sheet->Command1);
    QCOMPARE(sheet->Command1->text(), QStringLiteral("Finish Config."));
    QVERIFY(sheet->Check1[0]->isVisible());
    QVERIFY(sheet->UnitFactor[0]->isVisible());
    QVERIFY(!sheet->Conversn[0]->isVisible());
    // In configure mode every stored unit is shown in its own row, hidden ones included. The check
    // boxes then mirror the flags: unchecked for units 0 and 2, checked for the others.
    for (int i = 0; i < 49; ++i)
        QCOMPARE(sheet->UnitName[i]->text(), QStringLiteral("Unit %1").arg(i));
    QVERIFY(!sheet->Check1[0]->isChecked());
    QVERIFY(sheet->Check1[1]->isChecked());
    QVERIFY(!sheet->Check1[2]->isChecked());
    QVERIFY(sheet->Check1[48]->isChecked());
}

void TestGeneralConverter::flagThatIsNotANumberHidesInBothModes()
{
    TestDataFile file;
    file.setConverterTitle(4, QStringLiteral("Flags"));
    // The flags cover a blank string, a letter, "0" and "1". In normal mode only the two "1" rows
    // show, so the three other flags all act as hidden.
    setUnits(file, 4,
             {{"1", "first", "1"},
              {"  ", "blank flag", "2"},
              {"x", "letter flag", "3"},
              {"0", "hidden", "4"},
              {"1", "last", "5"}});
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 4);
    GeneralConverter* sheet = main->converterSheet();
    QCOMPARE(rowNames(*sheet).mid(0, 3), QStringList({"first", "last", ""}));

    // Entering configure mode re-reads every unit record into its own row.
    click(sheet->Command1);
    QCOMPARE(rowNames(*sheet).mid(0, 6),
             QStringList({"first", "blank flag", "letter flag", "hidden", "last", ""}));
    QVERIFY(sheet->Check1[0]->isChecked());
    // The letter-flag row (2) is left unchecked here. Only the blank-flag row and the flag-0 row
    // are pinned down.
    QVERIFY(sheet->Check1[1]->isChecked()); // given a factor, the flag does not say otherwise
    QVERIFY(!sheet->Check1[3]->isChecked());

    // Opened again, from the toolbar, it is in normal mode, the flags that are not numbers left
    // out; configuring it again puts every unit in its row.
    clickToolbar(*main, QStringLiteral("Flow"));
    QVERIFY(!sheet->isConfigureMode());
    QCOMPARE(rowNames(*sheet).mid(0, 3), QStringList({"first", "last", ""}));
    click(sheet->Command1);
    QCOMPARE(rowNames(*sheet).mid(0, 6),
             QStringList({"first", "blank flag", "letter flag", "hidden", "last", ""}));
    QVERIFY(sheet->Check1[0]->isChecked());
    QVERIFY(!sheet->Check1[3]->isChecked());
    QVERIFY(sheet->Check1[4]->isChecked());
}

void TestGeneralConverter::loadColoursRows()
{
    TestDataFile file;
    writeLength(file);
    file.setConverterTitle(7, QStringLiteral("Other"));
    setUnits(file, 7, {{"1", "a", "5"}, {"1", "b", "1.0"}, {"1", "c", "2"}});
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 6);
    GeneralConverter* sheet = main->converterSheet();
    // The expected plain colour is the application palette's text colour for a value box, not a
    // fixed black.
    const QColor windowText = QApplication::palette(sheet->Conversn[0]).color(QPalette::Text);

    auto rowColours = [sheet](int r) {
        return QList<QColor>{textColour(sheet->UnitName[r]), textColour(sheet->UnitFactor[r]),
                             textColour(sheet->Conversn[r])};
    };
    // A factor equal to 1 marks the base unit, and all three of its boxes turn red.
    QCOMPARE(rowColours(0), QList<QColor>(3, kRed));       // factor 1: base unit
    QCOMPARE(rowColours(1), QList<QColor>(3, windowText)); // other number
    // An empty factor: magenta, a shade darker on the grey name and factor boxes to read there.
    const QColor magentaOnGrey = readableOn(kMagenta, QColor(224, 224, 224));
    QVERIFY(magentaOnGrey != kMagenta);
    QCOMPARE(rowColours(3), (QList<QColor>{magentaOnGrey, magentaOnGrey, kMagenta}));
    QCOMPARE(rowColours(4), QList<QColor>(3, windowText)); // zero
    QCOMPARE(rowColours(5), QList<QColor>(3, windowText)); // not a number
    // Row 6 is past the six stored units. It still gets the plain colour, so earlier colours are
    // never left behind in unused rows.
    QCOMPARE(rowColours(6), QList<QColor>(3, windowText)); // past the last unit

    // The next converter recolours every row from scratch.
    clickSlot(*main, 7);
    // On converter 7, "b" has factor "1.0" and is coloured as the base. So the base test compares
    // numbers, not the text "1", and row 0 of converter 6 loses its red.
    QCOMPARE(rowColours(0), QList<QColor>(3, windowText));
    QCOMPARE(rowColours(1), QList<QColor>(3, kRed));
    QCOMPARE(rowColours(3), QList<QColor>(3, windowText));
}

void TestGeneralConverter::shortFileReadsAsBlanks()
{
    TestDataFile file;
    writeLength(file);
    // The file ends in the middle of unit 3's name: its factor and every later unit are missing.
    const int unit3 = rec::kConverterUnit(6, 3);
    QVERIFY(QFile::resize(file.path(), qint64(unit3 - 1) * kRecordSize + 8));
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 6);
    GeneralConverter* sheet = main->converterSheet();
    QCOMPARE(rowNames(*sheet).mid(0, 5),
             QStringList({"metre", "centimetre", "inch", "no fac", ""}));
    QVERIFY(sheet->UnitFactor[3]->text().isEmpty());
    // A missing factor reads the same as a blank one, so the value box shows magenta as it would
    // after a normal load.
    QCOMPARE(textColour(sheet->Conversn[3]), kMagenta);

    // Finishing a configuration writes the whole block, extending the file.
    click(sheet->Command1);
    // The first click enters configure mode and the second finishes it. Finishing writes all 49
    // unit records of converter 6, which makes the file end at unit 48's record.
    click(sheet->Command1);
    QCOMPARE(file.bytes().size(), qint64(rec::kConverterUnit(6, 48)) * kRecordSize);
    QCOMPARE(file.record(unit3), unitBytes("1", "no fac", ""));
    // Unit 4 was past the cut. It is written back as flag "0" with blank name and factor, because
    // its row holds no unit and its box is unchecked.
    QCOMPARE(file.record(rec::kConverterUnit(6, 4)), unitBytes("0", "", ""));
}

void TestGeneralConverter::titleAndDecimalAreTrimmed()
{
    TestDataFile file;
    // Both the title and the decimal choice have surrounding spaces removed before use. The slot
    // button caption shows the trimmed title too.
    file.setConverterTitle(5, QStringLiteral("   Force   "), QStringLiteral("  Sci 3  "));
    file.setConverterTitle(8, QStringLiteral("Odd"), QStringLiteral("sci 3"));
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 5);
    GeneralConverter* sheet = main->converterSheet();
    QCOMPARE(sheet->UnitTitle->text(), QStringLiteral("Force"));
    QCOMPARE(sheet->Combo1->currentText(), QStringLiteral("Sci 3"));
    // DecimalPoint1 shows the pattern for the current choice. "Sci 3" gives three decimals and a
    // two-digit exponent.
    QCOMPARE(sheet->DecimalPoint1->text(), QStringLiteral("0.000 E-00"));
    QCOMPARE(main->slotButton(5)->text(), QStringLiteral("Force"));

    // A choice outside the list stands in the combo and gives the general form.
    clickSlot(*main, 8);
    // "sci 3" differs from "Sci 3" only in case, and it is kept as typed. Matching is
    // case-sensitive, so the pattern is empty and the general number form is used, as
    // decimalChoiceMatchesExactly also shows.
    QCOMPARE(sheet->Combo1->currentText(), QStringLiteral("sci 3"));
    QCOMPARE(sheet->DecimalPoint1->text(), QString());
}

void TestGeneralConverter::loadResetsValuesAndScroll()
{
    TestDataFile file;
    writeLength(file);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 6);
    GeneralConverter* sheet = main->converterSheet();
    // Three metres converts to 3 × 100 = 300 centimetres, shown with the file's two decimals.
    QVERIFY(typeInto(sheet->Conversn[0], QStringLiteral("3"), Typing::AtClick));
    QCOMPARE(sheet->Conversn[1]->text(), QStringLiteral("300.00"));
    sheet->VScroll1->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QVERIFY(sheet->panelTopTwips() < 360);

    // Reloading the same converter from the toolbar clears every value box and puts the scroll bar
    // and panel back at the top.
    clickToolbar(*main, QStringLiteral("Length"));
    QCOMPARE(sheet->VScroll1->value(), 0);
    QCOMPARE(sheet->panelTopTwips(), 360);
    QCOMPARE(sheet->Picture1->pos(), QPoint(0, twips::toPixels(360)));
    for (const QLineEdit* value : sheet->Conversn)
        QVERIFY(value->text().isEmpty());
}

void TestGeneralConverter::conversion_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected"); // rows 0..2: metre, centimetre, inch
    QTest::addColumn<bool>("pasted"); // over the old value with the box's menu: no key release

    // The number formats themselves are the model's (tst_convertersheet).
    for (const bool pasted : {false, true}) {
        const char* how = pasted ? "pasted" : "typed";
        // Two inches is 2 / 39.37007874 = 0.0508 m and 5.08 cm. With two decimals that shows as
        // "0.05" and "5.08", while the typed row keeps "2".
        QTest::addRow("2 inches, two decimals, %s", how)
            << "2" << 2 << "2" << QStringList({"0.05", "5.08", "2"}) << pasted;
        // 0.04 cm is 0.04 / 100 = 4e-4 m and 4e-4 × 39.37 ≈ 0.015748 in. Under "Sci 3" those show
        // as "4.000 E-04" and "1.575 E-02".
        QTest::addRow("Sci 3, small, %s", how)
            << "Sci 3" << 1 << "0.04" << QStringList({"4.000 E-04", "0.04", "1.575 E-02"})
            << pasted;
    }
}

void TestGeneralConverter::conversion()
{
    QFETCH(QString, choice);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QFETCH(bool, pasted);

    TestDataFile file;
    writeLength(file);
    // Writing the title again replaces only the decimal choice that writeLength stored. The unit
    // rows stay as they were.
    file.setConverterTitle(6, QStringLiteral("Length"), choice);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 6);
    GeneralConverter* sheet = main->converterSheet();
    if (pasted) {
        // Another value first, so that the paste replaces an answer that stands.
        QVERIFY(typeInto(sheet->Conversn[row], QStringLiteral("7"), Typing::AtClick));
        QVERIFY(pasteInto(sheet->Conversn[row], typed));
    } else {
        QVERIFY(typeInto(sheet->Conversn[row], typed, Typing::AtClick));
    }
    QCOMPARE(QStringList({sheet->Conversn[0]->text(), sheet->Conversn[1]->text(),
                          sheet->Conversn[2]->text()}),
             expected);
    QCOMPARE(sheet->Conversn[row]->text(), typed); // the edited box keeps the text as typed
}

void TestGeneralConverter::conversionFollowsTheLocale()
{
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    TestDataFile file;
    writeLength(file);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 6);
    GeneralConverter* sheet = main->converterSheet();
    // Factors stored with a point still read; the typed value and the results are German.
    QVERIFY(typeInto(sheet->Conversn[0], QStringLiteral("2,5"), Typing::AtClick));
    QCOMPARE(sheet->Conversn[1]->text(), QStringLiteral("250,00"));
    QCOMPARE(sheet->Conversn[2]->text(), QStringLiteral("98,43"));
    QVERIFY(typeInto(sheet->Conversn[0], QStringLiteral("250")));
    // 25000 shows German grouping with a point for thousands and a comma for decimals.
    QCOMPARE(sheet->Conversn[1]->text(), QStringLiteral("25.000,00"));
}

void TestGeneralConverter::blankAndZeroFactors()
{
    TestDataFile file;
    writeLength(file);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 6);
    GeneralConverter* sheet = main->converterSheet();

    // 100 cm is 1 m and 39.37 in. Those two values are kept to prove that the following edits
    // leave them alone.
    QVERIFY(typeInto(sheet->Conversn[1], QStringLiteral("100"), Typing::AtClick));
    const QStringList before = {sheet->Conversn[0]->text(), sheet->Conversn[2]->text()};
    QCOMPARE(before, QStringList({"1.00", "39.37"}));
    QVERIFY(sheet->Conversn[3]->text().isEmpty()); // blank factor: no value
    QVERIFY(sheet->Conversn[4]->text().isEmpty()); // 0: no factor, nothing computed
    QVERIFY(sheet->Conversn[5]->text().isEmpty()); // not a number: never converted

    // A row whose factor is blank loses what is typed into it, at once.
    QVERIFY(typeInto(sheet->Conversn[3], QStringLiteral("7"), Typing::AtClick));
    QVERIFY(sheet->Conversn[3]->text().isEmpty());
    QCOMPARE(QStringList({sheet->Conversn[0]->text(), sheet->Conversn[2]->text()}), before);

    // A value typed beside a factor of 0 or one that is no number leaves no other value: the
    // screen never says 100 cm = 2 of a unit that has no factor.
    for (int row : {4, 5}) {
        // 100 cm is typed first each time, so that the other rows hold answers the next edit must
        // clear.
        QVERIFY(typeInto(sheet->Conversn[1], QStringLiteral("100"), Typing::AtClick));
        QVERIFY(typeInto(sheet->Conversn[row], QStringLiteral("2"), Typing::AtClick));
        QCOMPARE(sheet->Conversn[row]->text(), QStringLiteral("2"));
        for (int other : {0, 1, 2, 3, 4, 5}) {
            if (other != row)
                QCOMPARE(sheet->Conversn[other]->text(), QString());
        }
    }

    // A number too large for a double is marked as such and leaves no result beside it.
    QVERIFY(typeInto(sheet->Conversn[1], QStringLiteral("100"), Typing::AtClick));
    // 1e400 overflows a double. The box gets a tooltip, an accessible description and a style
    // sheet, and no other row shows a result.
    QVERIFY(typeInto(sheet->Conversn[1], QStringLiteral("1e400")));
    QCOMPARE(sheet->Conversn[0]->text(), QString());
    QCOMPARE(sheet->Conversn[2]->text(), QString());
    QCOMPARE(sheet->Conversn[1]->toolTip(), QStringLiteral("Too large for a number: 1e400"));
    QCOMPARE(sheet->Conversn[1]->accessibleDescription(),
             QStringLiteral("Too large for a number: 1e400"));
    QVERIFY(!sheet->Conversn[1]->styleSheet().isEmpty());
    // A value in range removes the tooltip. 1e40 cm becomes 1e40 / 100 = 1e38 m, printed in full
    // with grouping and two decimals.
    QVERIFY(typeInto(sheet->Conversn[1], QStringLiteral("1e40")));
    QCOMPARE(sheet->Conversn[1]->toolTip(), QString());
    QCOMPARE(sheet->Conversn[0]->text(),
             QStringLiteral("100,000,000,000,000,000,000,000,000,000,000,000,000.00"));

    // A factor of 0, a text that is no number and a result too large for a number are the
    // model's (tst_convertersheet).
}

void TestGeneralConverter::coloursAfterKeyRelease()
{
    TestDataFile file;
    writeLength(file);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 6);
    GeneralConverter* sheet = main->converterSheet();

    // Key release recolours every row. The edited row turns blue, the base row stays red, and all
    // others, including row 3 that was magenta at load, turn black.
    QVERIFY(typeInto(sheet->Conversn[2], QStringLiteral("x"),
                     Typing::AtClick)); // not a number: the colours still change
    QCOMPARE(textColour(sheet->Conversn[2]), kBlue);
    QCOMPARE(textColour(sheet->UnitName[2]), kBlue);
    QCOMPARE(textColour(sheet->Conversn[1]), kBlack);
    QCOMPARE(textColour(sheet->UnitName[1]), kBlack);
    QCOMPARE(textColour(sheet->UnitName[3]), kBlack); // magenta at load, black now
    QCOMPARE(textColour(sheet->UnitName[30]), kBlack);
    QCOMPARE(textColour(sheet->UnitName[0]), kRed);
    QCOMPARE(textColour(sheet->UnitFactor[0]), kRed);

    // The base unit stays red while it is the edited row; the previous one turns black.
    QVERIFY(typeInto(sheet->Conversn[0], QStringLiteral("1"), Typing::AtClick));
    QCOMPARE(textColour(sheet->Conversn[0]), kRed);
    QCOMPARE(textColour(sheet->UnitName[0]), kRed);
    QCOMPARE(textColour(sheet->Conversn[2]), kBlack);
    QCOMPARE(textColour(sheet->UnitName[2]), kBlack);
}

void TestGeneralConverter::newDecimalChoiceShowsAtOnce()
{
    TestDataFile file;
    writeLength(file);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 6);
    GeneralConverter* sheet = main->converterSheet();
    QVERIFY(typeInto(sheet->Conversn[2], QStringLiteral("2"), Typing::AtClick));
    QCOMPARE(sheet->Conversn[1]->text(), QStringLiteral("5.08"));

    // A new choice typed into the box shows at once...
    QVERIFY(typeInto(sheet->Combo1->lineEdit(), QStringLiteral("5")));
    QCOMPARE(sheet->DecimalPoint1->text(), QStringLiteral("##,##0.00000"));
    QCOMPARE(sheet->Conversn[1]->text(), QStringLiteral("5.08000"));
    QCOMPARE(sheet->Conversn[2]->text(), QStringLiteral("2"));

    // ...with every key typed into it...
    QVERIFY(typeInto(sheet->Combo1->lineEdit(), QStringLiteral("Sci 3")));
    QCOMPARE(sheet->Conversn[1]->text(), QStringLiteral("5.080 E00"));
    // The choice goes back to "5" before the End key press that follows.
    QVERIFY(typeInto(sheet->Combo1->lineEdit(), QStringLiteral("5")));

    // ...and a key that leaves the value box's text as it was changes nothing more.
    QTest::mouseClick(sheet->Conversn[2], Qt::LeftButton);
    // End does not change the text, so nothing is reconverted. Backspace and then 2 restore "2",
    // which gives the same five-decimal results.
    QTest::keyClick(sheet->Conversn[2], Qt::Key_End);
    QCOMPARE(sheet->Conversn[1]->text(), QStringLiteral("5.08000"));
    QTest::keyClick(sheet->Conversn[2], Qt::Key_Backspace);
    QTest::keyClick(sheet->Conversn[2], Qt::Key_2);
    QCOMPARE(sheet->Conversn[1]->text(), QStringLiteral("5.08000"));
    QCOMPARE(sheet->Conversn[0]->text(), QStringLiteral("0.05080"));
}

void TestGeneralConverter::decimalChoiceMatchesExactly_data()
{
    QTest::addColumn<QString>("typedChoice");
    QTest::addColumn<QString>("expected");
    // An exact "Sci 2" formats 250 cm as "2.50 E02". The lower-case "sci 2" matches no entry and
    // falls back to the plain "250".
    QTest::newRow("exact") << "Sci 2"
                           << "2.50 E02";
    QTest::newRow("lower case") << "sci 2"
                                << "250";
}

void TestGeneralConverter::decimalChoiceMatchesExactly()
{
    QFETCH(QString, typedChoice);
    QFETCH(QString, expected);
    TestDataFile file;
    writeLength(file);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 6);
    GeneralConverter* sheet = main->converterSheet();
    QVERIFY(typeInto(sheet->Combo1->lineEdit(), typedChoice));
    // A typed choice outside the list stays as the combo's current text. It is not replaced by the
    // nearest entry.
    QCOMPARE(sheet->Combo1->currentText(), typedChoice);
    QVERIFY(typeInto(sheet->Conversn[0], QStringLiteral("2.5"), Typing::AtClick));
    QCOMPARE(sheet->Conversn[1]->text(), expected);
}

void TestGeneralConverter::enterMovesFocusOn()
{
    TestDataFile file;
    writeLength(file);
    // Units down to row 34, so that Tab goes on below the button bar.
    for (int i = 6; i < 35; ++i)
        file.setUnit(6, i, QStringLiteral("1"), QStringLiteral("unit %1").arg(i),
                     QString::number(i + 1));
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 6);
    GeneralConverter* sheet = main->converterSheet();
    // Opening the sheet puts focus on the first value box after the window is shown, hence the
    // QTRY wait.
    QTRY_COMPARE(QApplication::focusWidget(), sheet->Conversn[0]);
    // realKeyClick sends the key through the window system. Both Return and the keypad Enter move
    // focus to the next value box.
    QVERIFY(realKeyClick(Qt::Key_Return));
    QCOMPARE(QApplication::focusWidget(), sheet->Conversn[1]);
    QVERIFY(realKeyClick(Qt::Key_Enter));
    QCOMPARE(QApplication::focusWidget(), sheet->Conversn[2]);
    // The value box that Enter reaches gets its text selected.
    QVERIFY(typeInto(sheet->Conversn[2], QStringLiteral("12"), Typing::AtClick));
    // Focus is moved back by mouse so that Return can reach row 2 again, where the text "12" is
    // already there to be selected.
    QTest::mouseClick(sheet->Conversn[1], Qt::LeftButton);
    QVERIFY(realKeyClick(Qt::Key_Return));
    QCOMPARE(QApplication::focusWidget(), sheet->Conversn[2]);
    QCOMPARE(sheet->Conversn[2]->selectedText(), QStringLiteral("12"));

    // Tabbing on to a row below the button bar scrolls it into sight.
    for (int r = 2; r < 30; ++r)
        QVERIFY(realKeyClick(Qt::Key_Tab));
    QCOMPARE(QApplication::focusWidget(), sheet->Conversn[30]);
    // Row 30's top is panelTop + 285 × 30 = panelTop + 8550. The whole row, top and bottom, must
    // sit between the title at 360 and the top of Picture2.
    const int rowTop = sheet->panelTopTwips() + 285 * 30;
    QVERIFY(rowTop >= 360);
    QVERIFY(rowTop + 285 <= twips::fromPixels(sheet->Picture2->y()));
}

void TestGeneralConverter::closing_data()
{
    QTest::addColumn<QString>("how");
    // Each row names the button to click by object name. The empty row instead sends a close
    // request straight to the sheet.
    QTest::newRow("X") << "Command4";
    QTest::newRow("Close") << "Command3";
    QTest::newRow("close request") << "";
}

void TestGeneralConverter::closing()
{
    QFETCH(QString, how);
    TestDataFile file;
    writeLength(file);
    auto main = shownMainWindow(file);
    QVERIFY(main);
    clickSlot(*main, 6);
    // QPointer becomes null when the sheet is deleted, and QTRY_VERIFY waits for the deletion to
    // happen.
    QPointer<GeneralConverter> sheet = main->converterSheet();
    // Slot 6 stays disabled while its sheet is open. After closing, all 21 slot buttons are
    // enabled again.
    QVERIFY(!main->slotButton(6)->isEnabled());
    QVERIFY(!main->ActiveOrNot->isEnabled());
    QVERIFY(!main->isSheetClosed());

    if (how.isEmpty())
        sheet->close();
    else
        click(sheet->findChild<QPushButton*>(how));
    QTRY_VERIFY(!sheet);
    for (int s = 1; s <= 21; ++s)
        QVERIFY(main->slotButton(s)->isEnabled());
    QVERIFY(main->ActiveOrNot->isEnabled());
    QVERIFY(main->isSheetClosed());

    // A resize with no sheet open creates none; the next slot opens a fresh sheet.
    main->setTwipsGeometry({0, 0, 11010, 8010});
    QTRY_COMPARE(main->twipsGeometry().width, 11010);
    QVERIFY(!main->converterSheet());
    clickSlot(*main, 6);
    QVERIFY(main->converterSheet());
    // A sheet created after the resize is centred for the new width: (11010 − 9600) / 2 = 705
    // twips.
    QCOMPARE(main->converterSheet()->x(), twips::toPixels((11010 - 9600) / 2));
    QCOMPARE(main->converterSheet()->UnitName[2]->text(), QStringLiteral("inch"));
}

void TestGeneralConverter::openingConvertersChangesOnlyPlacement()
{
    TestDataFile file;
    writeLength(file);
    writeFullWithTwoHidden(file);
    // The bytes are taken before any window opens, so that every write made while converters open,
    // convert, switch group and close can be compared.
    const QByteArray before = file.bytes();
    {
        auto main = shownMainWindow(file);
        QVERIFY(main);
        clickSlot(*main, 6);
        QVERIFY(
            typeInto(main->converterSheet()->Conversn[2], QStringLiteral("12"), Typing::AtClick));
        clickSlot(*main, 3);
        clickGroup(*main, 3);
        clickSlot(*main, 4);
        click(main->converterSheet()->Command4);
        main->close();
    }
    const QList<int> changed = changedRecords(before, file.bytes());
    // Only record 27 may differ, and only because of placement. On failure, just the number of
    // changed records is reported.
    QVERIFY2(changed.isEmpty() || changed == QList<int>{27},
             qPrintable(QStringLiteral("changed records: %1").arg(changed.size())));
}

void TestGeneralConverter::shippedConvertersConvert()
{
    const QString shipped = shippedDataFile();
    // shippedDataFile gives an empty path when no data file exists, and the case stops there.
    QVERIFY2(!shipped.isEmpty(), "the shipped data file was not built");
    TestDataFile file(shipped);
    const QByteArray before = file.bytes();
    {
        auto main = shownMainWindow(file);
        QVERIFY(main);
        for (const char* key : {"Area", "Density", "Energy", "Flow", "Force", "Length", "Mass",
                                "Power", "Pressure", "Speed", "Time", "Volume"}) {
            // Each toolbar entry opens its converter. The checks need a title and a unit in row 1,
            // because row 1 is where "1" is typed.
            clickToolbar(*main, QLatin1String(key));
            GeneralConverter* sheet = main->converterSheet();
            QVERIFY(!sheet->UnitTitle->text().isEmpty());
            QVERIFY(!sheet->UnitName[1]->text().isEmpty());
            QVERIFY(typeInto(sheet->Conversn[1], QStringLiteral("1"), Typing::AtClick));
            int bases = 0;
            for (int r = 0; r < 49; ++r) {
                // toStoredNumber is empty for text that does not parse. Every row with a number
                // other than 0, apart from the typed row, must show a result.
                const auto factor = fmt::toStoredNumber(sheet->UnitFactor[r]->text());
                if (r != 1 && factor && *factor != 0)
                    QVERIFY2(!sheet->Conversn[r]->text().isEmpty(), key);
                // Each converter needs at least one row with factor exactly 1. Every such row is
                // shown red as a base.
                if (factor && *factor == 1) {
                    ++bases;
                    QCOMPARE(textColour(sheet->UnitName[r]), kRed);
                }
            }
            QVERIFY2(bases >= 1, key);
        }
        main->close();
    }
    const QList<int> changed = changedRecords(before, file.bytes());
    // Converting across all shipped converters may rewrite at most record 27, as in
    // openingConvertersChangesOnlyPlacement.
    QVERIFY(changed.isEmpty() || changed == QList<int>{27});
}

QTEST_MAIN(TestGeneralConverter)
#include "tst_generalconverter.moc"
