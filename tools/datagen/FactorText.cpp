#include "FactorText.h"

#include <charconv>
#include <cmath>

namespace crvn::datagen
{

namespace
{

bool readsBackAs(const std::string& text, double value)
{
    double back = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
    return ec == std::errc() && end == text.data() + text.size() && back == value;
}

std::string shortest(double value, std::chars_format format)
{
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// The significant digits of a number text, without sign, point, exponent or the zeros that
// only place the point.
std::string significantDigits(const std::string& text)
{
    std::string digits;
    for (char ch : text) {
        if (ch == 'e')
            break;
        if (ch >= '0' && ch <= '9' && !(digits.empty() && ch == '0'))
            digits.push_back(ch);
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return digits;
}

} // namespace

std::optional<std::string> factorText(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The exponent form holds the fewest digits that identify the double. The plain form is
    // taken when it shows just those digits and fits: a large double written out in full
    // ("6241509074460762112") would show digits that are not part of the value's shortest form.
    const std::string scientific = shortest(value, std::chars_format::scientific);
    const std::string fixed = shortest(value, std::chars_format::fixed);
    if (!fixed.empty() && int(fixed.size()) <= kMaxFactorText && readsBackAs(fixed, value) &&
        significantDigits(fixed) == significantDigits(scientific))
        return fixed;
    if (!scientific.empty() && int(scientific.size()) <= kMaxFactorText &&
        readsBackAs(scientific, value))
        return scientific;
    return std::nullopt;
}

std::optional<double> factorOf(const Rational& baseSize, const Rational& unitSize)
{
    const auto ratio = divide(baseSize, unitSize);
    if (!ratio)
        return std::nullopt;
    return ratio->toDouble();
}

} // namespace crvn::datagen
