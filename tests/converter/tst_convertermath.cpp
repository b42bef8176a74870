// The converter sheet's rules without widgets: decimal choices, the conversion formula, shown
// flags and rows, and the layout arithmetic.

#include "converter/ConverterMath.h"

#include <QTest>

using namespace crvn::converter;

class TestConverterMath : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void decimalPatterns_data();
    void decimalPatterns();
    void everyChoiceHasItsPattern();
    void conversionFormsTheProductFirst();
    void shownFlags_data();
    void shownFlags();
    void rowsSkipLeftOutUnits();
    void layoutAtLeastSize();
    void layoutOfATallWindow();
    void panelFollowsScrollAndResize();
    void scrollValueBringsRowIntoSight_data();
    void scrollValueBringsRowIntoSight();
};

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
    QTest::newRow("lower case") << "sci 2"
                                << "";
    QTest::newRow("leading blank") << " 2"
                                   << "";
    QTest::newRow("trailing blank") << "Sci 3 "
                                    << "";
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
    QCOMPARE(choices.size(), 26);
    QCOMPARE(choices.first(), QStringLiteral("Default"));
    for (int d = 0; d <= 14; ++d) {
        const QString decimals = d ? QStringLiteral(".") + QString(d, QLatin1Char('0')) : QString();
        QCOMPARE(decimalPattern(QString::number(d)), QStringLiteral("##,##0") + decimals);
        QVERIFY(choices.contains(QString::number(d)));
    }
    for (int d = 1; d <= 10; ++d) {
        QCOMPARE(decimalPattern(QStringLiteral("Sci %1").arg(d)),
                 QStringLiteral("0.%1 E-00").arg(QString(d, QLatin1Char('0'))));
        // each "Sci d" follows "d" in the list
        QCOMPARE(choices.indexOf(QStringLiteral("Sci %1").arg(d)),
                 choices.indexOf(QString::number(d)) + 1);
    }
}

void TestConverterMath::conversionFormsTheProductFirst()
{
    // Compared exactly: 3 x 0.1 / 3 is 0.10000000000000002, 3 / 3 x 0.1 would be 0.1.
    QVERIFY(*convertedValue(3, 0.1, 3) == 0.10000000000000002);
    QVERIFY(*convertedValue(3, 0.1, 3) != 0.1);
    QVERIFY(*convertedValue(100, 2, 39.37007874) == 100 * 2 / 39.37007874);
    QVERIFY(!convertedValue(5, 2, 0));
    QVERIFY(!convertedValue(0, 2, 0));
    // The product overflows, although the quotient first would not.
    QVERIFY(!convertedValue(1e300, 1e10, 1e20));
    QCOMPARE(*convertedValue(-2, 3, 4), -1.5);
}

void TestConverterMath::shownFlags_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("leftOutNormal");
    QTest::addColumn<bool>("leftOutConfigure");
    QTest::addColumn<int>("check"); // 1 checked, 0 unchecked, -1 left as it is
    QTest::newRow("1") << "1" << false << false << 1;
    QTest::newRow("0") << "0" << true << false << 0;
    QTest::newRow("1 with a blank") << " 1" << false << false << 1;
    QTest::newRow("two blanks") << "  " << true << true << -1;
    QTest::newRow("letter") << "x" << true << true << -1;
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

void TestConverterMath::rowsSkipLeftOutUnits()
{
    std::array<ShownFlag, kRowCount> flags;
    flags.fill(readShownFlag(QStringLiteral("1")));
    flags[0] = readShownFlag(QStringLiteral("0"));
    flags[2] = readShownFlag(QStringLiteral("0"));
    flags[10] = readShownFlag(QStringLiteral("  "));

    const auto normal = rowsOfUnits(flags, false);
    QCOMPARE(normal[0], -1);
    QCOMPARE(normal[1], 0);
    QCOMPARE(normal[2], -1);
    QCOMPARE(normal[3], 1);
    QCOMPARE(normal[10], -1);
    QCOMPARE(normal[11], 8);
    QCOMPARE(normal[48], 45);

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
    QCOMPARE(layout.scrollHeight, 5435);
    QCOMPARE(layout.buttonBarTop, 5795);
    QCOMPARE(layout.stripTop, 6315);
    QCOMPARE(layout.panelLimit, -8235);
    QCOMPARE(layout.sheetHeight, 12735);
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
    QCOMPARE(taller.panelLimit, 360);
    QCOMPARE(panelTopAfterResize(360, taller.panelLimit), 360);
    QCOMPARE(panelTopForScroll(9460, taller.panelLimit), 360);
}

void TestConverterMath::panelFollowsScrollAndResize()
{
    const int limit = panelLimit(5435);
    QCOMPARE(limit, -8235);
    QCOMPARE(panelTopForScroll(0, limit), 360);
    QCOMPARE(panelTopForScroll(285, limit), 75);
    QCOMPARE(panelTopForScroll(9460, limit), -8235);
    // A resize pulls a panel that stands at or below the new limit up to it, and leaves others.
    QCOMPARE(panelTopAfterResize(-8235, panelLimit(6935)), -6735);
    QCOMPARE(panelTopAfterResize(-9000, limit), -8235);
    QCOMPARE(panelTopAfterResize(-5000, limit), -5000);
}

void TestConverterMath::scrollValueBringsRowIntoSight_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("panelTop");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    // Button bar at 5795: rows 0..18 fit below the title row at the start.
    QTest::newRow("in sight") << 5 << 360 << 0 << 0;
    QTest::newRow("last row in sight") << 18 << 360 << 0 << 0;
    QTest::newRow("below the bar") << 19 << 360 << 0 << 285;
    QTest::newRow("far below") << 30 << 360 << 0 << 3420;
    QTest::newRow("above the title row") << 3 << -2490 << 2850 << 855;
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
    const int top = panelTopForScroll(result, panelLimit(5435)) + kRowHeight * row;
    QVERIFY(top >= 360);
    QVERIFY(top + kRowHeight <= 5795);
}

QTEST_MAIN(TestConverterMath)
#include "tst_convertermath.moc"
