#include "LoanMath.h"

#include "format/Format.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace crvn::loan
{

namespace
{

std::optional<double> finite(double value)
{
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::optional<double> divide(double dividend, double divisor)
{
    if (divisor == 0)
        return std::nullopt;
    return finite(dividend / divisor);
}

// 1 - 1 / (1 + rate / 1200)^months
std::optional<double> repaidShare(double ratePercent, double months)
{
    const auto power = finite(std::pow(1 + ratePercent / 1200, months));
    if (!power)
        return std::nullopt;
    const auto inverse = divide(1, *power);
    if (!inverse)
        return std::nullopt;
    return 1 - *inverse;
}

} // namespace

double termInMonths(double term, bool inYears)
{
    return inYears ? 12 * term : term;
}

std::optional<double> monthlyPayment(double amount, double ratePercent, double months)
{
    const auto interest = finite(amount * ratePercent / 1200);
    const auto share = repaidShare(ratePercent, months);
    if (!interest || !share)
        return std::nullopt;
    return divide(*interest, *share);
}

std::optional<double> loanAmount(double payment, double ratePercent, double months)
{
    const auto share = repaidShare(ratePercent, months);
    if (!share)
        return std::nullopt;
    const auto paymentPerAmount = divide(ratePercent / 1200, *share);
    if (!paymentPerAmount)
        return std::nullopt;
    return divide(payment, *paymentPerAmount);
}

std::optional<Term> loanTerm(double amount, double ratePercent, double payment)
{
    const auto interestShare = divide(amount * ratePercent, 1200 * payment);
    if (!interestShare)
        return std::nullopt;
    const double remaining = 1 - *interestShare;
    if (remaining <= 0) {
        const auto minimum = finite(amount * ratePercent / 1200);
        if (!minimum)
            return std::nullopt;
        return Term{false, *minimum, 0, 0};
    }
    const auto discount = divide(1200, 1200 + ratePercent);
    if (!discount || *discount <= 0)
        return std::nullopt;
    const auto years = divide(std::log(remaining), std::log(*discount));
    if (!years)
        return std::nullopt;
    Term term;
    term.payable = true;
    term.years = *years / 12;
    term.months = term.years * 12;
    return term;
}

QString withoutCurrencySymbol(const QString& money, const QLocale& locale)
{
    QString text = money;
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    const qsizetype at = symbol.isEmpty() ? -1 : text.indexOf(symbol);
    if (at >= 0)
        text.remove(at, symbol.size());
    return text.trimmed();
}

QString termText(double years, double months, const QLocale& locale)
{
    return withoutCurrencySymbol(fmt::formatNumber(years, QStringLiteral("currency"), locale),
                                 locale) +
           QStringLiteral(" Years or\r\n") +
           withoutCurrencySymbol(fmt::formatNumber(months, QStringLiteral("currency"), locale),
                                 locale) +
           QStringLiteral(" Months");
}

QString minimumPaymentText(double minimumPayment, const QLocale& locale)
{
    return QStringLiteral("Your Minimum Monthly Payment Is ") +
           fmt::formatNumber(minimumPayment, QStringLiteral("currency"), locale);
}

double throughGeneralForm(double value)
{
    if (!std::isfinite(value))
        return value;
    char text[32];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    double back = value;
    std::from_chars(text, written.ptr, back);
    return back;
}

std::optional<float> singlePrecisionPayment(double amount, double ratePercent, double months)
{
    const auto payment = monthlyPayment(amount, ratePercent, months);
    if (!payment || std::abs(*payment) > std::numeric_limits<float>::max())
        return std::nullopt;
    return float(*payment);
}

std::optional<double> rateSearchStep(float payment, double wantedPayment)
{
    const double fractions[] = {0.8 * wantedPayment, 0.9 * wantedPayment, 0.95 * wantedPayment};
    for (const double fraction : fractions) {
        if (std::abs(fraction) > std::numeric_limits<float>::max())
            return std::nullopt;
    }
    const float below80 = float(fractions[0]);
    const float below90 = float(fractions[1]);
    const float below95 = float(fractions[2]);
    if (payment < below80)
        return 1.0;
    if (payment < below90 && payment >= below80)
        return 0.1;
    if (payment < below95 && payment >= below90)
        return 0.01;
    if (payment >= below95)
        return 0.001;
    return std::nullopt; // only for a payment that is not a number
}

RateSearch searchRate(double amount, double months, double wantedPayment)
{
    RateSearch search;
    search.rate = throughGeneralForm(kRateSearchStart);
    std::optional<float> payment = singlePrecisionPayment(amount, search.rate, months);
    ++search.payments;
    if (!payment)
        return search;
    for (;;) {
        const auto step = rateSearchStep(*payment, wantedPayment);
        if (!step)
            return search;
        search.rate = throughGeneralForm(search.rate + *step);
        payment = singlePrecisionPayment(amount, search.rate, months);
        ++search.payments;
        if (!payment)
            return search;
        if (wantedPayment - double(*payment) <= 0.01 || search.rate > kRateSearchLimit) {
            search.finished = true;
            return search;
        }
    }
}

} // namespace crvn::loan
