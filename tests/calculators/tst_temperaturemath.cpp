// The temperature formulas without their window.

#include "calculators/TemperatureMath.h"

#include <QtTest>

using namespace crvn;

class TestTemperatureMath : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void fahrenheitUsesTheFactorOnePointEight();
    void textThatIsNoNumberEmptiesTheOthers_data();
    void textThatIsNoNumberEmptiesTheOthers();
};

void TestTemperatureMath::fahrenheitUsesTheFactorOnePointEight()
{
    QCOMPARE(temperature::fahrenheitFromCelsius(37), 37 * 1.8 + 32);
    QCOMPARE(temperature::celsiusFromFahrenheit(98.6), ((98.6 - 32) * 5) / 9);
    QCOMPARE(temperature::celsiusFromRankine(671.67), 99.99999999999997);
}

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
    const temperature::Texts after = temperature::convertFrom(
        temperature::Scale::Fahrenheit, {"100", typed, "373.15", "671.67"}, QLocale(locale));
    QCOMPARE(after, (temperature::Texts{"", typed, "", ""}));
}

QTEST_MAIN(TestTemperatureMath)
#include "tst_temperaturemath.moc"
