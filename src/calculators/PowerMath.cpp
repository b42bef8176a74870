/*
 * Converts between a plain power value and its decibel value and forms the text each box gets when
 * the other changes. A failure leaves the target box empty, except a plain value of 0 or below,
 * which shows kErrorText.
 */
#include "PowerMath.h"

#include "format/Format.h"

#include <cmath>

namespace crvn::power
{

std::optional<double> linearFromDecibels(double decibels)
{
    // 30 dBm gives 10^3 = 1000.
    const double value = std::pow(10.0, decibels / 10);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> decibelsFromLinear(double value)
{
    // The negated test also turns away NaN.
    if (!(value > 0))
        return std::nullopt;
    const double decibels = (10 * std::log(value)) / std::log(10.0);
    if (!std::isfinite(decibels))
        return std::nullopt;
    return decibels;
}

QString linearTextFor(const QString& dbmText, const QLocale& locale)
{
    const auto decibels = fmt::toNumber(dbmText, locale);
    if (!decibels)
        return QString();
    const auto value = linearFromDecibels(*decibels);
    if (!value)
        return QString(); // no stale value of an earlier number stays in the box
    return fmt::generalForm(*value, locale);
}

QString decibelTextFor(const QString& linearText, const QLocale& locale)
{
    const auto value = fmt::toNumber(linearText, locale);
    if (!value)
        return QString();
    const auto decibels = decibelsFromLinear(*value);
    // Not a number gives the empty text above; a number with no logarithm shows the error text.
    if (!decibels)
        return kErrorText;
    return fmt::generalForm(*decibels, locale);
}

} // namespace crvn::power
