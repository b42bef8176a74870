/*
 * Turns the decimal choice into a percentage pattern, sums the weights that are numbers and forms
 * each weight's share of the sum; recalculate runs all three over the whole table in one pass.
 */
#include "PercentageMath.h"

#include "format/Format.h"

#include <cmath>

namespace crvn::percentage
{

QString patternForChoice(const QString& choice)
{
    bool ok = false;
    const int decimals = choice.toInt(&ok);
    // Only the plain digits "0" .. "14" name a pattern: "04", " 4" or "+4" do not.
    if (ok && decimals >= 0 && decimals <= 14 && choice == QString::number(decimals)) {
        if (decimals == 0)
            return QStringLiteral("##,##0%");
        // "3" gives "##,##0.000%"; "0" is handled apart so its pattern has no decimal point.
        return QStringLiteral("##,##0.") + QString(decimals, QLatin1Char('0')) + QLatin1Char('%');
    }
    return QStringLiteral("Percent");
}

std::optional<double> totalWeight(const QStringList& weights, const QLocale& locale)
{
    double total = 0;
    for (const QString& weight : weights) {
        if (const auto number = fmt::toNumber(weight, locale))
            total = *number + total;
    }
    // A sum that overflowed to infinity, or any other non-finite sum, means there is no total.
    if (!std::isfinite(total))
        return std::nullopt;
    return total;
}

QString shareText(const QString& weight, double total, const QString& pattern,
                  const QLocale& locale)
{
    const auto number = fmt::toNumber(weight, locale);
    // Weights such as 5 and -5 also add up to 0, and every share is then left empty.
    if (!number || total == 0)
        return QString();
    const double share = *number / total;
    // A very small total can make a share overflow.
    if (!std::isfinite(share))
        return QString();
    return fmt::formatNumber(share, pattern, locale);
}

Table recalculate(const QStringList& weights, const QString& choice, const QLocale& locale)
{
    Table table;
    table.pattern = patternForChoice(choice);
    const auto total = totalWeight(weights, locale);
    // Without a total, the total text and every share are empty.
    table.total = total ? fmt::generalForm(*total, locale) : QString();
    table.shares.reserve(weights.size());
    for (const QString& weight : weights)
        table.shares.append(total ? shareText(weight, *total, table.pattern, locale) : QString());
    return table;
}

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only the space character is trimmed; tabs stay.
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace crvn::percentage
