// The loan calculator's arithmetic without its window: the three formulas, the money and term
// texts, the rounding through the general form and the search for a rate.

#include "calculators/LoanMath.h"
#include "format/Format.h"

#include <QTest>

#include <cmath>
#include <random>

using namespace crvn;

class TestLoanMath : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void formulas();
    void unpayableAndFailingFormulas();
    void currencySymbolIsDroppedWhereverItStands_data();
    void currencySymbolIsDroppedWhereverItStands();
    void moneyHeadings_data();
    void moneyHeadings();
    void termTexts_data();
    void termTexts();
    void minimumPaymentText();
    void generalFormRounding();
    void generalFormRoundingMatchesTheText();
    void rateSteps_data();
    void rateSteps();
    void singlePrecisionFractionRoundsDown();
    void rateSearch_data();
    void rateSearch();
    void zeroRate_data();
    void zeroRate();
};

void TestLoanMath::formulas()
{
    QCOMPARE(loan::termInMonths(30, true), 360.0);
    QCOMPARE(loan::termInMonths(30, false), 30.0);

    const auto payment = loan::monthlyPayment(100000, 6, 360);
    QVERIFY(payment);
    QVERIFY(std::abs(*payment - 599.5505251527569) < 1e-9);
    const auto oneYear = loan::monthlyPayment(10000, 12, 12);
    QVERIFY(oneYear && std::abs(*oneYear - 888.4878867834166) < 1e-9);

    const auto amount = loan::loanAmount(888.49, 12, 12);
    QVERIFY(amount && std::abs(*amount - 10000.02378441636) < 1e-7);

    const auto term = loan::loanTerm(10000, 12, 888.49);
    QVERIFY(term && term->payable);
    QVERIFY(std::abs(term->years - 1) < 1e-4);
    QCOMPARE(term->months, term->years * 12);
}

void TestLoanMath::unpayableAndFailingFormulas()
{
    // A payment equal to the monthly interest repays nothing.
    const auto equal = loan::loanTerm(10000, 12, 100);
    QVERIFY(equal && !equal->payable);
    QCOMPARE(equal->minimumPayment, 100.0);
    const auto below = loan::loanTerm(10000, 12, 50);
    QVERIFY(below && !below->payable);

    QVERIFY(!loan::monthlyPayment(10000, 0, 0));        // 0 %, no payments
    QVERIFY(!loan::monthlyPayment(10000, 12, 0));       // term 0
    QVERIFY(!loan::monthlyPayment(10000, -2400, 12.5)); // negative base, broken power
    QVERIFY(!loan::monthlyPayment(1e300, 1e300, 12));   // overflow
    QVERIFY(!loan::loanAmount(1e300, 0, 1e300));        // 0 %, overflow
    QVERIFY(!loan::loanAmount(888.49, 12, 0));
    QVERIFY(!loan::loanTerm(10000, 12, 0));     // division by zero
    QVERIFY(!loan::loanTerm(0, 1e-300, 100));   // ln 1 / ln 1
    QVERIFY(!loan::loanTerm(10000, -1200, 50)); // 1200 / 0
    QVERIFY(!loan::loanTerm(10000, -1300, 50)); // logarithm of a negative number
}

void TestLoanMath::currencySymbolIsDroppedWhereverItStands_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("number");
    QTest::newRow("symbol first") << "en_US"
                                  << "$1.00"
                                  << "1.00";
    QTest::newRow("symbol after a sign") << "en_US"
                                         << "-$12.50"
                                         << "-12.50";
    QTest::newRow("symbol last") << "de_DE" << QString::fromUtf8("1,00\u00a0€") << "1,00";
    QTest::newRow("symbol last, grouped")
        << "de_DE" << QString::fromUtf8("1.234,50 €") << "1.234,50";
    QTest::newRow("no symbol") << "en_US"
                               << "7.25"
                               << "7.25";
}

void TestLoanMath::currencySymbolIsDroppedWhereverItStands()
{
    QFETCH(QString, locale);
    QFETCH(QString, money);
    QFETCH(QString, number);
    QCOMPARE(loan::withoutCurrencySymbol(money, QLocale(locale)), number);
}

void TestLoanMath::moneyHeadings_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("heading");
    QTest::newRow("en_US") << "en_US"
                           << "Amount of Loan"
                           << "Amount of Loan ($)";
    QTest::newRow("de_DE") << "de_DE"
                           << "Monthly Payment" << QString::fromUtf8("Monthly Payment (€)");
    QTest::newRow("en_GB") << "en_GB"
                           << "Amount of Loan" << QString::fromUtf8("Amount of Loan (£)");
    QTest::newRow("no currency symbol") << "C"
                                        << "Amount of Loan"
                                        << "Amount of Loan";
}

void TestLoanMath::moneyHeadings()
{
    QFETCH(QString, locale);
    QFETCH(QString, caption);
    QFETCH(QString, heading);
    const QLocale inLocale = locale == u"C" ? QLocale::c() : QLocale(locale);
    QCOMPARE(loan::moneyHeading(caption, inLocale), heading);
}

void TestLoanMath::termTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("years");
    QTest::addColumn<QString>("text");
    QTest::newRow("en_US") << "en_US" << 1.0 << "1.00 Years or\r\n12.00 Months";
    QTest::newRow("rounded") << "en_US" << 2.5049 << "2.50 Years or\r\n30.06 Months";
    QTest::newRow("grouped") << "en_US" << 100.0 << "100.00 Years or\r\n1,200.00 Months";
    // The symbol after the number goes without cutting a digit off the front.
    QTest::newRow("de_DE") << "de_DE" << 1.0 << "1,00 Years or\r\n12,00 Months";
}

void TestLoanMath::termTexts()
{
    QFETCH(QString, locale);
    QFETCH(double, years);
    QFETCH(QString, text);
    QCOMPARE(loan::termText(years, years * 12, QLocale(locale)), text);
}

void TestLoanMath::minimumPaymentText()
{
    QCOMPARE(loan::minimumPaymentText(100, QLocale(QStringLiteral("en_US"))),
             QStringLiteral("Your Minimum Monthly Payment Is $100.00"));
}

void TestLoanMath::generalFormRounding()
{
    QCOMPARE(loan::throughGeneralForm(0.1 + 0.2), 0.3);
    double rate = 0.001;
    for (int i = 0; i < 11998; ++i)
        rate = loan::throughGeneralForm(rate + 0.001);
    QCOMPARE(rate, 11.999);
    QCOMPARE(loan::throughGeneralForm(1.0 / 3), 0.333333333333333);
    QCOMPARE(loan::throughGeneralForm(-2.0 / 3), -0.666666666666667);
    QCOMPARE(loan::throughGeneralForm(0.0), 0.0);
    QCOMPARE(loan::throughGeneralForm(1e300 / 7), 1.42857142857143e299);
}

// The rounding gives what writing the general form and reading it back gives.
void TestLoanMath::generalFormRoundingMatchesTheText()
{
    const auto viaText = [](double v) { return *fmt::toNumber(fmt::generalForm(v)); };
    int checked = 0;
    double rate = 0.001;
    for (const double step : {0.001, 0.01, 0.1, 1.0}) {
        for (int i = 0; i < 20000; ++i) {
            const double sum = rate + step;
            if (loan::throughGeneralForm(sum) != viaText(sum))
                QFAIL(qPrintable(QString::number(sum, 'g', 17)));
            rate = viaText(sum);
            ++checked;
        }
    }
    std::mt19937_64 random(2002);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 18);
    for (int i = 0; i < 50000; ++i) {
        const double v = mantissa(random) * std::pow(10.0, exponent(random));
        // and numbers that sit on a tie of the 15th digit
        const double tie = viaText(v) + 0.5 * std::pow(10.0, std::floor(std::log10(v)) - 14);
        for (const double x : {v, -v, tie}) {
            if (loan::throughGeneralForm(x) != viaText(x))
                QFAIL(qPrintable(QString::number(x, 'g', 17)));
            ++checked;
        }
    }
    QVERIFY(checked > 200000);
}

void TestLoanMath::rateSteps_data()
{
    QTest::addColumn<double>("wanted");
    QTest::addColumn<float>("payment");
    QTest::addColumn<double>("step");
    QTest::newRow("far below") << 1000.0 << 100.0f << 1.0;
    QTest::newRow("just below 0.8") << 1000.0 << 799.99f << 1.0;
    QTest::newRow("at 0.8") << 1000.0 << 800.0f << 0.1;
    QTest::newRow("at 0.9") << 1000.0 << 900.0f << 0.01;
    QTest::newRow("just below 0.95") << 1000.0 << 949.99f << 0.01;
    QTest::newRow("at 0.95") << 1000.0 << 950.0f << 0.001;
    QTest::newRow("above the wanted payment") << 1000.0 << 2000.0f << 0.001;
    // 0.95 x 888.49 rounds down in single precision: a payment equal to the rounded fraction
    // is at 0.95 there, though below it in double precision.
    QTest::newRow("single-precision fraction") << 888.49 << float(0.95 * 888.49) << 0.001;
}

void TestLoanMath::rateSteps()
{
    QFETCH(double, wanted);
    QFETCH(float, payment);
    QFETCH(double, step);
    QCOMPARE(loan::rateSearchStep(payment, wanted), std::optional<double>(step));
}

void TestLoanMath::singlePrecisionFractionRoundsDown()
{
    // The premise of the last row above.
    QVERIFY(double(float(0.95 * 888.49)) < 0.95 * 888.49);
}

void TestLoanMath::rateSearch_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("months");
    QTest::addColumn<double>("wanted");
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<long>("payments");
    QTest::newRow("888.49 over a year") << 10000.0 << 12.0 << 888.49 << 11.999 << true << -1L;
    // A payment below amount / months repays less than the amount: no rate from 0 up (the
    // rows of zeroRate tell it so), and no payment is computed.
    QTest::newRow("800 over a year") << 10000.0 << 12.0 << 800.0 << 0.0 << false << 0L;
    // A large step overshoots and the rate reached is kept.
    QTest::newRow("overshoot with step 1") << 1e6 << 1e4 << 500.0 << 1.001 << true << 2L;
    // A payment no rate reaches: up to the limit in steps of 1, the search passes 1000.
    QTest::newRow("unreachable") << 1000.0 << 12.0 << 1e6 << 1000.001 << true << 1001L;
    // A payment that stays just under the wanted one at every rate: a million steps.
    QTest::newRow("worst case") << -1000.0 << -1.0 << 1000.5 << 1000.001 << true << 1000001L;
    // A term of 0 fails at the first payment: the last rate tried is 0.001.
    QTest::newRow("term 0") << 10000.0 << 0.0 << 800.0 << 0.001 << false << 1L;
}

void TestLoanMath::rateSearch()
{
    QFETCH(double, amount);
    QFETCH(double, months);
    QFETCH(double, wanted);
    QFETCH(double, rate);
    QFETCH(bool, finished);
    QFETCH(long, payments);
    const loan::RateSearch search = loan::searchRate(amount, months, wanted);
    QCOMPARE(fmt::formatNumber(search.rate, QStringLiteral("0.000")),
             fmt::formatNumber(rate, QStringLiteral("0.000")));
    QCOMPARE(search.finished, finished);
    if (payments >= 0)
        QCOMPARE(search.payments, payments);
}

// At 0 % each of the four unknowns follows from repaying in equal parts: the payment is the
// amount divided by the payments, the amount the payment times the payments, the term the amount
// divided by the payment, and a payment of amount / payments (to the cent) has the rate 0. A
// payment below that needs a rate below 0, which is told rather than searched for.
void TestLoanMath::zeroRate_data()
{
    QTest::addColumn<QString>("unknown");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("months");
    QTest::addColumn<double>("payment");
    QTest::addColumn<double>("expected"); // the unknown; NaN where there is none
    const double none = std::nan("");
    struct Row {
        const char* name;
        const char* unknown;
        double amount, months, payment, expected;
    };
    const Row rows[] = {
        {"payment, 1200 over a year", "payment", 1200, 12, 0, 100},
        {"payment, 10000 over a year", "payment", 10000, 12, 0, 10000.0 / 12},
        {"payment, 200000 over 30 years", "payment", 200000, 360, 0, 200000.0 / 360},
        {"payment, a negative amount", "payment", -1200, 12, 0, -100},
        {"payment, no payments", "payment", 1200, 0, 0, none},
        {"amount, 100 over a year", "amount", 0, 12, 100, 1200},
        {"amount, months 360", "amount", 0, 360, 555.56, 555.56 * 360},
        {"term, 1200 at 100", "term", 1200, 0, 100, 12},
        {"term, 1000 at 300", "term", 1000, 0, 300, 1000.0 / 300},
        {"term, payment 0 repays nothing", "term", 1200, 0, 0, none},
        {"term, payment below 0 repays nothing", "term", 1200, 0, -5, none},
        {"rate, the payment at 0 %", "rate", 1200, 12, 100, 0},
        {"rate, within half a cent", "rate", 10000, 12, 833.33, 0},
        {"rate, below it: below 0 %", "rate", 1200, 12, 99, none},
        // a cent above: searched, and the first rate whose payment lies within a cent of it is kept
        {"rate, a cent above: searched", "rate", 1200, 12, 100.01, 0.002},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.unknown) << row.amount << row.months
                                << row.payment << row.expected;
}

void TestLoanMath::zeroRate()
{
    QFETCH(QString, unknown);
    QFETCH(double, amount);
    QFETCH(double, months);
    QFETCH(double, payment);
    QFETCH(double, expected);
    const bool answered = !std::isnan(expected);
    if (unknown == u"payment") {
        const auto found = loan::monthlyPayment(amount, 0, months);
        QCOMPARE(found.has_value(), answered);
        if (answered)
            QCOMPARE(*found, expected);
    } else if (unknown == u"amount") {
        const auto found = loan::loanAmount(payment, 0, months);
        QVERIFY(found);
        QCOMPARE(*found, expected);
    } else if (unknown == u"term") {
        const auto term = loan::loanTerm(amount, 0, payment);
        QVERIFY(term);
        QCOMPARE(term->payable, answered);
        if (answered) {
            QCOMPARE(term->months, expected);
            QCOMPARE(term->years, expected / 12);
        } else {
            QCOMPARE(term->minimumPayment, 0.0);
        }
    } else {
        const loan::RateSearch search = loan::searchRate(amount, months, payment);
        QCOMPARE(search.belowZero, !answered);
        QCOMPARE(search.finished, answered);
        if (answered)
            QCOMPARE(fmt::formatNumber(search.rate, QStringLiteral("0.000")),
                     fmt::formatNumber(expected, QStringLiteral("0.000")));
    }
}

QTEST_MAIN(TestLoanMath)
#include "tst_loanmath.moc"
