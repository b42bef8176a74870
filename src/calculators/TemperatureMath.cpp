/*
 * Converts a temperature typed into one of four scale boxes into the other three, working on the
 * box texts rather than on numbers. The single formulas go only through Celsius and Fahrenheit, so
 * no direct Kelvin-to-Rankine formula is needed. stepsFrom picks three steps for the edited scale.
 * Each step's operand is either the edited box or a box that an earlier step of the same list has
 * just written, so the order inside each list matters. convertFrom parses with fmt::toNumber and
 * writes with fmt::generalForm, both in the given locale.
 */
#include "TemperatureMath.h"

#include "format/Format.h"

#include <cmath>
#include <limits>

namespace crvn::temperature
{

double fahrenheitFromCelsius(double c)
{
    return c * 1.8 + 32;
}

double kelvinFromCelsius(double c)
{
    return c + 273.15;
}

double rankineFromFahrenheit(double f)
{
    return f + 459.67;
}

double celsiusFromFahrenheit(double f)
{
    // Example: 212 F gives (180 * 5) / 9 = 100 C.
    return ((f - 32) * 5) / 9;
}

double celsiusFromKelvin(double k)
{
    return k - 273.15;
}

double celsiusFromRankine(double r)
{
    // Subtracting 459.67 turns Rankine into Fahrenheit before the Fahrenheit formula is applied;
    // 491.67 R gives (0 * 5) / 9 = 0 C.
    return ((r - 459.67 - 32) * 5) / 9;
}

double absoluteZero(Scale scale)
{
    switch (scale) {
    case Scale::Celsius:
        return -273.15;
    case Scale::Fahrenheit:
        return -459.67;
    case Scale::Kelvin:
    case Scale::Rankine:
        // Both absolute scales start at zero, so they share the final return.
        break;
    }
    return 0;
}

bool belowAbsoluteZero(Scale scale, double value)
{
    // The comparison is strict, so exactly absolute zero (-273.15 C, 0 K) still converts.
    return value < absoluteZero(scale);
}

namespace
{

// One conversion: reads the operand box, applies the formula and writes the target box.
struct Step {
    Scale target;
    Scale operand;
    double (*formula)(double);
};

using Steps = std::array<Step, 3>;

const Steps& stepsFrom(Scale edited)
{
    using enum Scale;
    // The Rankine step reads Fahrenheit, so in every list it comes after Fahrenheit is available.
    // For 300 K: Celsius 26.85, then Fahrenheit 26.85 * 1.8 + 32 = 80.33, then Rankine 80.33 +
    // 459.67 = 540.
    static const Steps fromCelsius{{{Fahrenheit, Celsius, fahrenheitFromCelsius},
                                    {Kelvin, Celsius, kelvinFromCelsius},
                                    {Rankine, Fahrenheit, rankineFromFahrenheit}}};
    static const Steps fromFahrenheit{{{Celsius, Fahrenheit, celsiusFromFahrenheit},
                                       {Kelvin, Celsius, kelvinFromCelsius},
                                       {Rankine, Fahrenheit, rankineFromFahrenheit}}};
    static const Steps fromKelvin{{{Celsius, Kelvin, celsiusFromKelvin},
                                   {Fahrenheit, Celsius, fahrenheitFromCelsius},
                                   {Rankine, Fahrenheit, rankineFromFahrenheit}}};
    static const Steps fromRankine{{{Celsius, Rankine, celsiusFromRankine},
                                    {Fahrenheit, Celsius, fahrenheitFromCelsius},
                                    {Kelvin, Celsius, kelvinFromCelsius}}};
    switch (edited) {
    case Celsius:
        return fromCelsius;
    case Fahrenheit:
        return fromFahrenheit;
    case Kelvin:
        return fromKelvin;
    case Rankine:
        // Rankine falls out of the switch, so every path returns one of the four tables.
        break;
    }
    return fromRankine;
}

} // namespace

Texts convertFrom(Scale edited, Texts texts, const QLocale& locale)
{
    const auto typed = fmt::toNumber(texts[int(edited)], locale);
    // The edited text is kept as typed; only the other three boxes are emptied.
    if (!typed || belowAbsoluteZero(edited, *typed)) {
        for (int i = 0; i < int(texts.size()); ++i) {
            if (i != int(edited))
                texts[i].clear();
        }
        return texts;
    }
    for (const Step& step : stepsFrom(edited)) {
        // Every operand is the edited box or a box an earlier step has just written; an operand
        // left empty by an earlier step that overflowed makes this result unknown as well.
        const auto operand = fmt::toNumber(texts[int(step.operand)], locale);
        // A NaN stands for an unreadable operand, so the isfinite test below empties the target
        // the same way an overflow does.
        const double value =
            operand ? step.formula(*operand) : std::numeric_limits<double>::quiet_NaN();
        texts[int(step.target)] =
            std::isfinite(value) ? fmt::generalForm(value, locale) : QString();
    }
    return texts;
}

} // namespace crvn::temperature
