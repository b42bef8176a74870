// Fuzzes the formatting service's readers and writers in en_US and de_DE: number conversion,
// numeric test, integer conversion, leading-number reading, date conversion and date test, and
// formatNumber / generalForm / formatDate on the values read.
//
// Input: byte 0 picks the locale (bit 0) and a pattern (the other bits); the rest is UTF-8 text.
// The first eight bytes after byte 0, taken as a double, are formatted as well, so every bit
// pattern (NaN, infinities, subnormals) reaches the writers.

#include "format/Format.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{

void check(bool condition)
{
    if (!condition)
        std::abort();
}

const QStringList& numberPatterns()
{
    static const QStringList patterns = [] {
        QStringList list{QString(),
                         QStringLiteral("Percent"),
                         QStringLiteral("currency"),
                         QStringLiteral("CURRENCY"),
                         QStringLiteral("0.000"),
                         QStringLiteral("#.#"),
                         QStringLiteral("0.0 E+00")};
        QString zeros;
        for (int decimals = 0; decimals <= 14; ++decimals) {
            const QString point = decimals > 0 ? QStringLiteral(".") + zeros : QString();
            list << QStringLiteral("##,##0") + point << QStringLiteral("##,##0") + point + u'%'
                 << QStringLiteral("0") + point;
            if (decimals >= 1 && decimals <= 10)
                list << QStringLiteral("0.") + zeros + QStringLiteral(" E-00");
            zeros += u'0';
        }
        return list;
    }();
    return patterns;
}

const QStringList& datePatterns()
{
    static const QStringList patterns{QStringLiteral("mmmm d, yyyy,    h:mm:ss AMPM"),
                                      QStringLiteral("mmmm d, yyyy"),
                                      QStringLiteral("mm/dd/yyyy"),
                                      QStringLiteral("Long Time"),
                                      QStringLiteral("Long Date"),
                                      QStringLiteral("other")};
    return patterns;
}

bool hasNonNumberWord(const QString& text)
{
    return text.contains(QStringLiteral("inf"), Qt::CaseInsensitive) ||
           text.contains(QStringLiteral("nan"), Qt::CaseInsensitive);
}

// The decimals of a fixed pattern ("0", "0.0" ... ) or a scientific one ("0.0 E-00" ...), or -1.
int fixedDecimals(const QString& pattern)
{
    if (pattern == QStringLiteral("0"))
        return 0;
    if (!pattern.startsWith(QStringLiteral("0.")))
        return -1;
    qsizetype zeros = 2;
    while (zeros < pattern.size() && pattern.at(zeros) == u'0')
        ++zeros;
    return int(zeros - 2);
}

// Texts of the fixed and scientific patterns read back as the value, to within the decimals
// shown (and the 15 significant digits that rounding keeps).
void checkPatternReadBack(double value, const QString& pattern, const QString& formatted,
                          const QLocale& locale)
{
    const int decimals = fixedDecimals(pattern);
    if (decimals < 0)
        return;
    const bool scientific = pattern.contains(u'E');
    // Rounding to the digits shown may step out of the double range near its ends.
    if (std::fabs(value) >= 1.79769313486231e308 ||
        (scientific && (std::fabs(value) > 1e307 || std::fabs(value) < 1e-300)))
        return;
    const auto back = crvn::fmt::toNumber(formatted, locale);
    check(back.has_value());
    const double step = std::pow(10.0, -decimals);
    const double tolerance =
        (scientific ? std::fabs(value) * step : 0.5 * step * 1.0000001) + std::fabs(value) * 1e-13;
    check(std::fabs(*back - value) <= tolerance);
}

void checkWriters(double value, const QString& pattern, const QLocale& locale)
{
    const QString general = crvn::fmt::generalForm(value, locale);
    const QString formatted = crvn::fmt::formatNumber(value, pattern, locale);
    check(!hasNonNumberWord(general));
    check(!hasNonNumberWord(formatted));
    if (!std::isfinite(value)) {
        check(general.isEmpty());
        check(formatted.isEmpty());
        return;
    }
    check(!general.isEmpty());
    checkPatternReadBack(value, pattern, formatted, locale);
    // The general form keeps 15 significant digits, so it reads back to within them; only the
    // largest doubles round up past the double range.
    const auto back = crvn::fmt::toNumber(general, locale);
    if (std::fabs(value) < 1.79769313486231e308) {
        check(back.has_value());
        const double tolerance =
            std::max(std::fabs(value) * 1e-13, std::numeric_limits<double>::denorm_min() * 4);
        check(std::fabs(*back - value) <= tolerance);
    }
}

void checkNumberReaders(const QString& text, const QString& pattern, const QLocale& locale)
{
    const auto number = crvn::fmt::toNumber(text, locale);
    check(crvn::fmt::isNumeric(text, locale) == number.has_value());
    const auto integer = crvn::fmt::toInteger(text, locale);
    if (number) {
        check(std::isfinite(*number));
        const double rounded = std::round(*number); // halves away from zero
        const bool inRange = rounded >= double(std::numeric_limits<int>::min()) &&
                             rounded <= double(std::numeric_limits<int>::max());
        check(integer.has_value() == inRange);
        if (integer)
            check(double(*integer) == rounded);
        checkWriters(*number, pattern, locale);
    } else {
        check(!integer.has_value());
    }
    check(std::isfinite(crvn::fmt::leadingNumber(text)));
}

void checkDateReaders(const QString& text, const QLocale& locale)
{
    const auto moment = crvn::fmt::toDateTime(text, locale);
    check(crvn::fmt::isDate(text, locale) == moment.has_value());
    if (moment)
        check(moment->isValid());
    const auto monthFirst = crvn::fmt::toDateTimeMonthFirst(text, locale);
    if (monthFirst)
        check(monthFirst->isValid());
    if (!moment)
        return;
    // Every text the writer makes reads back in the locale it was made in.
    for (const QString& pattern : datePatterns()) {
        const QString written = crvn::fmt::formatDate(*moment, pattern, locale);
        check(!written.isEmpty());
        const auto back = pattern == QStringLiteral("mm/dd/yyyy")
                              ? crvn::fmt::toDateTimeMonthFirst(written, locale)
                              : crvn::fmt::toDateTime(written, locale);
        check(back.has_value());
        if (pattern != QStringLiteral("Long Time") && pattern != QStringLiteral("other"))
            check(back->date() == moment->date());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const QLocale english(QStringLiteral("en_US"));
    static const QLocale german(QStringLiteral("de_DE"));
    const QLocale& locale = (data[0] & 1) ? german : english;
    const QStringList& patterns = numberPatterns();
    const QString& pattern = patterns.at((data[0] >> 1) % patterns.size());

    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    checkNumberReaders(text, pattern, locale);
    checkDateReaders(text, locale);

    if (size >= 9) {
        double raw = 0;
        std::memcpy(&raw, data + 1, sizeof raw);
        checkWriters(raw, pattern, locale);
    }
    return 0;
}
