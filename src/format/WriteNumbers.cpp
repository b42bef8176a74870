#include "Format.h"
#include "LocaleFacts.h"

#include <QStringView>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

// Numbers are made text from their decimal digits (std::to_chars), never with the C library's
// locale-dependent functions: the application object sets the C locale from the environment, so
// printf would follow the user's decimal comma.
namespace crvn::fmt
{

using detail::factsFor;
using detail::LocaleFacts;

namespace
{

// ---------------------------------------------------------------------------------------------
// Decimal digits of a double.

// |value| = d1.d2d3... x 10^exponent; digits holds at most 15 significant digits, trailing zeros
// dropped, at least one digit ("0" for zero).
struct Significant {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// The significant digits of value: rounded to 15 (precision 14 after the first), or as few as
// read back as value itself (shortest).
Significant digitsOf(double value, bool shortest)
{
    Significant s;
    s.negative = std::signbit(value);
    if (value == 0) {
        s.negative = false;
        s.digits.assign(1, '0');
        return s;
    }
    char buffer[64];
    const auto result = shortest ? std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                                 std::chars_format::scientific)
                                 : std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                                 std::chars_format::scientific, 14);
    const std::string_view text(buffer, result.ptr);
    const auto e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.')
            s.digits += c;
    }
    while (s.digits.size() > 1 && s.digits.back() == '0')
        s.digits.pop_back();
    int exponent = 0;
    const char* from = text.data() + e + 1;
    if (*from == '+')
        ++from;
    std::from_chars(from, text.data() + text.size(), exponent);
    s.exponent = exponent;
    return s;
}

// The significant digits of value, rounded to 15 (precision 14 after the first), or as few as read
// back as value itself (shortest). A subnormal value has fewer digits than 15 of its own: its
// shortest digits are the correctly rounded ones, unless there are more than 15 of them.
Significant significant(double value, bool shortest = false)
{
    if (!shortest && value != 0 && std::fabs(value) < DBL_MIN) {
        Significant s = digitsOf(value, true);
        if (s.digits.size() <= 15)
            return s;
    }
    return digitsOf(value, shortest);
}

// Adds one unit in the last place of a string of decimal digits; true when it carries out.
bool incrementDigits(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it == '9') {
            *it = '0';
        } else {
            ++*it;
            return false;
        }
    }
    return true;
}

// A number rounded half away from zero to a number of decimals, as integer and fraction digits.
struct Fixed {
    bool negative = false;
    std::string integer;
    std::string fraction;
};

Fixed fixed(const Significant& s, int decimals)
{
    Fixed f;
    if (s.exponent >= 0) {
        const auto integerDigits = std::size_t(s.exponent) + 1;
        f.integer = s.digits.substr(0, std::min(integerDigits, s.digits.size()));
        f.integer.resize(integerDigits, '0');
        if (s.digits.size() > integerDigits)
            f.fraction = s.digits.substr(integerDigits);
    } else {
        f.integer.assign(1, '0');
        f.fraction = std::string(std::size_t(-s.exponent - 1), '0') + s.digits;
    }
    if (f.fraction.size() > std::size_t(decimals)) {
        const bool up = f.fraction[std::size_t(decimals)] >= '5';
        f.fraction.resize(std::size_t(decimals));
        if (up) {
            std::string all = f.integer + f.fraction;
            if (incrementDigits(all))
                all.insert(all.begin(), '1');
            f.integer = all.substr(0, all.size() - std::size_t(decimals));
            f.fraction = all.substr(all.size() - std::size_t(decimals));
        }
    }
    f.fraction.resize(std::size_t(decimals), '0');
    const bool zero = f.integer.find_first_not_of('0') == std::string::npos &&
                      f.fraction.find_first_not_of('0') == std::string::npos;
    f.negative = s.negative && !zero;
    return f;
}

QString groupedDigits(const std::string& integer, const LocaleFacts& facts)
{
    QString out;
    out.reserve(int(integer.size() + integer.size() / 3));
    const int n = int(integer.size());
    const bool grouped = facts.groups && n >= facts.groupLeast + facts.groupFirstMin;
    for (int i = 0; i < n; ++i) {
        const int right = n - i; // digits from here to the end
        if (grouped && i > 0 &&
            (right == facts.groupLeast ||
             (right > facts.groupLeast && (right - facts.groupLeast) % facts.groupHigher == 0)))
            out += facts.groupSeparator;
        out += QLatin1Char(integer[std::size_t(i)]);
    }
    return out;
}

QString fixedText(const Fixed& f, bool grouped, const LocaleFacts& facts)
{
    QString out;
    if (f.negative)
        out += u'-';
    out += grouped ? groupedDigits(f.integer, facts) : QString::fromLatin1(f.integer);
    if (!f.fraction.empty()) {
        out += facts.decimalPoint;
        out += QLatin1StringView(f.fraction.data(), qsizetype(f.fraction.size()));
    }
    return out;
}

QString twoDigitExponent(int exponent)
{
    QString out = QString::number(std::abs(exponent));
    if (out.size() < 2)
        out.prepend(u'0');
    return out;
}

// The first 15 digits of the largest double, whose exponent is 308: a 15-digit form beyond them
// lies past it.
constexpr std::string_view kLargestDigits = "179769313486231";

// The general form needs nothing of the locale but its decimal separator, which a locale gives
// without the facts being worked out (a one-off conversion from a shell needs no more).
QString generalText(double value, const QString& decimalPoint)
{
    if (!std::isfinite(value))
        return QString();
    Significant s = significant(value);
    // Rounded to 15 digits, the largest doubles would pass the largest of all and read back as no
    // number: they keep the digits that read back as themselves.
    if (s.exponent == 308 && s.digits > kLargestDigits)
        s = significant(value, true);
    QString out;
    if (s.negative)
        out += u'-';
    if (s.exponent >= -4 && s.exponent < 15) {
        // Exactly the significant digits: nothing is rounded here.
        const Fixed f = fixed(s, std::max(0, int(s.digits.size()) - s.exponent - 1));
        out += QString::fromLatin1(f.integer);
        if (!f.fraction.empty()) {
            out += decimalPoint;
            out += QString::fromLatin1(f.fraction);
        }
        return out;
    }
    out += QLatin1Char(s.digits[0]);
    if (s.digits.size() > 1) {
        out += decimalPoint;
        out += QString::fromLatin1(s.digits.substr(1));
    }
    out += u'E';
    out += s.exponent < 0 ? u'-' : u'+';
    out += twoDigitExponent(s.exponent);
    return out;
}

QString scientificText(double value, int decimals, const LocaleFacts& facts)
{
    if (!std::isfinite(value))
        return QString();
    Significant s = significant(value);
    std::string mantissa = s.digits;
    int exponent = s.exponent;
    const auto keep = std::size_t(decimals) + 1;
    if (mantissa.size() > keep) {
        const bool up = mantissa[keep] >= '5';
        mantissa.resize(keep);
        if (up && incrementDigits(mantissa)) {
            mantissa.insert(mantissa.begin(), '1');
            mantissa.pop_back();
            ++exponent;
        }
    }
    mantissa.resize(keep, '0');
    QString out;
    if (s.negative)
        out += u'-';
    out += QLatin1Char(mantissa[0]);
    if (decimals > 0) {
        out += facts.decimalPoint;
        out += QString::fromLatin1(mantissa.substr(1));
    }
    out += QStringLiteral(" E");
    if (exponent < 0)
        out += u'-';
    out += twoDigitExponent(exponent);
    return out;
}

QString currencyText(double value, const LocaleFacts& facts)
{
    if (!std::isfinite(value))
        return QString();
    // Round the decimal digits first, so that 1.005 shows as 1.01 as it does in every other form.
    const Fixed f = fixed(significant(value), 2);
    const std::string text = f.integer + "." + f.fraction;
    double rounded = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), rounded).ec != std::errc())
        rounded = std::fabs(value); // rounding stepped past the largest double
    if (f.negative)
        rounded = -rounded;
    QString money = facts.locale.toCurrencyString(rounded, facts.currencySymbol, 2);
    // Qt places the symbol and the sign; the digits are grouped as the grouped patterns group
    // them (Qt writes "1234.567,13 €" in es_ES, which no reader takes for 1234567.13).
    const QString qtDigits = facts.locale.toString(std::fabs(rounded), 'f', 2);
    const auto at = money.indexOf(qtDigits);
    if (at >= 0) {
        Fixed magnitude = f;
        magnitude.negative = false;
        money.replace(at, qtDigits.size(), fixedText(magnitude, true, facts));
    }
    return money;
}

// The decimals of a pattern tail "", ".0", ".00", ...; -1 when the tail is something else.
int decimalsOf(QStringView tail, int most)
{
    if (tail.isEmpty())
        return 0;
    if (tail.front() != u'.' || tail.size() < 2 || tail.size() - 1 > most)
        return -1;
    for (QChar c : tail.mid(1)) {
        if (c != u'0')
            return -1;
    }
    return int(tail.size()) - 1;
}

} // namespace

QString formatNumber(double value, const QString& pattern, const QLocale& locale)
{
    const LocaleFacts& facts = factsFor(locale);
    const QStringView p(pattern);
    if (p.isEmpty())
        return generalText(value, facts.decimalPoint);
    if (!std::isfinite(value))
        return QString();

    if (p.startsWith(u"##,##0")) {
        QStringView tail = p.mid(6);
        const bool percent = tail.endsWith(u'%');
        if (percent)
            tail.chop(1);
        const int decimals = decimalsOf(tail, 14);
        if (decimals >= 0) {
            Significant s = significant(value);
            if (percent && s.digits != "0")
                s.exponent += 2;
            QString out = fixedText(fixed(s, decimals), true, facts);
            if (percent)
                out += u'%';
            return out;
        }
    } else if (p.startsWith(u'0') && p.endsWith(u" E-00")) {
        const int decimals = decimalsOf(p.mid(1, p.size() - 6), 14);
        if (decimals >= 0)
            return scientificText(value, decimals, facts);
    } else if (p.startsWith(u'0')) {
        const int decimals = decimalsOf(p.mid(1), 14);
        if (decimals >= 0)
            return fixedText(fixed(significant(value), decimals), false, facts);
    } else if (p.compare(u"currency", Qt::CaseInsensitive) == 0) {
        return currencyText(value, facts);
    } else if (p.compare(u"percent", Qt::CaseInsensitive) == 0) {
        Significant s = significant(value);
        if (s.digits != "0")
            s.exponent += 2;
        return fixedText(fixed(s, 2), true, facts) + u'%';
    }
    return generalText(value, facts.decimalPoint);
}

QString generalForm(double value, const QLocale& locale)
{
    return generalText(value, locale.decimalPoint());
}

} // namespace crvn::fmt
