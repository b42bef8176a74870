#pragma once

#include <QString>

#include <array>
#include <optional>

// Dilution of a solution of solute A in solvent B by adding pure solvent B. Five quantities live
// as texts: the starting and final concentrations (percent) and the starting, final and added
// weights. Given three of them, a rule of the rule table fills in the other two.
namespace crvn::solution
{

// Which share the two concentration boxes hold.
enum class ConcentrationOf { Solvent, Solute };

// The five boxes, in the order their values are stored here.
enum class Box { SC, FC, SW, FW, DW };

struct Boxes {
    std::array<QString, 5> text;

    QString& operator[](Box box) { return text[std::size_t(box)]; }
    const QString& operator[](Box box) const { return text[std::size_t(box)]; }
};

// A number that remembers whether every operation leading to it could be done: an operand that
// did not convert, a division by zero or an overflow leaves it failed, and everything computed
// from a failed number fails too.
class Checked
{
public:
    Checked() = default; // failed
    Checked(double value);

    bool ok() const { return m_ok; }
    double value() const { return m_value; }

    friend Checked operator+(Checked a, Checked b);
    friend Checked operator-(Checked a, Checked b);
    friend Checked operator*(Checked a, Checked b);
    friend Checked operator/(Checked a, Checked b);

private:
    double m_value = 0;
    bool m_ok = false;
};

// The number in a box by number conversion (fails for a text that is not a number, the empty
// one included). Every step reads its operands so, sums and differences too: a weight is read
// in the desktop's form ("200,5" on a German desktop), and a box that an earlier step could not
// fill makes the steps that read it fail as well.
Checked numberIn(const Boxes& boxes, Box box);

// One step of a rule: computes a number from the boxes as they are when it runs and writes it
// into its target box in the general form.
struct Step {
    Box target;
    Checked (*compute)(const Boxes&);
};

struct Rule {
    std::array<Box, 3> given;
    std::array<Step, 2> steps;
};

using RuleTable = std::array<Rule, 9>;

const RuleTable& solventRules();
const RuleTable& soluteRules();
const RuleTable& rulesFor(ConcentrationOf given);

// Whether each of the rule's three given boxes holds a number.
bool ruleApplies(const Rule& rule, const Boxes& boxes);

// The index of the first rule of the table that applies, if any.
std::optional<std::size_t> firstApplicableRule(const RuleTable& table, const Boxes& boxes);

// Runs the two steps of a rule in order; a step that cannot be done empties its box, so that it
// shows no answer of an earlier text.
void runRule(const Rule& rule, Boxes& boxes);

// Solves by the first applicable rule of the table for the given concentrations. Returns false,
// changing nothing, when no rule applies.
bool solveDilution(ConcentrationOf given, Boxes& boxes);

} // namespace crvn::solution
