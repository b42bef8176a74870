// The dB and dBm formulas and the texts they give the two boxes, without their window.

#include "calculators/PowerMath.h"

#include <QTest>

#include <cmath>

using namespace crvn;

class TestPowerMath : public QObject
{
    Q_OBJECT

private slots:
    // Reset before the test functions because several rows switch the default locale to de_DE.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void formulas();
    void decibelsToLinear_data();
    void decibelsToLinear();
    void linearToDecibels_data();
    void linearToDecibels();
    void texts_data();
    void texts();
};

// linearFromDecibels(30) is 10^(30/10) = 1000. The exact result 29.999999999999996 for 1000 is the
// double's own rounding; the texts show it as "30". Zero and negative values have no logarithm, so
// they give no value. 10^308.2 still fits in a double, while 10^308.3 is beyond the largest one.
void TestPowerMath::formulas()
{
    QCOMPARE(power::linearFromDecibels(30), std::optional<double>(std::pow(10.0, 3.0)));
    QCOMPARE(power::decibelsFromLinear(1000), std::optional<double>(29.999999999999996));
    QCOMPARE(power::decibelsFromLinear(0), std::nullopt);
    QCOMPARE(power::decibelsFromLinear(-5), std::nullopt);
    QVERIFY(power::linearFromDecibels(3082));
    QCOMPARE(power::linearFromDecibels(3083), std::nullopt);
}

// The text of "dB" for the text in "dBm".
void TestPowerMath::decibelsToLinear_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("dbm");
    QTest::addColumn<QString>("db");
    QTest::newRow("30") << "en_US"
                        << "30"
                        << "1000";
    QTest::newRow("0") << "en_US"
                       << "0"
                       << "1";
    // Results show up to 15 significant digits: 10^-0.3 = 0.501187233627272.
    QTest::newRow("-3") << "en_US"
                        << "-3"
                        << "0.501187233627272";
    QTest::newRow("1e1") << "en_US"
                         << "1e1"
                         << "10";
    QTest::newRow("30.0") << "en_US"
                          << "30.0"
                          << "1000";
    QTest::newRow("-10") << "en_US"
                         << "-10"
                         << "0.1";
    QTest::newRow("lone minus") << "en_US"
                                << "-"
                                << "";
    QTest::newRow("letters") << "en_US"
                             << "abc"
                             << "";
    // The whole text must be a number. A number followed by letters gives an empty box, not the
    // value of its leading digits.
    QTest::newRow("number then letters") << "en_US"
                                         << "4000x"
                                         << "";
    // Large results switch to an exponent form with a capital E and a sign, as in "1E+300".
    QTest::newRow("3000") << "en_US"
                          << "3000"
                          << "1E+300";
    QTest::newRow("400") << "en_US"
                         << "400"
                         << "1E+40";
    // 10^40.05 keeps its 15 significant digits in front of the exponent.
    QTest::newRow("400.5 fits") << "en_US"
                                << "400.5"
                                << "1.12201845430196E+40";
    // 10^308.3 overflows: "dB" is emptied rather than keep the value of "308".
    QTest::newRow("overflow empties the box") << "en_US"
                                              << "3083"
                                              << "";
    // 10^400 is beyond any double, so the box is emptied.
    QTest::newRow("4000 overflows") << "en_US"
                                    << "4000"
                                    << "";
    // Under de_DE both the input and the result use a decimal comma.
    QTest::newRow("de_DE -3") << "de_DE"
                              << "-3"
                              << "0,501187233627272";
    QTest::newRow("de_DE 30,0") << "de_DE"
                                << "30,0"
                                << "1000";
    QTest::newRow("de_DE 2,5") << "de_DE"
                               << "2,5"
                               << "1,77827941003892";
    QTest::newRow("de_DE 400,5 fits") << "de_DE"
                                      << "400,5"
                                      << "1,12201845430196E+40";
    QTest::newRow("de_DE 4000 overflows") << "de_DE"
                                          << "4000"
                                          << "";
    QTest::newRow("de_DE letters") << "de_DE"
                                   << "400x"
                                   << "";
}

void TestPowerMath::decibelsToLinear()
{
    QFETCH(QString, locale);
    QFETCH(QString, dbm);
    QFETCH(QString, db);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(power::linearTextFor(dbm), db);
}

// The text of "dBm" for the text in "dB".
void TestPowerMath::linearToDecibels_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("db");
    QTest::addColumn<QString>("dbm");
    QTest::newRow("1000 shows 30") << "en_US"
                                   << "1000"
                                   << "30";
    QTest::newRow("1000.0") << "en_US"
                            << "1000.0"
                            << "30";
    // 10·log10(2) = 3.01029995663981, shown to 15 significant digits.
    QTest::newRow("2") << "en_US"
                       << "2"
                       << "3.01029995663981";
    QTest::newRow("5") << "en_US"
                       << "5"
                       << "6.98970004336019";
    QTest::newRow("1") << "en_US"
                       << "1"
                       << "0";
    QTest::newRow("0.001") << "en_US"
                           << "0.001"
                           << "-30";
    // A number with no logarithm shows "Error". This is unlike a text that is not a number at all,
    // which leaves the box empty.
    QTest::newRow("0") << "en_US"
                       << "0"
                       << "Error";
    QTest::newRow("-5") << "en_US"
                        << "-5"
                        << "Error";
    QTest::newRow("lone minus") << "en_US"
                                << "-"
                                << "";
    QTest::newRow("point") << "en_US"
                           << "."
                           << "";
    QTest::newRow("de_DE 0,5") << "de_DE"
                               << "0,5"
                               << "-3,01029995663981";
    // A trailing zero does not change the value read, so the result is the same as for "0,5".
    QTest::newRow("de_DE 0,50") << "de_DE"
                                << "0,50"
                                << "-3,01029995663981";
    QTest::newRow("de_DE 0") << "de_DE"
                             << "0"
                             << "Error";
}

void TestPowerMath::linearToDecibels()
{
    QFETCH(QString, locale);
    QFETCH(QString, db);
    QFETCH(QString, dbm);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(power::decibelTextFor(db), dbm);
}

// The same typed text is fed into both directions, as if it had been typed into either box. For
// example, "1000" gives 10^100 = "1E+100" as "dB" and 10·log10(1000) = "30" as "dBm".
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
    // 3083 overflows as dBm, yet as a linear value it gives the plain 10·log10(3083) =
    // 34.8897352472651.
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
    // en_US refuses "1,5" in both directions, so a comma placed as a decimal separator is not
    // accepted there.
    QTest::newRow("en_US decimal comma") << "en_US"
                                         << "1,5"
                                         << ""
                                         << "";
    // Under de_DE, "0,5" gives 10^0.05 = 1,12201845430196 one way and 10·log10(0.5) =
    // -3,01029995663981 the other.
    QTest::newRow("de_DE decimal comma") << "de_DE"
                                         << "0,5"
                                         << "1,12201845430196"
                                         << "-3,01029995663981";
    // English grouping with a point for decimals is refused under de_DE in both directions.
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
    // These calls pass the locale as an argument rather than setting the default. The other tests
    // use the one-argument form with the default locale set.
    QCOMPARE(power::linearTextFor(typed, QLocale(locale)), linear);
    QCOMPARE(power::decibelTextFor(typed, QLocale(locale)), decibels);
}

QTEST_MAIN(TestPowerMath)
#include "tst_powermath.moc"
