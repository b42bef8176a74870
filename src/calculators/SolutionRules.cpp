/*
 * Fills in the dilution boxes SC, SW, FC, FW and DW from three given ones. Checked carries a
 * double and whether it is usable, so a missing operand or a failed operation spreads through a
 * whole formula. A rule table lists, for each set of three given boxes, two steps; solveDilution
 * takes the first rule whose given boxes all hold numbers and runs its steps in order, writing
 * each result back as text, so the second step reads what the first wrote. Every rule keeps DW =
 * FW - SW; the solvent table keeps SW x (1 - SC/100) equal to FW x (1 - FC/100), and the solute
 * table keeps SW x SC equal to FW x FC.
 */
#include "SolutionRules.h"

#include "format/Format.h"

#include <cmath>

namespace crvn::solution
{

// Usable only when finite, so an overflow or a NaN fails like a missing operand; the constructor
// also lets plain numbers such as 100 and 0.01 take part in the formulas.
Checked::Checked(double value) : m_value(value), m_ok(std::isfinite(value)) {}

Checked operator+(Checked a, Checked b)
{
    return a.ok() && b.ok() ? Checked(a.value() + b.value()) : Checked();
}

Checked operator-(Checked a, Checked b)
{
    return a.ok() && b.ok() ? Checked(a.value() - b.value()) : Checked();
}

Checked operator*(Checked a, Checked b)
{
    return a.ok() && b.ok() ? Checked(a.value() * b.value()) : Checked();
}

Checked operator/(Checked a, Checked b)
{
    // Division by zero fails rather than giving an infinity.
    if (!a.ok() || !b.ok() || b.value() == 0)
        return {};
    return Checked(a.value() / b.value());
}

Checked numberIn(const Boxes& boxes, Box box)
{
    const auto number = fmt::toNumber(boxes[box]);
    return number ? Checked(*number) : Checked();
}

namespace
{

// Operands read by number conversion.
Checked sc(const Boxes& b)
{
    return numberIn(b, Box::SC);
}
Checked fc(const Boxes& b)
{
    return numberIn(b, Box::FC);
}
Checked sw(const Boxes& b)
{
    return numberIn(b, Box::SW);
}
Checked fw(const Boxes& b)
{
    return numberIn(b, Box::FW);
}
Checked dw(const Boxes& b)
{
    return numberIn(b, Box::DW);
}

// Whole steps that add or subtract two boxes.
Checked sum(const Boxes& b, Box x, Box y)
{
    return numberIn(b, x) + numberIn(b, y);
}
Checked difference(const Boxes& b, Box x, Box y)
{
    return numberIn(b, x) - numberIn(b, y);
}

// Steps shared by many rules; each writes its target box.
constexpr Step kDwIsFwMinusSw{Box::DW,
                              [](const Boxes& b) { return difference(b, Box::FW, Box::SW); }};
constexpr Step kSwIsFwMinusDw{Box::SW,
                              [](const Boxes& b) { return difference(b, Box::FW, Box::DW); }};
constexpr Step kFwIsSwPlusDw{Box::FW, [](const Boxes& b) { return sum(b, Box::SW, Box::DW); }};
constexpr Step kFwIsDwPlusSw{Box::FW, [](const Boxes& b) { return sum(b, Box::DW, Box::SW); }};

// Solvent shares: a concentration c leaves (100 - c) percent of solute.
constexpr Step kSolventStartFromFinal{
    Box::SC, [](const Boxes& b) { return 100 * (0.01 * fc(b) * fw(b) - dw(b)) / sw(b); }};

// SC 10, SW 100 and FC 20 give FW = 100 x 0.9 / 0.8 = 112.5, then DW = 12.5. The first rule whose
// three boxes hold numbers wins, so with all five filled the first rule runs and FW and DW are
// overwritten. In {SC, FW, DW} the SW step comes first because the FC formula reads SW from its
// box.
const RuleTable kSolventRules{{
    {{Box::SC, Box::SW, Box::FC},
     {{{Box::FW, [](const Boxes& b) { return sw(b) * (1 - 0.01 * sc(b)) / (1 - 0.01 * fc(b)); }},
       kDwIsFwMinusSw}}},
    {{Box::SC, Box::SW, Box::FW},
     {{{Box::FC,
        [](const Boxes& b) { return 100 * (0.01 * sw(b) * sc(b) + fw(b) - sw(b)) / fw(b); }},
       kDwIsFwMinusSw}}},
    {{Box::SC, Box::SW, Box::DW},
     {{{Box::FC,
        [](const Boxes& b) { return 100 * (0.01 * sw(b) * sc(b) + dw(b)) / (sw(b) + dw(b)); }},
       kFwIsDwPlusSw}}},
    {{Box::SC, Box::FC, Box::FW},
     {{{Box::SW, [](const Boxes& b) { return (1 - 0.01 * fc(b)) * fw(b) / (1 - 0.01 * sc(b)); }},
       kDwIsFwMinusSw}}},
    {{Box::SC, Box::FC, Box::DW},
     {{{Box::SW, [](const Boxes& b) { return 100 * (1 - 0.01 * fc(b)) * dw(b) / (fc(b) - sc(b)); }},
       kFwIsSwPlusDw}}},
    {{Box::SC, Box::FW, Box::DW},
     {{kSwIsFwMinusDw,
       {Box::FC, [](const Boxes& b) { return 100 * (0.01 * sw(b) * sc(b) + dw(b)) / fw(b); }}}}},
    {{Box::SW, Box::FC, Box::FW}, {{kDwIsFwMinusSw, kSolventStartFromFinal}}},
    {{Box::SW, Box::FC, Box::DW}, {{kFwIsSwPlusDw, kSolventStartFromFinal}}},
    {{Box::FC, Box::FW, Box::DW}, {{kSwIsFwMinusDw, kSolventStartFromFinal}}},
}};

// Solute shares: the amount of solute, concentration times weight, stays the same.
constexpr Step kSoluteStartFromFinal{Box::SC, [](const Boxes& b) { return fc(b) * fw(b) / sw(b); }};
constexpr Step kSoluteFinalFromStart{Box::FC, [](const Boxes& b) { return sw(b) * sc(b) / fw(b); }};

// SC 20, SW 100 and FC 10 give FW = 100 x 20 / 10 = 200, then DW = 100.
const RuleTable kSoluteRules{{
    {{Box::SC, Box::SW, Box::FC},
     {{{Box::FW, [](const Boxes& b) { return sw(b) * sc(b) / fc(b); }}, kDwIsFwMinusSw}}},
    {{Box::SC, Box::SW, Box::FW}, {{kSoluteFinalFromStart, kDwIsFwMinusSw}}},
    {{Box::SC, Box::SW, Box::DW},
     {{{Box::FC, [](const Boxes& b) { return sw(b) * sc(b) / (sw(b) + dw(b)); }}, kFwIsDwPlusSw}}},
    {{Box::SC, Box::FC, Box::FW},
     {{{Box::SW, [](const Boxes& b) { return fc(b) * fw(b) / sc(b); }}, kDwIsFwMinusSw}}},
    {{Box::SC, Box::FC, Box::DW},
     {{{Box::SW, [](const Boxes& b) { return fc(b) * dw(b) / (sc(b) - fc(b)); }}, kFwIsSwPlusDw}}},
    {{Box::SC, Box::FW, Box::DW}, {{kSwIsFwMinusDw, kSoluteFinalFromStart}}},
    {{Box::SW, Box::FC, Box::FW}, {{kDwIsFwMinusSw, kSoluteStartFromFinal}}},
    {{Box::SW, Box::FC, Box::DW}, {{kFwIsSwPlusDw, kSoluteStartFromFinal}}},
    {{Box::FC, Box::FW, Box::DW}, {{kSwIsFwMinusDw, kSoluteStartFromFinal}}},
}};

} // namespace

const RuleTable& solventRules()
{
    return kSolventRules;
}

const RuleTable& soluteRules()
{
    return kSoluteRules;
}

const RuleTable& rulesFor(ConcentrationOf given)
{
    return given == ConcentrationOf::Solvent ? kSolventRules : kSoluteRules;
}

bool ruleApplies(const Rule& rule, const Boxes& boxes)
{
    // A box counts when fmt::isNumeric accepts its text; the formulas then read it through
    // fmt::toNumber.
    for (const Box box : rule.given) {
        if (!fmt::isNumeric(boxes[box]))
            return false;
    }
    return true;
}

std::optional<std::size_t> firstApplicableRule(const RuleTable& table, const Boxes& boxes)
{
    // Returns the index of the first match in table order.
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (ruleApplies(table[i], boxes))
            return i;
    }
    return std::nullopt;
}

void runRule(const Rule& rule, Boxes& boxes)
{
    for (const Step& step : rule.steps) {
        const Checked result = step.compute(boxes);
        // A failed step empties its box, so no value of an earlier calculation stays there; the
        // next step reads the box as it now stands.
        boxes[step.target] = result.ok() ? fmt::generalForm(result.value()) : QString();
    }
}

bool solveDilution(ConcentrationOf given, Boxes& boxes)
{
    const RuleTable& table = rulesFor(given);
    const auto rule = firstApplicableRule(table, boxes);
    // No rule applies: the boxes stay as they are.
    if (!rule)
        return false;
    runRule(table[*rule], boxes);
    return true;
}

} // namespace crvn::solution
