// The dB and dBm formulas without their window.

#include "calculators/PowerMath.h"

#include <QTest>

#include <cmath>

using namespace crvn;

class TestPowerMath : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void formulas();
};

void TestPowerMath::formulas()
{
    QCOMPARE(power::linearFromDecibels(30), std::optional<double>(std::pow(10.0, 3.0)));
    QCOMPARE(power::decibelsFromLinear(1000), std::optional<double>(29.999999999999996));
    QCOMPARE(power::decibelsFromLinear(0), std::nullopt);
    QCOMPARE(power::decibelsFromLinear(-5), std::nullopt);
    QVERIFY(power::linearFromDecibels(3082));
    QCOMPARE(power::linearFromDecibels(3083), std::nullopt);
}

QTEST_MAIN(TestPowerMath)
#include "tst_powermath.moc"
