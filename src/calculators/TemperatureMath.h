#pragma once

#include <QLocale>
#include <QString>

#include <array>

// The temperature window's arithmetic: one formula per step, and the three steps that fill the
// other boxes from the one that was edited.
namespace crvn::temperature
{

enum class Scale { Celsius = 0, Fahrenheit = 1, Kelvin = 2, Rankine = 3 };

// The texts of the four boxes, indexed by Scale.
using Texts = std::array<QString, 4>;

// Fahrenheit is always formed with the factor 1.8; Celsius from Fahrenheit multiplies by 5 first
// and divides by 9 after.
double fahrenheitFromCelsius(double c);
double kelvinFromCelsius(double c);
double rankineFromFahrenheit(double f);
double celsiusFromFahrenheit(double f);
double celsiusFromKelvin(double k);
double celsiusFromRankine(double r);

// Absolute zero on each scale: -273.15 C, -459.67 F, 0 K, 0 R.
double absoluteZero(Scale scale);

// Whether a value lies below absolute zero on its scale: no such temperature exists, so it
// converts to nothing.
bool belowAbsoluteZero(Scale scale, double value);

// Converts from the edited box. When its text is not a number, or a temperature below absolute
// zero, the other three boxes are emptied, so that none shows the value of an earlier text.
// Otherwise the three steps of the edited scale run in order; each reads its operand from the texts
// as they stand at that moment (so a value an earlier step wrote is read back from its general
// form) and writes its result in the general form. A result that cannot be shown (it overflows, or
// its operand was left empty by an overflowing step before it) empties its box, so that no box
// keeps a value of an earlier number. The edited text itself is never rewritten.
Texts convertFrom(Scale edited, Texts texts, const QLocale& locale = QLocale());

} // namespace crvn::temperature
