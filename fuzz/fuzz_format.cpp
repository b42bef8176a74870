// Fuzzes the formatting service's readers and writers in seven locales (en_US, de_DE, fr_FR,
// de_CH, es_ES, pt_BR, ru_RU): number conversion (as typed and as stored), numeric test,
// integer conversion, leading-number reading, date conversion and date test, and
// formatNumber / generalForm / formatDate on the values read. Every number text that the
// writers make reads back by toNumber as the number it shows.
//
// Input: byte 0 picks a number pattern, byte 1 the locale; the rest is UTF-8 text. The first
// eight bytes of the text, taken as a double, are formatted as well, so every bit pattern (NaN,
// infinities, subnormals) reaches the writers.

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

// The patterns whose texts the program reads back: all but the percent ones.
bool readBack(const QString& pattern)
{
    return !pattern.endsWith(u'%') &&
           pattern.compare(QStringLiteral("Percent"), Qt::CaseInsensitive) != 0;
}

// A text made by a pattern reads back by toNumber as the number it shows: the number read
// shows as the same text again. Subnormal numbers hold fewer digits than the patterns show;
// for them the number read lies within one part in a thousand of the value, or two subnormal
// steps.
void checkShownNumberReadsBack(double value, const QString& pattern, const QString& formatted,
                               const QLocale& locale)
{
    if (!readBack(pattern))
        return;
    const auto back = crvn::fmt::toNumber(formatted, locale);
    if (!back) {
        // Only a number rounded to the digits shown past the largest double ("1.8 E308").
        check(std::fabs(value) > 1.7e308);
        return;
    }
    if (crvn::fmt::formatNumber(*back, pattern, locale) == formatted)
        return;
    check(std::fabs(value) < std::numeric_limits<double>::min());
    const double tolerance =
        std::max(std::fabs(value) * 1e-3, std::numeric_limits<double>::denorm_min() * 2);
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
    checkShownNumberReadsBack(value, pattern, formatted, locale);
    // The general form keeps 15 significant digits, so it reads back to within them; the largest
    // doubles, whose 15 digits would round past the double range, keep more.
    const auto back = crvn::fmt::toNumber(general, locale);
    check(back.has_value());
    const double tolerance =
        std::max(std::fabs(value) * 1e-13, std::numeric_limits<double>::denorm_min() * 4);
    check(std::fabs(*back - value) <= tolerance);
}

void checkNumberReaders(const QString& text, const QString& pattern, const QLocale& locale)
{
    const auto number = crvn::fmt::toNumber(text, locale);
    check(crvn::fmt::isNumeric(text, locale) == number.has_value());
    if (const auto stored = crvn::fmt::toStoredNumber(text, locale))
        check(std::isfinite(*stored));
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
    if (size < 2)
        return 0;
    static const QLocale locales[] = {
        QLocale(QStringLiteral("en_US")), QLocale(QStringLiteral("de_DE")),
        QLocale(QStringLiteral("fr_FR")), QLocale(QStringLiteral("de_CH")),
        QLocale(QStringLiteral("es_ES")), QLocale(QStringLiteral("pt_BR")),
        QLocale(QStringLiteral("ru_RU"))};
    const QStringList& patterns = numberPatterns();
    const QString& pattern = patterns.at(data[0] % patterns.size());
    const QLocale& locale = locales[data[1] % std::size(locales)];

    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    checkNumberReaders(text, pattern, locale);
    checkDateReaders(text, locale);

    if (size >= 10) {
        double raw = 0;
        std::memcpy(&raw, data + 2, sizeof raw);
        checkWriters(raw, pattern, locale);
    }
    return 0;
}
