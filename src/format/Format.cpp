/*
 * Converts between doubles or date-times and the text a locale writes or a user types, in both
 * directions. Every entry point fetches a LocaleFacts for its QLocale from a small per-thread
 * cache; makeFacts builds it once from the locale, and the readers and writers below only read it.
 * Writing a number goes double → Significant (15 decimal digits) → Fixed (rounded on those digits)
 * → text, so rounding works on decimal digits and not on the binary value. Reading a number tries
 * the locale form and the plain form in the order the caller asks for, then the form with a blank
 * before the exponent, then the money form. Reading a date tokenizes the text, matches common
 * forms first, and only then tries the locale's own QLocale formats.
 */
#include "Format.h"

#include <QChar>
#include <QStringView>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Numbers are made text from their decimal digits (std::to_chars) and read with std::from_chars or
// QLocale, never with the C library's locale-dependent functions: the application object sets the
// C locale from the environment, so strtod and printf would follow the user's decimal comma.
namespace crvn::fmt
{

namespace
{

// ---------------------------------------------------------------------------------------------
// What the service needs to know about a locale, worked out once per locale.

enum class DayOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// Filled only by makeFacts and then handed out as a const reference, so no reader or writer
// changes it; the defaults (groups of three, month-day-year) stay when the locale's formats give
// nothing better.
struct LocaleFacts {
    QLocale locale;
    QString decimalPoint;
    QString groupSeparator;
    bool groups = true;
    int groupLeast = 3;    // digits in the rightmost group
    int groupHigher = 3;   // digits in the groups left of it (2 in India)
    int groupFirstMin = 1; // a number is grouped only with this many digits left of the least group
    QString currencySymbol;
    QString negativeSign;
    QString positiveSign;
    QString dateSeparator;
    DayOrder order = DayOrder::MonthDayYear;
    QString longTimeFormat;
    std::vector<QString> timeFormats; // the locale's own forms, for reading
    std::vector<QString> dateFormats;
    QString amText;
    QString pmText;
    QString amWord; // lower case, as the date reading compares words
    QString pmWord;
    std::vector<std::pair<QString, int>> months; // lower-case name -> month 1..12
    std::vector<QString> weekdays;               // lower-case names
    // Texts that the date reading replaces by a plain word before reading (longest first).
    std::vector<std::pair<QString, QString>> replacements;
};

// The tokenizer reads "." as a separator, so a word token never holds one; abbreviated names such
// as "jan." must lose their dots to compare equal to it. Every trailing dot goes, not just one.
QString withoutTrailingDot(QString name)
{
    while (name.endsWith(u'.'))
        name.chop(1);
    return name;
}

// The locale's numeric date order and separator, from its short date format.
void readShortDateFormat(const QString& format, LocaleFacts& facts)
{
    // Index of the first y, M and d outside quotes, -1 while not yet seen; comparing these indexes
    // gives the field order.
    int year = -1, month = -1, day = -1;
    bool quoted = false;
    QString separator;
    bool afterFirstField = false;
    // Collects the non-letter characters that follow the first field and stops at the next letter,
    // so only the separator between the first and second field is kept. For "dd.MM.yyyy" the loop
    // sets day=0, collects ".", sets month=3 at "M" and then breaks, which gives day before month.
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == u'y' && year < 0)
            year = i;
        else if (c == u'M' && month < 0)
            month = i;
        else if (c == u'd' && day < 0)
            day = i;
        if (c.isLetter()) {
            if (!separator.isEmpty())
                break;
            afterFirstField = true;
        } else if (afterFirstField) {
            separator += c;
        }
    }
    // A separator of blanks only is kept as written, a padded one such as ". " is trimmed to ".",
    // and a format with no separator gets "/".
    const QString trimmed = separator.trimmed();
    facts.dateSeparator =
        trimmed.isEmpty() ? (separator.isEmpty() ? QStringLiteral("/") : separator) : trimmed;
    // Year first only when the y field comes before both others; otherwise day before month means
    // day-first, and every other case, missing fields included, is month-first.
    if (year >= 0 && year < month && year < day)
        facts.order = DayOrder::YearMonthDay;
    else if (day >= 0 && month >= 0 && day < month)
        facts.order = DayOrder::DayMonthYear;
    else
        facts.order = DayOrder::MonthDayYear;
}

// The locale's long time format without the time-zone name (the "t" fields) that Qt appends.
QString withoutZone(const QString& format)
{
    // Drops each unquoted "t" together with the blanks just before it, then an empty "()" left
    // behind. For "h:mm:ss (t)": "(" is copied, "t" is skipped, ")" is copied, and replacing "()"
    // and trimming leaves "h:mm:ss". Quote marks are copied so that Qt still sees the quoted text.
    QString out;
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't') {
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
            continue;
        }
        out += c;
    }
    out.replace(QStringLiteral("()"), QString());
    return out.trimmed();
}

// Adds four entries per month (format and standalone names, long and short), lower case and
// without trailing dots, so repeated names are allowed. makeFacts calls this first for the locale
// and then for US English, and monthNamed takes the first match, so where a word exists in both
// the locale's month wins. Weekday names go in the same way, to be skipped by readDate.
void addMonthNames(const QLocale& locale, LocaleFacts& facts)
{
    for (int m = 1; m <= 12; ++m) {
        for (auto form : {QLocale::LongFormat, QLocale::ShortFormat}) {
            facts.months.emplace_back(withoutTrailingDot(locale.monthName(m, form).toLower()), m);
            facts.months.emplace_back(
                withoutTrailingDot(locale.standaloneMonthName(m, form).toLower()), m);
        }
    }
    for (int d = 1; d <= 7; ++d) {
        for (auto form : {QLocale::LongFormat, QLocale::ShortFormat}) {
            facts.weekdays.push_back(withoutTrailingDot(locale.dayName(d, form).toLower()));
            facts.weekdays.push_back(
                withoutTrailingDot(locale.standaloneDayName(d, form).toLower()));
        }
    }
}

// The locale's group sizes, from how it writes integers: "1,234,567" (3 and 3), "12,34,567" (3,
// then 2), and "1234" but "12.345" where a four-digit number stays ungrouped.
void readGrouping(const QLocale& locale, LocaleFacts& facts)
{
    // A copy with default options, so that the grouping shows even when the given locale omits
    // separators; whether to group was already set from the locale's own options in makeFacts, and
    // this function can only clear it.
    QLocale grouping = locale;
    grouping.setNumberOptions(QLocale::DefaultNumberOptions);
    const QString many = grouping.toString(1234567890123456789LL);
    std::vector<int> sizes; // from the right
    int run = 0;
    // Counts runs of digits from the right. A run is recorded only when a non-digit ends it, so
    // the leftmost group, which has no separator before it, is never recorded. "1,234,567,…" gives
    // 3, 3, …, and "…,12,34,567" gives 3, 2, ….
    for (auto it = many.crbegin(); it != many.crend(); ++it) {
        if (it->isDigit()) {
            ++run;
        } else if (run > 0) {
            sizes.push_back(run);
            run = 0;
        }
    }
    // Fewer than two recorded runs means the locale does not write separators into such a long
    // integer, so grouping is switched off.
    if (sizes.size() < 2 || sizes[0] < 1 || sizes[1] < 1) {
        facts.groups = false;
        return;
    }
    facts.groupLeast = sizes[0];
    facts.groupHigher = sizes[1];
    facts.groupFirstMin = 1;
    // Writes 10^(least+top-1), the smallest number with least+top digits, for top = 1..3.
    // groupFirstMin becomes one more than the last top that stayed ungrouped. In a locale that
    // writes "1000" but "10.000", top=1 stays plain (min 2) and top=2 shows a separator and stops,
    // so groupedDigits groups only numbers of five digits or more. A locale that groups "1,000"
    // keeps 1.
    for (int top = 1; top <= 3; ++top) {
        long long number = 1;
        for (int i = 1; i < facts.groupLeast + top; ++i)
            number *= 10;
        const QString written = grouping.toString(number);
        if (std::any_of(written.begin(), written.end(), [](QChar c) { return !c.isDigit(); }))
            break;
        facts.groupFirstMin = top + 1;
    }
}

// Removes the invisible direction marks that right-to-left locales put into numbers and dates.
QString withoutDirectionMarks(const QString& text)
{
    // The direction-mark code points are listed here.
    auto isMark = [](QChar c) {
        const char16_t u = c.unicode();
        return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) ||
               (u >= 0x2066 && u <= 0x2069);
    };
    // Returns the text unchanged when there is nothing to remove, without building a new string.
    if (std::none_of(text.begin(), text.end(), isMark))
        return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!isMark(c))
            out += c;
    }
    return out;
}

// True for text made only of letters and combining marks that starts with a letter: the tokenizer
// reads such text as one Word, so it needs no replacement.
bool isPlainWord(const QString& text)
{
    return !text.isEmpty() && text.at(0).isLetter() &&
           std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.isLetter() || c.isMark(); });
}

void addReplacements(const QLocale& locale, LocaleFacts& facts)
{
    // Keeps only non-empty names that are not plain words, since only those would break
    // tokenization. When two names have the same text, the first mapping added wins.
    auto add = [&](const QString& name, const QString& word) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty() && !isPlainWord(trimmed) &&
            std::none_of(facts.replacements.begin(), facts.replacements.end(),
                         [&](const auto& r) { return r.first == trimmed; }))
            facts.replacements.emplace_back(trimmed, word);
    };
    add(locale.amText(), QStringLiteral("AM"));
    add(locale.pmText(), QStringLiteral("PM"));
    // Month names map to the long US English name, which the second addMonthNames call in
    // makeFacts put into months, so the replaced text is read as that month.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (int m = 1; m <= 12; ++m) {
        for (auto form : {QLocale::LongFormat, QLocale::ShortFormat}) {
            add(withoutTrailingDot(locale.monthName(m, form)), english.monthName(m));
            add(withoutTrailingDot(locale.standaloneMonthName(m, form)), english.monthName(m));
        }
    }
    // Longest first, so that a long name is replaced before a shorter name contained in it could
    // split it. std::sort is not stable, so names of equal length come in no set order.
    std::sort(facts.replacements.begin(), facts.replacements.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

// The order matters: groups is taken from the locale's options before readGrouping may clear it,
// and English month names are appended after the locale's own.
std::unique_ptr<LocaleFacts> makeFacts(const QLocale& locale)
{
    auto facts = std::make_unique<LocaleFacts>();
    facts->locale = locale;
    facts->decimalPoint = locale.decimalPoint();
    facts->groupSeparator = locale.groupSeparator();
    facts->groups = !(locale.numberOptions() & QLocale::OmitGroupSeparator);
    readGrouping(locale, *facts);
    // Stored without direction marks because moneyNumber searches for it in text whose marks
    // readNumber has already removed.
    facts->currencySymbol = withoutDirectionMarks(locale.currencySymbol(QLocale::CurrencySymbol));
    facts->negativeSign = locale.negativeSign();
    facts->positiveSign = locale.positiveSign();
    readShortDateFormat(locale.dateFormat(QLocale::ShortFormat), *facts);
    facts->longTimeFormat = withoutZone(locale.timeFormat(QLocale::LongFormat));
    // Long form without the zone first, then the short form; anyTime tries them in this order.
    facts->timeFormats = {facts->longTimeFormat, locale.timeFormat(QLocale::ShortFormat)};
    facts->dateFormats = {locale.dateFormat(QLocale::LongFormat),
                          locale.dateFormat(QLocale::ShortFormat)};
    facts->amText = locale.amText();
    facts->pmText = locale.pmText();
    facts->amWord = facts->amText.toLower();
    facts->pmWord = facts->pmText.toLower();
    addMonthNames(locale, *facts);
    addMonthNames(QLocale(QLocale::English, QLocale::UnitedStates), *facts);
    addReplacements(locale, *facts);
    return facts;
}

// A few locales are in use at a time (the user's, and in tests two or three); keep their facts.
const LocaleFacts& factsFor(const QLocale& locale)
{
    // thread_local, so each thread builds and keeps its own facts. It holds at most eight locales
    // and drops the oldest first, which destroys that entry; the functions in this file hold the
    // returned reference only for the length of one call.
    thread_local std::vector<std::unique_ptr<LocaleFacts>> cache;
    for (const auto& facts : cache) {
        if (facts->locale == locale)
            return *facts;
    }
    if (cache.size() >= 8)
        cache.erase(cache.begin());
    cache.push_back(makeFacts(locale));
    return *cache.back();
}

// ---------------------------------------------------------------------------------------------
// Decimal digits of a double.

// |value| = d1.d2d3... x 10^exponent; digits holds at most 15 significant digits, trailing zeros
// dropped, at least one digit ("0" for zero).
struct Significant {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// to_chars in scientific form with 14 decimals gives 15 significant digits, already rounded. For
// 1234.5 the text is "1.23450000000000e+03": the digits without the point give "123450000000000",
// trailing zeros are dropped to "12345", and the exponent is 3. Zero of either sign gives "0" with
// no sign. Callers pass only finite values.
Significant significant(double value)
{
    Significant s;
    s.negative = std::signbit(value);
    if (value == 0) {
        s.negative = false;
        s.digits = "0";
        return s;
    }
    // 64 bytes are far more than 15 digits, a point and an exponent need.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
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
    // The exponent's "+" is skipped because from_chars does not accept a leading plus sign.
    const char* from = text.data() + e + 1;
    if (*from == '+')
        ++from;
    std::from_chars(from, text.data() + text.size(), exponent);
    s.exponent = exponent;
    return s;
}

// Adds one unit in the last place of a string of decimal digits; true when it carries out.
bool incrementDigits(std::string& digits)
{
    // "199" becomes "200" and returns false. "999" becomes "000" and returns true, and the caller
    // puts a "1" in front.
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

// Splits the digits at the decimal point given by the exponent, then rounds half away from zero by
// looking only at the first dropped digit; the sign is kept apart, so magnitudes round the same
// for both signs. For 1234.5 with 0 decimals: the integer is "1234" and the fraction "5", the
// dropped "5" rounds up, and the result is "1235".
Fixed fixed(const Significant& s, int decimals)
{
    Fixed f;
    if (s.exponent >= 0) {
        const auto integerDigits = std::size_t(s.exponent) + 1;
        f.integer = s.digits.substr(0, std::min(integerDigits, s.digits.size()));
        // Pads with zeros when the exponent reaches past the digits: digits "12" with exponent 5
        // give "120000".
        f.integer.resize(integerDigits, '0');
        if (s.digits.size() > integerDigits)
            f.fraction = s.digits.substr(integerDigits);
    } else {
        f.integer = "0";
        // A negative exponent puts -exponent-1 zeros before the digits: 0.0045 (digits "45",
        // exponent -3) gives the fraction "0045".
        f.fraction = std::string(std::size_t(-s.exponent - 1), '0') + s.digits;
    }
    if (f.fraction.size() > std::size_t(decimals)) {
        const bool up = f.fraction[std::size_t(decimals)] >= '5';
        f.fraction.resize(std::size_t(decimals));
        if (up) {
            // Increments integer and fraction as one string so that a carry crosses the point. For
            // 9.99 with 1 decimal: "99" becomes "00" with a carry, "100" splits into "10" and "0",
            // so the integer gains a digit.
            std::string all = f.integer + f.fraction;
            if (incrementDigits(all))
                all.insert(all.begin(), '1');
            f.integer = all.substr(0, all.size() - std::size_t(decimals));
            f.fraction = all.substr(all.size() - std::size_t(decimals));
        }
    }
    f.fraction.resize(std::size_t(decimals), '0');
    // A result that rounds to all zeros loses its sign: -0.0045 with 2 decimals gives "0.00", not
    // "-0.00".
    const bool zero = f.integer.find_first_not_of('0') == std::string::npos &&
                      f.fraction.find_first_not_of('0') == std::string::npos;
    f.negative = s.negative && !zero;
    return f;
}

// Puts a separator before a digit when the number of digits from it to the end equals the least
// group size, or exceeds it by a multiple of the higher size. For "1234567" with sizes 3 and 2:
// right=5 (5-3=2) and right=3 take a separator, giving "12,34,567". Numbers shorter than
// least+groupFirstMin, or any number when grouping is off, stay plain.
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

// The sign is always the ASCII "-", not the locale's negative sign; ownLocaleNumber accepts it in
// every locale.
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

// Zero-padded to at least two digits, with the sign left to the caller: 7 gives "07", 123 gives
// "123".
QString twoDigitExponent(int exponent)
{
    QString out = QString::number(std::abs(exponent));
    if (out.size() < 2)
        out.prepend(u'0');
    return out;
}

// Non-finite values give an empty string. Exponents from -4 to 14 are written in fixed form with
// exactly as many decimals as there are significant digits past the point, so nothing is rounded:
// 0.00012 (digits "12", exponent -4) gets 2+4-1 = 5 decimals, "0.00012". Others use E notation
// with a signed exponent of at least two digits: 1e15 gives "1E+15" and 1.5e-5 gives "1.5E-05".
// There is never any grouping.
QString generalText(double value, const LocaleFacts& facts)
{
    if (!std::isfinite(value))
        return QString();
    const Significant s = significant(value);
    QString out;
    if (s.negative)
        out += u'-';
    if (s.exponent >= -4 && s.exponent < 15) {
        // Exactly the significant digits: nothing is rounded here.
        const Fixed f = fixed(s, std::max(0, int(s.digits.size()) - s.exponent - 1));
        out += QString::fromLatin1(f.integer);
        if (!f.fraction.empty()) {
            out += facts.decimalPoint;
            out += QString::fromLatin1(f.fraction);
        }
        return out;
    }
    out += QLatin1Char(s.digits[0]);
    if (s.digits.size() > 1) {
        out += facts.decimalPoint;
        out += QString::fromLatin1(s.digits.substr(1));
    }
    out += u'E';
    out += s.exponent < 0 ? u'-' : u'+';
    out += twoDigitExponent(s.exponent);
    return out;
}

// Rounds the mantissa to decimals+1 digits, half away from zero. When the carry runs through every
// digit, as 9.96 with 1 decimal does ("99" carries), a "1" goes in front, the last digit is
// dropped so the length stays the same, and the exponent rises: "1.0 E01". The exponent has a "-"
// only when it is negative, never a "+".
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
    // The rounded digits are read back with from_chars, which does not depend on the locale, so
    // that Qt is given a value that already ends in the rounded cents.
    const std::string text = f.integer + "." + f.fraction;
    double rounded = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), rounded).ec != std::errc())
        rounded = std::fabs(value); // rounding stepped past the largest double
    if (f.negative)
        rounded = -rounded;
    // Qt places the symbol and the sign. Its own digits for the same magnitude are then found in
    // its output and replaced by digits grouped as groupedDigits groups them; if Qt's digits
    // cannot be found, its text is returned unchanged.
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
    // "" gives 0, ".00" gives 2, and ".0#", "." or more than most zeros give -1, so formatNumber
    // falls back to the general form.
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

// ---------------------------------------------------------------------------------------------
// Reading numbers.

bool isBlank(QChar c)
{
    // Used only by leadingNumber to skip leading blanks.
    return c.isSpace();
}

// The plain form: "." as decimal point, no grouping, optional sign and exponent.
std::optional<double> plainNumber(QStringView text)
{
    // Accepts only ASCII digits, ".", e, E, "+" and "-", up to 1000 characters, and the whole text
    // must be consumed, so any other character, a grouping or a locale decimal comma makes it
    // fail.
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
    // from_chars does not take a leading "+", so it is stripped here; "+-1", "++1" and a lone "+"
    // are refused.
    if (*begin == '+') {
        ++begin;
        if (begin == end || *begin == '-' || *begin == '+')
            return std::nullopt;
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    if (ptr != end)
        return std::nullopt;
    // On a range error the value cannot be relied on, so the magnitude is decided from the text:
    // the position of the first significant digit plus the written exponent. "0.00045e-400" has 3
    // leading fraction zeros, so the position is -4 and the sum -404 < 0, which reads as zero.
    // "1.5e400" has position 0 and sum 400, which fails.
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
            return negative ? -0.0 : 0.0;
        return std::nullopt;
    }
    if (ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> qtNumber(const QString& text, const QLocale& locale)
{
    bool ok = false;
    // QLocale reads the locale's own form; infinities and NaN are refused, as they are in
    // plainNumber.
    const double value = locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool startsWithAt(QStringView text, qsizetype at, const QString& part)
{
    // An empty part never matches, so a locale with an empty sign or separator cannot match at
    // every position.
    return !part.isEmpty() && text.mid(at).startsWith(part);
}

// Which reading comes first: the locale's own form (what the program writes and the user types)
// or the plain form (how stored factors are written).
enum class Reading { LocaleFirst, PlainFirst };

bool isApostrophe(QChar c)
{
    // The three apostrophe-like characters are treated as one, so that a typed ASCII apostrophe
    // matches a locale that groups with a typographic one.
    return c == u'\'' || c == QChar(0x2019) || c == QChar(0x02BC);
}

// A group separator at text[at]: the locale's own; any blank where the locale groups with a
// blank (no-break or narrow no-break space), since users type an ordinary space; either
// apostrophe where the locale groups with one ("1’234" and "1'234" in de_CH). Gives its length,
// 0 when there is none.
qsizetype groupSeparatorAt(QStringView text, qsizetype at, const LocaleFacts& facts)
{
    // The locale's exact separator is tried first and may be longer than one character; the looser
    // matching of blanks and apostrophes applies only to one-character separators.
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
std::optional<double> ownLocaleNumber(QStringView text, const LocaleFacts& facts, bool wellFormed)
{
    // Builds an ASCII copy (sign, digits, ".", exponent) and hands it to plainNumber. digitValue
    // also turns the locale's own digits, such as Arabic-Indic ones, into ASCII.
    std::string ascii;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // The locale's negative sign or an ASCII "-" both become "-"; a positive sign is just skipped.
    if (startsWithAt(text, i, facts.negativeSign) || text.startsWith(u'-')) {
        ascii += '-';
        i += text.startsWith(u'-') ? 1 : facts.negativeSign.size();
    } else if (startsWithAt(text, i, facts.positiveSign) || text.startsWith(u'+')) {
        i += text.startsWith(u'+') ? 1 : facts.positiveSign.size();
    }
    const qsizetype firstDigit = i;
    // groups counts the digits of each group, starting with one empty group; a separator is taken
    // only after at least one digit and where the decimal point does not stand, so two separators
    // in a row or a leading separator end the digits.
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
        // The last group must be exactly least, each middle group exactly higher, and the first at
        // most higher. "12,345,678" ({2,3,3}) fits 3 and 3; "12,34,567" ({2,2,3}) fits 3 and 2;
        // "1,23" ({1,2}) and a trailing "1,234," (last group 0) fit neither and fail.
        // groupFirstMin is not checked here, so "1.234" reads as 1234 in a locale that would write
        // "1234".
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
        // In de_DE "0.001" splits into groups {1,3} and fits; in the well-formed reading it is
        // refused here, so that plainNumber reads it as 0.001 instead.
        if (wellFormed && text.at(firstDigit).digitValue() == 0)
            return std::nullopt;
    }
    if (startsWithAt(text, i, facts.decimalPoint)) {
        ascii += '.';
        i += facts.decimalPoint.size();
        while (i < n && text.at(i).isDigit())
            ascii += char('0' + text.at(i++).digitValue());
    }
    // The exponent may carry "+", "-" or the locale's negative sign, and any character left after
    // it makes the whole text fail.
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
std::optional<double> localeNumber(const QString& text, const LocaleFacts& facts)
{
    // Qt first; the own reading then adds the groupings that Qt refuses. Not well-formed, so a
    // leading 0 or an exponent after grouping is accepted here.
    if (auto value = qtNumber(text, facts.locale))
        return value;
    return ownLocaleNumber(text, facts, false);
}

// A number without currency symbol and without blanks before an exponent, in the order asked
// for: the well-formed locale form, then the plain form; or the plain form, then the locale form
// as Qt or ownLocaleNumber take it.
std::optional<double> numberForm(const QString& text, const LocaleFacts& facts, Reading reading)
{
    // The locale-first order never asks Qt. Example in de_DE: "1.234" reads as 1234 here (groups
    // {1,3}), but as 1.234 in the plain-first order, where plainNumber comes first.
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
std::optional<double> scientificNumber(const QString& text, const LocaleFacts& facts,
                                       Reading reading)
{
    // The text is split at its first blank, which must have text on both sides; after the run of
    // blanks an E or e must follow, and the blanks are dropped. In de_DE "1,23 E03" becomes
    // "1,23E03", and the own locale reading gives 1230.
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
    // The plain-first order here asks Qt but not ownLocaleNumber.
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
std::optional<double> moneyNumber(QString text, const LocaleFacts& facts, Reading reading)
{
    // With no currency symbol there is no money form to read.
    if (facts.currencySymbol.isEmpty())
        return std::nullopt;
    bool parenthesised = false;
    // The parentheses are stripped now and the value is negated at the end.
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
    // The symbol may stand first, after a sign ("-$1,234.56" joins to "-1,234.56"), or last; a
    // symbol with digits on both sides fails.
    if (before.isEmpty() || isSign(before, facts))
        number = before + after;
    else if (after.isEmpty())
        number = before;
    else
        return std::nullopt;
    // A sign may stand apart from the digits ("- 1.234,56").
    if (number.size() > 1 && isSign(number.left(1), facts) && number.at(1).isSpace())
        number = number.left(1) + number.mid(1).trimmed();
    // A second copy of the symbol makes the text fail.
    if (number.isEmpty() || number.contains(facts.currencySymbol))
        return std::nullopt;
    std::optional<double> value;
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
        // A negative value inside parentheses fails; -0 is let through and becomes 0.
        if (std::signbit(*value) && *value != 0)
            return std::nullopt;
        return -*value;
    }
    return value;
}

// Number conversion in the order asked for, then the scientific patterns' form and the money
// form.
std::optional<double> readNumber(const QString& text, const QLocale& locale, Reading reading)
{
    // An empty or blank-only text, also after the marks are removed, is no number.
    const QString trimmed = withoutDirectionMarks(text).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const LocaleFacts& facts = factsFor(locale);
    if (const auto number = numberForm(trimmed, facts, reading))
        return number;
    if (const auto scientific = scientificNumber(trimmed, facts, reading))
        return scientific;
    return moneyNumber(trimmed, facts, reading);
}

// ---------------------------------------------------------------------------------------------
// Reading dates.

enum class TokenKind { Number, Word, Separator, Blank };

// value and digits are set only for Number tokens, separator only for Separator tokens, word only
// for Word tokens; from and to are set for every token and are used to cut spans out of the text.
struct Token {
    explicit Token(TokenKind k) : kind(k) {}
    TokenKind kind;
    int value = 0;      // a number's value
    int digits = 0;     // a number's count of digits
    QChar separator;    // '/', '-', '.', ':' or ','
    QString word;       // a word, lower case
    qsizetype from = 0; // where the token stands in the text
    qsizetype to = 0;
};

// Any character that is not a digit, letter, blank or one of the listed separators makes the whole
// text fail. Digits include non-ASCII ones, which digitValue converts.
std::optional<std::vector<Token>> tokenize(QStringView text)
{
    std::vector<Token> tokens;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c.isDigit()) {
            Token t{TokenKind::Number};
            t.from = i;
            while (i < text.size() && text.at(i).isDigit()) {
                // At most nine digits, so value stays below INT_MAX; a longer number fails the
                // text.
                if (t.digits >= 9)
                    return std::nullopt;
                t.value = t.value * 10 + text.at(i).digitValue();
                ++t.digits;
                ++i;
            }
            t.to = i;
            tokens.push_back(t);
        } else if (c.isLetter()) {
            const qsizetype start = i;
            // Combining marks stay in the word so that names written with them compare whole.
            while (i < text.size() && (text.at(i).isLetter() || text.at(i).isMark()))
                ++i;
            Token t{TokenKind::Word};
            t.word = text.mid(start, i - start).toString().toLower();
            t.from = start;
            t.to = i;
            tokens.push_back(t);
        } else if (c.isSpace()) {
            // A run of blanks is one token, while each separator character is a token of its own.
            Token t{TokenKind::Blank};
            t.from = i;
            while (i < text.size() && text.at(i).isSpace())
                ++i;
            t.to = i;
            tokens.push_back(t);
        } else if (c == u'/' || c == u'-' || c == u'.' || c == u':' || c == u',' ||
                   c == QChar(0x060C)) {
            Token t{TokenKind::Separator};
            t.separator = c == QChar(0x060C) ? QChar(u',') : c; // the Arabic comma is a comma
            t.from = i;
            t.to = ++i;
            tokens.push_back(t);
        } else {
            return std::nullopt;
        }
    }
    return tokens;
}

using Tokens = std::vector<Token>;

bool isSeparator(const Token& t, char16_t c)
{
    return t.kind == TokenKind::Separator && t.separator == c;
}

// 0 for an AM text, 1 for a PM text, -1 otherwise.
int meridiem(const Token& t, const LocaleFacts& facts)
{
    // English "am" and "pm" are accepted in every locale beside the locale's own words;
    // withPlainWords replaces locale texts that are not plain words with these.
    if (t.kind != TokenKind::Word)
        return -1;
    if (t.word == u"am" || t.word == facts.amWord)
        return 0;
    if (t.word == u"pm" || t.word == facts.pmWord)
        return 1;
    return -1;
}

// A time of day filling tokens [begin, end): "15:30", "15:30:00", "3:30 PM", "3:30:00 pm", "3 PM",
// and "PM 3:30" as some locales write it.
std::optional<QTime> readTime(const Tokens& tokens, std::size_t begin, std::size_t end,
                              const LocaleFacts& facts)
{
    if (begin >= end)
        return std::nullopt;
    int half = -1;
    // The AM/PM word may close or open the range, with blanks between it and the figures. For
    // "3:30 PM", the tokens 3 : 30 blank pm give half=1, and end moves back past pm and the blank.
    if (meridiem(tokens[end - 1], facts) >= 0) {
        half = meridiem(tokens[end - 1], facts);
        --end;
        while (end > begin && tokens[end - 1].kind == TokenKind::Blank)
            --end;
    } else if (meridiem(tokens[begin], facts) >= 0) {
        half = meridiem(tokens[begin], facts);
        ++begin;
        while (begin < end && tokens[begin].kind == TokenKind::Blank)
            ++begin;
    }
    // The figures: hour, then ":" minutes and ":" seconds, without blanks.
    const std::size_t count = end - begin;
    // The figures must alternate number, ":" and number, giving 1, 3 or 5 tokens: hour, minutes,
    // seconds, each of at most two digits.
    if (begin >= end || count % 2 == 0 || count > 5)
        return std::nullopt;
    std::vector<const Token*> numbers;
    for (std::size_t i = begin; i < end; ++i) {
        const Token& t = tokens[i];
        if ((i - begin) % 2 == 0) {
            if (t.kind != TokenKind::Number || t.digits > 2)
                return std::nullopt;
            numbers.push_back(&t);
        } else if (!isSeparator(t, u':')) {
            return std::nullopt;
        }
    }
    // A lone number is a time only with AM/PM ("3 PM"), so "15" alone is not a time.
    if (numbers.size() == 1 && half < 0)
        return std::nullopt;
    int hour = numbers[0]->value;
    const int minute = numbers.size() > 1 ? numbers[1]->value : 0;
    const int second = numbers.size() > 2 ? numbers[2]->value : 0;
    if (half >= 0) {
        if (hour > 12)
            return std::nullopt;
        // With AM/PM, 12 AM gives 0 and 12 PM gives 12, 3 PM gives 15, and hours above 12 fail.
        hour = hour % 12 + (half == 1 ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return QTime(hour, minute, second);
}

std::optional<int> fullYear(const Token& t)
{
    // One or two digits map 00–29 to 2000–2029 and 30–99 to 1930–1999 ("65" gives 1965, "05" gives
    // 2005); three or four digits are taken as written, and more than four fail.
    if (t.digits > 4)
        return std::nullopt;
    if (t.digits <= 2)
        return t.value < 30 ? 2000 + t.value : 1900 + t.value;
    return t.value;
}

std::optional<QDate> makeDate(const Token& year, int month, const Token& day)
{
    const auto y = fullYear(year);
    if (!y || day.digits > 2)
        return std::nullopt;
    // QDate validity refuses months outside 1..12 and days the month lacks, such as February 30.
    const QDate date(*y, month, day.value);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> numericDate(const Token& a, const Token& b, const Token& c, DayOrder order)
{
    // The middle number is always the month or the day, so it may have at most two digits; in the
    // day- and month-first orders the first may have at most two as well.
    if (b.digits > 2)
        return std::nullopt;
    switch (order) {
    case DayOrder::YearMonthDay:
        return makeDate(a, b.value, c);
    case DayOrder::DayMonthYear:
        return a.digits > 2 ? std::nullopt : makeDate(c, b.value, a);
    case DayOrder::MonthDayYear:
        return a.digits > 2 ? std::nullopt : makeDate(c, a.value, b);
    }
    return std::nullopt;
}

int monthNamed(const QString& word, const LocaleFacts& facts)
{
    // The first entry that matches wins; 0 means no month has that name.
    for (const auto& [name, month] : facts.months) {
        if (name == word)
            return month;
    }
    return 0;
}

bool isWeekday(const QString& word, const LocaleFacts& facts)
{
    return std::find(facts.weekdays.begin(), facts.weekdays.end(), word) != facts.weekdays.end();
}

// A calendar date filling tokens [begin, end).
std::optional<QDate> readDate(const Tokens& tokens, std::size_t begin, std::size_t end,
                              const LocaleFacts& facts, bool monthFirst)
{
    std::vector<const Token*> items;
    for (std::size_t i = begin; i < end; ++i) {
        if (tokens[i].kind != TokenKind::Blank)
            items.push_back(&tokens[i]);
    }
    // A leading weekday name ("Wednesday, May 26, 1965") is passed over.
    if (items.size() > 1 && items[0]->kind == TokenKind::Word && isWeekday(items[0]->word, facts)) {
        items.erase(items.begin());
        if (!items.empty() && isSeparator(*items[0], u','))
            items.erase(items.begin());
    }
    if (items.empty())
        return std::nullopt;

    std::vector<const Token*> values;
    std::vector<const Token*> separators;
    int words = 0;
    for (const Token* t : items) {
        if (t->kind == TokenKind::Separator)
            separators.push_back(t);
        else
            values.push_back(t);
        if (t->kind == TokenKind::Word)
            ++words;
    }
    // Exactly three values (numbers or words) are needed, and the date may not start with a
    // separator.
    if (values.size() != 3 || items.front()->kind == TokenKind::Separator)
        return std::nullopt;

    if (words == 0) {
        // Numbers with one kind of separator: "1965/5/26", "1965-05-26", "5/26/1965",
        // "26.05.1965" (a closing "." is allowed after the year where "." separates).
        if (items.size() != 5 && items.size() != 6)
            return std::nullopt;
        const QChar sep = items[1]->separator;
        if (items[1]->kind != TokenKind::Separator || items[3]->kind != TokenKind::Separator ||
            items[3]->separator != sep || (sep != u'/' && sep != u'-' && sep != u'.'))
            return std::nullopt;
        if (items.size() == 6 && !(sep == u'.' && isSeparator(*items[5], u'.')))
            return std::nullopt;
        const Token& a = *items[0];
        const Token& b = *items[2];
        const Token& c = *items[4];
        if (a.kind != TokenKind::Number || b.kind != TokenKind::Number ||
            c.kind != TokenKind::Number)
            return std::nullopt;
        // A first number of three or four digits can only be a year.
        if (a.digits > 2)
            return numericDate(a, b, c, DayOrder::YearMonthDay);
        // The month-first reading overrides the locale. A year-first locale whose last number is
        // long ("5/26/1965") is read month-first.
        DayOrder order = monthFirst ? DayOrder::MonthDayYear : facts.order;
        if (order == DayOrder::YearMonthDay && c.digits > 2)
            order = DayOrder::MonthDayYear;
        if (auto date = numericDate(a, b, c, order))
            return date;
        // Day and month the other way round when that is the only valid reading
        // ("05.26.1965" in a day-first locale).
        if (order == DayOrder::MonthDayYear)
            return numericDate(a, b, c, DayOrder::DayMonthYear);
        if (order == DayOrder::DayMonthYear)
            return numericDate(a, b, c, DayOrder::MonthDayYear);
        return std::nullopt;
    }

    // Exactly one word is allowed, which must be a month name; a time separator ":" or a closing
    // separator other than "." makes the text fail. Other separators are not checked for where
    // they stand.
    if (words != 1)
        return std::nullopt;
    // A month name with day and year: "May 26, 1965", "26 May 1965", "26. Mai 1965",
    // "26-May-1965", "1965 May 26".
    for (const Token* s : separators) {
        if (s->separator == u':')
            return std::nullopt;
    }
    if (items.back()->kind == TokenKind::Separator && !isSeparator(*items.back(), u'.'))
        return std::nullopt;
    // "May 26, 1965": the month comes first, then the day, then the year.
    if (values[0]->kind == TokenKind::Word) {
        const int month = monthNamed(values[0]->word, facts);
        if (month == 0 || values[1]->kind != TokenKind::Number)
            return std::nullopt;
        return makeDate(*values[2], month, *values[1]);
    }
    if (values[1]->kind == TokenKind::Word) {
        const int month = monthNamed(values[1]->word, facts);
        if (month == 0)
            return std::nullopt;
        // With the month in the middle, a long first number is the year ("1965 May 26"); otherwise
        // the first number is the day ("26 May 1965").
        if (values[0]->digits > 2)
            return makeDate(*values[0], month, *values[2]);
        return makeDate(*values[2], month, *values[0]);
    }
    return std::nullopt;
}

// The locale's own forms, for texts that the common forms do not take ("15時30分05秒",
// "1965年5月26日水曜日", "15.30.05" in da_DK), tried only after them.
QString spanText(QStringView text, const Tokens& tokens, std::size_t begin, std::size_t end)
{
    // From the start of the first token to the end of the last, so inner blanks are kept as typed;
    // callers pass only non-empty ranges.
    return text.mid(tokens[begin].from, tokens[end - 1].to - tokens[begin].from).toString();
}

std::optional<QTime> anyTime(QStringView text, const Tokens& tokens, std::size_t begin,
                             std::size_t end, const LocaleFacts& facts, bool localeForms)
{
    // The common forms first; the locale's time formats (long without zone, then short) only when
    // localeForms is set, on the exact span of text.
    if (auto time = readTime(tokens, begin, end, facts))
        return time;
    if (!localeForms)
        return std::nullopt;
    const QString span = spanText(text, tokens, begin, end);
    for (const QString& format : facts.timeFormats) {
        const QTime time = facts.locale.toTime(span, format);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

std::optional<QDate> anyDate(QStringView text, const Tokens& tokens, std::size_t begin,
                             std::size_t end, const LocaleFacts& facts, bool monthFirst,
                             bool localeForms)
{
    // As anyTime, with the locale's long and then short date format.
    if (auto date = readDate(tokens, begin, end, facts, monthFirst))
        return date;
    if (!localeForms)
        return std::nullopt;
    const QString span = spanText(text, tokens, begin, end);
    for (const QString& format : facts.dateFormats) {
        const QDate date = facts.locale.toDate(span, format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

bool joinsDateAndTime(const Token& t)
{
    return t.kind == TokenKind::Blank || isSeparator(t, u',');
}

std::optional<QDateTime> readTokens(QStringView text, const Tokens& tokens,
                                    const LocaleFacts& facts, bool monthFirst, bool localeForms)
{
    const std::size_t n = tokens.size();
    // A text that is only a time gets zeroDate() as its date part; a text that is only a date gets
    // midnight.
    if (const auto time = anyTime(text, tokens, 0, n, facts, localeForms))
        return QDateTime(zeroDate(), *time);
    if (const auto date = anyDate(text, tokens, 0, n, facts, monthFirst, localeForms))
        return QDateTime(*date, QTime(0, 0));

    // A date and a time, either way round, joined by blanks or a comma.
    for (std::size_t split = 1; split + 1 < n; ++split) {
        if (!joinsDateAndTime(tokens[split]))
            continue;
        std::size_t left = split, right = split;
        while (left > 0 && joinsDateAndTime(tokens[left - 1]))
            --left;
        while (right < n && joinsDateAndTime(tokens[right]))
            ++right;
        if (left == 0 || right == n)
            continue;
        if (const auto time = anyTime(text, tokens, right, n, facts, localeForms)) {
            if (const auto date = anyDate(text, tokens, 0, left, facts, monthFirst, localeForms))
                return QDateTime(*date, *time);
        }
        if (const auto time = anyTime(text, tokens, 0, left, facts, localeForms)) {
            if (const auto date = anyDate(text, tokens, right, n, facts, monthFirst, localeForms))
                return QDateTime(*date, *time);
        }
    }
    return std::nullopt;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

// Puts English words for the locale's AM/PM texts and for month names that are not plain words
// ("p. m.", "오후", "5월"), so that the common forms can read them.
QString withPlainWords(const QString& text, const LocaleFacts& facts)
{
    // Case-insensitive, and only where the name stands as a whole word: the character before it is
    // the start, a non-word character, or a digit when the name does not itself start with one;
    // the character after it is the end or a non-word character, or the name ends in a non-word
    // character such as ".". The English word is padded with blanks so that it becomes a token of
    // its own, and the search goes on after it so the inserted word is never searched again.
    QString out = text;
    for (const auto& [name, word] : facts.replacements) {
        qsizetype from = 0;
        while ((from = out.indexOf(name, from, Qt::CaseInsensitive)) >= 0) {
            const qsizetype after = from + name.size();
            const bool starts = from == 0 || !isWordChar(out.at(from - 1)) ||
                                (out.at(from - 1).isDigit() && !name.at(0).isDigit());
            const bool ends =
                after == out.size() || !isWordChar(out.at(after)) || !isWordChar(name.back());
            if (starts && ends) {
                const QString padded = u' ' + word + u' ';
                out.replace(from, name.size(), padded);
                from += padded.size();
            } else {
                from = after;
            }
        }
    }
    return out;
}

// Texts longer than 200 characters, or empty after the direction marks are removed, are refused.
std::optional<QDateTime> readDateTime(const QString& text, const QLocale& locale, bool monthFirst)
{
    const LocaleFacts& facts = factsFor(locale);
    QString trimmed = withoutDirectionMarks(text).trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 200)
        return std::nullopt;
    const QString plain =
        facts.replacements.empty() ? trimmed : withPlainWords(trimmed, facts).trimmed();
    // The common forms first, then the locale's own on the text as given.
    if (const auto tokens = tokenize(plain); tokens && !tokens->empty()) {
        if (auto moment = readTokens(plain, *tokens, facts, monthFirst, false))
            return moment;
    }
    if (const auto tokens = tokenize(trimmed); tokens && !tokens->empty())
        return readTokens(trimmed, *tokens, facts, monthFirst, true);
    return std::nullopt;
}

// Year zero-padded to four digits, day unpadded, and the locale's long month name: 1965-05-26
// gives "May 26, 1965" in English.
QString monthDayYear(const QDate& date, const LocaleFacts& facts)
{
    QString year = QString::number(date.year());
    while (year.size() < 4)
        year.prepend(u'0');
    return facts.locale.monthName(date.month(), QLocale::LongFormat) + u' ' +
           QString::number(date.day()) + QStringLiteral(", ") + year;
}

// Pads 0..9 with a leading zero; the values come from QDate and QTime and are never negative.
QString twoDigits(int value)
{
    return value < 10 ? u'0' + QString::number(value) : QString::number(value);
}

} // namespace

// The patterns known here are "" (general), "##,##0" with an optional ".0…" tail and "%", "0" with
// a tail and " E-00", "0" with a tail, and the words "currency" and "percent" in any case; any
// other pattern, or a tail with more than 14 decimals, gets the general form. Non-finite values
// give an empty string for every pattern.
QString formatNumber(double value, const QString& pattern, const QLocale& locale)
{
    const LocaleFacts& facts = factsFor(locale);
    const QStringView p(pattern);
    if (p.isEmpty())
        return generalText(value, facts);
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
            // Adding 2 to the exponent multiplies by 100 on the decimal digits, with no binary
            // rounding; zero is left alone because its digits "0" must keep exponent 0. 0.1234
            // with "##,##0.0%" has exponent -1, which becomes 1 (12.34), and gives "12.3%".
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
    return generalText(value, facts);
}

QString generalForm(double value, const QLocale& locale)
{
    // The general form, ignoring any pattern.
    return generalText(value, factsFor(locale));
}

std::optional<double> toNumber(const QString& text, const QLocale& locale)
{
    // The locale form first: in de_DE "1.234" gives 1234.
    return readNumber(text, locale, Reading::LocaleFirst);
}

std::optional<double> toStoredNumber(const QString& text, const QLocale& locale)
{
    // The plain form first, for stored factors: in de_DE "1.234" gives 1.234.
    return readNumber(text, locale, Reading::PlainFirst);
}

bool isNumeric(const QString& text, const QLocale& locale)
{
    // True exactly when toNumber reads the text.
    return toNumber(text, locale).has_value();
}

std::optional<int> toInteger(const QString& text, const QLocale& locale)
{
    const auto value = toNumber(text, locale);
    if (!value)
        return std::nullopt;
    // std::round takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3; values beyond the
    // int range fail instead of wrapping.
    const double rounded = std::round(*value);
    if (rounded < double(INT_MIN) || rounded > double(INT_MAX))
        return std::nullopt;
    return int(rounded);
}

// Reads the longest plain-form number at the start of the text, whatever the locale: optional
// blanks and sign, ASCII digits, a "." fraction and an exponent, and ignores the rest. "
// -12.5e3kg" gives -12500 and ".5x" gives 0.5. A text with no mantissa digit, such as "e5", gives
// 0, and a value plainNumber refuses (too large) gives 0 as well.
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
        // The "." is taken only when there are digits on at least one side of it.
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
        // An "e" is part of the number only when digits follow it: "1e" and "1e+" read as 1.
        if (isDigitAt(j)) {
            while (isDigitAt(j))
                exponent += char(text.at(j++).unicode());
            number += exponent;
        }
    }
    const auto value = plainNumber(QString::fromLatin1(number));
    return value ? *value : 0.0;
}

QString formatDate(const QDateTime& moment, const QString& pattern, const QLocale& locale)
{
    // An invalid moment gives an empty string.
    if (!moment.isValid())
        return QString();
    const LocaleFacts& facts = factsFor(locale);
    const QDate date = moment.date();
    const QTime time = moment.time();
    // The first three patterns must match exactly, letter case included. Hour 0 shows as 12 and 13
    // as 1; AM and PM use the locale's texts, chosen by whether the hour is below 12.
    if (pattern == u"mmmm d, yyyy,    h:mm:ss AMPM") {
        const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
        return monthDayYear(date, facts) + QStringLiteral(",    ") + QString::number(hour12) +
               u':' + twoDigits(time.minute()) + u':' + twoDigits(time.second()) + u' ' +
               (time.hour() < 12 ? facts.amText : facts.pmText);
    }
    if (pattern == u"mmmm d, yyyy")
        return monthDayYear(date, facts);
    // Month first for every locale, but with the locale's own date separator, so 1965-05-26 gives
    // "05/26/1965" where the separator is "/".
    if (pattern == u"mm/dd/yyyy") {
        QString year = QString::number(date.year());
        while (year.size() < 4)
            year.prepend(u'0');
        return twoDigits(date.month()) + facts.dateSeparator + twoDigits(date.day()) +
               facts.dateSeparator + year;
    }
    if (pattern.compare(u"Long Time", Qt::CaseInsensitive) == 0)
        return locale.toString(time, facts.longTimeFormat);
    if (pattern.compare(u"Long Date", Qt::CaseInsensitive) == 0)
        return locale.toString(date, QLocale::LongFormat);
    // Any other pattern gives the short date and the long time without zone, joined by one blank.
    return locale.toString(date, QLocale::ShortFormat) + u' ' +
           locale.toString(time, facts.longTimeFormat);
}

std::optional<QDateTime> toDateTime(const QString& text, const QLocale& locale)
{
    // The day order follows the locale.
    return readDateTime(text, locale, false);
}

std::optional<QDateTime> toDateTimeMonthFirst(const QString& text, const QLocale& locale)
{
    // Numeric dates are read month first whatever the locale's order.
    return readDateTime(text, locale, true);
}

bool isDate(const QString& text, const QLocale& locale)
{
    // True exactly when toDateTime reads the text.
    return toDateTime(text, locale).has_value();
}

// readTokens gives this date to texts that hold only a time.
QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

} // namespace crvn::fmt
