/*
 * Reads dates and times that a user types in a locale's forms, and writes them in a few named
 * patterns. readDateTime trims the text, rewrites the locale's AM/PM texts and unusual month names
 * into English words with withPlainWords, and splits the text into tokens. readTokens then tries
 * the whole text as a time, then as a date, then at each split point as a date and a time in
 * either order. A first pass tries only the common forms, on the rewritten text; a second pass, on
 * the text as given, adds the locale's own QLocale formats. readDateText uses the reader to tell a
 * finished date from a beginning that further keys could complete.
 */
#include "Format.h"
#include "LocaleFacts.h"

#include <QChar>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace crvn::fmt
{

using detail::DayOrder;
using detail::factsFor;
using detail::LocaleFacts;
using detail::withoutDirectionMarks;

namespace
{

// ---------------------------------------------------------------------------------------------
// Reading dates.

enum class TokenKind { Number, Word, Separator, Blank };

struct Token {
    // Only the fields that fit the kind are filled: value and digits for numbers, separator for
    // separators, word for words.
    explicit Token(TokenKind k) : kind(k) {}
    TokenKind kind;
    int value = 0;      // a number's value
    int digits = 0;     // a number's count of digits
    QChar separator;    // '/', '-', '.', ':' or ','
    QString word;       // a word, lower case
    // from and to mark a half-open span of the text; spanText uses them to cut a range of tokens
    // back out of the original text.
    qsizetype from = 0; // where the token stands in the text
    qsizetype to = 0;
};

// Fails on any character that is not a digit, a letter, a space or one of the separators, so
// unknown symbols make the whole text unreadable.
std::optional<std::vector<Token>> tokenize(QStringView text)
{
    std::vector<Token> tokens;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c.isDigit()) {
            Token t{TokenKind::Number};
            t.from = i;
            while (i < text.size() && text.at(i).isDigit()) {
                // A number is capped at nine digits, so its value (at most 999,999,999) fits in an
                // int; a tenth digit makes the whole text unreadable.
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
            // Combining marks continue a word, so a letter with a separate accent stays in one
            // word.
            while (i < text.size() && (text.at(i).isLetter() || text.at(i).isMark()))
                ++i;
            Token t{TokenKind::Word};
            t.word = text.mid(start, i - start).toString().toLower();
            t.from = start;
            t.to = i;
            tokens.push_back(t);
        } else if (c.isSpace()) {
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
    if (t.kind != TokenKind::Word)
        return -1;
    // The English am and pm are always accepted alongside the locale's own words.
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
    // An AM/PM word is looked for at the end first, then at the start; the blanks between it and
    // the figures are skipped.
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
    // Only 1, 3 or 5 tokens fit "h", "h:mm" or "h:mm:ss"; for example, "3 PM" drops "PM" and the
    // blank, which leaves one token.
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
    // A lone number is a time only with AM/PM, so "15" by itself is not a time.
    if (numbers.size() == 1 && half < 0)
        return std::nullopt;
    int hour = numbers[0]->value;
    const int minute = numbers.size() > 1 ? numbers[1]->value : 0;
    const int second = numbers.size() > 2 ? numbers[2]->value : 0;
    if (half >= 0) {
        if (hour > 12)
            return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12, 3 PM becomes 15 and 0 PM becomes 12; hours above 12 are
        // refused when AM or PM is given.
        hour = hour % 12 + (half == 1 ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return QTime(hour, minute, second);
}

// Two digits are read around a pivot: "29" gives 2029 and "30" gives 1930; three or four digits
// are used as written ("065" gives 65); more than four are refused.
std::optional<int> fullYear(const Token& t)
{
    if (t.digits > 4)
        return std::nullopt;
    if (t.digits <= 2)
        return t.value < 30 ? 2000 + t.value : 1900 + t.value;
    return t.value;
}

// QDate validity refuses dates such as 31 February, month 13 or day 0.
std::optional<QDate> makeDate(const Token& year, int month, const Token& day)
{
    const auto y = fullYear(year);
    if (!y || day.digits > 2)
        return std::nullopt;
    const QDate date(*y, month, day.value);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// a, b and c are the three numbers in the order they were written; the middle one always has at
// most two digits, and in the day-first and month-first orders so does the first.
std::optional<QDate> numericDate(const Token& a, const Token& b, const Token& c, DayOrder order)
{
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

// Returns the first entry of facts.months whose name matches, or 0 when none does.
int monthNamed(const QString& word, const LocaleFacts& facts)
{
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
    // Blanks are dropped, so spacing around the separators does not matter for dates.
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
    // A date needs exactly three values and cannot begin with a separator.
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
        // A first number of three or more digits is a year whatever the locale, as in
        // "1965-05-26".
        if (a.digits > 2)
            return numericDate(a, b, c, DayOrder::YearMonthDay);
        DayOrder order = monthFirst ? DayOrder::MonthDayYear : facts.order;
        // In a year-first locale, a long last number cannot be a day, so "5/26/1965" is read month
        // first.
        if (order == DayOrder::YearMonthDay && c.digits > 2)
            order = DayOrder::MonthDayYear;
        // For example, "05.26.1965" in a day-first locale fails as day 05 in month 26, then
        // succeeds read month first as 26 May 1965.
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

    // Exactly one word, the month's name, is allowed besides the numbers.
    if (words != 1)
        return std::nullopt;
    // A month name with day and year: "May 26, 1965", "26 May 1965", "26. Mai 1965",
    // "26-May-1965", "1965 May 26".
    for (const Token* s : separators) {
        // A colon belongs to a time, so a text with one is no date of this kind.
        if (s->separator == u':')
            return std::nullopt;
    }
    // The only trailing separator allowed is ".".
    if (items.back()->kind == TokenKind::Separator && !isSeparator(*items.back(), u'.'))
        return std::nullopt;
    // Month first: for "May 26, 1965" the values are [May, 26, 1965], so the day is values[1] and
    // the year values[2].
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
        // Month in the middle: a first number of more than two digits is the year ("1965 May 26");
        // otherwise it is the day ("26 May 1965").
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
    // Cuts from the first token's start to the last token's end, keeping the original characters
    // in between, blanks included.
    return text.mid(tokens[begin].from, tokens[end - 1].to - tokens[begin].from).toString();
}

std::optional<QTime> anyTime(QStringView text, const Tokens& tokens, std::size_t begin,
                             std::size_t end, const LocaleFacts& facts, bool localeForms)
{
    if (auto time = readTime(tokens, begin, end, facts))
        return time;
    if (!localeForms)
        return std::nullopt;
    const QString span = spanText(text, tokens, begin, end);
    // The locale's time formats are tried in the order facts gives them, and the first valid
    // result wins.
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
    // A text that is only a time gets zeroDate as its date; a text that is only a date gets
    // midnight as its time.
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
        // A run of joiners that reaches either end leaves no date or time on that side.
        if (left == 0 || right == n)
            continue;
        // Date then time is tried before time then date at each split point.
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
    QString out = text;
    for (const auto& [name, word] : facts.replacements) {
        qsizetype from = 0;
        while ((from = out.indexOf(name, from, Qt::CaseInsensitive)) >= 0) {
            const qsizetype after = from + name.size();
            // A match right after a digit still counts as starting a word when the name itself
            // does not begin with a digit, so an AM/PM text stuck to a figure is still replaced.
            const bool starts = from == 0 || !isWordChar(out.at(from - 1)) ||
                                (out.at(from - 1).isDigit() && !name.at(0).isDigit());
            const bool ends =
                after == out.size() || !isWordChar(out.at(after)) || !isWordChar(name.back());
            if (starts && ends) {
                // The replacement is padded with blanks so that it becomes its own token, and the
                // search resumes after it so that the inserted word is never matched again.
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

std::optional<QDateTime> readDateTime(const QString& text, const QLocale& locale, bool monthFirst)
{
    const LocaleFacts& facts = factsFor(locale);
    QString trimmed = withoutDirectionMarks(text).trimmed();
    // Texts longer than 200 characters are refused before any parsing.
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

// ---------------------------------------------------------------------------------------------
// Writing dates.

QString twoDigits(int value)
{
    // Pads a single digit with a leading zero: 5 gives "05"; 10 and above are written unchanged.
    return value < 10 ? u'0' + QString::number(value) : QString::number(value);
}

} // namespace

QString formatDate(const QDateTime& moment, const QString& pattern, const QLocale& locale)
{
    // An invalid moment is written as an empty string.
    if (!moment.isValid())
        return QString();
    const LocaleFacts& facts = factsFor(locale);
    const QDate date = moment.date();
    const QTime time = moment.time();
    // The date with its month's name and the time with seconds, each in the desktop's own form.
    if (pattern == u"mmmm d, yyyy,    h:mm:ss AMPM")
        return locale.toString(date, facts.longDateFormat) + QStringLiteral(",    ") +
               locale.toString(time, facts.longTimeFormat);
    if (pattern == u"mmmm d, yyyy")
        return locale.toString(date, facts.longDateFormat);
    if (pattern == u"mm/dd/yyyy") {
        QString year = QString::number(date.year());
        // The year is padded to four digits (65 gives "0065"), and the separator is the locale's
        // own, which may differ from "/".
        while (year.size() < 4)
            year.prepend(u'0');
        return twoDigits(date.month()) + facts.dateSeparator + twoDigits(date.day()) +
               facts.dateSeparator + year;
    }
    if (pattern.compare(u"Long Time", Qt::CaseInsensitive) == 0)
        return locale.toString(time, facts.longTimeFormat);
    if (pattern.compare(u"Long Date", Qt::CaseInsensitive) == 0)
        return locale.toString(date, QLocale::LongFormat);
    return locale.toString(date, QLocale::ShortFormat) + u' ' +
           locale.toString(time, facts.longTimeFormat);
}

QString formatClockTime(const QTime& time, const QLocale& locale)
{
    // A few locales (the C locale among them) give their short time with seconds: those go, with
    // the separator before them.
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // For example, "HH:mm:ss" has its first 's' at position 6 and the ':' before it, so positions
    // 5 to 7 go and "HH:mm" is left; only the first run of 's' is removed.
    if (const qsizetype first = format.indexOf(u's'); first >= 0) {
        qsizetype end = first;
        while (end < format.size() && format.at(end) == u's')
            ++end;
        const qsizetype start = first > 0 && !format.at(first - 1).isLetter() ? first - 1 : first;
        format.remove(start, end - start);
    }
    return locale.toString(time, format);
}

std::optional<QDateTime> toDateTime(const QString& text, const QLocale& locale)
{
    return readDateTime(text, locale, false);
}

std::optional<QDateTime> toDateTimeMonthFirst(const QString& text, const QLocale& locale)
{
    return readDateTime(text, locale, true);
}

bool isDate(const QString& text, const QLocale& locale)
{
    return toDateTime(text, locale).has_value();
}

DateText readDateText(const QString& text, const QLocale& locale)
{
    const QString trimmed = withoutDirectionMarks(text).trimmed();
    // An empty text counts as a date still being typed.
    if (trimmed.isEmpty())
        return DateText::OnItsWay;
    if (isDate(trimmed, locale))
        return DateText::Date;
    // The rest of a date, a time or both, as the next keys may bring them.
    static const char* const rests[] = {
        "1",   "0",    "/1",    "/1/1",    "1/1",    "-1",      "-1-1",   ".1",     ".1.1", "1.1",
        ":00", "0:00", " 1970", " 1 1970", ", 1970", "1, 1970", "1 1970", " 12:00", " PM",  "M"};
    for (const char* rest : rests) {
        if (isDate(trimmed + QLatin1String(rest), locale))
            return DateText::OnItsWay;
    }
    // A word cut short: the start of a month's name or of an AM/PM text.
    qsizetype start = trimmed.size();
    // Takes the run of letters at the end of the text as a possibly unfinished word.
    while (start > 0 && trimmed.at(start - 1).isLetter())
        --start;
    const QString cut = trimmed.mid(start).toLower();
    if (!cut.isEmpty()) {
        const LocaleFacts& facts = factsFor(locale);
        QStringList words = {facts.amWord, facts.pmWord, QStringLiteral("am"),
                             QStringLiteral("pm")};
        for (const auto& month : facts.months)
            words << month.first;
        for (const QString& word : words) {
            // Each longer word that starts with the unfinished part is put in its place and
            // checked again; each deeper check needs a strictly longer word, so the recursion
            // ends. For example, "May 26 p" is checked as "May 26 pm".
            if (word.size() > cut.size() && word.startsWith(cut) &&
                readDateText(trimmed.left(start) + word, locale) != DateText::NotADate)
                return DateText::OnItsWay;
        }
    }
    return DateText::NotADate;
}

QDate zeroDate()
{
    // The date that readTokens gives to a text that holds only a time.
    return QDate(1899, 12, 30);
}

} // namespace crvn::fmt
