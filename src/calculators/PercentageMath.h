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

// The sum of the weights that are numbers; the others are left out, negative weights count. An
// addition that would overflow is skipped.
double totalWeight(const QStringList& weights, const QLocale& locale = QLocale());

// The percentage text of one weight: empty when the weight is not a number; none when the share
// cannot be formed (a total of 0), so that the box keeps the text it has.
std::optional<QString> shareText(const QString& weight, double total, const QString& pattern,
                                 const QLocale& locale = QLocale());

// One recalculation of the whole table.
struct Table {
    QString pattern;                      // for the pattern box
    QString total;                        // the total in the general form
    QList<std::optional<QString>> shares; // per weight; none keeps the box's text
};
Table recalculate(const QStringList& weights, const QString& choice,
                  const QLocale& locale = QLocale());

// A stored text without the blanks around it (line breaks and other characters are kept).
QString trimBlanks(const QString& text);

} // namespace crvn::percentage
