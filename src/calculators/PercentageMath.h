#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// The percentage window's arithmetic: the pattern that a decimal choice names, the total of the
// weights and each component's share of it.
namespace crvn::percentage
{

constexpr int kRowCount = 24;

// The percentage pattern for the text of the decimal choice, compared exactly: "0" .. "14" give
// that many decimals, any other text (the empty one included) gives "Percent".
QString patternForChoice(const QString& choice);

// The sum of the weights that are numbers; the others are left out, negative weights count.
// None when the sum overflows a double: there is no total to show.
std::optional<double> totalWeight(const QStringList& weights, const QLocale& locale = QLocale());

// The percentage text of one weight: empty when the weight is not a number, and when the share
// cannot be formed (a total of 0), so that no box keeps a share of an earlier table.
QString shareText(const QString& weight, double total, const QString& pattern,
                  const QLocale& locale = QLocale());

// One recalculation of the whole table.
struct Table {
    QString pattern;    // for the pattern box
    QString total;      // the total in the general form; empty when it overflows
    QStringList shares; // per weight; all empty without a total
};
Table recalculate(const QStringList& weights, const QString& choice,
                  const QLocale& locale = QLocale());

// A stored text without the blanks around it (line breaks and other characters are kept).
QString trimBlanks(const QString& text);

} // namespace crvn::percentage
