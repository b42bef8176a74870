#pragma once

#include "Rational.h"

#include <optional>
#include <string>

namespace crvn::datagen
{

constexpr int kMaxFactorText = 22; // the width of a unit record's value field

// The shortest text that reads back (std::from_chars) to exactly this double: plain decimal
// notation with "." and no grouping ("39.37007874015748", "0.0002777777777777778"). When that
// form would not fit the 22-character field, or would need more digits than the value's
// shortest form, the shortest exponent form is taken instead ("2.7777777777777776e-07",
// "6.241509074460763e+18"). Nothing for values that fit neither, or that are not finite.
std::optional<std::string> factorText(double value);

// How many of a unit make one base unit, correctly rounded to a double: baseSize / unitSize,
// both given in the same coherent unit.
std::optional<double> factorOf(const Rational& baseSize, const Rational& unitSize);

} // namespace crvn::datagen
