#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

// The formatting service: numbers and dates made text by a pattern and read back, following the
// user's regional settings. Every function takes the locale to follow; the default is the
// process's default QLocale, which the program takes from the environment and tests set
// explicitly with QLocale::setDefault.
namespace crvn::fmt {

// Number patterns:
//   ""                                 general form: no grouping, at most 15 significant digits,
//                                      exponent form for very large or small magnitudes
//   "##,##0", "##,##0.0" ... (14 decimals)          grouped, rounded to the decimals shown
//   "0.0 E-00" ... "0.0000000000 E-00"             scientific: 1234.5 -> "1.23 E03"
//   "##,##0%" ... "##,##0.00000000000000%"         value x 100, grouped, then "%"
//   "Percent"                                       as "##,##0.00%"
//   "currency"                                      the locale's money form
//   "0.000"                                         three decimals, no grouping
// Any other pattern gives the general form.
QString formatNumber(double value, const QString& pattern, const QLocale& locale = QLocale());

// The general form (a number made text without a pattern).
QString generalForm(double value, const QLocale& locale = QLocale());

// Number conversion. The whole text, blanks around it allowed. First the plain form ("." as
// decimal point, no grouping: how factors are written in the data file), then the locale's number
// form (sign, decimal separator, grouping, exponent), then the locale's money form as
// formatNumber(..., "currency") writes it. Anything else, the empty text included, fails.
std::optional<double> toNumber(const QString& text, const QLocale& locale = QLocale());

// Numeric test: true exactly when toNumber succeeds.
bool isNumeric(const QString& text, const QLocale& locale = QLocale());

// Integer conversion: number conversion, rounded to a whole number; fails outside the int range.
std::optional<int> toInteger(const QString& text, const QLocale& locale = QLocale());

// Leading-number reading: skips blanks, reads the longest leading number with "." as decimal
// point (sign, digits, fraction, exponent); 0 when there is none.
double leadingNumber(const QString& text);

// Date patterns:
//   "mmmm d, yyyy,    h:mm:ss AMPM"   full month name, day, year, 12-hour time with AM/PM
//   "mmmm d, yyyy"                    full month name, day without leading zero, four-digit year
//   "mm/dd/yyyy"                      two-digit month and day with the locale's date separator
//   "Long Time", "Long Date"          the locale's long forms
QString formatDate(const QDateTime& moment, const QString& pattern,
                   const QLocale& locale = QLocale());

// Date conversion: reads a date, a time of day, or both, in the locale's forms and the common
// forms (year/month/day, month/day/year, "May 26, 1965", "15:30:00", "3:30 PM"). A text that holds
// only a time gives the date 30 December 1899 (the zero date); one that holds only a date gives
// midnight. A text written by "mm/dd/yyyy" is read month first.
std::optional<QDateTime> toDateTime(const QString& text, const QLocale& locale = QLocale());

// Date test: true exactly when toDateTime succeeds.
bool isDate(const QString& text, const QLocale& locale = QLocale());

// The zero date that a time-only text is given.
QDate zeroDate();

} // namespace crvn::fmt
