#include "Format.h"

#include <cmath>

// First cut; the full service follows.
namespace crvn::fmt {

QString formatNumber(double value, const QString&, const QLocale& locale)
{
    return generalForm(value, locale);
}

QString generalForm(double value, const QLocale&)
{
    return QString::number(value, 'g', 15);
}

std::optional<double> toNumber(const QString& text, const QLocale& locale)
{
    bool ok = false;
    double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok)
        return v;
    v = locale.toDouble(text.trimmed(), &ok);
    return ok ? std::optional(v) : std::nullopt;
}

bool isNumeric(const QString& text, const QLocale& locale)
{
    return toNumber(text, locale).has_value();
}

std::optional<int> toInteger(const QString& text, const QLocale& locale)
{
    const auto v = toNumber(text, locale);
    if (!v || *v < -2147483648.0 || *v > 2147483647.0)
        return std::nullopt;
    return int(std::lround(*v));
}

double leadingNumber(const QString&)
{
    return 0;
}

QString formatDate(const QDateTime& moment, const QString&, const QLocale& locale)
{
    return locale.toString(moment);
}

std::optional<QDateTime> toDateTime(const QString&, const QLocale&)
{
    return std::nullopt;
}

bool isDate(const QString& text, const QLocale& locale)
{
    return toDateTime(text, locale).has_value();
}

QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

} // namespace crvn::fmt
