/*
 * The finder window lists converter titles, units, SI-prefixed units and tools whose names match
 * the query, lower scores first, and reports the chosen row through a signal. Each edit of the box
 * runs FindText_Change, which builds Row values from the unit index, the prefixed units, the tool
 * names and any temperature or decibel word. It stable-sorts them, keeps at most kMostRows, gives
 * rows that read alike their group, and stores each row's target in item data roles. Activating a
 * row, or pressing Enter in the box through the event filter, reaches openRow, which closes the
 * window and emits the matching signal.
 */
#include "FindUnit.h"

#include "converter/UnitLookup.h"
#include "core/GroupCaptionRecords.h"
#include "core/Navigation.h"
#include "ui/AccessibleNames.h"
#include "ui/Twips.h"
#include "ui/WindowSupport.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <tuple>

using namespace crvn;
using namespace crvn::converter;

namespace
{

// Twips.
constexpr int kWidth = 6600;
constexpr int kHeight = 4800;
constexpr int kMargin = 120;
constexpr int kLabelHeight = 255;
constexpr int kBoxTop = kMargin + kLabelHeight;
constexpr int kBoxHeight = 330;
// The list starts 90 twips below the box: 120 + 255 + 330 + 90 = 795 twips from the top.
constexpr int kListTop = kBoxTop + kBoxHeight + 90;

// What a row opens, in the item's data.
enum Role { KindRole = Qt::UserRole, ConverterRole, UnitRole, ToolRole, ScaleRole };
// MoreRow marks rows that are only read (the overflow and no-match notes); openRow ignores them.
enum Kind { ConverterRow, ToolRow, MoreRow };

const QString kDash = QStringLiteral(" \u2014 ");

// A converter without a title falls back to its number, e.g. "Converter 12".
QString converterName(const IndexedUnit& entry)
{
    return entry.converterTitle.isEmpty() ? QStringLiteral("Converter %1").arg(entry.converter)
                                          : entry.converterTitle;
}

// A unit below 0 is the converter's own title entry, labelled as a converter; any other unit is
// shown with its converter's name and flagged when hidden.
QString rowText(const IndexedUnit& entry)
{
    if (entry.unit < 0)
        return entry.name + kDash + QStringLiteral("converter");
    QString text = entry.name + kDash + converterName(entry);
    if (!entry.shown)
        text += QStringLiteral(" (hidden)");
    return text;
}

// One row of the list before it is shown: tools and units sort together.
struct Row {
    // Lower scores sort first; a tool row replaces another for the same tool only with a lower
    // score or, on a tie, a shorter name.
    int score;
    qsizetype nameLength;
    // Insertion order, the last tie-break, so rows that are otherwise equal keep the order they
    // were found in.
    int order;
    QString text;
    Kind kind;
    int converter = 0;
    int unit = -1;
    // Filler for non-tool rows; openRow looks at the tool only for ToolRow kinds.
    Tool tool = Tool::Temperature;
    int scale = -1; // the temperature scale a tool row opens with, if any
};

// The caption of the group whose slots show the converter, as its group button shows it.
QString groupCaption(DataFile& file, int converter)
{
    const int group = navigation::groupOfConverter(converter);
    const QString text = navigation::readGroupCaption(file, group).value_or(QString());
    // A group without a caption is named by its number, e.g. "group 4".
    return text.isEmpty() ? QStringLiteral("group %1").arg(group) : text;
}

// Rows that would read alike (a converter copied into another group) say which group's slot
// opens them, and within one group which converter.
void nameGroupsOfLikeRows(std::vector<Row>& rows, int count, DataFile& file)
{
    // Counts only the first count rows, the ones that will be shown.
    const auto textCounts = [&] {
        QHash<QString, int> counts;
        for (int i = 0; i < count; ++i)
            ++counts[rows[i].text];
        return counts;
    };
    // Only rows given a group caption in the first pass can get a converter number in the second.
    std::vector<bool> named(count, false);
    QHash<QString, int> counts = textCounts();
    for (int i = 0; i < count; ++i) {
        if (rows[i].kind == ConverterRow && counts.value(rows[i].text) > 1) {
            // Tool rows keep their text; only converter rows are told apart by group.
            rows[i].text += QStringLiteral(" (%1)").arg(groupCaption(file, rows[i].converter));
            named[i] = true;
        }
    }
    counts = textCounts();
    for (int i = 0; i < count; ++i) {
        if (named[i] && counts.value(rows[i].text) > 1) {
            // Drops the closing parenthesis to add the converter inside it: two "kg — Mass
            // (Weights)" rows become "kg — Mass (Weights, converter 3)" and "kg — Mass (Weights,
            // converter 17)".
            rows[i].text.chop(1);
            rows[i].text += QStringLiteral(", converter %1)").arg(rows[i].converter);
        }
    }
}

} // namespace

FindUnit::FindUnit(QWidget* parent, DataFile& file, std::vector<ToolName> tools,
                   UnitAliases aliases)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_file(file), m_tools(std::move(tools)), m_aliases(std::move(aliases))
{
    setObjectName(QStringLiteral("FindUnit"));
    setWindowTitle(QStringLiteral("Find a Unit"));
    buildControls();
    connectControls();
    // Built once here; currentIndex rebuilds it later if the file has changed since.
    m_index.rebuild(m_file, m_aliases);
    placeToolWindow(*this, kWidth, kHeight);
    FindText->setFocus();
}

void FindUnit::buildControls()
{
    setFont(designFont(9));
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("FindLabel"));
    label->setText(QStringLiteral("&Unit, symbol, converter or tool:"));
    label->setGeometry(twips::rect(kMargin, kMargin, kWidth - 2 * kMargin, kLabelHeight));

    FindText = new QLineEdit(this);
    FindText->setObjectName(QStringLiteral("FindText"));
    FindText->setPlaceholderText(QStringLiteral("psi, km/h, Loan, ..."));
    FindText->setClearButtonEnabled(true);
    nameClearButton(*FindText, QStringLiteral("Clear"));
    FindText->setGeometry(twips::rect(kMargin, kBoxTop, kWidth - 2 * kMargin, kBoxHeight));
    // The buddy lets the label's Alt+U mnemonic move the focus into the box.
    label->setBuddy(FindText);
    nameInput(*FindText, label->text());
    selectAllOnMouseFocus(*FindText);

    FindResults = new QListWidget(this);
    FindResults->setObjectName(QStringLiteral("FindResults"));
    FindResults->setGeometry(
        twips::rect(kMargin, kListTop, kWidth - 2 * kMargin, kHeight - kListTop - kMargin));
    FindResults->setUniformItemSizes(true);
    FindResults->setAccessibleName(QStringLiteral("Units found"));
    setTabOrder(FindText, FindResults);
}

void FindUnit::connectControls()
{
    connect(FindText, &QLineEdit::textChanged, this, &FindUnit::FindText_Change);
    connect(FindResults, &QListWidget::itemActivated, this, &FindUnit::FindResults_Activated);
    // The box filters its own keys so arrows and Enter act on the list while the focus stays in
    // the box.
    FindText->installEventFilter(this);
}

const UnitIndex& FindUnit::currentIndex()
{
    // Edits written to the file after the index was built would otherwise be missing from the
    // results.
    if (!m_index.isCurrent(m_file))
        m_index.rebuild(m_file, m_aliases);
    return m_index;
}

void FindUnit::FindText_Change()
{
    const QString query = FindText->text();
    // The folded query decides emptiness and matches tool names; the index receives the query as
    // typed.
    const QString folded = foldForSearch(query);
    std::vector<Row> rows;
    int order = 0;
    // A query that folds to nothing leaves the list empty with no "No unit matches" row.
    if (!folded.isEmpty()) {
        for (const SearchHit& hit : currentIndex().search(query)) {
            rows.push_back(Row{hit.score, hit.entry->name.size(), order++, rowText(*hit.entry),
                               ConverterRow, hit.entry->converter, hit.entry->unit});
        }
        // An SI prefix on a unit that a converter holds ("mSv"): listed under that unit, whose
        // converter it opens.
        for (const IndexedUnit& title : currentIndex().entries()) {
            // Only title entries start this pass, so prefixed units are looked up per converter
            // title entry rather than per unit.
            if (title.unit != -1)
                continue;
            for (const IndexedUnit* unit : prefixedUnits(currentIndex(), query, title.converter)) {
                const auto units = currentIndex().unitsOf(title.converter);
                const auto base =
                    std::find_if(units.begin(), units.end(),
                                 [&](const IndexedUnit& u) { return u.unit == unit->baseUnit; });
                // Units below kDerivedUnit are already in the search hits, and a prefixed unit
                // whose base unit is not among the converter's units has nowhere to open.
                if (unit->unit < kDerivedUnit || base == units.end())
                    continue; // a listed unit: the search has it
                // The row carries the base unit, so choosing it opens the converter on that unit.
                rows.push_back(Row{0, unit->name.size(), order++,
                                   rowText(*unit) + QStringLiteral(", under ") + base->name,
                                   ConverterRow, unit->converter, base->unit});
            }
        }
        // Each tool once, under the name that matches best.
        std::vector<Tool> listed;
        std::vector<Row> tools;
        for (const ToolName& name : m_tools) {
            const auto score = matchScore(foldForSearch(name.name), folded);
            // An empty optional means the name does not match at all.
            if (!score)
                continue;
            Row row{*score, name.name.size(), order++, name.name + kDash + QStringLiteral("tool"),
                    ToolRow};
            row.tool = name.tool;
            const auto same = std::find_if(tools.begin(), tools.end(),
                                           [&](const Row& r) { return r.tool == name.tool; });
            // One row per tool: e.g. "Temp" and "Temperature" with equal scores keep "Temp", whose
            // 4 letters beat 11.
            if (same == tools.end())
                tools.push_back(row);
            else if (std::tie(row.score, row.nameLength) < std::tie(same->score, same->nameLength))
                *same = row;
        }
        // A temperature scale names the Temperature tool, a decibel unit the dB/dBm converter,
        // as well as their first name.
        if (const CalculatorWord word = calculatorNamed(query); word != CalculatorWord::None) {
            // Any calculator word other than a temperature one maps to the dB/dBm tool.
            const Tool tool = word == CalculatorWord::Temperature ? Tool::Temperature : Tool::DbDbm;
            const auto named = std::find_if(m_tools.begin(), m_tools.end(),
                                            [&](const ToolName& n) { return n.tool == tool; });
            const auto same = std::find_if(tools.begin(), tools.end(),
                                           [&](const Row& r) { return r.tool == tool; });
            // The word adds nothing when no tool name was given for that tool.
            if (named != m_tools.end()) {
                // Score 0 and an unconditional replacement put this row ahead of any name match
                // for the same tool.
                Row row{0, named->name.size(), order++,
                        named->name + kDash + QStringLiteral("tool"), ToolRow};
                row.tool = tool;
                // Only a temperature scale sets this; otherwise it stays -1 and openRow asks for
                // the plain tool.
                if (const auto scale = temperatureScaleNamed(query))
                    row.scale = int(*scale);
                if (same == tools.end())
                    tools.push_back(row);
                else
                    *same = row;
            }
        }
        rows.insert(rows.end(), tools.begin(), tools.end());
    }
    // The order field makes every key distinct, so the result does not depend on the sort's
    // stability.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return std::tie(a.score, a.nameLength, a.order) < std::tie(b.score, b.nameLength, b.order);
    });

    // With 250 matches, 200 items are listed and a row reads "50 more: type more letters".
    const int shown = std::min<int>(int(rows.size()), kMostRows);
    // Done after sorting and capping, so only rows that will be visible are compared.
    nameGroupsOfLikeRows(rows, shown, m_file);

    // Painting is held off while the list is cleared and refilled.
    FindResults->setUpdatesEnabled(false);
    FindResults->clear();
    for (int i = 0; i < shown; ++i) {
        auto* item = new QListWidgetItem(rows[i].text, FindResults);
        item->setData(KindRole, rows[i].kind);
        item->setData(ConverterRole, rows[i].converter);
        item->setData(UnitRole, rows[i].unit);
        // Stored as an int and cast back to Tool in openRow.
        item->setData(ToolRole, int(rows[i].tool));
        item->setData(ScaleRole, rows[i].scale);
    }
    if (int(rows.size()) > shown) {
        auto* more = new QListWidgetItem(
            QStringLiteral("%1 more: type more letters").arg(int(rows.size()) - shown),
            FindResults);
        more->setData(KindRole, MoreRow);
        // Not to be chosen, but read: a disabled row would be painted too faint for that.
        more->setFlags(Qt::ItemIsEnabled);
    }
    // An empty list says so, on screen and to a screen reader.
    const QString nothing = rows.empty() && !folded.isEmpty()
                                ? QStringLiteral("No unit matches \"%1\"").arg(query.simplified())
                                : QString();
    // Shown only for a non-empty query that matched nothing.
    if (!nothing.isEmpty()) {
        auto* none = new QListWidgetItem(nothing, FindResults);
        none->setData(KindRole, MoreRow);
        none->setFlags(Qt::ItemIsEnabled);
    }
    // The box holds the focus while the user types, so it says it as well as the list.
    describe(*FindResults, nothing);
    describe(*FindText, nothing);
    // Selecting the best row means Enter opens it straight away; with no rows there is no current
    // item and Enter does nothing.
    if (shown > 0)
        FindResults->setCurrentRow(0);
    FindResults->setUpdatesEnabled(true);
}

void FindUnit::FindResults_Activated(QListWidgetItem* item)
{
    openRow(item);
}

void FindUnit::openRow(const QListWidgetItem* item)
{
    // A null item or an information row leaves the window open.
    if (!item || item->data(KindRole).toInt() == MoreRow)
        return;
    const int kind = item->data(KindRole).toInt();
    const int converter = item->data(ConverterRole).toInt();
    const int unit = item->data(UnitRole).toInt();
    const auto tool = static_cast<Tool>(item->data(ToolRole).toInt());
    const int scale = item->data(ScaleRole).toInt();
    // The finder's work is done: it leaves the desktop to the window it opens.
    close();
    // A scale of -1 means no scale, so only a scale word opens the Temperature tool at a given
    // scale.
    if (kind == ToolRow && tool == Tool::Temperature && scale >= 0)
        emit temperatureRequested(static_cast<temperature::Scale>(scale));
    else if (kind == ToolRow)
        emit toolRequested(tool);
    else
        emit converterRequested(converter, unit);
}

bool FindUnit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FindText && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_PageDown:
        case Qt::Key_PageUp: {
            // The list's own keys move its current row while the typing goes on in the box.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(FindResults, &copy);
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With no current item, openRow gets null and the window stays open.
            openRow(FindResults->currentItem());
            return true;
        default:
            break;
        }
    }
    // Keys other than the arrows, paging and Enter, and all events of other objects, go on as
    // usual.
    return QWidget::eventFilter(watched, event);
}

void FindUnit::keyPressEvent(QKeyEvent* event)
{
    // Escape with any modifier held is passed on instead of closing the finder.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
