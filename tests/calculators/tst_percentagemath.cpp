// The percentage table's arithmetic without its window: the pattern for a decimal choice and
// the share of a weight.

#include "calculators/PercentageMath.h"

#include <QTest>

using namespace crvn;

class TestPercentageMath : public QObject
{
    Q_OBJECT

private slots:
    // Puts the default locale back to en_US, because recalculate() sets it per row, and one of its
    // rows uses de_DE. Without this, that setting would stay in place for later test functions.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void patternForChoice_data();
    void patternForChoice();
    void shareOfAWeight();
    void recalculate_data();
    void recalculate();
};

// The rows show which texts give a fixed number of decimals. Only plain digit strings from 0 to 14
// do, and they give "##,##0" followed by a point and that many zeros. Any other text (15, empty,
// letters, a leading zero or blank, a minus sign) gives "Percent".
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
    // 15 is the first count that is refused, so it falls back to "Percent" like any text that is
    // not a number.
    QTest::newRow("15") << "15"
                        << "Percent";
    QTest::newRow("empty") << ""
                           << "Percent";
    QTest::newRow("letters") << "abc"
                             << "Percent";
    // "04" is refused even though its value is 4, so the choice is matched as text rather than
    // read leniently as a number.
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

// shareText takes a weight's text, the total and a pattern. Here 1 of 4 with one decimal gives
// "25.0%". A weight that is not a number gives an empty text, whatever the total.
void TestPercentageMath::shareOfAWeight()
{
    QCOMPARE(percentage::shareText(QStringLiteral("1"), 4, QStringLiteral("##,##0.0%")),
             QStringLiteral("25.0%"));
    QCOMPARE(percentage::shareText(QStringLiteral("x"), 4, QStringLiteral("Percent")), QString());
    QCOMPARE(percentage::shareText(QStringLiteral("x"), 0, QStringLiteral("Percent")), QString());
    // A total of 0 has no shares: the box shows none rather than keep an earlier table's.
    QCOMPARE(percentage::shareText(QStringLiteral("0"), 0, QStringLiteral("Percent")), QString());
    // A total beyond the largest double is no total, and no share is formed from it.
    QCOMPARE(percentage::totalWeight({"1e308", "1e308", "5"}), std::nullopt);
    // Here the expected total is 5, so weights of 1e308 and -1e308 cancel instead of the total
    // being refused. Two 1e308 weights, in contrast, exceed the largest double.
    QCOMPARE(percentage::totalWeight({"1e308", "-1e308", "5"}), std::optional<double>(5));
    // With an overflowing total, recalculate leaves the total text empty and gives one empty share
    // for each of the three weights passed in.
    const percentage::Table overflowing =
        percentage::recalculate({"1e308", "1e308", "5"}, QStringLiteral("4"));
    QCOMPARE(overflowing.total, QString());
    QCOMPARE(overflowing.shares, QStringList(3, QString()));
}

// Each row sets the default locale and a decimal choice, then gives the weights and the texts
// expected for the total and for each share.
void TestPercentageMath::recalculate_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("weights");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("shares");

    QTest::newRow("1 1 2, four decimals") << "en_US"
                                          << "4" << QStringList{"1", "1", "2"} << "4"
                                          << QStringList{"25.0000%", "25.0000%", "50.0000%"};
    QTest::newRow("twelve decimals typed")
        << "en_US"
        << "12" << QStringList{"1", "1", "2"} << "4"
        << QStringList{"25.000000000000%", "25.000000000000%", "50.000000000000%"};
    // The "Percent" pattern gives two decimals, as in 25.00%.
    QTest::newRow("other choice gives Percent")
        << "en_US"
        << "abc" << QStringList{"1", "1", "2"} << "4" << QStringList{"25.00%", "25.00%", "50.00%"};
    QTest::newRow("empty choice gives Percent")
        << "en_US"
        << "" << QStringList{"1", "3"} << "4" << QStringList{"25.00%", "75.00%"};
    // Negative weights take part in the total: 3 + (-1) = 2, so the shares are 3/2 = 150% and -1/2
    // = -50%.
    QTest::newRow("negative weight counts")
        << "en_US"
        << "4" << QStringList{"3", "-1"} << "2" << QStringList{"150.0000%", "-50.0000%"};
    // "abc" adds nothing to the total (1 + 3 = 4), and its own share is empty.
    QTest::newRow("weight that is no number")
        << "en_US"
        << "0" << QStringList{"1", "abc", "3"} << "4" << QStringList{"25%", "", "75%"};
    // As doubles, 0.1 + 0.2 is slightly above 0.3, yet the total is expected to read "0.3". The
    // shares 1/3 and 2/3 round to one decimal.
    QTest::newRow("0.1 and 0.2 total 0.3")
        << "en_US"
        << "1" << QStringList{"0.1", "0.2"} << "0.3" << QStringList{"33.3%", "66.7%"};
    // Weights written with en_US group separators are accepted. The total, however, is expected
    // without grouping, as "4000".
    QTest::newRow("grouped weights")
        << "en_US"
        << "2" << QStringList{"1,000", "3,000"} << "4000" << QStringList{"25.00%", "75.00%"};
    // Shares use the pattern's grouping: 1001 / 1 is 100,100%.
    QTest::newRow("large shares are grouped")
        << "en_US"
        << "0" << QStringList{"1001", "-1000"} << "1" << QStringList{"100,100%", "-100,000%"};
    // Under de_DE, "1,5" reads as 1.5, so the total is 2 and the shares 75,0% and 25,0% use a
    // decimal comma.
    QTest::newRow("german decimal comma")
        << "de_DE"
        << "1" << QStringList{"1,5", "0,5"} << "2" << QStringList{"75,0%", "25,0%"};
}

void TestPercentageMath::recalculate()
{
    QFETCH(QString, locale);
    QFETCH(QString, choice);
    QFETCH(QStringList, weights);
    QFETCH(QString, total);
    QFETCH(QStringList, shares);
    QLocale::setDefault(QLocale(locale));

    // Unused rows are filled with empty texts up to kRowCount, so recalculate always gets a full
    // table. Those rows must then come back with empty shares.
    QStringList all = weights;
    while (all.size() < percentage::kRowCount)
        all << QString();
    const percentage::Table table = percentage::recalculate(all, choice);
    // This check ties the pattern stored in the table to patternForChoice, so the two cannot drift
    // apart.
    QCOMPARE(table.pattern, percentage::patternForChoice(choice));
    QCOMPARE(table.total, total);
    QCOMPARE(table.shares.size(), percentage::kRowCount);
    for (int i = 0; i < percentage::kRowCount; ++i) {
        // Rows past the ones the data lists are expected to have an empty share.
        const QString share = i < shares.size() ? shares[i] : QString();
        QCOMPARE(table.shares[i], share);
    }
}

QTEST_MAIN(TestPercentageMath)
#include "tst_percentagemath.moc"
