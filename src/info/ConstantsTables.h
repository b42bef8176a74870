#pragma once

#include <QList>
#include <QString>

#include <optional>

// The two tables of the physical constants window and the tab stops that line up their values.
namespace crvn
{

// The tables exactly as the window shows them: each line is a label, one to three tabs and a
// value, and ends with CR LF.
QString leftConstantsTable();
QString rightConstantsTable();

// One line of a table.
struct TabbedLine {
    QString label;
    int tabs = 0;
    QString value;
    friend bool operator==(const TabbedLine&, const TabbedLine&) = default;
};

// Splits a table into its lines (the text after the last line end is ignored).
QList<TabbedLine> tabbedLines(const QString& table);

// Where the values stand: at tab stop number `stop`, with stops every `distance`.
struct TabColumn {
    qreal distance = 0;
    int stop = 0;
    qreal position() const { return distance * stop; }
};

// A label's width and the number of tabs after it.
struct LabelExtent {
    qreal width = 0;
    int tabs = 0;
};

// The tab-stop distance at which every label's tabs end at the same stop, the one that the
// labels with the most tabs reach with their tabs alone. A tab moves to the next stop strictly
// right of the current position, so a label of width w followed by n tabs ends at stop
// floor(w / d) + n. Takes the distance in the middle of the range that works, so that small
// differences in glyph widths do not move a value to another stop. Nothing when no distance
// lines them up.
std::optional<TabColumn> tabColumnFor(const QList<LabelExtent>& labels);

} // namespace crvn
