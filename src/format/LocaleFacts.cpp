/*
 * Works out, once per locale, the number and date facts the reading code needs: separators, group
 * sizes, signs, currency symbol, numeric date order, time and date formats without zone or
 * weekday, lower-case month and weekday names, and texts to replace before date reading. makeFacts
 * fills one LocaleFacts by calling the reader helpers in turn. factsFor hands out references from
 * a per-thread cache of at most eight entries. withoutDirectionMarks strips bidirectional control
 * characters and is shared with the number reading.
 */
#include "LocaleFacts.h"

#include <QChar>

#include <algorithm>
#include <memory>
#include <vector>

namespace crvn::fmt::detail
{

namespace
{

QString withoutTrailingDot(QString name)
{
    // Loops so that every trailing dot goes, turning "janv." into "janv".
    while (name.endsWith(u'.'))
        name.chop(1);
    return name;
}

// The locale's numeric date order and separator, from its short date format.
void readShortDateFormat(const QString& format, LocaleFacts& facts)
{
    // Positions of the first y, M and d outside quotes, or -1 when a field is absent.
    int year = -1, month = -1, day = -1;
    bool quoted = false;
    QString separator;
    bool afterFirstField = false;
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
        // The separator is the non-letter text after the first field, and collection stops at the
        // next letter. For "dd.MM.yyyy" the separator is "." and the loop breaks at index 3 after
        // recording month 3, so year stays -1 and day 0 before month 3 gives DayMonthYear.
        if (c.isLetter()) {
            if (!separator.isEmpty())
                break;
            afterFirstField = true;
        } else if (afterFirstField) {
            separator += c;
        }
    }
    const QString trimmed = separator.trimmed();
    // A blank-only separator is kept as it is; no separator at all falls back to "/".
    facts.dateSeparator =
        trimmed.isEmpty() ? (separator.isEmpty() ? QStringLiteral("/") : separator) : trimmed;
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
    QString out;
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'\'')
            quoted = !quoted;
        // Each unquoted t is dropped together with the blanks before it, so "HH:mm:ss t" becomes
        // "HH:mm:ss". Any "()" that held the zone is removed afterwards.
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

bool isWeekdaySeparator(QChar c)
{
    // Blanks, commas and the Arabic comma join a weekday to the rest of the date.
    return c.isSpace() || c == u',' || c == QChar(0x060C);
}

// A long date format without its weekday ("dddd, MMMM d, yyyy" -> "MMMM d, yyyy", "dddd, d. MMMM
// yyyy" -> "d. MMMM yyyy", "yyyy年M月d日dddd" -> "yyyy年M月d日"), with the blanks and commas
// that joined it.
QString withoutWeekday(const QString& format)
{
    bool quoted = false;
    // Only a run of exactly four d outside quotes counts; a longer run is skipped by both the
    // following-character and preceding-character checks.
    for (qsizetype i = 0; i + 4 <= format.size(); ++i) {
        if (format.at(i) == u'\'')
            quoted = !quoted;
        const bool fourDs =
            format.mid(i, 4) == u"dddd" && (i + 4 == format.size() || format.at(i + 4) != u'd');
        if (quoted || !fourDs || (i > 0 && format.at(i - 1) == u'd'))
            continue;
        // At the end the blanks and commas before it go, elsewhere those after it.
        qsizetype from = i;
        qsizetype to = i + 4;
        // For "dddd, MMMM d, yyyy", i is 0 and to starts at 4, then moves past ", " to 6, leaving
        // "MMMM d, yyyy" after the removal. Only the first weekday found is removed.
        if (to == format.size()) {
            while (from > 0 && isWeekdaySeparator(format.at(from - 1)))
                --from;
        } else {
            while (to < format.size() && isWeekdaySeparator(format.at(to)))
                ++to;
        }
        QString out = format;
        out.remove(from, to - from);
        return out.trimmed();
    }
    return format;
}

void addMonthNames(const QLocale& locale, LocaleFacts& facts)
{
    // Each month adds four entries (long and short, in date and standalone form), all mapped to
    // the same number; duplicates are kept.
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
    QLocale grouping = locale;
    // A copy with default options, so a locale set to omit group separators still shows its group
    // sizes.
    grouping.setNumberOptions(QLocale::DefaultNumberOptions);
    // A 19-digit number shows every group. "1,234,567,…" gives sizes 3, 3, …; Indian
    // "1,23,45,…,789" gives 3, then 2. The leftmost group is never pushed, since no separator
    // follows it.
    const QString many = grouping.toString(1234567890123456789LL);
    std::vector<int> sizes; // from the right
    int run = 0;
    for (auto it = many.crbegin(); it != many.crend(); ++it) {
        if (it->isDigit()) {
            ++run;
        } else if (run > 0) {
            sizes.push_back(run);
            run = 0;
        }
    }
    // Fewer than two groups means the locale writes no grouping at all.
    if (sizes.size() < 2 || sizes[0] < 1 || sizes[1] < 1) {
        facts.groups = false;
        return;
    }
    facts.groupLeast = sizes[0];
    facts.groupHigher = sizes[1];
    facts.groupFirstMin = 1;
    // Tries 1000, 10000 and 100000 for a group size of 3. Where "1234" stays ungrouped but
    // "12.345" is grouped, groupFirstMin ends at 2.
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

bool isPlainWord(const QString& text)
{
    // Words made only of letters and marks need no replacement; only names with dots, blanks or
    // other characters are added.
    return !text.isEmpty() && text.at(0).isLetter() &&
           std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.isLetter() || c.isMark(); });
}

void addReplacements(const QLocale& locale, LocaleFacts& facts)
{
    auto add = [&](const QString& name, const QString& word) {
        const QString trimmed = name.trimmed();
        // The first word given for a text wins; later duplicates are skipped.
        if (!trimmed.isEmpty() && !isPlainWord(trimmed) &&
            std::none_of(facts.replacements.begin(), facts.replacements.end(),
                         [&](const auto& r) { return r.first == trimmed; }))
            facts.replacements.emplace_back(trimmed, word);
    };
    add(locale.amText(), QStringLiteral("AM"));
    add(locale.pmText(), QStringLiteral("PM"));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (int m = 1; m <= 12; ++m) {
        for (auto form : {QLocale::LongFormat, QLocale::ShortFormat}) {
            add(withoutTrailingDot(locale.monthName(m, form)), english.monthName(m));
            add(withoutTrailingDot(locale.standaloneMonthName(m, form)), english.monthName(m));
        }
    }
    // Longest first, so that a longer name is replaced before a shorter one it contains.
    std::sort(facts.replacements.begin(), facts.replacements.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

std::unique_ptr<LocaleFacts> makeFacts(const QLocale& locale)
{
    auto facts = std::make_unique<LocaleFacts>();
    facts->locale = locale;
    facts->decimalPoint = locale.decimalPoint();
    facts->groupSeparator = locale.groupSeparator();
    // Starts from the locale's own option; readGrouping may still turn grouping off.
    facts->groups = !(locale.numberOptions() & QLocale::OmitGroupSeparator);
    readGrouping(locale, *facts);
    facts->currencySymbol = withoutDirectionMarks(locale.currencySymbol(QLocale::CurrencySymbol));
    facts->negativeSign = locale.negativeSign();
    facts->positiveSign = locale.positiveSign();
    readShortDateFormat(locale.dateFormat(QLocale::ShortFormat), *facts);
    facts->longTimeFormat = withoutZone(locale.timeFormat(QLocale::LongFormat));
    facts->timeFormats = {facts->longTimeFormat, locale.timeFormat(QLocale::ShortFormat)};
    facts->longDateFormat = withoutWeekday(locale.dateFormat(QLocale::LongFormat));
    // The long date with and without its weekday, then the short date, all tried in reading.
    facts->dateFormats = {locale.dateFormat(QLocale::LongFormat), facts->longDateFormat,
                          locale.dateFormat(QLocale::ShortFormat)};
    facts->amText = locale.amText();
    facts->pmText = locale.pmText();
    facts->amWord = facts->amText.toLower();
    facts->pmWord = facts->pmText.toLower();
    addMonthNames(locale, *facts);
    // English month and weekday names are added after the locale's own, so they are read in every
    // locale.
    addMonthNames(QLocale(QLocale::English, QLocale::UnitedStates), *facts);
    addReplacements(locale, *facts);
    return facts;
}

} // namespace

// Removes the invisible direction marks that right-to-left locales put into numbers and dates.
QString withoutDirectionMarks(const QString& text)
{
    auto isMark = [](QChar c) {
        const char16_t u = c.unicode();
        return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) ||
               (u >= 0x2066 && u <= 0x2069);
    };
    // Returns the input unchanged when it has no mark, saving the copy.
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

// A few locales are in use at a time (the user's, and in tests two or three); keep their facts.
const LocaleFacts& factsFor(const QLocale& locale)
{
    // Per thread, so the cache needs no locking and each thread builds its own facts.
    thread_local std::vector<std::unique_ptr<LocaleFacts>> cache;
    for (const auto& facts : cache) {
        if (facts->locale == locale)
            return *facts;
    }
    // At eight entries the oldest is destroyed, and any reference returned for it earlier becomes
    // invalid.
    if (cache.size() >= 8)
        cache.erase(cache.begin());
    cache.push_back(makeFacts(locale));
    return *cache.back();
}

} // namespace crvn::fmt::detail
