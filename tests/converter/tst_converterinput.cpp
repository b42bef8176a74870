// The converter sheet under a real keyboard and mouse, in English and German: each key's release
// lands where the focus is after its press, the scroll bar is clicked where its arrows and track
// are drawn, boxes are clicked into.

#include "ConverterTestSupport.h"
#include "support/RealInput.h"

#include <QMdiArea>
#include <QScrollBar>

using namespace crvn;
using namespace crvn::test;
using namespace crvn::test::converter;

// Lets a QList<QKeyCombination> serve as a test data column.
Q_DECLARE_METATYPE(QList<QKeyCombination>)

namespace
{

// Converter numbers that double as slot numbers in group 1, since both are 12 or less.
constexpr int kLength = 6; // slot 6 of group 1
constexpr int kMass = 7;   // slot 7 of group 1

// Length: metre, centimetre, inch, then a row without a factor and a nanometre row.
void writeLength(TestDataFile& file, const QString& choice)
{
    // The row with an empty factor never shows a value. The nanometre row's factor of 1e9 lets a
    // large metre value overflow there first.
    file.setConverterTitle(kLength, QStringLiteral("Length"), choice);
    setUnits(file, kLength,
             {{"1", "metre", "1"},
              {"1", "centimetre", "100"},
              {"1", "inch", "39.37007874"},
              {"1", "no factor", ""},
              {"1", "nanometre", "1000000000"}});
}

// Mass: with the choice "0" one kilogram shows as "0" tonnes.
void writeMass(TestDataFile& file, const QString& choice)
{
    // With the choice "0", 1 kilogram is 0.001 tonne, which rounds to "0", and 2.2046 pounds show
    // as "2".
    file.setConverterTitle(kMass, QStringLiteral("Mass"), choice);
    setUnits(file, kMass,
             {{"1", "kilogram", "1"},
              {"1", "gram", "1000"},
              {"1", "tonne", "0.001"},
              {"1", "pound", "2.20462262"}});
}

QStringList values(const GeneralConverter& sheet, int rows)
{
    QStringList texts;
    for (int i = 0; i < rows; ++i)
        texts.append(sheet.Conversn[i]->text());
    return texts;
}

QList<QColor> nameColours(const GeneralConverter& sheet, int rows)
{
    QList<QColor> colours;
    for (int i = 0; i < rows; ++i)
        colours.append(textColour(sheet.UnitName[i]));
    return colours;
}

QString focusName()
{
    const QWidget* w = QApplication::focusWidget();
    // "(none)" stands for no focus, so a failed comparison prints something readable.
    return w ? w->objectName() : QStringLiteral("(none)");
}

// The sheet opened from its slot button on a main window at its least size.
struct Sheet {
    std::unique_ptr<MDIForm1> main;
    GeneralConverter* sheet = nullptr;

    // If the main window fails to come up, sheet stays null, and each test checks for that. The
    // main window is set to 9600 by 7485 twips, and the constructor waits until the scroll bar is
    // 5435 twips high. Only then do the layout's positions hold for real mouse clicks.
    Sheet(const TestDataFile& file, int slot)
    {
        main = shownMainWindow(file);
        if (!main)
            return;
        clickSlot(*main, slot);
        sheet = main->converterSheet();
        main->setTwipsGeometry({0, 0, 9600, 7485});
        QTRY_COMPARE(sheet->VScroll1->height(), twips::toPixels(5435));
    }
};

} // namespace

class TestConverterInput : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and puts back the English locale that a German row set.
    void cleanup() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void scrollBarClicksStepFromWhereTheRowsStand_data();
    void scrollBarClicksStepFromWhereTheRowsStand();
    void movingBetweenBoxesConvertsNothing_data();
    void movingBetweenBoxesConvertsNothing();
    void clickSelectsTheWholeText_data();
    void clickSelectsTheWholeText();
    void resultThatCannotBeShownEmptiesItsRow_data();
    void resultThatCannotBeShownEmptiesItsRow();
    void tabGoesRoundEveryStop_data();
    void tabGoesRoundEveryStop();
    void titleShowsItsWholeTextAsTooltip();
    void clickOnGreyPartBringsTheSheetToTheFront();
};

void TestConverterInput::scrollBarClicksStepFromWhereTheRowsStand_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QList<int>>("clicks"); // ScrollBarPart, in order
    QTest::addColumn<int>("panelTop");      // twips, after the clicks
    QTest::addColumn<QString>("typedBefore");
    QTest::addColumn<QString>("typedAfter");
    QTest::addColumn<QStringList>("expected"); // metre, centimetre, inch

    // 5435 + 520 - 14190 = -8235, the rows' top at the bottom of the scroll range. After one up
    // arrow from there the top is -8235 + 285 = -7950.
    constexpr int kLimit = 5435 + 520 - 14190; // the rows' lowest top at the least height
    const int down = int(ScrollBarPart::LineDown);
    const int up = int(ScrollBarPart::LineUp);
    const int pageDown = int(ScrollBarPart::PageDown);
    const int pageUp = int(ScrollBarPart::PageUp);
    const QList<int> fiveDown(5, down);
    const QList<int> bottomThenUp = {pageDown, pageDown, up}; // two pages reach the bottom

    // The top starts at 360. Five line steps of 285 give 360 - 1425 = -1065. Typing 1.2 and then 5
    // gives 1.25 m, which is 125.00 cm and 1.25 × 39.37007874 = 49.21 in.
    QTest::newRow("en_US: five down-arrow clicks move five lines")
        << "en_US" << fiveDown << 360 - 5 * 285 << "1.2"
        << "5" << QStringList({"1.25", "125.00", "49.21"});
    QTest::newRow("en_US: from the bottom one up-arrow click moves one line")
        << "en_US" << bottomThenUp << kLimit + 285 << "1.2"
        << "5" << QStringList({"1.25", "125.00", "49.21"});
    QTest::newRow("en_US: a page down and a page up")
        << "en_US" << QList<int>({pageDown, pageUp}) << 360 << "12"
        << "3" << QStringList({"123", "12,300.00", "4,842.52"});
    QTest::newRow("en_US: up arrow at the top")
        << "en_US" << QList<int>({up, up}) << 360 << "12"
        << "3" << QStringList({"123", "12,300.00", "4,842.52"});
    QTest::newRow("de_DE: five down-arrow clicks move five lines")
        << "de_DE" << fiveDown << 360 - 5 * 285 << "1,2"
        << "5" << QStringList({"1,25", "125,00", "49,21"});
    QTest::newRow("de_DE: from the bottom one up-arrow click moves one line")
        << "de_DE" << bottomThenUp << kLimit + 285 << "12"
        << "3" << QStringList({"123", "12.300,00", "4.842,52"});
    // One line down, one page of 5415, then two lines up: 360 - 285 - 5415 + 570 = -4770.
    QTest::newRow("de_DE: down arrow, page down, two up arrows")
        << "de_DE" << QList<int>({down, pageDown, up, up}) << 360 - 285 - 5415 + 570 << "1,2"
        << "5" << QStringList({"1,25", "125,00", "49,21"});
}

void TestConverterInput::scrollBarClicksStepFromWhereTheRowsStand()
{
    QFETCH(QString, locale);
    QFETCH(QList<int>, clicks);
    QFETCH(int, panelTop);
    QFETCH(QString, typedBefore);
    QFETCH(QString, typedAfter);
    QFETCH(QStringList, expected);
    QLocale::setDefault(QLocale(locale));
    TestDataFile file;
    writeLength(file, QStringLiteral("2"));
    Sheet s(file, kLength);
    QVERIFY(s.sheet);
    GeneralConverter* sheet = s.sheet;

    realClick(sheet->Conversn[0]);
    QVERIFY(realKeyClicks(typedBefore));
    // Each click may move the rows one line of 285 twips or one page of 5415 at most. A click at
    // the end of the range moves them less or not at all.
    int top = sheet->panelTopTwips();
    for (int part : clicks) {
        QVERIFY(clickScrollBar(sheet->VScroll1, ScrollBarPart(part)));
        // Each click moves the rows at most one line or one page.
        const int moved = std::abs(sheet->panelTopTwips() - top);
        QVERIFY2(moved <=
                     (part == int(ScrollBarPart::LineUp) || part == int(ScrollBarPart::LineDown)
                          ? 285
                          : 5415),
                 qPrintable(QString::number(moved)));
        top = sheet->panelTopTwips();
    }
    QCOMPARE(sheet->panelTopTwips(), panelTop);
    // The moving panel's pixel position must agree with the twips value the sheet reports.
    QCOMPARE(sheet->Picture1->y(), twips::toPixels(panelTop));

    // The keyboard focus stayed in the box, and the next keys go on where the typing stopped.
    QCOMPARE(focusName(), sheet->Conversn[0]->objectName());
    QVERIFY(realKeyClicks(typedAfter));
    QCOMPARE(values(*sheet, 3), expected);
    QCOMPARE(sheet->panelTopTwips(), panelTop);
}

void TestConverterInput::movingBetweenBoxesConvertsNothing_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("converter");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<int>("focusRow");         // where the keys leave the focus
    QTest::addColumn<QStringList>("expected"); // rows 0..3, after typing and after the keys

    const QKeyCombination tab(Qt::Key_Tab);
    const QKeyCombination backtab(Qt::ShiftModifier, Qt::Key_Tab);
    const QKeyCombination enter(Qt::Key_Return);
    const QKeyCombination keypadEnter(Qt::KeypadModifier, Qt::Key_Enter);
    const QList<QKeyCombination> editingKeys = {
        QKeyCombination(Qt::Key_Left),     QKeyCombination(Qt::Key_Right),
        QKeyCombination(Qt::Key_Home),     QKeyCombination(Qt::Key_End),
        QKeyCombination(Qt::Key_Up),       QKeyCombination(Qt::Key_Down),
        QKeyCombination(Qt::Key_PageUp),   QKeyCombination(Qt::Key_PageDown),
        QKeyCombination(Qt::Key_Shift),    QKeyCombination(Qt::Key_Control),
        QKeyCombination(Qt::Key_Alt),      QKeyCombination(Qt::Key_Meta),
        QKeyCombination(Qt::Key_CapsLock), QKeyCombination(Qt::ShiftModifier, Qt::Key_Home)};

    struct Locale {
        const char* name;
        QStringList kilogram;   // 1 kg typed: kilogram, gram, tonne, pound with the choice "0"
        QString grams;          // typed into the gram row
        QStringList fromGrams;  // with the choice "0"
        QString metres;         // typed into the metre row
        QStringList fromMetres; // with the choice "Sci 3"
    };
    // For example, 1500 g with the choice "0" shows 1.5 kg as "2" and 3.3 pounds as "3". The gram
    // row keeps "1500" exactly as typed, with no grouping. Sci 3 turns 123456 cm into "1.235 E05"
    // and 48604.7 in into "4.860 E04". The row without a factor stays empty.
    const Locale locales[] = {
        {"en_US",
         {"1", "1,000", "0", "2"},
         "1500",
         {"2", "1500", "0", "3"},
         "1234.56",
         {"1234.56", "1.235 E05", "4.860 E04", ""}},
        {"de_DE",
         {"1", "1.000", "0", "2"},
         "1500",
         {"2", "1500", "0", "3"},
         "1234,56",
         {"1234,56", "1,235 E05", "4,860 E04", ""}},
    };
    for (const Locale& l : locales) {
        const QString name = QLatin1String(l.name);
        QTest::addRow("%s: 1 kg, Tab Tab onto the tonne showing 0", l.name)
            << name << kMass << "0" << 0 << "1" << QList({tab, tab}) << 2 << l.kilogram;
        QTest::addRow("%s: 1 kg, Enter Enter onto the tonne", l.name)
            << name << kMass << "0" << 0 << "1" << QList({enter, enter}) << 2 << l.kilogram;
        // Keypad Enter moves one row down to the gram, while two plain Enters reach the tonne.
        QTest::addRow("%s: 1 kg, keypad Enter onto the gram", l.name)
            << name << kMass << "0" << 0 << "1" << QList({keypadEnter}) << 1 << l.kilogram;
        QTest::addRow("%s: 1 kg, onto the tonne, then arrows, Home/End, Page keys, modifiers",
                      l.name)
            << name << kMass << "0" << 0 << "1" << QList({tab, tab}) + editingKeys << 2
            << l.kilogram;
        QTest::addRow("%s: 1500 g, Shift+Tab back onto the kilogram showing 2", l.name)
            << name << kMass << "0" << 1 << l.grams << QList({backtab}) << 0 << l.fromGrams;
        QTest::addRow("%s: Sci 3, the typed metres kept after Tab", l.name)
            << name << kLength << "Sci 3" << 0 << l.metres << QList({tab}) << 1 << l.fromMetres;
        QTest::addRow("%s: Sci 3, Tab, Shift+Tab and Tab again", l.name)
            << name << kLength << "Sci 3" << 0 << l.metres << QList({tab, backtab, tab}) << 1
            << l.fromMetres;
    }
}

void TestConverterInput::movingBetweenBoxesConvertsNothing()
{
    QFETCH(QString, locale);
    QFETCH(int, converter);
    QFETCH(QString, choice);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(int, focusRow);
    QFETCH(QStringList, expected);
    QLocale::setDefault(QLocale(locale));
    TestDataFile file;
    // Both converters are written, so any row can open either slot. The choice applies to both.
    writeLength(file, choice);
    writeMass(file, choice);
    Sheet s(file, converter);
    QVERIFY(s.sheet);
    GeneralConverter* sheet = s.sheet;

    realClick(sheet->Conversn[row]);
    QVERIFY(realKeyClicks(typed));
    QCOMPARE(values(*sheet, 4), expected);
    // Recorded after typing, so the keys that follow must leave each name's colour as it was.
    const QList<QColor> colours = nameColours(*sheet, 4);

    // Only moving the focus, and the editing keys that follow, must leave every value as it stood
    // after typing.
    for (const QKeyCombination key : keys)
        QVERIFY(realKeyClick(key.key(), key.keyboardModifiers()));
    QCOMPARE(focusName(), sheet->Conversn[focusRow]->objectName());
    QCOMPARE(values(*sheet, 4), expected);
    QCOMPARE(nameColours(*sheet, 4), colours);
}

void TestConverterInput::clickSelectsTheWholeText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("box"); // object name
    QTest::addColumn<bool>("configure");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected"); // metre, centimetre, inch values afterwards

    // Before the click: 1 typed into the metre row with the choice "2".
    QTest::newRow("en_US: the inch value") << "en_US"
                                           << "Conversn(2)" << false << "39.37"
                                           << "2" << QStringList({"0.05", "5.08", "2"});
    // With the choice "2" the typed 2 in becomes 0.0508 m, shown as "0,05", and 5.08 cm.
    QTest::newRow("de_DE: the inch value") << "de_DE"
                                           << "Conversn(2)" << false << "39,37"
                                           << "2" << QStringList({"0,05", "5,08", "2"});
    // 2.5 cm is 0.025 m, shown as "0,03" with two decimals, and 0.98 in.
    QTest::newRow("de_DE: the centimetre value") << "de_DE"
                                                 << "Conversn(1)" << false << "100,00"
                                                 << "2,5" << QStringList({"0,03", "2,5", "0,98"});
    const QStringList untouched = {"1", "100.00", "39.37"};
    QTest::newRow("en_US: a unit name") << "en_US"
                                        << "UnitName(2)" << true << "inch"
                                        << "in" << untouched;
    QTest::newRow("en_US: a factor") << "en_US"
                                     << "UnitFactor(2)" << true << "39.37007874"
                                     << "39.37" << untouched;
    QTest::newRow("en_US: the title") << "en_US"
                                      << "UnitTitle" << true << "Length"
                                      << "Lengths" << untouched;
    // In configure mode, typing a new factor does not recompute the values. They still show 1
    // metre at the stored factors.
    QTest::newRow("de_DE: a factor") << "de_DE"
                                     << "UnitFactor(1)" << true << "100"
                                     << "1000" << QStringList({"1", "100,00", "39,37"});
}

void TestConverterInput::clickSelectsTheWholeText()
{
    QFETCH(QString, locale);
    QFETCH(QString, box);
    QFETCH(bool, configure);
    QFETCH(QString, selected);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QLocale::setDefault(QLocale(locale));
    TestDataFile file;
    writeLength(file, QStringLiteral("2"));
    Sheet s(file, kLength);
    QVERIFY(s.sheet);
    GeneralConverter* sheet = s.sheet;
    realClick(sheet->Conversn[0]);
    QVERIFY(realKeyClicks(QStringLiteral("1")));
    if (configure)
        click(sheet->Command1);

    auto* target = sheet->findChild<QLineEdit*>(box);
    QVERIFY(target);
    realClick(target);
    QCOMPARE(focusName(), box);
    // The click selects the whole text, so the keys typed next replace it entirely.
    QCOMPARE(target->selectedText(), selected);
    QCOMPARE(target->text(), selected);
    QVERIFY(realKeyClicks(typed));
    QCOMPARE(target->text(), typed);
    QCOMPARE(values(*sheet, 3), expected);
}

void TestConverterInput::resultThatCannotBeShownEmptiesItsRow_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("first");        // typed into the metre row
    QTest::addColumn<QString>("second");       // typed over it after Ctrl+A
    QTest::addColumn<QStringList>("expected"); // metre, centimetre, inch, no factor, nanometre

    // Typed key by key over a selection; the other results are the model's (tst_convertersheet).
    QTest::newRow("en_US: 1e300 metres after 1e30")
        << "en_US"
        << "1e30"
        << "1e300" << QStringList({"1e300", "1.000 E302", "3.937 E301", "", ""});
    // After the overflow, 2.5 m fills the nanometre row again as 2.5e9.
    QTest::newRow("de_DE: back to a small number")
        << "de_DE"
        << "1e300"
        << "2,5" << QStringList({"2,5", "2,500 E02", "9,843 E01", "", "2,500 E09"});
}

void TestConverterInput::resultThatCannotBeShownEmptiesItsRow()
{
    QFETCH(QString, locale);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, expected);
    QLocale::setDefault(QLocale(locale));
    TestDataFile file;
    writeLength(file, QStringLiteral("Sci 3"));
    Sheet s(file, kLength);
    QVERIFY(s.sheet);
    GeneralConverter* sheet = s.sheet;

    realClick(sheet->Conversn[0]);
    QVERIFY(realKeyClicks(first));
    // Ctrl+A selects the first number, so the second one is typed over it key by key.
    QVERIFY(realKeyClick(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(realKeyClicks(second));
    QCOMPARE(values(*sheet, 5), expected);
}

void TestConverterInput::tabGoesRoundEveryStop_data()
{
    QTest::addColumn<bool>("configure");
    QTest::addColumn<bool>("backwards");
    QTest::newRow("normal mode, Tab") << false << false;
    QTest::newRow("normal mode, Shift+Tab") << false << true;
    QTest::newRow("configure mode, Tab") << true << false;
    QTest::newRow("configure mode, Shift+Tab") << true << true;
}

void TestConverterInput::tabGoesRoundEveryStop()
{
    QFETCH(bool, configure);
    QFETCH(bool, backwards);
    TestDataFile file;
    writeLength(file, QStringLiteral("2"));
    // 45 units: the last four rows stay empty.
    constexpr int kUnits = 45;
    // Rows 5 to 44 get a unit whose factor is its index plus 1, adding to the five rows from
    // writeLength. With 45 units, rows 45 to 48 of the 49 stay empty.
    for (int i = 5; i < kUnits; ++i)
        file.setUnit(kLength, i, QStringLiteral("1"), QStringLiteral("unit %1").arg(i),
                     QString::number(i + 1));
    Sheet s(file, kLength);
    QVERIFY(s.sheet);
    GeneralConverter* sheet = s.sheet;
    if (configure)
        click(sheet->Command1);

    // Every stop of the mode, in order: the rows (in normal mode only those that show a unit),
    // the button bar, the title row.
    QStringList stops;
    // Normal mode has 45 boxes plus Command1, Command3, Combo1 and Command4, so n = 49. Configure
    // mode has three stops per row, 147 in all, plus nine controls, so n = 156.
    for (int i = 0; i < 49; ++i) {
        if (configure)
            stops << sheet->Check1[i]->objectName() << sheet->UnitName[i]->objectName()
                  << sheet->UnitFactor[i]->objectName();
        else if (i < kUnits)
            stops << sheet->Conversn[i]->objectName();
    }
    stops << QStringLiteral("Command1");
    if (configure)
        stops << QStringLiteral("Command8") << QStringLiteral("Command2")
              << QStringLiteral("Command6") << QStringLiteral("Command5");
    stops << QStringLiteral("Command3");
    if (configure)
        stops << QStringLiteral("UnitTitle");
    stops << QStringLiteral("Combo1") << QStringLiteral("Command4");

    // Start in the first box of the mode and go once round, and one step further.
    QWidget* first = configure ? static_cast<QWidget*>(sheet->UnitName[0]) : sheet->Conversn[0];
    realClick(first);
    QCOMPARE(focusName(), first->objectName());
    const int start = int(stops.indexOf(first->objectName()));
    const int n = int(stops.size());
    QStringList visited;
    QStringList expected;
    // Goes n + 1 steps, one round and one step past the start. The double modulo keeps the index
    // in range when going backwards: with start 1, k = 2 and n = 49, ((1 - 2) % 49 + 49) % 49 =
    // 48.
    for (int k = 1; k <= n + 1; ++k) {
        QVERIFY(realKeyClick(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier));
        visited << focusName();
        expected << stops[((start + (backwards ? -k : k)) % n + n) % n];
    }
    QCOMPARE(visited, expected);

    // A stop reached by the keyboard is scrolled into sight.
    const int row = configure ? 30 : 40;
    QWidget* low = configure ? static_cast<QWidget*>(sheet->Check1[row]) : sheet->Conversn[row];
    // Tabs on, for at most two rounds, until the low row has the focus.
    for (int k = 0; k < 2 * n && QApplication::focusWidget() != low; ++k)
        QVERIFY(realKeyClick(Qt::Key_Tab));
    QCOMPARE(focusName(), low->objectName());
    // The row's top must lie at 360 twips or lower, and its bottom no lower than Picture2's top.
    const int rowTop = sheet->panelTopTwips() + 285 * row;
    QVERIFY(rowTop >= 360);
    QVERIFY(rowTop + 285 <= twips::fromPixels(sheet->Picture2->y()));
}

void TestConverterInput::titleShowsItsWholeTextAsTooltip()
{
    const QString longTitle = QStringLiteral("Thermal conductivity of building stuff");
    TestDataFile file;
    writeLength(file, QStringLiteral("2"));
    // Cut to the 36 characters a title record holds. The tooltip must show the whole stored title.
    file.setConverterTitle(kMass, longTitle.left(36));
    Sheet s(file, kLength);
    QVERIFY(s.sheet);
    GeneralConverter* sheet = s.sheet;
    QCOMPARE(sheet->UnitTitle->toolTip(), QStringLiteral("Length"));
    clickSlot(*s.main, kMass);
    QCOMPARE(sheet->UnitTitle->toolTip(), longTitle.left(36));

    click(sheet->Command1);
    // In configure mode the click selects the title, so all 38 typed characters replace it. The
    // tooltip follows the typed text beyond 36 characters.
    realClick(sheet->UnitTitle);
    QVERIFY(realKeyClicks(longTitle));
    QCOMPARE(sheet->UnitTitle->toolTip(), longTitle);
}

void TestConverterInput::clickOnGreyPartBringsTheSheetToTheFront()
{
    TestDataFile file;
    writeLength(file, QStringLiteral("2"));
    Sheet s(file, kLength);
    QVERIFY(s.sheet);
    GeneralConverter* sheet = s.sheet;
    realClick(sheet->Conversn[1]);
    QVERIFY(realKeyClicks(QStringLiteral("5")));
    // 5 cm is 0.05 m with the choice "2".
    QCOMPARE(sheet->Conversn[0]->text(), QStringLiteral("0.05"));

    // About opens over the sheet and takes the focus.
    clickSlot(*s.main, 21);
    QMdiArea* area = sheet->mdiArea();
    QVERIFY(area);
    QTRY_VERIFY(area->activeSubWindow() && area->activeSubWindow() != sheet);
    QVERIFY(!sheet->isAncestorOf(QApplication::focusWidget()));

    // The grey square left of the title is in sight; a click on it raises the sheet.
    const QPoint grey = sheet->Picture5->mapToGlobal(sheet->Picture5->rect().center());
    // Nothing covers the grey square at its centre, so the real click lands on it and not on the
    // window above.
    QCOMPARE(QApplication::widgetAt(grey), sheet->Picture5);
    realClick(sheet->Picture5);
    QTRY_COMPARE(area->activeSubWindow(), sheet);
    QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).last(), sheet);
    // Raising the sheet gives the focus back to the box that last had it. The values are
    // unchanged, with 1.97 being 5 cm in inches.
    QCOMPARE(QApplication::focusWidget(), sheet->Conversn[1]);
    QCOMPARE(values(*sheet, 3), QStringList({"0.05", "5", "1.97"}));
}

QTEST_MAIN(TestConverterInput)
#include "tst_converterinput.moc"
