#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The dB/dBm window's arithmetic. The box headed "dB" holds the plain (linear) power value and
// the box headed "dBm" its decibel value: dBm = 10 log10(dB), dB = 10^(dBm / 10).
namespace crvn::power
{

// 10 raised to (decibels / 10); none when the power overflows a double (above about 3082.5).
std::optional<double> linearFromDecibels(double decibels);

// (10 ln value) / ln 10; none when the logarithm cannot be formed (value 0 or negative).
std::optional<double> decibelsFromLinear(double value);

// The text shown in the "dBm" box for a value that cannot be converted.
inline const QString kErrorText = QStringLiteral("Error");

// The new text of the "dB" box after the "dBm" box holds dbmText: the plain value, or the empty
// text when the power overflows or dbmText is not a number (no value of an earlier text stays).
QString linearTextFor(const QString& dbmText, const QLocale& locale = QLocale());

// The new text of the "dBm" box after the "dB" box holds linearText: the decibel value, "Error"
// for 0 and negative values, or the empty text when linearText is not a number.
QString decibelTextFor(const QString& linearText, const QLocale& locale = QLocale());

} // namespace crvn::power
