#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace crvn
{
class DataFile;
}

// Finding units by name: every converter title and unit name of the data file, matched against
// what the user types regardless of case and accents, on whole words, word starts and the
// symbols that the names carry in parentheses.
namespace crvn::converter
{

// Case- and accent-free form for matching: compatibility decomposition (m² -> m2, µ -> μ),
// combining marks dropped, case folded, ß -> ss, a few letters without a decomposition spelled
// out (ø -> o, æ -> ae, ł -> l), the American "meter" and "liter" spelled as the names spell
// them, runs of blanks made one. Query and names go through the same folding.
QString foldForSearch(const QString& text);

// How well a query matches a name, both folded; lower is better, nothing when some word of the
// query is not found. Each query word (split at blanks) ranks, best first: the whole name, its
// name before the parentheses or one of its symbols in parentheses equals the word ("psi"
// against "pound-force per square inch (psi)"), the word stands as a whole word, at a word start,
// inside a word. Words of the name are split at anything that is not a letter or digit, but a
// query word may contain such characters ("km/h", "kg/m3") and then matches the same characters
// in the name. A query of several words needs every word; the ranks add up, words found in the
// query's order come before the same words in another order, and a query equal to the whole
// name, its part before the parentheses or a symbol is the best match of all. A name that the
// command line would take for the query (every word a whole name, a symbol or a word start)
// comes before every name where some word is only found inside a word.
std::optional<int> matchScore(const QString& foldedName, const QString& foldedQuery);

// The unit number of a unit that the look-up derives and no sheet lists (an SI prefix on one of a
// converter's units): above every row.
constexpr int kDerivedUnit = 1000;

struct IndexedUnit {
    int converter = 0;      // 1..159
    int unit = -1;          // 0..48; -1 for the converter's title itself
    QString name;           // as stored, trimmed (the title for unit -1)
    QString converterTitle; // trimmed
    QString factor;         // as stored, trimmed (empty for the title)
    bool shown = true;      // the sheet shows the unit outside configure mode (found either way)
    // foldForSearch(name), and for a few units whose name spells no symbol the symbol everybody
    // types for them, in parentheses ("millimetre of mercury (conventional) (mmhg)").
    QString folded;
    int baseUnit = -1; // for a unit derived by a prefix, the listed unit it is derived from
};

// Whether a text is the whole of a folded name, its part before the parentheses or one of the
// symbols in them (a group, or each of its comma-separated parts): the forms that name a unit
// whole.
bool isWholeForm(QStringView foldedName, QStringView text);

// The folded names (before their parentheses) of the units whose names spell no symbol, where the
// folded text holds the symbol that an index adds to them ("mmhg": "millimetre of mercury").
QStringList knownSymbolNames(const QString& folded);

// Names folded as the data file stores them (code-page bytes, blanks around them): the same text
// as foldForSearch of the name read from the record and trimmed, without a string made for each,
// so that one folding serves a pass over many records.
class StoredNameFolding
{
public:
    // The classes of the ASCII characters of a folded text (each character's code modulo 64,
    // blanks aside): a folded name holds a text only when it has every class of the text.
    static quint64 classesOf(QStringView folded);
    // The classes of the ASCII characters that a stored name folds to, without folding it.
    quint64 classesOf(QByteArrayView stored);
    // The folded name of a record's name field; valid until the next call.
    QStringView fold(QByteArrayView stored);

private:
    struct High {
        QString folded;  // what a byte 0x80..0xFF folds to
        quint64 classes; // and the classes of its ASCII characters
    };
    const High& highOf(unsigned char byte);

    std::u16string m_folded;                     // its memory kept from one name to the next
    std::array<std::optional<High>, 128> m_high; // worked out at a byte's first use
};

class UnitAliases;

struct SearchHit {
    const IndexedUnit* entry;
    int score;
};

class UnitIndex
{
public:
    // Every converter title and every named unit of all 159 converters, read from the file
    // (empty rows and blank titles left out), and the file's revision() it was read at. A search
    // finds a unit by its aliases too, as by a symbol ("kph" the kilometre per hour).
    void rebuild(DataFile& file);
    void rebuild(DataFile& file, const UnitAliases& aliases);
    // Only the given converters (in ascending order), each whole: its title and every unit, as
    // many as a look-up of units in them needs.
    void rebuild(DataFile& file, const UnitAliases& aliases, std::span<const int> converters);
    // Built at the file's current revision(): nothing was written since.
    bool isCurrent(const DataFile& file) const;
    const std::vector<IndexedUnit>& entries() const { return m_entries; }
    // The named units of one converter, in unit order (its title not among them).
    std::span<const IndexedUnit> unitsOf(int converter) const;
    // A unit that a look-up derives and the file does not hold, kept as long as the index is
    // (the same unit once: one of the same converter and name is returned again).
    const IndexedUnit* derived(const IndexedUnit& unit) const;
    // Hits best first (score, then shorter name, then converter and unit order, a title before
    // its units); converter 0 = all, otherwise only the units (not the title) of that converter.
    // A query of blanks finds nothing.
    std::vector<SearchHit> search(const QString& query, int converter = 0) const;

private:
    std::vector<IndexedUnit> m_entries;
    mutable std::deque<IndexedUnit> m_derived; // their places stay while more are added
    // What a search matches for each entry: its folded text, and its aliases folded as one more
    // group of symbols.
    std::vector<QString> m_searched;
    std::vector<quint64> m_classes; // letterClasses of each searched text
    std::optional<quint64> m_revision;
    const DataFile* m_file = nullptr;
};

} // namespace crvn::converter
