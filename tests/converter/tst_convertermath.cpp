// The converter sheet's rules without widgets: decimal choices, the conversion formula, shown
// flags and rows, and the layout arithmetic.

#include "converter/ConverterMath.h"

#include <QTest>

#include <charconv>
#include <string>

using namespace crvn::converter;

// Qt Test class for the converter rules that need no widget. Each private slot is a test. A slot
// ending in _data fills the table of rows that the slot of the same name then runs once per row.
class TestConverterMath : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function, so each test starts in en_US, with a point as
    // the decimal mark and a comma as the group mark. factorsThatConvert switches the default
    // locale per row, and this puts it back.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void decimalPatterns_data();
    void decimalPatterns();
    void everyChoiceHasItsPattern();
    void conversionFormsTheProductFirst();
    void resultsAtTheEdges_data();
    void resultsAtTheEdges();
    void factorsThatConvert_data();
    void factorsThatConvert();
    void shownFlags_data();
    void shownFlags();
    void rowsSkipLeftOutUnits();
    void layoutAtLeastSize();
    void layoutOfATallWindow();
    void panelFollowsScrollAndResize();
    void scrollValueBringsRowIntoSight_data();
    void scrollValueBringsRowIntoSight();
};

// A choice has a pattern only when it matches a listed choice exactly. Anything else, "Default"
// included, gives an empty pattern, which the sheet tests show as the general form.
void TestConverterMath::decimalPatterns_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("0") << "0"
                       << "##,##0";
    QTest::newRow("2") << "2"
                       << "##,##0.00";
    QTest::newRow("14") << "14"
                        << "##,##0.00000000000000";
    QTest::newRow("Sci 1") << "Sci 1"
                           << "0.0 E-00";
    QTest::newRow("Sci 10") << "Sci 10"
                            << "0.0000000000 E-00";
    QTest::newRow("Default") << "Default"
                             << "";
    // No case folding and no trimming: "sci 2", " 2" and "Sci 3 " each miss the list.
    QTest::newRow("lower case") << "sci 2"
                                << "";
    QTest::newRow("leading blank") << " 2"
                                   << "";
    QTest::newRow("trailing blank") << "Sci 3 "
                                    << "";
    // One past each end of the list: fixed decimals stop at 14 and scientific ones at Sci 10.
    QTest::newRow("15") << "15"
                        << "";
    QTest::newRow("Sci 11") << "Sci 11"
                            << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestConverterMath::decimalPatterns()
{
    QFETCH(QString, choice);
    QFETCH(QString, pattern);
    QCOMPARE(decimalPattern(choice), pattern);
}

void TestConverterMath::everyChoiceHasItsPattern()
{
    const QStringList& choices = decimalChoices();
    // 26 choices: "Default", the fifteen fixed counts 0 to 14 and the ten scientific ones Sci 1 to
    // Sci 10.
    QCOMPARE(choices.size(), 26);
    QCOMPARE(choices.first(), QStringLiteral("Default"));
    for (int d = 0; d <= 14; ++d) {
        // d = 0 gives no decimal part, so "0" is "##,##0". d = 3 gives ".000", so "3" is
        // "##,##0.000".
        const QString decimals = d ? QStringLiteral(".") + QString(d, QLatin1Char('0')) : QString();
        QCOMPARE(decimalPattern(QString::number(d)), QStringLiteral("##,##0") + decimals);
        QVERIFY(choices.contains(QString::number(d)));
    }
    for (int d = 1; d <= 10; ++d) {
        // The mantissa has d zeros after the point and the exponent pattern stays " E-00", so Sci
        // 3 is "0.000 E-00".
        QCOMPARE(decimalPattern(QStringLiteral("Sci %1").arg(d)),
                 QStringLiteral("0.%1 E-00").arg(QString(d, QLatin1Char('0'))));
        // each "Sci d" follows "d" in the list
        QCOMPARE(choices.indexOf(QStringLiteral("Sci %1").arg(d)),
                 choices.indexOf(QString::number(d)) + 1);
    }
}

// convertedValue takes the row's factor, the typed value and the typed row's factor. It gives
// factor x value / edited factor, or nothing.
void TestConverterMath::conversionFormsTheProductFirst()
{
    // Compared exactly: 3 x 0.1 / 3 is 0.10000000000000002, 3 / 3 x 0.1 would be 0.1.
    QVERIFY(*convertedValue(3, 0.1, 3) == 0.10000000000000002);
    QVERIFY(*convertedValue(3, 0.1, 3) != 0.1);
    // The expected value is written in the same order, product then quotient, so both sides round
    // alike and exact equality holds.
    QVERIFY(*convertedValue(100, 2, 39.37007874) == 100 * 2 / 39.37007874);
    // A zero divisor gives no result, even for 0 / 0.
    QVERIFY(!convertedValue(5, 2, 0));
    QVERIFY(!convertedValue(0, 2, 0));
    // Where the product alone overflows, the result that fits is still given.
    QCOMPARE(*convertedValue(1e300, 1e10, 1e20), 1e290);
    // The sign passes through: -2 x 3 / 4 = -1.5.
    QCOMPARE(*convertedValue(-2, 3, 4), -1.5);
}

void TestConverterMath::resultsAtTheEdges_data()
{
    QTest::addColumn<double>("rowFactor");
    QTest::addColumn<QString>("typed"); // the plain digits of the typed value, read wide
    QTest::addColumn<double>("editedFactor");
    QTest::addColumn<bool>("shown"); // a result is given
    QTest::addColumn<double>("expected");

    // 1 x 1e306 / 0.001 = 1e309, above the largest double of about 1.8e308, so no result.
    QTest::newRow("1e306 km in metres overflows") << 1.0 << "1e306" << 0.001 << false << 0.0;
    QTest::newRow("1e306 km in miles fits") << 0.0006213711922373339 << "1e306" << 0.001 << true
                                            << 0.0006213711922373339 * 1e306 / 0.001;
    // 1e10 x 1e306 = 1e316 overflows on its own, yet divided by 1e9 it is 1e307.
    QTest::newRow("the product overflows, the result fits")
        << 1e10 << "1e306" << 1e9 << true << 1e307;
    QTest::newRow("the largest double stays")
        << 1.0 << "1.7976931348623157e308" << 1.0 << true << 1.7976931348623157e308;
    // 2 x 1e308 = 2e308, just over the largest double.
    QTest::newRow("just past the largest double") << 2.0 << "1e308" << 1.0 << false << 0.0;
    // 1e-320 lies below the normal doubles. Divided by 0.001 it is 1e-317, still denormal, and it
    // must equal the double that the literal 1e-317 reads as.
    QTest::newRow("1e-320 km in metres: the double nearest 1e-317")
        << 1.0 << "1e-320" << 0.001 << true << 1e-317;
    QTest::newRow("1e-320 km in angstroms: a normal result from a denormal value")
        << 1e10 << "1e-320" << 0.001 << true << 1e-307;
    QTest::newRow("normal value, denormal result") << 1e-10 << "1e-300" << 1e10 << true << 1e-320;
    // The product 1e-400 is below every double, but divided by 1e-100 it is 1e-300.
    QTest::newRow("the product underflows, the result does not")
        << 1e-200 << "1e-200" << 1e-100 << true << 1e-300;
    // 1e-10 x 1e-320 / 1e10 = 1e-340 rounds to zero, and that still counts as a result, unlike an
    // overflow.
    QTest::newRow("below every double") << 1e-10 << "1e-320" << 1e10 << true << 0.0;
    QTest::newRow("negative denormal") << 1.0 << "-2.5e-318" << 0.01 << true << -2.5e-316;
}

// A result is empty only when it overflows itself, and a denormal one is the double nearest to
// the exact quotient.
void TestConverterMath::resultsAtTheEdges()
{
    QFETCH(double, rowFactor);
    QFETCH(QString, typed);
    QFETCH(double, editedFactor);
    QFETCH(bool, shown);
    QFETCH(double, expected);
    // The text goes through from_chars into a long double, so a value such as 1e-320 keeps its
    // digits instead of first rounding to a denormal double.
    const std::string digits = typed.toStdString();
    long double value = 0;
    QVERIFY(std::from_chars(digits.data(), digits.data() + digits.size(), value).ec == std::errc());
    const auto result = convertedValue(rowFactor, value, editedFactor);
    QCOMPARE(result.has_value(), shown);
    // Compared exactly. On failure the message prints 17 significant digits, enough to tell any
    // two doubles apart.
    if (shown)
        QVERIFY2(*result == expected, qPrintable(QString::number(*result, 'g', 17)));
}

// Every row below runs under both en_US and de_DE, so a factor with a point reads the same in
// both. The German comma is added for de_DE alone.
void TestConverterMath::factorsThatConvert_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<int>("fault"); // FactorFault
    QTest::addColumn<double>("value");

    const int none = int(FactorFault::None);
    const int word = int(FactorFault::NotANumber);
    const int notAbove = int(FactorFault::NotAboveZero);
    const int tooLarge = int(FactorFault::TooLarge);
    for (const char* l : {"en_US", "de_DE"}) {
        // Names each row after its locale and gives value 0 to rows that yield no usable factor.
        const auto row = [l](const char* name, const char* factor, int fault, double value = 0) {
            QTest::addRow("%s %s", l, name)
                << QString::fromLatin1(l) << QString::fromUtf8(factor) << fault << value;
        };
        row("one", "1", none, 1);
        row("a fraction", "0.001", none, 0.001);
        row("an exponent", "3.240779289444365e-17", none, 3.240779289444365e-17);
        row("blanks around", "  2.5 ", none, 2.5);
        // The smallest positive denormal is still above zero, so it converts.
        row("the smallest denormal", "5e-324", none, 5e-324);
        // A blank has no fault, yet the check in factorsThatConvert expects it to give no usable
        // factor.
        row("blank", "", none);
        row("blanks only", "   ", none);
        row("zero", "0", notAbove);
        row("zero with decimals", "0.000", notAbove);
        row("negative zero", "-0", notAbove);
        // 1e-400 reads as zero, so it is refused as not above zero rather than as a word.
        row("too small to hold: zero", "1e-400", notAbove);
        row("negative", "-1", notAbove);
        row("negative fraction", "-0.001", notAbove);
        row("a word", "abc", word);
        row("a number and a word", "12abc", word);
        row("a lone point", ".", word);
        // Infinity and NaN spellings count as words, so no stored factor can be non-finite.
        row("inf", "inf", word);
        row("infinity", "Infinity", word);
        row("nan", "nan", word);
        row("too large", "1e400", tooLarge);
        // An overflowing negative is reported as too large, not as not above zero.
        row("too large, negative", "-1e309", tooLarge);
    }
    QTest::addRow("de_DE a German decimal comma") << "de_DE"
                                                  << "2,5" << none << 2.5;
}

// A factor converts only when it is a finite number above 0; anything else but a blank keeps it
// from being stored.
void TestConverterMath::factorsThatConvert()
{
    QFETCH(QString, locale);
    QFETCH(QString, factor);
    QFETCH(int, fault);
    QFETCH(double, value);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(int(factorFault(factor)), fault);
    const auto usable = usableFactor(factor);
    // A usable factor exists exactly when there is no fault and the text is not blank after
    // trimming.
    QCOMPARE(usable.has_value(), fault == int(FactorFault::None) && !factor.trimmed().isEmpty());
    if (usable)
        QCOMPARE(*usable, value);
}

// Each flag text decides three things: whether the unit is left out in normal mode, whether it is
// left out in configure mode, and which check it shows.
void TestConverterMath::shownFlags_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("leftOutNormal");
    QTest::addColumn<bool>("leftOutConfigure");
    QTest::addColumn<int>("check"); // 1 checked, 0 unchecked, -1 left as it is
    QTest::newRow("1") << "1" << false << false << 1;
    // "0" hides the unit only in normal mode. Configure mode still lists it, unchecked.
    QTest::newRow("0") << "0" << true << false << 0;
    // A leading blank is tolerated, so " 1" reads as "1".
    QTest::newRow("1 with a blank") << " 1" << false << false << 1;
    // A blank or unreadable flag leaves the unit out in both modes and gives no check state.
    QTest::newRow("two blanks") << "  " << true << true << -1;
    QTest::newRow("letter") << "x" << true << true << -1;
    // Numbers other than 0 and 1 keep the unit in both modes but give no check state.
    QTest::newRow("2") << "2" << false << false << -1;
    QTest::newRow("-1") << "-1" << false << false << -1;
}

void TestConverterMath::shownFlags()
{
    QFETCH(QString, flag);
    QFETCH(bool, leftOutNormal);
    QFETCH(bool, leftOutConfigure);
    QFETCH(int, check);
    const ShownFlag shown = readShownFlag(flag);
    QCOMPARE(unitLeftOut(shown, false), leftOutNormal);
    QCOMPARE(unitLeftOut(shown, true), leftOutConfigure);
    const auto checked = checkOfFlag(shown);
    QCOMPARE(checked ? int(*checked) : -1, check);
}

// rowsOfUnits maps each unit index to the row it takes. A left-out unit gets -1, and the units
// after it move up.
void TestConverterMath::rowsSkipLeftOutUnits()
{
    std::array<ShownFlag, kRowCount> flags;
    flags.fill(readShownFlag(QStringLiteral("1")));
    flags[0] = readShownFlag(QStringLiteral("0"));
    flags[2] = readShownFlag(QStringLiteral("0"));
    flags[10] = readShownFlag(QStringLiteral("  "));

    // In normal mode, units 0 and 2 (flag "0") and unit 10 (blank flag) take no row. So unit 1 is
    // row 0, unit 3 is row 1, unit 11 is row 11 - 3 = 8 and unit 48 is row 45.
    const auto normal = rowsOfUnits(flags, false);
    QCOMPARE(normal[0], -1);
    QCOMPARE(normal[1], 0);
    QCOMPARE(normal[2], -1);
    QCOMPARE(normal[3], 1);
    QCOMPARE(normal[10], -1);
    QCOMPARE(normal[11], 8);
    QCOMPARE(normal[48], 45);

    // Configure mode keeps the "0" units in their own rows but still leaves out the blank flag.
    // Only the units after unit 10 move up one, so unit 11 is row 10.
    const auto configure = rowsOfUnits(flags, true);
    QCOMPARE(configure[0], 0);
    QCOMPARE(configure[2], 2);
    QCOMPARE(configure[10], -1);
    QCOMPARE(configure[11], 10);

    QCOMPARE(flagOfCheck(true), QStringLiteral("1"));
    QCOMPARE(flagOfCheck(false), QStringLiteral("0"));
}

void TestConverterMath::layoutAtLeastSize()
{
    const SheetLayout layout = sheetLayout(9600, 7485);
    QCOMPARE(layout.sheetLeft, 0);
    // The button bar starts 360 below the scroll height (5435 + 360 = 5795). That is the same 360
    // that panelTopForScroll gives at scroll 0.
    QCOMPARE(layout.scrollHeight, 5435);
    QCOMPARE(layout.buttonBarTop, 5795);
    QCOMPARE(layout.stripTop, 6315);
    QCOMPARE(layout.panelLimit, -8235);
    QCOMPARE(layout.sheetHeight, 12735);
    // At width 12000 the sheet moves to 1200, half of the 2400 beyond 9600.
    QCOMPARE(sheetLayout(12000, 7485).sheetLeft, 1200);
}

void TestConverterMath::layoutOfATallWindow()
{
    // Taller than the sheet: the sheet grows to hold its button bar and strip.
    const SheetLayout tall = sheetLayout(9600, 15000);
    QCOMPARE(tall.stripTop, 13830);
    QCOMPARE(tall.sheetHeight, 14205);
    // Every row fits: the panel keeps its home top.
    const SheetLayout taller = sheetLayout(9600, 20000);
    // With room for every row, the limit is the home top 360, so neither a resize nor a scroll
    // moves the panel off it.
    QCOMPARE(taller.panelLimit, 360);
    QCOMPARE(panelTopAfterResize(360, taller.panelLimit), 360);
    QCOMPARE(panelTopForScroll(9460, taller.panelLimit), 360);
}

void TestConverterMath::panelFollowsScrollAndResize()
{
    const int limit = panelLimit(5435);
    QCOMPARE(limit, -8235);
    // The panel top is 360 minus the scroll value, held at the limit. 360 - 285 = 75, while 360 -
    // 9460 = -9100 stops at -8235.
    QCOMPARE(panelTopForScroll(0, limit), 360);
    QCOMPARE(panelTopForScroll(285, limit), 75);
    QCOMPARE(panelTopForScroll(9460, limit), -8235);
    // A resize pulls a panel that stands at or below the new limit up to it, and leaves others.
    QCOMPARE(panelTopAfterResize(-8235, panelLimit(6935)), -6735);
    QCOMPARE(panelTopAfterResize(-9000, limit), -8235);
    QCOMPARE(panelTopAfterResize(-5000, limit), -5000);
}

// scrollValueShowingRow takes a row, the current panel top, the scroll value and the button bar
// top. It gives the scroll value that puts the row between the title row and the bar.
void TestConverterMath::scrollValueBringsRowIntoSight_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("panelTop");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    // Button bar at 5795: rows 0..18 fit below the title row at the start.
    QTest::newRow("in sight") << 5 << 360 << 0 << 0;
    QTest::newRow("last row in sight") << 18 << 360 << 0 << 0;
    // Past row 18 the needed value grows by 285 per row: row 19 needs 285, and row 30 needs 12 x
    // 285 = 3420.
    QTest::newRow("below the bar") << 19 << 360 << 0 << 285;
    QTest::newRow("far below") << 30 << 360 << 0 << 3420;
    // Row 3 sits above the title row at panel top -2490. Scroll 855 puts the panel at 360 - 855 =
    // -495, so the row top lands exactly on 360.
    QTest::newRow("above the title row") << 3 << -2490 << 2850 << 855;
    // Scroll 8550 gives panel top -8190, still above the limit -8235, so no clamp interferes.
    QTest::newRow("the last row") << 48 << 360 << 0 << 8550;
}

void TestConverterMath::scrollValueBringsRowIntoSight()
{
    QFETCH(int, row);
    QFETCH(int, panelTop);
    QFETCH(int, value);
    QFETCH(int, expected);
    const int result = scrollValueShowingRow(row, panelTop, value, 5795);
    QCOMPARE(result, expected);
    // Recomputes where the row lands after the returned scroll value. It must lie wholly between
    // 360 and the bar at 5795.
    const int top = panelTopForScroll(result, panelLimit(5435)) + kRowHeight * row;
    QVERIFY(top >= 360);
    QVERIFY(top + kRowHeight <= 5795);
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestConverterMath)
#include "tst_convertermath.moc"
