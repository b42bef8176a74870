// The percentage table's arithmetic without its window: the pattern for a decimal choice and
// the share of a weight.

#include "calculators/PercentageMath.h"

#include <QTest>

using namespace crvn;

class TestPercentageMath : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void patternForChoice_data();
    void patternForChoice();
    void shareOfAWeight();
};

void TestPercentageMath::patternForChoice_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("0") << "0"
                       << "##,##0%";
    QTest::newRow("1") << "1"
                       << "##,##0.0%";
    QTest::newRow("4") << "4"
                       << "##,##0.0000%";
    QTest::newRow("10") << "10"
                        << "##,##0.0000000000%";
    QTest::newRow("11 typed") << "11"
                              << "##,##0.00000000000%";
    QTest::newRow("14 typed") << "14"
                              << "##,##0.00000000000000%";
    QTest::newRow("15") << "15"
                        << "Percent";
    QTest::newRow("empty") << ""
                           << "Percent";
    QTest::newRow("letters") << "abc"
                             << "Percent";
    QTest::newRow("leading zero") << "04"
                                  << "Percent";
    QTest::newRow("blank before") << " 4"
                                  << "Percent";
    QTest::newRow("minus") << "-1"
                           << "Percent";
}

void TestPercentageMath::patternForChoice()
{
    QFETCH(QString, choice);
    QFETCH(QString, pattern);
    QCOMPARE(percentage::patternForChoice(choice), pattern);
}

void TestPercentageMath::shareOfAWeight()
{
    QCOMPARE(percentage::shareText(QStringLiteral("1"), 4, QStringLiteral("##,##0.0%")),
             std::optional<QString>(QStringLiteral("25.0%")));
    QCOMPARE(percentage::shareText(QStringLiteral("x"), 4, QStringLiteral("Percent")),
             std::optional<QString>(QString()));
    QCOMPARE(percentage::shareText(QStringLiteral("x"), 0, QStringLiteral("Percent")),
             std::optional<QString>(QString()));
    QCOMPARE(percentage::shareText(QStringLiteral("0"), 0, QStringLiteral("Percent")),
             std::nullopt);
    QCOMPARE(percentage::totalWeight({"1e308", "1e308", "5"}), 1e308 + 5);
}

QTEST_MAIN(TestPercentageMath)
#include "tst_percentagemath.moc"
