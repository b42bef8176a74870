#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// A fixed-rate loan repaid in equal monthly instalments: amount, yearly rate in percent, term in
// months, monthly payment. Every function fails (nullopt) where the arithmetic cannot be done: a
// division by zero, the logarithm of a number that is not positive, an overflow. At a rate of
// 0 % the loan is repaid in equal parts: the payment is the amount divided by the number of
// payments, and the amount and the term follow from that; the rate search answers 0 % for such a
// payment.
namespace crvn::loan
{

// The term in months: 12 x the number when it is given in years, the number itself otherwise.
double termInMonths(double term, bool inYears);

// (amount x rate / 1200) / (1 - 1 / (1 + rate / 1200)^months), formed in this order; at 0 %,
// amount / months.
std::optional<double> monthlyPayment(double amount, double ratePercent, double months);

// payment / ((rate / 1200) / (1 - 1 / (1 + rate / 1200)^months)); at 0 %, payment x months.
std::optional<double> loanAmount(double payment, double ratePercent, double months);

// The term that repays the amount at the rate with the payment, or the minimum monthly payment
// (the monthly interest) when the payment does not exceed it. At 0 % the term is amount / payment
// months, and a payment that is not above 0 repays nothing (its minimum is 0).
struct Term {
    bool payable = false;
    double minimumPayment = 0; // when not payable: amount x rate / 1200
    double years = 0;          // when payable
    double months = 0;         // when payable: years x 12
};
std::optional<Term> loanTerm(double amount, double ratePercent, double payment);

// The money form without its currency symbol, wherever the locale puts the symbol.
QString withoutCurrencySymbol(const QString& money, const QLocale& locale = QLocale());

// A heading of a money box: the caption and the locale's currency symbol in parentheses, as the
// money form shows it ("Amount of Loan ($)" in en_US, "Amount of Loan (€)" in de_DE); the caption
// alone when the locale has no symbol.
QString moneyHeading(const QString& caption, const QLocale& locale = QLocale());

// "<years> Years or", a line break, "<months> Months", both in the money form without the
// currency symbol.
QString termText(double years, double months, const QLocale& locale = QLocale());

// "Your Minimum Monthly Payment Is " and the minimum payment in the money form.
QString minimumPaymentText(double minimumPayment, const QLocale& locale = QLocale());

// The number a rate becomes when it is written in the general form (15 significant digits) and
// read back.
double throughGeneralForm(double value);

// The payment at a rate as the rate search holds it: in single precision. Fails where the payment
// fails or does not fit a single-precision number.
std::optional<float> singlePrecisionPayment(double amount, double ratePercent, double months);

// The rate step for a payment m against the wanted payment: 1 below 0.8 of it, 0.1 below 0.9,
// 0.01 below 0.95, 0.001 from 0.95 on. The fractions are formed in double precision and compared
// in single precision; fails when they do not fit a single-precision number.
std::optional<double> rateSearchStep(float payment, double wantedPayment);

constexpr double kRateSearchStart = 0.001;
constexpr double kRateSearchLimit = 1000;

// The search for the rate that gives the wanted payment: from 0.001 upwards by rateSearchStep
// until the payment comes within one cent below the wanted one or exceeds it, or the rate passes
// 1000. At least one step is taken. Before it: a wanted payment within half a cent of amount /
// months is the payment at 0 %, so the rate is 0 without a search; one below that repays less
// than the amount, which only a rate below 0 does, so there is no rate to search for.
struct RateSearch {
    double rate = kRateSearchStart; // the rate reached, or the last rate tried when it failed
    bool finished = false;          // false when a payment could not be computed
    bool belowZero = false;         // the payment repays less than the amount: no rate from 0 up
    long payments = 0;              // payments computed
};
RateSearch searchRate(double amount, double months, double wantedPayment);

} // namespace crvn::loan
