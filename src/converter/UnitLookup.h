#pragma once

#include "calculators/TemperatureMath.h"
#include "converter/UnitSearch.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Which unit a name that someone typed means, for the command line, where a wrong unit would
// give a wrong number that looks right. Only a whole name, a symbol, a word people use for the
// unit, or the start of a word counts, never a match inside a word; where letter case tells
// units apart (mPa and MPa, mm and Mm), a query written in mixed case must match as written.
namespace crvn::converter
{

// How a query names a unit, strongest first.
enum class Naming {
    Default,   // a word with one meaning that is the norm ("foot": the international foot)
    Whole,     // the whole name, the name before its parentheses, a symbol in them, an alias
    WordStart, // every word of the query starts a word of the name
};

// Where one text of an aliases table lies in the table's text, in UTF-16 code units.
struct AliasText {
    std::uint32_t at = 0;
    std::uint32_t size = 0;
};

// One word people type for one unit.
struct AliasRow {
    AliasText title;  // the converter's title
    AliasText unit;   // the unit's name
    AliasText alias;  // as written
    AliasText folded; // foldForSearch(alias)
};

// The words people type for units beside their names and symbols ("sqft", "Mbps", "lbs"), by
// converter title and unit name.
class UnitAliases
{
public:
    // A table as the build writes it into the program, looked up where it lies: every text once,
    // one after another; the rows in the order of converter title and unit name (the aliases of a
    // unit in their own order); and the rows' places in the order of their folded alias.
    struct Table {
        std::u16string_view text;
        std::span<const AliasRow> rows;
        std::span<const std::uint32_t> byFolded;
    };

    UnitAliases() = default;
    explicit UnitAliases(const Table& table) : m_table(table) {}
    // From lines "CONVERTER TITLE|UNIT NAME|ALIAS,ALIAS,..." in UTF-8, into a table of its own.
    static UnitAliases fromText(std::string_view text);
    const Table& table() const { return m_table; }
    // The aliases of a unit, empty when it has none.
    QStringList of(const QString& converterTitle, const QString& unitName) const;
    // The aliases of a unit when one of them, folded, is the folded query; none otherwise.
    QStringList calling(const IndexedUnit& unit, const QString& foldedQuery) const;
    // The names of the units of which one alias, folded, is the folded query.
    QStringList unitsCalled(const QString& foldedQuery) const;

private:
    struct Storage;
    std::u16string_view textOf(AliasText text) const;
    std::span<const std::uint32_t> foldedAs(const QString& foldedQuery) const;

    Table m_table;
    std::shared_ptr<const Storage> m_storage; // the table's own, when it was read from text
};

// The units of one converter that a query names, the strongest naming only.
struct UnitLookup {
    std::vector<const IndexedUnit*> units; // one when the query names one unit
    Naming naming = Naming::WordStart;
    // When a default chose the unit: what else the word may mean and how to write that.
    QString note;
    // Units that the query would name in another letter case ("MPa" for "mPa"), when it names
    // none as written.
    std::vector<const IndexedUnit*> otherCase;
    // The units are named whole as the query is written, letter case and all (or by a default).
    bool asWritten = false;
};

// The symbols in a name's parentheses: each comma-separated part that is one word and no
// qualifier ("Atmosphere (standard, atm)" has "atm"; "Gallon (US)" and "Year (common, 365 days)"
// have none).
QStringList symbolsOf(const QString& name);

// The units that the query names, in the given converter.
UnitLookup lookUpUnit(const UnitIndex& index, const QString& query, int converter,
                      const UnitAliases& aliases = {});

// The units that the query names in each converter of the index (in converter order, those
// where it names some unit or some in another letter case), by one rule over all of them: where
// some unit is written exactly as the query, only such units count anywhere ("kg" is the
// kilogram, never the kilogauss kG); where some unit is named whole, no word start counts ("Pa"
// is no start of "Parsec"); and a unit in another letter case is never offered where the case
// turns a prefix into another ("Mg" is no "mg", "pJ" no "PJ").
std::vector<std::pair<int, UnitLookup>>
lookUpEverywhere(const UnitIndex& index, const QString& query, const UnitAliases& aliases = {});

// The SI units that take a prefix wherever a converter holds them, by symbol.
QStringList prefixableSymbols();

// The units of a converter that a prefix on one of its SI units names ("mSv", "kΩ", "µs", "us",
// "millisievert"): a unit the converter lists with the same factor, or one derived with the
// exact factor of its base and kept by the index; none when the text is no such form.
std::vector<const IndexedUnit*> prefixedUnits(const UnitIndex& index, const QString& query,
                                              int converter);

// The units whose names, symbols or aliases are nearest the query in spelling, nearest first:
// at most `most`, each a few letters off at most (one in a short word), never the same unit
// twice.
std::vector<const IndexedUnit*> nearestInSpelling(const UnitIndex& index, const QString& query,
                                                  const UnitAliases& aliases = {}, int most = 5);

// The units of a converter that the query may shorten: its letters in order, the first first, in
// a short word of the name or a symbol ("pt" the point, "kt" the knot, "mb" the millibar's mbar).
std::vector<const IndexedUnit*> shortenedBy(const UnitIndex& index, const QString& query,
                                            int converter);

// The converters with a title in which each of the queries may name a unit whole: by its name, the
// name before its parentheses, a symbol or an alias, or as a default. One pass over the raw
// records that makes no string of a name: every converter in which lookUpUnit names units so for
// each query is among them, and a few in which it does not may be. Nothing when the file cannot
// be read in that pass.
std::optional<std::vector<int>> convertersNamingWhole(DataFile& file, const QStringList& queries,
                                                      const UnitAliases& aliases);

// The shortest text that selects the unit in its converter: a symbol of its name when that alone
// names it, otherwise its whole name.
QString selectingText(const UnitIndex& index, const IndexedUnit& unit,
                      const UnitAliases& aliases = {});

// The kinds people convert that one factor cannot join. Fuel consumption (litres per 100 km)
// is the reciprocal of the fuel economy units (100 / km/L); revolutions per second are hertz, one
// for one, across the Angular Velocity and Frequency converters; the concentrations are pure
// ratios.
bool isFuelConsumption(const QString& query);
// The units joined one for one across two converters: { "rev/s", "Hz" }.
struct Bridge {
    const char* from;
    const char* to;
};
std::span<const Bridge> bridges();
// The size of a concentration as a pure ratio (%: 0.01, ‰, ppm, ppb, ppt), if the word is one.
std::optional<long double> concentrationRatio(const QString& query);

// The temperature scale that a word names ("C", "°F", "degF", "kelvin", "rankine").
std::optional<temperature::Scale> temperatureScaleNamed(const QString& query);
// Every word that names a scale, as temperatureScaleNamed takes it (lower case).
QStringList temperatureScaleWords();

// Tools that a word of the finder names beside the converters: a temperature scale, or the
// decibel units of the dB/dBm converter.
enum class CalculatorWord { None, Temperature, Decibel };
CalculatorWord calculatorNamed(const QString& query);

} // namespace crvn::converter
