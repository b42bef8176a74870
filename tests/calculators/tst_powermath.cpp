// The dB and dBm formulas without their window.

#include "calculators/PowerMath.h"

#include <QtTest>

#include <cmath>

using namespace crvn;

class TestPowerMath : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void formulas();
    void texts_data();
    void texts();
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

void TestPowerMath::texts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("linear");   // "dB" after typing into "dBm"
    QTest::addColumn<QString>("decibels"); // "dBm" after typing into "dB"
    QTest::newRow("en_US 1000") << "en_US"
                                << "1000"
                                << "1E+100"
                                << "30";
    QTest::newRow("en_US 0") << "en_US"
                             << "0"
                             << "1"
                             << "Error";
    QTest::newRow("en_US overflow") << "en_US"
                                    << "3083"
                                    << ""
                                    << "34.8897352472651";
    // A text that is no number leaves no value of an earlier text in the other box.
    QTest::newRow("en_US lone minus") << "en_US"
                                      << "-"
                                      << ""
                                      << "";
    QTest::newRow("en_US empty") << "en_US"
                                 << ""
                                 << ""
                                 << "";
    QTest::newRow("en_US decimal comma") << "en_US"
                                         << "1,5"
                                         << ""
                                         << "";
    QTest::newRow("de_DE decimal comma") << "de_DE"
                                         << "0,5"
                                         << "1,12201845430196"
                                         << "-3,01029995663981";
    QTest::newRow("de_DE English grouping") << "de_DE"
                                            << "12,345.6"
                                            << ""
                                            << "";
}

void TestPowerMath::texts()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, linear);
    QFETCH(QString, decibels);
    QCOMPARE(power::linearTextFor(typed, QLocale(locale)), linear);
    QCOMPARE(power::decibelTextFor(typed, QLocale(locale)), decibels);
}

QTEST_MAIN(TestPowerMath)
#include "tst_powermath.moc"
