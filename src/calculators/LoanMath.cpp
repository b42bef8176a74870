/*
 * Solves the loan calculator's payment, amount and term with the annuity formula, taking the
 * yearly percentage as a monthly rate of rate / 1200, and turns the results into the calculator's
 * texts. Each step goes through finite and divide, so an overflow, a zero divisor or a non-finite
 * value yields nullopt instead of a number. The rate search raises a rate in steps sized by how
 * far a single-precision payment lies below the wanted one. It passes each rate through
 * throughGeneralForm, so that the rate holds only what its 15 significant digits read back as.
 */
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
    // A zero divisor is caught before dividing, so no infinity or NaN comes from it.
    if (divisor == 0)
        return std::nullopt;
    return finite(dividend / divisor);
}

// 1 - 1 / (1 + rate / 1200)^months
std::optional<double> repaidShare(double ratePercent, double months)
{
    // Example: 12 % over 12 months gives 1.01^12 ≈ 1.126825, an inverse of ≈ 0.887449 and a share
    // of ≈ 0.112551.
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
    // The share is 0 at 0 %, so the amount is spread evenly over the months instead; 0 months
    // yields nullopt.
    if (ratePercent == 0)
        return divide(amount, months);
    const auto interest = finite(amount * ratePercent / 1200);
    const auto share = repaidShare(ratePercent, months);
    if (!interest || !share)
        return std::nullopt;
    // Example: 1000 at 12 % over 12 months is 10 of interest divided by 0.112551, about 88.85.
    return divide(*interest, *share);
}

std::optional<double> loanAmount(double payment, double ratePercent, double months)
{
    if (ratePercent == 0)
        return finite(payment * months);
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
    if (ratePercent == 0) {
        // A zero, negative or NaN payment never repays an interest-free loan.
        if (!(payment > 0))
            return Term{false, 0, 0, 0};
        const auto months = divide(amount, payment);
        if (!months)
            return std::nullopt;
        return Term{true, 0, *months / 12, *months};
    }
    const auto interestShare = divide(amount * ratePercent, 1200 * payment);
    if (!interestShare)
        return std::nullopt;
    const double remaining = 1 - *interestShare;
    // A payment no larger than the first month's interest never lowers the balance, so the term is
    // unpayable and that interest is returned as the minimum.
    if (remaining <= 0) {
        const auto minimum = finite(amount * ratePercent / 1200);
        if (!minimum)
            return std::nullopt;
        return Term{false, *minimum, 0, 0};
    }
    const auto discount = divide(1200, 1200 + ratePercent);
    // At -1200 % or below, the discount is undefined or not positive, and its logarithm then has
    // no real value.
    if (!discount || *discount <= 0)
        return std::nullopt;
    // The quotient is the count of months, n = log(1 - A·r/P) / log(1 / (1 + r)). For 1000 at 12 %
    // and 88.85 a month it is about 12, which is one year.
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

QString moneyHeading(const QString& caption, const QLocale& locale)
{
    QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    // Direction marks around a symbol are not drawn; the money form leaves them out too.
    symbol.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    symbol = symbol.trimmed();
    if (symbol.isEmpty())
        return caption;
    return caption + QStringLiteral(" (") + symbol + QLatin1Char(')');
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

namespace
{

// Every power up to 1e22 is exact in a double. The shift in throughDigits indexes this table and
// is held to 0..22.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The text round trip itself: 15 significant digits, correctly rounded, read back.
double throughText(double value)
{
    char text[32];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    double back = value;
    std::from_chars(text, written.ptr, back);
    return back;
}

// The same by arithmetic where it is sure to agree: the magnitude scaled by an exact power of
// ten into [1e14, 1e15) carries an error of at most 1/16, so unless its fraction lies near one
// half it rounds to the same 15 digits as the exact value; the quotient of two exact numbers is
// then the correctly rounded number that reading those digits gives.
std::optional<double> throughDigits(double value)
{
    const double magnitude = std::abs(value);
    int binaryExponent = 0;
    std::frexp(magnitude, &binaryExponent);
    // within one of the decimal exponent; the loop below corrects it
    int exponent = int(std::floor((binaryExponent - 1) * 0.30102999566398120));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int shift = 14 - exponent;
        // A shift outside 0..22 means a magnitude of about 1e15 or more, or one below about 1e-8;
        // those values take the text path.
        if (shift < 0 || shift > 22)
            return std::nullopt;
        const double scaled = magnitude * kPowersOfTen[shift];
        if (scaled >= 1e15) {
            ++exponent;
            continue;
        }
        if (scaled < 1e14) {
            --exponent;
            continue;
        }
        const double whole = std::floor(scaled);
        // Example: 0.1 + 0.2 scales by 1e15 to 300000000000000.0625, which is far from one half,
        // so the digits are 3e14 and the result is 0.3.
        if (std::abs(scaled - whole - 0.5) < 0.125)
            return std::nullopt;
        const double digits = scaled - whole < 0.5 ? whole : whole + 1;
        return std::copysign(digits / kPowersOfTen[shift], value);
    }
    return std::nullopt;
}

} // namespace

double throughGeneralForm(double value)
{
    // Zero and non-finite values are their own result, because the exponent estimate means nothing
    // for them.
    if (!std::isfinite(value) || value == 0)
        return value;
    if (const auto quick = throughDigits(value))
        return *quick;
    return throughText(value);
}

std::optional<float> singlePrecisionPayment(double amount, double ratePercent, double months)
{
    const auto payment = monthlyPayment(amount, ratePercent, months);
    // Values beyond float's largest yield nullopt, so the conversion to float stays in range.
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
    // Example: wanting 100, a payment of 85 lies between 80 and 90 and gives a step of 0.1, while
    // a payment of 96 gives 0.001.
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
    // The payment at 0 %, to the cent: the rate is 0; a smaller one needs a rate below 0.
    if (const auto atZero = divide(amount, months)) {
        constexpr double halfACent = 0.005;
        if (std::abs(wantedPayment - *atZero) < halfACent) {
            search.rate = 0;
            search.finished = true;
            return search;
        }
        if (wantedPayment < *atZero) {
            search.rate = 0;
            search.belowZero = true;
            return search;
        }
    }
    search.rate = throughGeneralForm(kRateSearchStart);
    std::optional<float> payment = singlePrecisionPayment(amount, search.rate, months);
    ++search.payments;
    if (!payment)
        return search;
    for (;;) {
        const auto step = rateSearchStep(*payment, wantedPayment);
        if (!step)
            return search;
        // Each sum is read back through 15 digits, so the rate is the double for those digits and
        // not the raw binary sum of the steps.
        search.rate = throughGeneralForm(search.rate + *step);
        payment = singlePrecisionPayment(amount, search.rate, months);
        ++search.payments;
        if (!payment)
            return search;
        // Rates only rise. The search ends at the first rate whose payment is less than a cent
        // below the wanted one or above it, or once the rate passes kRateSearchLimit; a failed
        // payment returns the search unfinished.
        if (wantedPayment - double(*payment) <= 0.01 || search.rate > kRateSearchLimit) {
            search.finished = true;
            return search;
        }
    }
}

} // namespace crvn::loan
