// The temperature formulas and the conversion of the four boxes' texts, without their window.

#include "calculators/TemperatureMath.h"

#include <QTest>

#include <cmath>

using namespace crvn;
using temperature::Scale;

namespace
{

// Copies the four texts, in the order C, F, K, R, into a QStringList so that they compare against
// the tables' lists and are printed in full on a mismatch.
QStringList asList(const temperature::Texts& texts)
{
    return QStringList(texts.begin(), texts.end());
}

} // namespace

class TestTemperatureMath : public QObject
{
    Q_OBJECT

private slots:
    // init runs before every test function and before each of its data rows, so a row that
    // switches the default locale to de_DE cannot carry it into the next one.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void fahrenheitUsesTheFactorOnePointEight();
    void conversionTable_data();
    void conversionTable();
    void eachStepReadsTheTextTheStepBeforeWrote();
    void overflowEmptiesTheBoxesThatCannotBeShown_data();
    void overflowEmptiesTheBoxesThatCannotBeShown();
    void textThatIsNoNumberInAnyScaleEmptiesTheOthers_data();
    void textThatIsNoNumberInAnyScaleEmptiesTheOthers();
    void textThatIsNoNumberEmptiesTheOthers_data();
    void textThatIsNoNumberEmptiesTheOthers();
    void belowAbsoluteZeroConvertsToNothing_data();
    void belowAbsoluteZeroConvertsToNothing();
};

// Compares the formulas with the arithmetic written out: Fahrenheit as C × 1.8 + 32, and Celsius
// as ((F − 32) × 5) / 9, multiplying before dividing.
void TestTemperatureMath::fahrenheitUsesTheFactorOnePointEight()
{
    QCOMPARE(temperature::fahrenheitFromCelsius(37), 37 * 1.8 + 32);
    QCOMPARE(temperature::celsiusFromFahrenheit(98.6), ((98.6 - 32) * 5) / 9);
    // 671.67 R is 212 F and so 100 C on paper. The formula gives the double it computes, and the
    // rounding to 100 comes only with the text.
    QCOMPARE(temperature::celsiusFromRankine(671.67), 99.99999999999997);
}

// Each row types one text into one box. The other three are expected with up to 15 significant
// digits and no trailing zeros; for example, 1e2 F gives 37.7777777777778 C.
void TestTemperatureMath::conversionTable_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("edited");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected"); // C, F, K, R

    QTest::newRow("100 C") << "en_US" << int(Scale::Celsius) << "100"
                           << QStringList{"100", "212", "373.15", "671.67"};
    QTest::newRow("37 C shows 98.6 F")
        << "en_US" << int(Scale::Celsius) << "37" << QStringList{"37", "98.6", "310.15", "558.27"};
    QTest::newRow("-40 F") << "en_US" << int(Scale::Fahrenheit) << "-40"
                           << QStringList{"-40", "-40", "233.15", "419.67"};
    QTest::newRow("0 K") << "en_US" << int(Scale::Kelvin) << "0"
                         << QStringList{"-273.15", "-459.67", "0", "0"};
    // The raw quotient 99.99999999999997 reaches the other boxes as 100.
    QTest::newRow("671.67 R") << "en_US" << int(Scale::Rankine) << "671.67"
                              << QStringList{"100", "212", "373.15", "671.67"};
    // The edited box keeps its text as typed.
    QTest::newRow("edited text kept") << "en_US" << int(Scale::Celsius) << "100.0"
                                      << QStringList{"100.0", "212", "373.15", "671.67"};
    QTest::newRow("below absolute zero")
        << "en_US" << int(Scale::Kelvin) << "-10" << QStringList{"", "", "-10", ""};
    // Rankine comes from the Fahrenheit text. 0.1 K is -273.05 C, and -273.05 × 1.8 + 32 = -459.49
    // F. Then -459.49 + 459.67 in doubles is 0.180000000000007 to 15 digits, not 0.18.
    QTest::newRow("0.1 K") << "en_US" << int(Scale::Kelvin) << "0.1"
                           << QStringList{"-273.05", "-459.49", "0.1", "0.180000000000007"};
    QTest::newRow("1e2 F") << "en_US" << int(Scale::Fahrenheit) << "1e2"
                           << QStringList{"37.7777777777778", "1e2", "310.927777777778", "559.67"};
    // Kelvin comes from the rounded Celsius text: 273.15 − 270.372222222222 = 2.777777777778. That
    // has 13 digits, not the 15 that 5 / 1.8 would show.
    QTest::newRow("5 R") << "en_US" << int(Scale::Rankine) << "5"
                         << QStringList{"-270.372222222222", "-454.67", "2.777777777778", "5"};
    // The de_DE rows read and write a decimal comma, and the edited box keeps the typed trailing
    // zero of 37,50.
    QTest::newRow("de_DE 37,50 C") << "de_DE" << int(Scale::Celsius) << "37,50"
                                   << QStringList{"37,50", "99,5", "310,65", "559,17"};
    QTest::newRow("de_DE 2,50 R") << "de_DE" << int(Scale::Rankine) << "2,50"
                                  << QStringList{"-271,761111111111", "-457,17", "1,38888888888897",
                                                 "2,50"};
    QTest::newRow("de_DE -40,0 F") << "de_DE" << int(Scale::Fahrenheit) << "-40,0"
                                   << QStringList{"-40", "-40,0", "233,15", "419,67"};
}

// Only the edited entry is filled and the others stay default-constructed, so every non-empty
// expected text is one that convertFrom wrote. No locale is passed here, so convertFrom must read
// the default set just above.
void TestTemperatureMath::conversionTable()
{
    QFETCH(QString, locale);
    QFETCH(int, edited);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QLocale::setDefault(QLocale(locale));
    temperature::Texts texts;
    texts[edited] = typed;
    QCOMPARE(asList(temperature::convertFrom(Scale(edited), texts)), expected);
}

void TestTemperatureMath::eachStepReadsTheTextTheStepBeforeWrote()
{
    // In German the general form writes a decimal comma; Rankine is then formed from the
    // Fahrenheit text, read back in the same locale.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // Traced: 37,5 × 1,8 + 32 = 99,5 F and 37,5 + 273,15 = 310,65 K. Then 99,5 + 459,67 = 559,17
    // R, which works only if "99,5" parses as 99.5.
    temperature::Texts texts;
    texts[int(Scale::Celsius)] = QStringLiteral("37,5");
    QCOMPARE(asList(temperature::convertFrom(Scale::Celsius, texts)),
             (QStringList{"37,5", "99,5", "310,65", "559,17"}));
}

// A result that cannot be shown empties its box, and so does a step that reads such a box: no
// box is left showing the value of an earlier number.
void TestTemperatureMath::overflowEmptiesTheBoxesThatCannotBeShown_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("edited");
    QTest::addColumn<QStringList>("expected"); // C, F, K, R after "1e308"
    for (const char* locale : {"en_US", "de_DE"}) {
        // The lambda returns the row so that the caller can stream the edited scale and the
        // expected list after the locale column. The locale is put before the row name to keep
        // names unique.
        const auto row = [locale](const char* name) -> QTestData& {
            return QTest::addRow("%s %s", locale, name) << QString::fromLatin1(locale);
        };
        // 1e308 × 1.8 exceeds the largest double, so F is empty. K is 1e308 + 273.15, still 1e308,
        // written as 1E+308. R reads the empty F box and is empty as well.
        row("C: F and R overflow") << int(Scale::Celsius) << QStringList{"1e308", "", "1E+308", ""};
        // From F, the product (1e308 − 32) × 5 overflows before the division by 9, so C is empty
        // and K with it. R = 1e308 + 459.67 is still shown.
        row("F: C and K overflow")
            << int(Scale::Fahrenheit) << QStringList{"", "1e308", "", "1E+308"};
        row("K: F and R overflow") << int(Scale::Kelvin) << QStringList{"1E+308", "", "1e308", ""};
        row("R: all overflow") << int(Scale::Rankine) << QStringList{"", "", "", "1e308"};
    }
}

void TestTemperatureMath::overflowEmptiesTheBoxesThatCannotBeShown()
{
    QFETCH(QString, locale);
    QFETCH(int, edited);
    QFETCH(QStringList, expected);
    QLocale::setDefault(QLocale(locale));
    // The placeholders stand for an earlier conversion. None of them appears in any expected list,
    // so every box that cannot be shown must be emptied rather than left as it was.
    temperature::Texts texts{QStringLiteral("c"), QStringLiteral("f"), QStringLiteral("k"),
                             QStringLiteral("r")};
    texts[edited] = QStringLiteral("1e308");
    QCOMPARE(asList(temperature::convertFrom(Scale(edited), texts)), expected);
}

void TestTemperatureMath::textThatIsNoNumberInAnyScaleEmptiesTheOthers_data()
{
    QTest::addColumn<int>("edited");
    QTest::addColumn<QString>("typed");
    QTest::newRow("lone minus in C") << int(Scale::Celsius) << "-";
    QTest::newRow("lone point in F") << int(Scale::Fahrenheit) << ".";
    QTest::newRow("letters in K") << int(Scale::Kelvin) << "abc";
    QTest::newRow("number then letter in R") << int(Scale::Rankine) << "5x";
    // An empty text counts as no number too, and it empties the other boxes.
    QTest::newRow("empty") << int(Scale::Celsius) << "";
}

void TestTemperatureMath::textThatIsNoNumberInAnyScaleEmptiesTheOthers()
{
    QFETCH(int, edited);
    QFETCH(QString, typed);
    temperature::Texts texts{QStringLiteral("c"), QStringLiteral("f"), QStringLiteral("k"),
                             QStringLiteral("r")};
    texts[edited] = typed;
    // Value-initialised, so all four start empty and only the edited text is put back.
    temperature::Texts expected{};
    expected[edited] = typed;
    QCOMPARE(asList(temperature::convertFrom(Scale(edited), texts)), asList(expected));
}

// Each row is a text that the given locale does not read as a number: a comma in en_US, a blank
// inside the digits, English grouping in de_DE, or letters.
void TestTemperatureMath::textThatIsNoNumberEmptiesTheOthers_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed"); // into Fahrenheit, the others holding values of 100 C
    QTest::newRow("en_US lone minus") << "en_US"
                                      << "-";
    QTest::newRow("en_US empty") << "en_US"
                                 << "";
    QTest::newRow("en_US decimal comma") << "en_US"
                                         << "1,5";
    QTest::newRow("en_US blank inside") << "en_US"
                                        << "1 234";
    QTest::newRow("de_DE English grouping") << "de_DE"
                                            << "12,345.6";
    QTest::newRow("fr_FR letters") << "fr_FR"
                                   << "abc";
}

void TestTemperatureMath::textThatIsNoNumberEmptiesTheOthers()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    // The locale is passed as an argument while the default stays en_US from init. The de_DE and
    // fr_FR rows therefore show that this argument, not the default, decides how the text is read.
    const temperature::Texts after = temperature::convertFrom(
        temperature::Scale::Fahrenheit, {"100", typed, "373.15", "671.67"}, QLocale(locale));
    QCOMPARE(after, (temperature::Texts{"", typed, "", ""}));
}

// The two slots defined after this point still run, because their declarations in the class are
// what moc reads.
QTEST_MAIN(TestTemperatureMath)
#include "tst_temperaturemath.moc"

// Absolute zero itself converts on every scale; anything below it (the smallest step below, and
// -500 C as typed by hand) is no temperature and leaves the other three boxes empty, whatever
// they showed before.
void TestTemperatureMath::belowAbsoluteZeroConvertsToNothing_data()
{
    QTest::addColumn<int>("edited");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("below");
    // Absolute zero for each scale, indexed by the Scale values 0 to 3 in the order C, F, K, R,
    // which the loop casts back.
    const double zero[] = {-273.15, -459.67, 0, 0};
    const char* const names[] = {"C", "F", "K", "R"};
    for (int scale = 0; scale < 4; ++scale) {
        // Checked in the data function itself, so a wrong absoluteZero fails this test function
        // before any of its rows runs.
        QCOMPARE(temperature::absoluteZero(Scale(scale)), zero[scale]);
        QTest::addRow("%s at absolute zero", names[scale]) << scale << zero[scale] << false;
        QTest::addRow("%s just below", names[scale])
            << scale << std::nextafter(zero[scale], -1e9) << true;
        QTest::addRow("%s -500", names[scale]) << scale << -500.0 << true;
        QTest::addRow("%s 20", names[scale]) << scale << 20.0 << false;
    }
}

void TestTemperatureMath::belowAbsoluteZeroConvertsToNothing()
{
    QFETCH(int, edited);
    QFETCH(double, value);
    QFETCH(bool, below);
    QCOMPARE(temperature::belowAbsoluteZero(Scale(edited), value), below);
    temperature::Texts texts{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                             QStringLiteral("4")}; // an earlier conversion
    // With 17 significant digits the text parses back to exactly the same double. With fewer, the
    // step below zero could round back to zero itself and count as a temperature.
    texts[edited] = QString::number(value, 'g', 17);
    const temperature::Texts after = temperature::convertFrom(Scale(edited), texts);
    QCOMPARE(after[edited], texts[edited]);
    for (int i = 0; i < 4; ++i) {
        // The three other boxes are empty exactly in the rows below zero; at zero and at 20 they
        // must hold new values.
        if (i != edited)
            QCOMPARE(after[i].isEmpty(), below);
    }
}
