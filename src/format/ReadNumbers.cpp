#include "Format.h"
#include "LocaleFacts.h"

#include <QChar>
#include <QStringView>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

// Numbers are read with std::from_chars or QLocale, never with the C library's locale-dependent
// functions: the application object sets the C locale from the environment, so strtod would
// follow the user's decimal comma.
namespace crvn::fmt
{

using detail::factsFor;
using detail::LocaleFacts;
using detail::withoutDirectionMarks;

namespace
{

// ---------------------------------------------------------------------------------------------
// Reading numbers.

bool isBlank(QChar c)
{
    return c.isSpace();
}

// Numbers are read wider than a double: a magnitude below the normal doubles keeps the digits
// that were typed (1e-320 is not rounded to the few bits a double has there), and one past the
// largest double reads as an infinity, so that it can be told from a text that is no number.
// Every other number is the double the text reads as, exactly.
using Wide = long double;

// The plain form: "." as decimal point, no grouping, optional sign and exponent.
std::optional<Wide> plainNumber(QStringView text)
{
    if (text.isEmpty() || text.size() > 1000)
        return std::nullopt;
    std::string ascii;
    ascii.reserve(std::size_t(text.size()));
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || u == '.' || u == 'e' || u == 'E' || u == '+' || u == '-'))
            return std::nullopt;
        ascii += char(u);
    }
    const char* begin = ascii.data();
    const char* end = begin + ascii.size();
    if (*begin == '+') {
        ++begin;
        if (begin == end || *begin == '-' || *begin == '+')
            return std::nullopt;
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    if (ptr != end)
        return std::nullopt;
    const auto wide = [begin, end]() -> Wide {
        Wide tiny = 0;
        if (std::from_chars(begin, end, tiny, std::chars_format::general).ec != std::errc())
            tiny = *begin == '-' ? -0.0L : 0.0L;
        return tiny;
    };
    if (ec == std::errc() && value != 0 && std::fabs(value) < DBL_MIN)
        return wide();
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold reads as zero; too large fails. Tell them apart by the decimal exponent
        // of the first significant digit.
        const char* p = begin;
        const bool negative = *p == '-';
        if (negative)
            ++p;
        long long position = 0; // decimal exponent of the first significant digit
        bool seenPoint = false, found = false;
        long long integerDigits = 0, leadingFractionZeros = 0;
        for (; p != end && *p != 'e' && *p != 'E'; ++p) {
            if (*p == '.') {
                seenPoint = true;
            } else if (!found && *p == '0') {
                if (seenPoint)
                    ++leadingFractionZeros;
            } else {
                found = true;
                if (!seenPoint)
                    ++integerDigits;
            }
        }
        position = integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);
        long long exponent = 0;
        if (p != end) {
            ++p;
            const bool negativeExponent = *p == '-';
            if (*p == '-' || *p == '+')
                ++p;
            for (; p != end; ++p)
                exponent = std::min(exponent * 10 + (*p - '0'), 1'000'000'000LL);
            if (negativeExponent)
                exponent = -exponent;
        }
        if (position + exponent < 0)
            return wide();
        return negative ? -HUGE_VALL : HUGE_VALL;
    }
    if (ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<Wide> qtNumber(const QString& text, const QLocale& locale)
{
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool startsWithAt(QStringView text, qsizetype at, const QString& part)
{
    return !part.isEmpty() && text.mid(at).startsWith(part);
}

// Which reading comes first: the locale's own form (what the program writes and the user types)
// or the plain form (how stored factors are written).
enum class Reading { LocaleFirst, PlainFirst };

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == QChar(0x2019) || c == QChar(0x02BC);
}

// A group separator at text[at]: the locale's own; any blank where the locale groups with a
// blank (no-break or narrow no-break space), since users type an ordinary space; either
// apostrophe where the locale groups with one ("1’234" and "1'234" in de_CH). Gives its length,
// 0 when there is none.
qsizetype groupSeparatorAt(QStringView text, qsizetype at, const LocaleFacts& facts)
{
    if (startsWithAt(text, at, facts.groupSeparator))
        return facts.groupSeparator.size();
    if (facts.groupSeparator.size() != 1)
        return 0;
    const QChar own = facts.groupSeparator.at(0);
    const QChar c = text.at(at);
    if ((own.isSpace() && c.isSpace()) || (isApostrophe(own) && isApostrophe(c)))
        return 1;
    return 0;
}

// The locale's number form read here: sign, digits (the locale's own digits too) grouped as
// formatNumber groups them, the decimal separator, fraction and exponent. Qt refuses some
// locales' grouping that it writes itself ("1234.567" in es_ES), so grouped numbers are checked
// here: the rightmost group the locale's least size, the others its higher size, the first at
// most that; groups of three throughout are taken in every locale ("1.234" in es_ES).
// wellFormed asks more of a grouped number: its first group does not start with 0 ("0.001" in
// de_DE is no grouped number) and it has no exponent (no pattern writes both).
std::optional<Wide> ownLocaleNumber(QStringView text, const LocaleFacts& facts, bool wellFormed)
{
    std::string ascii;
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (startsWithAt(text, i, facts.negativeSign) || text.startsWith(u'-')) {
        ascii += '-';
        i += text.startsWith(u'-') ? 1 : facts.negativeSign.size();
    } else if (startsWithAt(text, i, facts.positiveSign) || text.startsWith(u'+')) {
        i += text.startsWith(u'+') ? 1 : facts.positiveSign.size();
    }
    const qsizetype firstDigit = i;
    std::vector<int> groups{0};
    while (i < n) {
        const QChar c = text.at(i);
        if (c.isDigit()) {
            ascii += char('0' + c.digitValue());
            ++groups.back();
            ++i;
        } else if (groups.back() > 0 && !startsWithAt(text, i, facts.decimalPoint)) {
            const qsizetype separator = groupSeparatorAt(text, i, facts);
            if (separator == 0)
                break;
            i += separator;
            groups.push_back(0);
        } else {
            break;
        }
    }
    const bool grouped = groups.size() > 1;
    if (grouped) {
        auto fits = [&](int least, int higher) {
            if (groups.back() != least || groups.front() > higher)
                return false;
            for (std::size_t g = 1; g + 1 < groups.size(); ++g) {
                if (groups[g] != higher)
                    return false;
            }
            return true;
        };
        if (!fits(facts.groupLeast, facts.groupHigher) && !fits(3, 3))
            return std::nullopt;
        if (wellFormed && text.at(firstDigit).digitValue() == 0)
            return std::nullopt;
    }
    if (startsWithAt(text, i, facts.decimalPoint)) {
        ascii += '.';
        i += facts.decimalPoint.size();
        while (i < n && text.at(i).isDigit())
            ascii += char('0' + text.at(i++).digitValue());
    }
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        if (wellFormed && grouped)
            return std::nullopt;
        ascii += 'e';
        ++i;
        if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
            ascii += char(text.at(i++).unicode());
        else if (startsWithAt(text, i, facts.negativeSign)) {
            ascii += '-';
            i += facts.negativeSign.size();
        }
        while (i < n && text.at(i).isDigit())
            ascii += char('0' + text.at(i++).digitValue());
    }
    if (i != n)
        return std::nullopt;
    return plainNumber(QString::fromLatin1(ascii));
}

// The locale's number form as Qt reads it, or as read above.
std::optional<Wide> localeNumber(const QString& text, const LocaleFacts& facts)
{
    if (auto value = qtNumber(text, facts.locale))
        return value;
    return ownLocaleNumber(text, facts, false);
}

// A number without currency symbol and without blanks before an exponent, in the order asked
// for: the well-formed locale form, then the plain form; or the plain form, then the locale form
// as Qt or ownLocaleNumber take it.
std::optional<Wide> numberForm(const QString& text, const LocaleFacts& facts, Reading reading)
{
    if (reading == Reading::LocaleFirst) {
        if (auto value = ownLocaleNumber(text, facts, true))
            return value;
        return plainNumber(text);
    }
    if (auto value = plainNumber(text))
        return value;
    return localeNumber(text, facts);
}

// The scientific patterns' form, with blanks before the exponent: "1.23 E03", "-4,5 E-07".
std::optional<Wide> scientificNumber(const QString& text, const LocaleFacts& facts, Reading reading)
{
    const auto blank = std::find_if(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
    if (blank == text.begin() || blank == text.end())
        return std::nullopt;
    auto exponent = blank;
    while (exponent != text.end() && exponent->isSpace())
        ++exponent;
    if (exponent == text.end() || (*exponent != u'E' && *exponent != u'e'))
        return std::nullopt;
    const QString joined =
        QStringView(text.begin(), blank).toString() + QStringView(exponent, text.end()).toString();
    if (reading == Reading::LocaleFirst)
        return numberForm(joined, facts, reading);
    if (auto value = plainNumber(joined))
        return value;
    return qtNumber(joined, facts.locale);
}

bool isSign(QStringView text, const LocaleFacts& facts)
{
    return text == u"-" || text == u"+" || text == facts.negativeSign || text == facts.positiveSign;
}

// The money form that formatNumber(..., "currency") writes: the locale's number form with its
// currency symbol before or after it, negatives with a sign or in parentheses.
std::optional<Wide> moneyNumber(QString text, const LocaleFacts& facts, Reading reading)
{
    if (facts.currencySymbol.isEmpty())
        return std::nullopt;
    bool parenthesised = false;
    if (text.startsWith(u'(') && text.endsWith(u')')) {
        parenthesised = true;
        text = text.mid(1, text.size() - 2).trimmed();
    }
    const auto at = text.indexOf(facts.currencySymbol);
    if (at < 0)
        return std::nullopt;
    const QString before = text.left(at).trimmed();
    const QString after = text.mid(at + facts.currencySymbol.size()).trimmed();
    QString number;
    if (before.isEmpty() || isSign(before, facts))
        number = before + after;
    else if (after.isEmpty())
        number = before;
    else
        return std::nullopt;
    // A sign may stand apart from the digits ("- 1.234,56").
    if (number.size() > 1 && isSign(number.left(1), facts) && number.at(1).isSpace())
        number = number.left(1) + number.mid(1).trimmed();
    if (number.isEmpty() || number.contains(facts.currencySymbol))
        return std::nullopt;
    std::optional<Wide> value;
    if (reading == Reading::LocaleFirst) {
        value = numberForm(number, facts, reading);
    } else {
        value = localeNumber(number, facts);
        if (!value)
            value = plainNumber(number);
    }
    if (!value)
        return std::nullopt;
    if (parenthesised) {
        if (std::signbit(*value) && *value != 0)
            return std::nullopt;
        return -*value;
    }
    return value;
}

// Number conversion in the order asked for, then the scientific patterns' form and the money
// form.
std::optional<Wide> readNumber(const QString& text, const QLocale& locale, Reading reading)
{
    const QString trimmed = withoutDirectionMarks(text).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The plain form read first, and bare digits, read alike in every locale: the locale's facts
    // are worked out only for what they may change.
    const bool digitsOnly = std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) {
        return c.unicode() >= '0' && c.unicode() <= '9';
    });
    if (reading == Reading::PlainFirst || digitsOnly) {
        if (const auto plain = plainNumber(trimmed))
            return plain;
    }
    const LocaleFacts& facts = factsFor(locale);
    if (const auto number = numberForm(trimmed, facts, reading))
        return number;
    if (const auto scientific = scientificNumber(trimmed, facts, reading))
        return scientific;
    return moneyNumber(trimmed, facts, reading);
}

} // namespace

namespace
{

// A number read wide as a double: nothing for one too large.
std::optional<double> narrowed(const std::optional<Wide>& value)
{
    if (!value || std::isinf(*value))
        return std::nullopt;
    return double(*value);
}

} // namespace

std::optional<double> toNumber(const QString& text, const QLocale& locale)
{
    return narrowed(readNumber(text, locale, Reading::LocaleFirst));
}

std::optional<double> toStoredNumber(const QString& text, const QLocale& locale)
{
    return narrowed(readNumber(text, locale, Reading::PlainFirst));
}

std::optional<long double> toWideNumber(const QString& text, const QLocale& locale)
{
    const auto value = readNumber(text, locale, Reading::LocaleFirst);
    if (!value || std::isinf(*value))
        return std::nullopt;
    return *value;
}

bool isTooLargeNumber(const QString& text, const QLocale& locale)
{
    const auto value = readNumber(text, locale, Reading::LocaleFirst);
    return value && std::isinf(*value);
}

bool isNumeric(const QString& text, const QLocale& locale)
{
    return toNumber(text, locale).has_value();
}

namespace
{

// Whether the text ends where digits are still to come: after a sign, a decimal or group
// separator, or an exponent's mark.
bool awaitsDigits(const QString& text, const LocaleFacts& facts)
{
    const QChar last = text.back();
    if (last == u'-' || last == u'+' || last == u'.' || last == u'e' || last == u'E')
        return true;
    for (const QString& part :
         {facts.decimalPoint, facts.groupSeparator, facts.negativeSign, facts.positiveSign}) {
        if (!part.isEmpty() && text.endsWith(part))
            return true;
    }
    return facts.groupSeparator.size() == 1 && isApostrophe(facts.groupSeparator.at(0)) &&
           isApostrophe(last);
}

} // namespace

NumberText readNumberText(const QString& text, const QLocale& locale)
{
    const QString trimmed = withoutDirectionMarks(text).trimmed();
    if (trimmed.isEmpty())
        return NumberText::OnItsWay;
    if (toNumber(trimmed, locale))
        return NumberText::Number;
    if (!awaitsDigits(trimmed, factsFor(locale)))
        return NumberText::NotANumber;
    // One digit ends a sign, a decimal separator or an exponent; a group separator needs a
    // whole group.
    for (const QLatin1StringView digits : {QLatin1StringView("0"), QLatin1StringView("000")}) {
        if (toNumber(trimmed + digits, locale))
            return NumberText::OnItsWay;
    }
    return NumberText::NotANumber;
}

NumberReading readNumber(const QString& text, const QLocale& locale)
{
    if (const auto value = toNumber(text, locale))
        return {value, NumberFault::NotANumber};
    return {std::nullopt,
            isTooLargeNumber(text, locale) ? NumberFault::TooLarge : NumberFault::NotANumber};
}

std::optional<int> toInteger(const QString& text, const QLocale& locale)
{
    const auto value = toNumber(text, locale);
    if (!value)
        return std::nullopt;
    const double rounded = std::round(*value);
    if (rounded < double(INT_MIN) || rounded > double(INT_MAX))
        return std::nullopt;
    return int(rounded);
}

double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text.at(i)))
        ++i;
    std::string number;
    auto isDigitAt = [&](qsizetype at) {
        return at < n && text.at(at).unicode() >= '0' && text.at(at).unicode() <= '9';
    };
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        if (text.at(i) == u'-')
            number += '-';
        ++i;
    }
    bool mantissaDigits = false;
    while (isDigitAt(i)) {
        number += char(text.at(i++).unicode());
        mantissaDigits = true;
    }
    if (i < n && text.at(i) == u'.') {
        std::string fraction = ".";
        qsizetype j = i + 1;
        while (isDigitAt(j))
            fraction += char(text.at(j++).unicode());
        if (fraction.size() > 1 || mantissaDigits) {
            mantissaDigits = mantissaDigits || fraction.size() > 1;
            number += fraction;
            i = j;
        }
    }
    if (!mantissaDigits)
        return 0;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < n && (text.at(j) == u'-' || text.at(j) == u'+'))
            exponent += char(text.at(j++).unicode());
        if (isDigitAt(j)) {
            while (isDigitAt(j))
                exponent += char(text.at(j++).unicode());
            number += exponent;
        }
    }
    const auto value = narrowed(plainNumber(QString::fromLatin1(number)));
    return value ? *value : 0.0;
}

} // namespace crvn::fmt
