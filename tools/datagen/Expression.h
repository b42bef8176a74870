#pragma once

#include "Rational.h"

#include <map>
#include <string>
#include <string_view>

namespace crvn::datagen
{

// Named exact quantities that later expressions may use ("in", "lb", "pi" ...).
using Definitions = std::map<std::string, Rational, std::less<>>;

struct Evaluation {
    std::optional<Rational> value; // set on success
    std::string error;             // what went wrong, otherwise
};

// Evaluates an arithmetic expression exactly: decimal numbers ("0.0254", "1.602176634e-19"),
// names from the definitions, + - * /, parentheses, unary minus and integer powers written
// "x^3" or "x^-2". "*" and "/" bind equally and group from the left; "^" binds tightest.
Evaluation evaluate(std::string_view expression, const Definitions& definitions);

} // namespace crvn::datagen
