#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

// The formatting service: numbers and dates made text by a pattern and read back, following the
// user's regional settings. Every function takes the locale to follow; the default is the
// process's default QLocale, which the program takes from the environment and tests set
// explicitly with QLocale::setDefault.
namespace crvn::fmt
{

// Number patterns:
//   ""                                 general form: no grouping, at most 15 significant digits,
//                                      exponent form for very large or small magnitudes
//   "##,##0", "##,##0.0" ... (14 decimals)          grouped, rounded to the decimals shown
//   "0.0 E-00" ... "0.0000000000 E-00"             scientific: 1234.5 -> "1.23 E03"
//   "##,##0%" ... "##,##0.00000000000000%"         value x 100, grouped, then "%"
//   "Percent"                                       as "##,##0.00%"
//   "currency"                                      the locale's money form
//   "0.000"                                         three decimals, no grouping
//                                                   (also "0", "0.0" ... 14 decimals)
// Any other pattern gives the general form. Named patterns ("currency", "Percent") are matched
// without regard to case.
//
// Details: digits are ASCII; the decimal separator, the grouping separator and the group sizes
// are the locale's ("1,234,567" en_US, "1.234.567" de_DE, "12,34,567" en_IN, "1234" but "12.345"
// es_ES; no grouping when the locale has QLocale::OmitGroupSeparator set); negatives get "-".
// Rounding works on the value's first 15 significant digits (what the general form shows) and
// rounds halves away from zero: 2.5 -> "3", 1.005 -> "1.01", -0.5 -> "-1"; a value that rounds
// to zero shows without sign. Scientific: one integer digit, a blank, "E", a minus only for
// negative exponents, at least two exponent digits ("0.00 E00" for zero; 9.999 by "0.0 E-00"
// gives "1.0 E01"). Percent: value x 100, "%" directly after the number. Currency:
// QLocale::toCurrencyString with the locale's currency symbol and two decimals (rounded as above),
// its digits grouped as the grouped patterns group them ("1.234.567,13 €" in es_ES).
// Below the normal doubles (a subnormal, under 2.2250738585072014E-308) a double holds fewer
// than 15 digits: such a value shows the shortest digits that read back as itself, when they are
// no more than 15 (1E-317 rather than 9.99999999999997E-318), in every pattern.
// NaN and infinities give the empty text.
QString formatNumber(double value, const QString& pattern, const QLocale& locale = QLocale());

// The general form (a number made text without a pattern): at most 15 significant digits
// (99.99999999999997 -> "100"), trailing zeros dropped, no grouping, the locale's decimal
// separator, "0.5" with a leading zero, "-" for negatives, -0 as "0". Magnitudes from 1e-4 up to
// below 1e15 are written in full; others in exponent form: "1.5E+20", "1E-05", "-2.5E-07"
// (sign always, at least two exponent digits). A magnitude whose 15 digits would round past the
// largest double gets the few more digits that read back as itself ("1.7976931348623157E+308").
// NaN and infinities give the empty text.
QString generalForm(double value, const QLocale& locale = QLocale());

// Number conversion, for what users type and what the program shows (value boxes, calculator
// boxes): the whole text, blanks around it allowed, read as the first of these forms that takes
// it:
//   1. The locale's number form: sign, digits, decimal separator, exponent, grouping. A grouped
//      number counts only when its grouping is well formed: the first group of one to three
//      digits, not starting with 0, then groups of exactly three (or the locale's own group
//      sizes, "12,34,567" in en_IN), and no exponent. So in de_DE "10.000" is 10000, "1.234,5"
//      is 1234.5 and "1.000" is 1000, while "0.001", "2.5" and "1.2345" are no grouped numbers.
//      Where the locale groups with a no-break or narrow no-break space, any blank separates
//      groups ("1 234,5" typed in fr_FR); where it groups with an apostrophe, "'" and "’" both
//      do ("1'234.5" in de_CH). A locale that leaves four-digit numbers ungrouped ("1234" but
//      "12.345" in es_ES) still reads "1.234" as 1234.
//   2. The plain form: "." as decimal point, no grouping, optional sign and exponent ("0.001",
//      "2.5", "1e-3").
//   3. The scientific patterns' output, with blanks before the "E" ("1.23 E03", "-4,5 E-07"),
//      its number part read as in 1 and 2.
//   4. The money form as formatNumber(..., "currency") writes it (currency symbol before or after,
//      negatives with a sign or in parentheses), its number part read as in 1 and 2.
// Every text that formatNumber and generalForm write (percent aside) thus reads back in the
// locale it was written in as the number it shows. Anything else, the empty text included,
// fails: lone signs or points, "NaN", "Inf", values too large for a double ("1e309"); values
// too small read as 0. Digits may be the locale's own; direction marks are ignored.
std::optional<double> toNumber(const QString& text, const QLocale& locale = QLocale());

// Number conversion for numbers that are stored and travel between machines (a converter's
// factors): the plain form first, so that "0.001", "2.5" and "1.234" read alike in every locale;
// then the locale's number form as QLocale reads it or, where Qt refuses the locale's own
// grouping, with the locale's group sizes or groups of three (no further checks of the
// grouping); then the scientific patterns' output and the money form, their number parts read in
// the same order. Other texts fail as with toNumber. A German "1.234" is thus 1.234 here, while
// toNumber reads 1234.
std::optional<double> toStoredNumber(const QString& text, const QLocale& locale = QLocale());

// Number conversion as toNumber reads, with the precision of a long double where a double has
// too little: a magnitude below the normal doubles keeps the digits typed ("1e-320" is 1e-320,
// not the 9.99988867182683E-321 a double holds), so that a result computed from it is as exact
// as one computed from a larger number. Every other number is exactly the double toNumber gives;
// it fails wherever toNumber fails.
std::optional<long double> toWideNumber(const QString& text, const QLocale& locale = QLocale());

// Whether the text is a number in one of the forms toNumber reads whose magnitude lies past the
// largest double ("1e400", "-2e308", "1,5e999" in de_DE): a number, only too large to compute
// with, where toNumber fails as for a text that is no number.
bool isTooLargeNumber(const QString& text, const QLocale& locale = QLocale());

// Numeric test: true exactly when toNumber succeeds.
bool isNumeric(const QString& text, const QLocale& locale = QLocale());

// What a text typed into a value box is on its way to, by the reading of toNumber:
//   Number      toNumber reads it.
//   OnItsWay    not yet a number, but the next keys may make it one: the empty text (blanks
//               only), and a text that ends in a sign, a decimal or group separator or an
//               exponent's "e" and reads once digits follow ("-", "+", "1e", "1e-", "1," in
//               en_US, "1.000." in de_DE; "1," in de_DE is a number already).
//   NotANumber  any other text: typing more cannot mend it ("12,345.6" in de_DE, "1,5" and
//               "1 234" in en_US, "abc"). A group cut short ("1,5" in en_US) counts here, so
//               that a decimal comma typed on an English desktop is shown as wrong at once.
enum class NumberText { Number, OnItsWay, NotANumber };
NumberText readNumberText(const QString& text, const QLocale& locale = QLocale());

// Number conversion that tells why a text gives no number: the number toNumber reads, or
// TooLarge for a text in one of toNumber's forms whose magnitude lies beyond the largest double
// ("1e400", "-2.5E309", three hundred and ten digits), or NotANumber for any other text that
// fails, the empty one included.
enum class NumberFault { NotANumber, TooLarge };
struct NumberReading {
    std::optional<double> value;                 // when the text is a number
    NumberFault fault = NumberFault::NotANumber; // when it is not
    explicit operator bool() const { return value.has_value(); }
};
NumberReading readNumber(const QString& text, const QLocale& locale = QLocale());

// Integer conversion: number conversion, rounded to a whole number (halves away from zero: 2.5 ->
// 3, -2.5 -> -3); fails when the rounded value lies outside the int range.
std::optional<int> toInteger(const QString& text, const QLocale& locale = QLocale());

// Leading-number reading: skips blanks, reads the longest leading number with "." as decimal
// point (sign, digits, fraction, exponent); 0 when there is none. "12abc" -> 12, " -3.5e2x" ->
// -350, "1,5" -> 1, "abc" -> 0. A number too large for a double ("1e999") also gives 0.
double leadingNumber(const QString& text);

// Date patterns:
//   "mmmm d, yyyy,    h:mm:ss AMPM"   the date as "mmmm d, yyyy" gives it, a comma and four
//                                     blanks, and the time of day with seconds in the locale's
//                                     long form ("May 26, 1965,    3:30:05 PM" en_US,
//                                     "26. Mai 1965,    15:30:05" de_DE)
//   "mmmm d, yyyy"                    the locale's long date without the weekday: the month's
//                                     name, day and year in the desktop's own order ("May 26,
//                                     1965" en_US, "26. Mai 1965" de_DE, "1965年5月26日" ja_JP)
//   "mm/dd/yyyy"                      two-digit month and day with the locale's date separator
//   "Long Time", "Long Date"          the locale's long forms (the long time without the
//                                     time-zone name)
// The AM/PM texts and month names are the locale's; "mm/dd/yyyy" is month first with the
// locale's date separator ("05/26/1965" en_US, "05.26.1965" de_DE). Any other pattern gives the
// locale's short date and the long time. An invalid moment gives the empty text.
QString formatDate(const QDateTime& moment, const QString& pattern,
                   const QLocale& locale = QLocale());

// The time of day as a desktop clock shows it: the locale's short time without seconds ("4:41
// PM" en_US, "16:41" de_DE).
QString formatClockTime(const QTime& time, const QLocale& locale = QLocale());

// Date conversion: reads a date, a time of day, or both (either way round, joined by blanks or a
// comma), blanks around allowed.
//   dates: year first with "/", "-" or "." ("1965/5/26", "1965-05-26"); other numeric dates in
//          the locale's order (month/day/year in en_US, day.month.year in de_DE) with "/", "-" or
//          "." as separator, and the other way round when only that gives a valid date
//          ("05.26.1965" in de_DE); a month name, full or abbreviated, in the locale or in
//          English ("May 26, 1965", "26 May 1965", "26. Mai 1965", "26-May-65"); a leading
//          weekday name is passed over, so the "Long Date" form reads back. A date needs a year
//          ("01/02" fails). Two-digit years: 00-29 are 2000-2029, 30-99 are 1930-1999.
//   times: "15:30:00", "15:30", "07:00", "3:30 PM", "3:30:00 pm", "3 PM" (AM/PM in English or the
//          locale's text, after or before the figures); hours 0-23 (0-12 with AM/PM), minutes
//          and seconds 0-59.
//   Only when these common forms fail: the locale's own long and short date and time forms as
//   QLocale reads them ("15.30.05" da_DK, "15時30分05秒" ja_JP, "1965年5月26日水曜日"). Every text
//   that formatDate makes reads back in the locale it was made in.
// Invalid calendar dates (February 30) and any other text fail. A text that holds only a time
// gives the date 30 December 1899 (the zero date); one that holds only a date gives midnight.
std::optional<QDateTime> toDateTime(const QString& text, const QLocale& locale = QLocale());

// As toDateTime, but numeric dates that do not start with the year are read month first
// whatever the locale's order: for texts made by formatDate(..., "mm/dd/yyyy"), which is month
// first in every locale ("05.06.1965" is May 6 here even in de_DE).
std::optional<QDateTime> toDateTimeMonthFirst(const QString& text,
                                              const QLocale& locale = QLocale());

// Date test: true exactly when toDateTime succeeds.
bool isDate(const QString& text, const QLocale& locale = QLocale());

// What a text typed into a date or time box is on its way to, by the reading of toDateTime:
//   Date      toDateTime reads it.
//   OnItsWay  not yet a date or time, but the next keys may make it one: the empty text (blanks
//             only), and a text that reads once a few more digits, separators or the rest of a
//             month's name or of an AM/PM text follow ("1980/0", "26.05.", "15:", "May", "3 P").
//   NotADate  any other text: typing more cannot mend it ("1980/02/30", "25:00", "abc").
enum class DateText { Date, OnItsWay, NotADate };
DateText readDateText(const QString& text, const QLocale& locale = QLocale());

// The zero date that a time-only text is given.
QDate zeroDate();

} // namespace crvn::fmt
