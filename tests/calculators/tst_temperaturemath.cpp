// The temperature formulas without their window.

#include "calculators/TemperatureMath.h"

#include <QTest>

using namespace crvn;

class TestTemperatureMath : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void fahrenheitUsesTheFactorOnePointEight();
};

void TestTemperatureMath::fahrenheitUsesTheFactorOnePointEight()
{
    QCOMPARE(temperature::fahrenheitFromCelsius(37), 37 * 1.8 + 32);
    QCOMPARE(temperature::celsiusFromFahrenheit(98.6), ((98.6 - 32) * 5) / 9);
    QCOMPARE(temperature::celsiusFromRankine(671.67), 99.99999999999997);
}

QTEST_MAIN(TestTemperatureMath)
#include "tst_temperaturemath.moc"
