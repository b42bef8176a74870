#pragma once

#include <QLocale>
#include <QString>

#include <utility>
#include <vector>

// What the number and date parts of the formatting service share: the facts they need about a
// locale, kept in a small cache, and the clean-up of direction marks before reading.
namespace crvn::fmt::detail
{

// What the service needs to know about a locale, worked out once per locale.

enum class DayOrder { MonthDayYear, DayMonthYear, YearMonthDay };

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
    QString longDateFormat;           // the locale's long date without the weekday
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

// The facts of a locale, worked out on first use and kept for the few locales in use at a time.
const LocaleFacts& factsFor(const QLocale& locale);

// Removes the invisible direction marks that right-to-left locales put into numbers and dates.
QString withoutDirectionMarks(const QString& text);

} // namespace crvn::fmt::detail
