#include "UnitLookup.h"

#include "converter/ConverterMath.h"
#include "converter/ConverterRecords.h"
#include "converter/ConverterText.h"
#include "store/DataFile.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <tuple>

using namespace Qt::StringLiterals;

namespace crvn::converter
{

namespace
{

// Words with one meaning that is the norm, and the unit they mean. The other units of the same
// name are told in a note when the word is used.
struct DefaultUnit {
    const char* word;        // folded
    const char* unit;        // the unit's name as the built-in converter holds it
    bool tellsOthers = true; // false for a word that only one unit of the name is called
};
constexpr std::array kDefaults{
    DefaultUnit{"foot", "Foot (ft)"},
    DefaultUnit{"feet", "Foot (ft)"},
    DefaultUnit{"inch", "Inch (in)"},
    DefaultUnit{"inches", "Inch (in)"},
    DefaultUnit{"yard", "Yard (yd)"},
    DefaultUnit{"yards", "Yard (yd)"},
    DefaultUnit{"mile", "Mile (mi)"},
    DefaultUnit{"miles", "Mile (mi)"},
    DefaultUnit{"acre", "Acre (international)"},
    DefaultUnit{"acres", "Acre (international)"},
    DefaultUnit{"gallon", "Gallon (US)"},
    DefaultUnit{"gallons", "Gallon (US)"},
    DefaultUnit{"gal", "Gallon (US)"},
    DefaultUnit{"quart", "Quart (US liquid)"},
    DefaultUnit{"quarts", "Quart (US liquid)"},
    DefaultUnit{"qt", "Quart (US liquid)"},
    DefaultUnit{"pint", "Pint (US liquid)"},
    DefaultUnit{"pints", "Pint (US liquid)"},
    DefaultUnit{"pt", "Pint (US liquid)"},
    DefaultUnit{"cup", "Cup (US customary)"},
    DefaultUnit{"cups", "Cup (US customary)"},
    DefaultUnit{"fluid ounce", "Fluid ounce (US)"},
    DefaultUnit{"fluid ounces", "Fluid ounce (US)"},
    DefaultUnit{"fl oz", "Fluid ounce (US)"},
    DefaultUnit{"floz", "Fluid ounce (US)"},
    DefaultUnit{"tablespoon", "Tablespoon (US customary)"},
    DefaultUnit{"tablespoons", "Tablespoon (US customary)"},
    DefaultUnit{"tbsp", "Tablespoon (US customary)"},
    DefaultUnit{"teaspoon", "Teaspoon (US customary)"},
    DefaultUnit{"teaspoons", "Teaspoon (US customary)"},
    DefaultUnit{"tsp", "Teaspoon (US customary)"},
    DefaultUnit{"btu", "Btu (IT)"},
    DefaultUnit{"hp", "Horsepower (mechanical)"},
    DefaultUnit{"horsepower", "Horsepower (mechanical)"},
    // The litre's symbol with a lowercase l, which letter case would otherwise leave between
    // the millilitre and the megalitre.
    DefaultUnit{"l", "Litre (L)", false},
    DefaultUnit{"ml", "Millilitre (mL)", false},
    DefaultUnit{"μl", "Microlitre (µL)", false},
    DefaultUnit{"ul", "Microlitre (µL)", false},
};

// The default that a folded query is, if it is one.
const DefaultUnit* defaultNamed(const QString& folded)
{
    const QByteArray utf8 = folded.toUtf8();
    const auto found = std::find_if(kDefaults.begin(), kDefaults.end(),
                                    [&](const DefaultUnit& d) { return utf8 == d.word; });
    return found == kDefaults.end() ? nullptr : &*found;
}

// One-word parts of parentheses that qualify a name rather than name a unit.
constexpr std::array kQualifiers{
    "us",
    "uk",
    "it",
    "international",
    "metric",
    "legacy",
    "conventional",
    "standard",
    "thermochemical",
    "mechanical",
    "electric",
    "boiler",
    "oil",
    "short",
    "long",
    "avoirdupois",
    "cgs-esu",
    "cgs-emu",
    "julian",
    "gregorian",
    "scandinavian",
    "postscript",
    "australian",
    "nato",
    "iea",
    "food",
    "land",
    "common",
    "dry",
    "liquid",
};

struct TemperatureWord {
    const char* word; // folded
    temperature::Scale scale;
};
constexpr std::array kTemperatureWords{
    TemperatureWord{"c", temperature::Scale::Celsius},
    TemperatureWord{"°c", temperature::Scale::Celsius},
    TemperatureWord{"degc", temperature::Scale::Celsius},
    TemperatureWord{"deg c", temperature::Scale::Celsius},
    TemperatureWord{"celsius", temperature::Scale::Celsius},
    TemperatureWord{"degree celsius", temperature::Scale::Celsius},
    TemperatureWord{"degrees celsius", temperature::Scale::Celsius},
    TemperatureWord{"centigrade", temperature::Scale::Celsius},
    TemperatureWord{"f", temperature::Scale::Fahrenheit},
    TemperatureWord{"°f", temperature::Scale::Fahrenheit},
    TemperatureWord{"degf", temperature::Scale::Fahrenheit},
    TemperatureWord{"deg f", temperature::Scale::Fahrenheit},
    TemperatureWord{"fahrenheit", temperature::Scale::Fahrenheit},
    TemperatureWord{"degree fahrenheit", temperature::Scale::Fahrenheit},
    TemperatureWord{"degrees fahrenheit", temperature::Scale::Fahrenheit},
    TemperatureWord{"k", temperature::Scale::Kelvin},
    TemperatureWord{"kelvin", temperature::Scale::Kelvin},
    TemperatureWord{"kelvins", temperature::Scale::Kelvin},
    TemperatureWord{"r", temperature::Scale::Rankine},
    TemperatureWord{"°r", temperature::Scale::Rankine},
    TemperatureWord{"degr", temperature::Scale::Rankine},
    TemperatureWord{"deg r", temperature::Scale::Rankine},
    TemperatureWord{"rankine", temperature::Scale::Rankine},
    TemperatureWord{"degree rankine", temperature::Scale::Rankine},
    TemperatureWord{"degrees rankine", temperature::Scale::Rankine},
};

constexpr std::array kDecibelWords{"db", "dbm", "decibel", "decibels", "mw", "milliwatt"};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber();
}

std::u16string_view textView(QStringView text)
{
    return {text.utf16(), std::size_t(text.size())};
}

QString qStringOf(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// The text as folding sees it, but with its letter case kept.
QString keepingCase(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            kept.append(c);
    }
    return kept.simplified();
}

// The text as it is written, letter case and accents kept, in one normal form ("µ" and "μ",
// "m²" and "m2" alike).
QString exactForm(const QString& text)
{
    return text.normalized(QString::NormalizationForm_KC).simplified();
}

bool isMixedCase(const QString& text)
{
    const bool lower = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLower(); });
    const bool upper = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isUpper(); });
    return lower && upper;
}

// A name written in words ("Light Second", "HectoPascal") reads the same in any letter case;
// a symbol, or a name that is one ("Mb", "mmHg", "kWh"), does not.
bool isWrittenInWords(const QString& text)
{
    const bool lettersOnly = std::all_of(
        text.begin(), text.end(), [](QChar c) { return c.isLetter() || c == u' ' || c == u'-'; });
    return lettersOnly && (text.contains(u' ') || text.size() >= 6);
}

// A word as people write one: all in lower case, or its first letter a capital ("tonne",
// "Tonne"), never a symbol's mix ("kG", "MPa").
bool isProperWord(const QString& text)
{
    return text.size() > 1 && text.mid(1) == text.mid(1).toLower();
}

bool isQualifier(QStringView part)
{
    const QString folded = part.toString().toCaseFolded();
    return std::any_of(kQualifiers.begin(), kQualifiers.end(),
                       [&](const char* q) { return folded == QLatin1String(q); });
}

// The name without its parentheses: "Gallon (US) per second" is a "Gallon per second", never a
// "Gallon".
QString baseOf(const QString& name)
{
    auto open = name.indexOf(u'(');
    if (open < 0)
        return name;
    QString base;
    qsizetype from = 0;
    while (open >= 0) {
        base += QStringView(name).mid(from, open - from);
        const auto close = name.indexOf(u')', open);
        if (close < 0)
            return base.simplified();
        from = close + 1;
        open = name.indexOf(u'(', from);
    }
    base += QStringView(name).mid(from);
    return base.simplified();
}

// Whether the query starts a symbol that is a word of small letters ("tho" of "thou"), which
// a name of the same start would otherwise take alone.
bool startsWordSymbol(const QString& name, const QString& query)
{
    const QStringList symbols = symbolsOf(name);
    return std::any_of(symbols.begin(), symbols.end(), [&](const QString& symbol) {
        return symbol.size() >= 3 && symbol.startsWith(query) &&
               std::all_of(symbol.begin(), symbol.end(), [](QChar c) { return c.isLower(); });
    });
}

// The forms of a symbol that bit and byte take in every prefix and rate, one rule: b is the bit
// and B the byte ("kbit" is also "kb", "Mbit/s" also "Mb/s" and "Mbps", "MB/s" also "MBps").
QStringList bitAndByteForms(const QString& symbol)
{
    // The same forms, in the same order, for a symbol as written and for it folded.
    static const QStringList kBytes{u"b"_s,  u"kb"_s,  u"mb"_s,  u"gb"_s,  u"tb"_s, u"pb"_s,
                                    u"eb"_s, u"kib"_s, u"mib"_s, u"gib"_s, u"tib"_s};
    const bool rate = symbol.endsWith(u"/s");
    const QString unit = rate ? symbol.chopped(2) : symbol;
    QStringList forms;
    if (unit.endsWith(u"bit", Qt::CaseInsensitive)) {
        const QString b = unit.chopped(2);
        forms << (rate ? b + u"/s"_s : b);
        if (rate)
            forms << b + u"ps"_s;
    } else if (rate && kBytes.contains(unit.toLower())) {
        forms << unit + u"ps"_s;
    }
    return forms;
}

// The texts that name a unit whole: the name, the name before its parentheses, its symbols and
// the bit and byte forms of them.
QStringList wholeForms(const QString& name)
{
    QStringList forms{name};
    const auto open = name.indexOf(u'(');
    if (open < 0)
        return forms;
    forms << baseOf(name);
    const QStringList symbols = symbolsOf(name);
    forms << symbols;
    for (const QString& symbol : symbols)
        forms << bitAndByteForms(symbol);
    return forms;
}

// Whether every word of the query starts a word of the name.
bool startsWords(QStringView name, QStringView query)
{
    for (const auto word : query.tokenize(u' ', Qt::SkipEmptyParts)) {
        bool found = false;
        for (qsizetype at = name.indexOf(word); at >= 0 && !found;
             at = name.indexOf(word, at + 1)) {
            found = at == 0 || !isWordChar(name[at - 1]) || !isWordChar(word.front());
        }
        if (!found)
            return false;
    }
    return true;
}

// Whether every word of a query is long enough to name a unit by its start.
bool longEnoughToStart(QStringView folded)
{
    constexpr qsizetype kShortestStart = 3;
    for (const auto word : folded.tokenize(u' ', Qt::SkipEmptyParts)) {
        if (word.size() < kShortestStart)
            return false;
    }
    return true;
}

struct Query {
    QString folded;
    QString asWritten; // folded but for letter case
    bool mixedCase = false;
};

// How the query names the entry, if it does. Its aliases come first in both lists of forms, so
// that a form folded and the same form as written stand at the same place.
std::optional<Naming> namingOf(const IndexedUnit& entry, const Query& query,
                               const QStringList& aliases, bool& otherCase)
{
    QStringList forms;
    for (const QString& alias : aliases)
        forms << foldForSearch(alias);
    forms << wholeForms(entry.folded);
    if (forms.contains(query.folded)) {
        // A query in mixed case is written as its unit is: "mPa" is no "MPa". It is taken when
        // one of the forms it matches differs from it in more than letter case, or not at all.
        if (!query.mixedCase)
            return Naming::Whole;
        const QStringList written = aliases + wholeForms(keepingCase(entry.name));
        for (qsizetype i = 0; i < forms.size(); ++i) {
            if (forms[i] != query.folded)
                continue;
            if (i >= written.size() || written[i] == query.asWritten ||
                written[i].compare(query.asWritten, Qt::CaseInsensitive) != 0)
                return Naming::Whole;
        }
        otherCase = true;
        return std::nullopt;
    }
    // Word starts count in the name, not in its symbols: "mPa" does not start "mPa·s"; and only
    // with three letters or more: "N" is no start of "Nanogram", "Pa" none of "Parsec".
    if (!longEnoughToStart(query.folded) || (!startsWords(baseOf(entry.folded), query.folded) &&
                                             !startsWordSymbol(entry.folded, query.folded)))
        return std::nullopt;
    if (query.mixedCase) {
        const QString written = baseOf(keepingCase(entry.name));
        otherCase = startsWords(written.toLower(), query.asWritten.toLower()) &&
                    !startsWords(written, query.asWritten);
        if (otherCase)
            return std::nullopt;
    }
    return Naming::WordStart;
}

} // namespace

QStringList symbolsOf(const QString& name)
{
    QStringList symbols;
    const QStringView text(name);
    qsizetype open = text.indexOf(u'(');
    while (open >= 0) {
        qsizetype close = text.indexOf(u')', open + 1);
        if (close < 0)
            close = text.size();
        for (const auto part : text.mid(open + 1, close - open - 1).tokenize(u',')) {
            const QStringView symbol = part.trimmed();
            if (symbol.isEmpty() || symbol.contains(u' ') || symbol.front().isDigit() ||
                isQualifier(symbol))
                continue;
            symbols << symbol.toString();
        }
        open = text.indexOf(u'(', close);
    }
    return symbols;
}

struct UnitAliases::Storage {
    std::u16string text;
    std::vector<AliasRow> rows;
    std::vector<std::uint32_t> byFolded;
};

UnitAliases UnitAliases::fromText(std::string_view text)
{
    auto storage = std::make_shared<Storage>();
    // Each text once: a title or a name stands on many lines.
    QHash<QString, AliasText> placed;
    const auto place = [&](const QString& piece) {
        const auto found = placed.constFind(piece);
        if (found != placed.cend())
            return *found;
        const AliasText at{std::uint32_t(storage->text.size()), std::uint32_t(piece.size())};
        storage->text += textView(piece);
        placed.insert(piece, at);
        return at;
    };
    const QString all = QString::fromUtf8(text.data(), qsizetype(text.size()));
    for (const auto line : QStringView(all).tokenize(u'\n', Qt::SkipEmptyParts)) {
        const QList<QStringView> parts = line.split(u'|');
        if (parts.size() != 3)
            continue;
        const AliasText title = place(parts[0].toString());
        const AliasText unit = place(parts[1].toString());
        for (const auto alias : parts[2].tokenize(u',', Qt::SkipEmptyParts)) {
            const QString written = alias.toString();
            storage->rows.push_back(
                AliasRow{title, unit, place(written), place(foldForSearch(written))});
        }
    }
    const auto textOf = [&](AliasText t) {
        return std::u16string_view(storage->text).substr(t.at, t.size);
    };
    std::stable_sort(storage->rows.begin(), storage->rows.end(),
                     [&](const AliasRow& a, const AliasRow& b) {
                         return std::pair(textOf(a.title), textOf(a.unit)) <
                                std::pair(textOf(b.title), textOf(b.unit));
                     });
    storage->byFolded.resize(storage->rows.size());
    std::iota(storage->byFolded.begin(), storage->byFolded.end(), 0U);
    std::stable_sort(storage->byFolded.begin(), storage->byFolded.end(),
                     [&](std::uint32_t a, std::uint32_t b) {
                         return textOf(storage->rows[a].folded) < textOf(storage->rows[b].folded);
                     });
    UnitAliases aliases({storage->text, storage->rows, storage->byFolded});
    aliases.m_storage = std::move(storage);
    return aliases;
}

std::u16string_view UnitAliases::textOf(AliasText text) const
{
    return m_table.text.substr(text.at, text.size);
}

std::span<const std::uint32_t> UnitAliases::foldedAs(const QString& foldedQuery) const
{
    const std::u16string_view query = textView(foldedQuery);
    const auto folded = [&](std::uint32_t row) { return textOf(m_table.rows[row].folded); };
    const auto first = std::partition_point(m_table.byFolded.begin(), m_table.byFolded.end(),
                                            [&](std::uint32_t row) { return folded(row) < query; });
    const auto end = std::partition_point(first, m_table.byFolded.end(),
                                          [&](std::uint32_t row) { return folded(row) == query; });
    return {first, end};
}

QStringList UnitAliases::of(const QString& converterTitle, const QString& unitName) const
{
    const auto key = std::pair(textView(converterTitle), textView(unitName));
    const auto keyOf = [&](const AliasRow& row) {
        return std::pair(textOf(row.title), textOf(row.unit));
    };
    QStringList aliases;
    for (auto row = std::partition_point(m_table.rows.begin(), m_table.rows.end(),
                                         [&](const AliasRow& r) { return keyOf(r) < key; });
         row != m_table.rows.end() && keyOf(*row) == key; ++row)
        aliases << qStringOf(textOf(row->alias));
    return aliases;
}

QStringList UnitAliases::calling(const IndexedUnit& unit, const QString& foldedQuery) const
{
    // Few words are aliases: most queries find no row at all.
    for (const std::uint32_t row : foldedAs(foldedQuery)) {
        if (textOf(m_table.rows[row].title) == textView(unit.converterTitle) &&
            textOf(m_table.rows[row].unit) == textView(unit.name))
            return of(unit.converterTitle, unit.name);
    }
    return {};
}

QStringList UnitAliases::unitsCalled(const QString& foldedQuery) const
{
    QStringList names;
    for (const std::uint32_t row : foldedAs(foldedQuery))
        names << qStringOf(textOf(m_table.rows[row].unit));
    return names;
}

UnitLookup lookUpUnit(const UnitIndex& index, const QString& text, int converter,
                      const UnitAliases& aliases)
{
    UnitLookup found;
    const QString asWritten = keepingCase(text);
    const Query query{foldForSearch(text.simplified()), asWritten,
                      isMixedCase(asWritten) && !isWrittenInWords(asWritten)};
    if (query.folded.isEmpty())
        return found;

    const DefaultUnit* const defaultUnit = defaultNamed(query.folded);
    const QString defaultName = defaultUnit ? QString::fromUtf8(defaultUnit->unit) : QString();
    const QString firstWord = query.folded.section(u' ', 0, 0);
    std::vector<const IndexedUnit*> whole;
    std::vector<const IndexedUnit*> starts;
    // Few words are aliases: most queries are no alias of any unit, which one look-up tells.
    const QStringList called = aliases.unitsCalled(query.folded);
    for (const IndexedUnit& entry : index.unitsOf(converter)) {
        bool otherCase = false;
        const bool isDefault = !defaultName.isEmpty() && entry.name == defaultName;
        const QStringList unitAliases =
            called.contains(entry.name) ? aliases.calling(entry, query.folded) : QStringList();
        // Every form and every word start lies inside the folded name: most names are ruled
        // out here, before any form of them is made.
        if (!isDefault && unitAliases.isEmpty() && !entry.folded.contains(firstWord))
            continue;
        if (const auto naming = namingOf(entry, query, unitAliases, otherCase))
            (*naming == Naming::Whole ? whole : starts).push_back(&entry);
        else if (otherCase)
            found.otherCase.push_back(&entry);
        // A default is a word, not a symbol in another letter case ("Ml" is no "ml", "pT" no
        // "pt").
        if (isDefault && !otherCase && (!query.mixedCase || isProperWord(query.asWritten))) {
            found.units = {&entry};
            found.naming = Naming::Default;
        }
    }
    // A query written as another unit's symbol is that unit: "ML" is the megalitre, not "ml".
    // A name in words, or a text without letters of a case, reads the same in any case.
    const bool readsInAnyCase =
        isWrittenInWords(query.asWritten) || query.asWritten.toLower() == query.asWritten.toUpper();
    const QString exactly = exactForm(text);
    const auto writtenAs = [&](const IndexedUnit* unit) {
        if (readsInAnyCase)
            return true;
        // A symbol keeps its accents: "A" is the ampere, "Å" the angstrom.
        const QStringList forms = wholeForms(exactForm(unit->name));
        // A name is a word: "tonne" is the Tonne as written, "t" no tesla.
        const bool name =
            isProperWord(query.asWritten) &&
            std::any_of(forms.begin(), forms.begin() + std::min<qsizetype>(2, forms.size()),
                        [&](const QString& form) {
                            return form.size() > 1 && foldForSearch(form) == query.folded;
                        });
        return name || forms.contains(exactly) ||
               aliases.of(unit->converterTitle, unit->name).contains(exactly);
    };
    if (found.naming == Naming::Default && !writtenAs(found.units.front()) &&
        std::any_of(whole.begin(), whole.end(), writtenAs)) {
        found.units.clear();
        found.naming = Naming::WordStart;
    }
    if (found.naming == Naming::Default) {
        // Its namesakes are told, with what selects them.
        const IndexedUnit& chosen = *found.units.front();
        const QString base = wholeForms(chosen.folded).value(1);
        QStringList others;
        for (const IndexedUnit& entry : index.unitsOf(converter)) {
            if (&entry != &chosen && wholeForms(entry.folded).value(1) == base)
                others << QStringLiteral("'%1'").arg(selectingText(index, entry, aliases));
        }
        found.asWritten = true; // a default is a word, as its list writes it
        if (!others.isEmpty() && defaultUnit->tellsOthers)
            found.note = QStringLiteral("'%1' is taken as %2; %3 %4")
                             .arg(text.simplified(), escapedText(chosen.name),
                                  others.size() == 1 ? QStringLiteral("the other is written")
                                                     : QStringLiteral("the others are written"),
                                  others.join(QStringLiteral(", ")));
        return found;
    }
    if (!whole.empty()) {
        // Where letter case tells units apart ("MJ", "mJ"), the one written as the query wins.
        if (whole.size() > 1) {
            std::vector<const IndexedUnit*> written;
            std::copy_if(whole.begin(), whole.end(), std::back_inserter(written), writtenAs);
            if (!written.empty())
                whole = written;
        }
        found.units = whole;
        found.naming = Naming::Whole;
        found.asWritten = std::all_of(whole.begin(), whole.end(), writtenAs);
        return found;
    }
    found.units = starts;
    found.naming = Naming::WordStart;
    return found;
}

namespace
{

// Whether a letter is an SI prefix in both its cases, each of another size (m and M, p and P).
bool isPrefixInBothCases(QChar c)
{
    return QStringView(u"mMpPzZyYrRqQ").contains(c);
}

// Whether the text, in any letter case, is the symbol of some unit of the index.
bool isSymbolIn(const UnitIndex& index, const QString& text)
{
    const QString folded = foldForSearch(text);
    return std::any_of(index.entries().begin(), index.entries().end(), [&](const IndexedUnit& e) {
        return e.unit >= 0 && e.folded.contains(folded) && symbolsOf(e.folded).contains(folded);
    });
}

// Whether a unit differs from the query, as written, in the case of a prefix before the symbol
// of some unit: another size ("Mg" and "mg" or "mG").
bool isAnotherSize(const UnitIndex& index, const IndexedUnit& unit, const QString& asWritten)
{
    if (asWritten.size() < 2 || !isPrefixInBothCases(asWritten.front()))
        return false;
    for (const QString& form : wholeForms(keepingCase(unit.name))) {
        if (form.size() == asWritten.size() && form.front() != asWritten.front() &&
            form.front().toLower() == asWritten.front().toLower() &&
            isSymbolIn(index, asWritten.mid(1)))
            return true;
    }
    return false;
}

} // namespace

namespace
{

// The units that the query names as typed, by the rule over all converters.
std::vector<std::pair<int, UnitLookup>> lookUpAsTyped(const UnitIndex& index, const QString& query,
                                                      const UnitAliases& aliases)
{
    std::vector<std::pair<int, UnitLookup>> found;
    for (const IndexedUnit& entry : index.entries()) {
        if (entry.unit != -1)
            continue;
        UnitLookup named = lookUpUnit(index, query, entry.converter, aliases);
        if (!named.units.empty() || !named.otherCase.empty())
            found.emplace_back(entry.converter, std::move(named));
    }
    const auto isWhole = [](const UnitLookup& l) {
        return l.naming != Naming::WordStart && !l.units.empty();
    };
    const bool asWritten = std::any_of(found.begin(), found.end(), [&](const auto& f) {
        return isWhole(f.second) && f.second.asWritten;
    });
    const bool whole = std::any_of(found.begin(), found.end(), [&](const auto& f) {
        return isWhole(f.second) || !f.second.otherCase.empty();
    });
    // Another letter case is taken only where it is one unit's ("KG" could be kg or kG), and
    // never for a symbol of one or two letters, which case alone tells apart ("M" is no "m",
    // "da" no "Da").
    constexpr qsizetype kShortestInOtherCase = 3;
    const bool otherCaseAmbiguous =
        !asWritten && (query.simplified().size() < kShortestInOtherCase ||
                       std::count_if(found.begin(), found.end(),
                                     [&](const auto& f) { return isWhole(f.second); }) > 1);
    const QString written = keepingCase(query);
    for (auto& [converter, named] : found) {
        if (otherCaseAmbiguous && isWhole(named) && !named.asWritten) {
            named.otherCase.insert(named.otherCase.end(), named.units.begin(), named.units.end());
            named.units.clear();
            named.note.clear();
        }
        if ((asWritten && !(isWhole(named) && named.asWritten)) ||
            (whole && named.naming == Naming::WordStart)) {
            named.units.clear();
            named.note.clear();
        }
        if (asWritten)
            named.otherCase.clear();
        std::erase_if(named.otherCase, [&](const IndexedUnit* unit) {
            return isAnotherSize(index, *unit, written);
        });
    }
    std::erase_if(
        found, [](const auto& f) { return f.second.units.empty() && f.second.otherCase.empty(); });
    return found;
}

// One factor of a unit as people write it: a unit's word or symbol, its qualifiers, its power.
struct Factor {
    QString atom;           // a symbol as written, or a word folded (to its unit's symbol if any)
    QStringList qualifiers; // folded and sorted: "us", "uk", "short", ...
    int power = 1;
    bool word = false; // the atom is a word of the names, not a symbol
};

// The words of the names that are not in parentheses, and for a name of one word with one
// symbol, that symbol ("metre": "m"); a word that two symbols claim has none.
struct NameWords {
    QHash<QString, QString> symbolOf;
    QSet<QString> words;
    QHash<QString, QString> abbreviations; // "gal": "gallon"
    QSet<QString> symbolWords;             // symbols of small letters only, with plurals: "thou"
};

// Spellings of a qualifier that the names write otherwise.
QString qualifierNamed(const QString& folded)
{
    if (folded == u"imperial" || folded == u"imp" || folded == u"british")
        return QStringLiteral("uk");
    if (folded == u"u.s" || folded == u"u.s.")
        return QStringLiteral("us");
    if (folded == u"survey")
        return folded;
    return isQualifier(folded) ? folded : QString();
}

// The singular of an English plural ("feet", "inches", "centuries", "knots"), when it differs.
QString singularOf(const QString& folded)
{
    static const QHash<QString, QString> kIrregular{
        {u"feet"_s, u"foot"_s}, {u"millennia"_s, u"millennium"_s}, {u"kilos"_s, u"kilo"_s}};
    if (const auto found = kIrregular.constFind(folded); found != kIrregular.cend())
        return *found;
    if (folded.size() > 4 && folded.endsWith(u"ies"))
        return folded.chopped(3) + u'y';
    for (const char16_t* ending : {u"ches", u"shes", u"sses", u"xes", u"zes"}) {
        if (folded.endsWith(QStringView(ending)))
            return folded.chopped(2);
    }
    if (folded.size() > 2 && folded.endsWith(u's') && !folded.endsWith(u"ss"))
        return folded.chopped(1);
    return folded;
}

NameWords nameWordsOf(const UnitIndex& index)
{
    NameWords names;
    // Short forms of names that have no symbol of their own.
    for (const auto& [abbreviation, word] :
         {std::pair(u"gal", u"gallon"), std::pair(u"qt", u"quart"), std::pair(u"hr", u"hour"),
          std::pair(u"sec", u"second"), std::pair(u"yr", u"year"), std::pair(u"wk", u"week")})
        names.abbreviations.insert(QString::fromUtf16(abbreviation), QString::fromUtf16(word));
    QSet<QString> claimedTwice;
    for (const IndexedUnit& entry : index.entries()) {
        if (entry.unit < 0)
            continue;
        const QString base = baseOf(entry.folded);
        for (const auto word : QStringView(base).tokenize(u' ', Qt::SkipEmptyParts)) {
            names.words.insert(word.toString());
            for (const auto part : word.tokenize(u'-', Qt::SkipEmptyParts))
                names.words.insert(part.toString());
        }
        for (const QString& symbol : symbolsOf(entry.folded)) {
            if (symbol.size() >= 3 &&
                std::all_of(symbol.begin(), symbol.end(), [](QChar c) { return c.isLetter(); }))
                names.symbolWords.insert(symbol);
        }
        const QStringList symbols = symbolsOf(exactForm(entry.name));
        if (base.contains(u' ') || symbols.size() != 1)
            continue;
        const auto claimed = names.symbolOf.constFind(base);
        if (claimed != names.symbolOf.cend() && *claimed != symbols.front())
            claimedTwice.insert(base);
        names.symbolOf.insert(base, symbols.front());
    }
    for (const QString& word : claimedTwice)
        names.symbolOf.remove(word);
    return names;
}

// A text split into the factors of a unit ("kg m^-3", "kilograms per cubic metre", "km·h⁻¹",
// "US gallon per minute", "Gallon (US) per minute (gpm)"), or nothing when it is no such text.
std::optional<std::vector<Factor>> factorsOf(const QString& text, const NameWords& names)
{
    QString t = text.normalized(QString::NormalizationForm_KC).simplified();
    t.replace(u'\u2212', u'-');
    // A sign with nothing after it names nothing: "kg/" is no kilogram, "kW·" no kilowatt.
    if (t.isEmpty() || QStringView(u"/·\u22c5\u2022*×-^").contains(t.back()))
        return std::nullopt;
    for (const QChar times : {u'·', u'\u22c5', u'\u2022', u'*', u'×'})
        t.replace(times, u' ');
    t.replace(u'/', QLatin1String(" / "));
    // A group in parentheses qualifies the word before it ("Gallon (US)"), or is a symbol or a
    // note that adds nothing.
    QStringList tokens;
    for (qsizetype at = 0; at < t.size();) {
        if (t[at] == u'(') {
            const qsizetype close = t.indexOf(u')', at);
            if (close < 0)
                return std::nullopt;
            QStringList qualifiers;
            for (const auto part : QStringView(t).mid(at + 1, close - at - 1).tokenize(u',')) {
                for (const auto word : part.tokenize(u' ', Qt::SkipEmptyParts)) {
                    const QString q = qualifierNamed(word.toString().toCaseFolded());
                    if (!q.isEmpty())
                        qualifiers << q;
                }
            }
            // A symbol or a note in parentheses ends a name ("Kilowatt hour (kWh)"); one
            // that goes on is no name ("Pascal (Pa)s").
            const bool last = QStringView(t).mid(close + 1).trimmed().isEmpty();
            if ((qualifiers.isEmpty() && !last) ||
                (close + 1 < t.size() && !t[close + 1].isSpace()))
                return std::nullopt;
            for (const QString& q : qualifiers)
                tokens << q;
            at = close + 1;
            continue;
        }
        qsizetype end = at;
        while (end < t.size() && !t[end].isSpace() && t[end] != u'(')
            ++end;
        if (end > at)
            tokens << t.mid(at, end - at);
        at = std::max(end, at + 1);
    }

    std::vector<Factor> factors;
    int sign = 1;
    int pendingPower = 1;
    QStringList pendingQualifiers;
    bool lastWasAtom = false;
    const auto addAtom = [&](QString token) -> bool {
        // The power written after it: "m2", "m^2", "s^-2", "h-1".
        int power = 1;
        qsizetype digits = token.size();
        while (digits > 0 && token[digits - 1].isDigit())
            --digits;
        if (digits < token.size()) {
            qsizetype from = digits;
            if (from > 0 && token[from - 1] == u'-')
                --from;
            power = token.mid(from).toInt();
            if (from > 0 && token[from - 1] == u'^')
                --from;
            token.truncate(from);
        } else if (const auto caret = token.indexOf(u'^'); caret >= 0) {
            return false;
        }
        while (token.endsWith(u'.'))
            token.chop(1);
        if (token.isEmpty() || power == 0 || !(token.front().isLetter() || token.front() == u'°'))
            return false;
        Factor factor;
        const QString folded =
            names.abbreviations.value(foldForSearch(token), foldForSearch(token));
        QString word = names.words.contains(folded) ? folded : QString();
        if (word.isEmpty() && names.words.contains(singularOf(folded)))
            word = singularOf(folded);
        if (!word.isEmpty()) {
            factor.atom = names.symbolOf.value(word, word);
            factor.word = !names.symbolOf.contains(word);
        } else {
            factor.atom = exactForm(token);
        }
        factor.power = power * pendingPower * sign;
        factor.qualifiers = pendingQualifiers;
        pendingPower = 1;
        pendingQualifiers.clear();
        factors.push_back(factor);
        return true;
    };
    for (const QString& token : tokens) {
        const QString folded = foldForSearch(token);
        if (folded == u"/" || folded == u"per") {
            sign = -1;
            lastWasAtom = false;
            continue;
        }
        if (folded == u"square" || folded == u"sq" || folded == u"sq.") {
            pendingPower = 2;
            continue;
        }
        if (folded == u"cubic" || folded == u"cu" || folded == u"cu.") {
            pendingPower = 3;
            continue;
        }
        if ((folded == u"squared" || folded == u"cubed") && lastWasAtom) {
            factors.back().power *= folded == u"squared" ? 2 : 3;
            continue;
        }
        if (const QString q = qualifierNamed(folded.endsWith(u'.') ? folded.chopped(1) : folded);
            !q.isEmpty() && !names.symbolOf.contains(folded)) {
            // After a word that has none, it qualifies that word ("gallon US"); else the next.
            if (lastWasAtom && factors.back().qualifiers.isEmpty())
                factors.back().qualifiers << q;
            else
                pendingQualifiers << q;
            continue;
        }
        // A word joined by hyphens is one unit where the names have it ("pound-force"), else
        // its parts are factors ("ft-lb", "kilowatt-hour").
        QStringList parts{token};
        if (token.contains(u'-') && !names.words.contains(folded) &&
            !names.symbolOf.contains(folded)) {
            const qsizetype dash = token.indexOf(u'-');
            if (dash > 0 && dash + 1 < token.size() && token[dash - 1].isLetter() &&
                token[dash + 1].isLetter())
                parts = token.split(u'-', Qt::SkipEmptyParts);
        }
        for (const QString& part : parts) {
            if (!addAtom(part))
                return std::nullopt;
        }
        lastWasAtom = true;
    }
    if (!pendingQualifiers.isEmpty() && !factors.empty() && factors.back().qualifiers.isEmpty())
        factors.back().qualifiers = pendingQualifiers;
    // "square" or "per" with nothing after it names nothing.
    if (factors.empty() || pendingPower != 1 || (sign < 0 && factors.back().power > 0))
        return std::nullopt;
    for (Factor& factor : factors)
        factor.qualifiers.sort();
    std::sort(factors.begin(), factors.end(), [](const Factor& a, const Factor& b) {
        const auto key = [](const Factor& f) {
            return std::tuple(f.power < 0, f.atom.toCaseFolded(), f.power);
        };
        return key(a) < key(b);
    });
    return factors;
}

// How well typed factors name a unit's: nothing when they do not, 0 when every qualifier is the
// unit's, 1 when the unit has more of them ("gallon" of "Gallon (US)").
std::optional<int> factorsMatch(const std::vector<Factor>& typed, const std::vector<Factor>& unit)
{
    if (typed.size() != unit.size())
        return std::nullopt;
    int loose = 0;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const Factor& a = typed[i];
        const Factor& b = unit[i];
        if (a.power != b.power)
            return std::nullopt;
        // A symbol as written; a word, or a symbol of three letters or more in one case, in any.
        const bool sameAtom = a.atom == b.atom ||
                              ((a.word || b.word || (a.atom.size() >= 3 && !isMixedCase(a.atom))) &&
                               a.atom.compare(b.atom, Qt::CaseInsensitive) == 0);
        if (!sameAtom)
            return std::nullopt;
        for (const QString& q : a.qualifiers) {
            if (!b.qualifiers.contains(q))
                return std::nullopt;
        }
        if (a.qualifiers.size() != b.qualifiers.size())
            loose = 1;
    }
    return loose;
}

// A text with its abbreviation dots dropped ("in.", "sq. ft.") and each word made singular
// where the names have the singular ("knots", "inches"); the text itself when nothing changes.
QString plainForm(const QString& text, const NameWords& names)
{
    QStringList words;
    for (const auto word : QStringView(text).tokenize(u' ', Qt::SkipEmptyParts)) {
        QString w = word.toString();
        while (w.size() > 1 && w.endsWith(u'.'))
            w.chop(1);
        const QString folded = foldForSearch(w);
        if (!names.words.contains(folded) && !names.symbolOf.contains(folded)) {
            const QString singular = singularOf(folded);
            if (singular != folded &&
                (names.words.contains(singular) || names.symbolWords.contains(singular)))
                // The plural's ending dropped, its case kept where the singular is its start.
                w = folded.startsWith(singular) ? w.left(singular.size()) : singular;
        }
        words << w;
    }
    return words.join(u' ');
}

} // namespace

namespace
{

struct Prefix {
    const char16_t* symbol;
    const char16_t* name;
    int power;
};
constexpr std::array kPrefixes{
    Prefix{u"Q", u"quetta", 30}, Prefix{u"R", u"ronna", 27},   Prefix{u"Y", u"yotta", 24},
    Prefix{u"Z", u"zetta", 21},  Prefix{u"E", u"exa", 18},     Prefix{u"P", u"peta", 15},
    Prefix{u"T", u"tera", 12},   Prefix{u"G", u"giga", 9},     Prefix{u"M", u"mega", 6},
    Prefix{u"k", u"kilo", 3},    Prefix{u"h", u"hecto", 2},    Prefix{u"da", u"deca", 1},
    Prefix{u"d", u"deci", -1},   Prefix{u"c", u"centi", -2},   Prefix{u"m", u"milli", -3},
    Prefix{u"µ", u"micro", -6},  Prefix{u"μ", u"micro", -6},   Prefix{u"u", u"micro", -6},
    Prefix{u"n", u"nano", -9},   Prefix{u"p", u"pico", -12},   Prefix{u"f", u"femto", -15},
    Prefix{u"a", u"atto", -18},  Prefix{u"z", u"zepto", -21},  Prefix{u"y", u"yocto", -24},
    Prefix{u"r", u"ronto", -27}, Prefix{u"q", u"quecto", -30},
};

struct SiUnit {
    const char16_t* symbol;
    const char16_t* name; // folded, as the names write it
};
constexpr std::array kSiUnits{
    SiUnit{u"m", u"metre"},         SiUnit{u"g", u"gram"},       SiUnit{u"s", u"second"},
    SiUnit{u"A", u"ampere"},        SiUnit{u"K", u"kelvin"},     SiUnit{u"mol", u"mole"},
    SiUnit{u"cd", u"candela"},      SiUnit{u"Hz", u"hertz"},     SiUnit{u"N", u"newton"},
    SiUnit{u"Pa", u"pascal"},       SiUnit{u"J", u"joule"},      SiUnit{u"W", u"watt"},
    SiUnit{u"C", u"coulomb"},       SiUnit{u"V", u"volt"},       SiUnit{u"Ω", u"ohm"},
    SiUnit{u"S", u"siemens"},       SiUnit{u"F", u"farad"},      SiUnit{u"H", u"henry"},
    SiUnit{u"T", u"tesla"},         SiUnit{u"Wb", u"weber"},     SiUnit{u"Gy", u"gray"},
    SiUnit{u"Sv", u"sievert"},      SiUnit{u"Bq", u"becquerel"}, SiUnit{u"L", u"litre"},
    SiUnit{u"eV", u"electronvolt"}, SiUnit{u"bit", u"bit"},      SiUnit{u"B", u"byte"},
};

// The factor of a unit 10^power times the size of one with the given factor, as exact as the
// factor's text: its decimal exponent moved ("39.37007874015748" and 3: "39.37007874015748e-3").
QString prefixedFactor(const QString& factor, int power)
{
    const QString text = factor.trimmed();
    const auto e = text.indexOf(QRegularExpression(QStringLiteral("[eE]")));
    bool ok = true;
    const int exponent = e < 0 ? 0 : text.mid(e + 1).toInt(&ok);
    if (!ok)
        return {};
    return (e < 0 ? text : text.left(e)) + u'e' + QString::number(exponent - power);
}

} // namespace

QStringList prefixableSymbols()
{
    QStringList symbols;
    for (const SiUnit& si : kSiUnits)
        symbols << QString::fromUtf16(si.symbol);
    return symbols;
}

std::vector<const IndexedUnit*> prefixedUnits(const UnitIndex& index, const QString& query,
                                              int converter)
{
    const QString text = exactForm(query);
    const QString folded = foldForSearch(text);
    std::vector<const IndexedUnit*> units;
    for (const Prefix& prefix : kPrefixes) {
        const QString symbol = QString::fromUtf16(prefix.symbol);
        const QString name = QString::fromUtf16(prefix.name);
        for (const SiUnit& si : kSiUnits) {
            const QString siSymbol = QString::fromUtf16(si.symbol);
            const QString siName = QString::fromUtf16(si.name);
            // Bits and bytes take the decimal prefixes from kilo up only: "dB" is no decibyte.
            if ((siSymbol == u"bit" || siSymbol == u"B") && prefix.power < 3)
                continue;
            const bool bySymbol = text == symbol + siSymbol;
            // In words, a vowel the prefix ends with may fall before one ("kilohm", "megohm").
            const bool byName =
                folded == name + siName || (QStringView(u"aeiou").contains(siName.front()) &&
                                            folded == name.chopped(1) + siName);
            if (!bySymbol && !byName)
                continue;
            for (const IndexedUnit& base : index.unitsOf(converter)) {
                const bool isBase = symbolsOf(exactForm(base.name)).contains(siSymbol) ||
                                    baseOf(base.folded) == siName;
                const auto baseFactor = isBase ? usableFactor(base.factor) : std::nullopt;
                if (!baseFactor)
                    continue;
                const QString factor = prefixedFactor(base.factor, prefix.power);
                const auto size = usableFactor(factor);
                if (!size)
                    continue;
                // A unit the sheet lists with that factor is that unit ("us": the microsecond).
                const auto listed =
                    std::find_if(index.unitsOf(converter).begin(), index.unitsOf(converter).end(),
                                 [&](const IndexedUnit& u) {
                                     const auto f = usableFactor(u.factor);
                                     const QString listedName = baseOf(u.folded);
                                     return f && std::abs(*f - *size) <= 1e-12 * std::abs(*size) &&
                                            (symbolsOf(exactForm(u.name)).contains(text) ||
                                             listedName == name + siName ||
                                             listedName == name.chopped(1) + siName);
                                 });
                if (listed != index.unitsOf(converter).end()) {
                    units.push_back(&*listed);
                    continue;
                }
                IndexedUnit made = base;
                const QString word = baseOf(base.name).section(u' ', 0, 0).toLower();
                const QString shown = prefix.power == -6 ? QStringLiteral("µ") : symbol;
                made.name = QStringLiteral("%1%2 (%3%4)")
                                .arg(name.left(1).toUpper() + name.mid(1), word, shown, siSymbol);
                made.folded = foldForSearch(made.name);
                made.factor = factor;
                made.baseUnit = base.unit;
                units.push_back(index.derived(made));
            }
        }
    }
    return units;
}

std::vector<std::pair<int, UnitLookup>>
lookUpEverywhere(const UnitIndex& index, const QString& query, const UnitAliases& aliases)
{
    std::vector<std::pair<int, UnitLookup>> found = lookUpAsTyped(index, query, aliases);
    // A unit in another letter case is only offered: a derived form may still name one as
    // written ("BTU/h": the Btu is a word, in any case).
    const bool whole = std::any_of(found.begin(), found.end(), [](const auto& f) {
        return f.second.naming != Naming::WordStart && !f.second.units.empty();
    });
    if (whole)
        return found;
    // The forms people write, derived: without dots and plurals, then as factors.
    const NameWords names = nameWordsOf(index);
    const auto anyUnit = [](const std::vector<std::pair<int, UnitLookup>>& lookups) {
        return std::any_of(lookups.begin(), lookups.end(),
                           [](const auto& f) { return !f.second.units.empty(); });
    };
    if (const QString plain = plainForm(query, names); plain != query.simplified()) {
        auto derived = lookUpAsTyped(index, plain, aliases);
        if (std::any_of(derived.begin(), derived.end(), [](const auto& f) {
                return f.second.naming != Naming::WordStart && !f.second.units.empty();
            }))
            return derived;
        // The singular may name no unit whole but start one, as the typed plural would if
        // written in the singular ("pounds per square inch"): that reading stands where the
        // text as typed names nothing.
        if (!anyUnit(found))
            found = std::move(derived);
    }
    // An SI prefix on a unit of a converter ("mSv", "kΩ", "µs").
    std::vector<std::pair<int, UnitLookup>> prefixed;
    for (const IndexedUnit& title : index.entries()) {
        if (title.unit != -1)
            continue;
        UnitLookup named;
        named.naming = Naming::Whole;
        named.asWritten = true;
        named.units = prefixedUnits(index, query, title.converter);
        if (!named.units.empty())
            prefixed.emplace_back(title.converter, std::move(named));
    }
    if (!prefixed.empty())
        return prefixed;
    const auto typed = factorsOf(query, names);
    // One factor as typed is what the look-up has tried already.
    if (!typed || (typed->size() == 1 && typed->front().power == 1 &&
                   typed->front().qualifiers.isEmpty() && !query.simplified().contains(u' ')))
        return found;
    std::vector<std::pair<int, UnitLookup>> compound;
    for (const IndexedUnit& title : index.entries()) {
        if (title.unit != -1)
            continue;
        UnitLookup named;
        named.naming = Naming::Whole;
        named.asWritten = true;
        int best = 2;
        for (const IndexedUnit& entry : index.unitsOf(title.converter)) {
            QStringList texts = QStringList{entry.name} + symbolsOf(entry.name) +
                                aliases.of(entry.converterTitle, entry.name);
            int fit = 2;
            for (const QString& text : texts) {
                if (const auto factors = factorsOf(text, names)) {
                    if (const auto match = factorsMatch(*typed, *factors))
                        fit = std::min(fit, *match);
                }
            }
            if (fit < best) {
                best = fit;
                named.units.clear();
            }
            if (fit == best && fit < 2)
                named.units.push_back(&entry);
        }
        // Where several fit as well, the word's default decides ("US cup": the customary one).
        if (named.units.size() > 1 && typed->size() == 1) {
            if (const DefaultUnit* d = defaultNamed(typed->front().atom)) {
                const auto chosen =
                    std::find_if(named.units.begin(), named.units.end(), [&](const IndexedUnit* u) {
                        return u->name == QString::fromUtf8(d->unit);
                    });
                if (chosen != named.units.end())
                    named.units = {*chosen};
            }
        }
        if (!named.units.empty())
            compound.emplace_back(title.converter, std::move(named));
    }
    return compound.empty() ? found : compound;
}

namespace
{

// The edits (a letter added, dropped, changed, or two swapped) that turn one text into the other.
int editDistance(QStringView a, QStringView b)
{
    std::vector<std::vector<int>> d(std::size_t(a.size() + 1), std::vector<int>(b.size() + 1));
    for (qsizetype i = 0; i <= a.size(); ++i)
        d[i][0] = int(i);
    for (qsizetype j = 0; j <= b.size(); ++j)
        d[0][j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// How many edits a word of this length may be off and still be offered.
int editsAllowed(qsizetype length)
{
    constexpr qsizetype kSymbol = 2;
    constexpr qsizetype kShort = 4;
    constexpr qsizetype kMiddle = 8;
    return length <= kSymbol ? 0 : length <= kShort ? 1 : length <= kMiddle ? 2 : 3;
}

} // namespace

std::vector<const IndexedUnit*> nearestInSpelling(const UnitIndex& index, const QString& query,
                                                  const UnitAliases& aliases, int most)
{
    const QString folded = foldForSearch(query.simplified());
    if (folded.isEmpty())
        return {};
    const int allowed = editsAllowed(folded.size());
    const QString written = keepingCase(query);
    std::vector<std::pair<int, const IndexedUnit*>> near;
    for (const IndexedUnit& entry : index.entries()) {
        // Never a unit of another size by letter case: "mb" is no "MB".
        if (entry.unit < 0 || isAnotherSize(index, entry, written))
            continue;
        QStringList forms = wholeForms(entry.folded);
        for (const QString& alias : aliases.of(entry.converterTitle, entry.name))
            forms << foldForSearch(alias);
        int best = allowed + 1;
        for (const QString& form : forms) {
            if (std::abs(form.size() - folded.size()) <= allowed)
                best = std::min(best, editDistance(form, folded));
        }
        if (best <= allowed)
            near.emplace_back(best, &entry);
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const IndexedUnit*> units;
    for (const auto& [distance, unit] : near) {
        if (int(units.size()) < most)
            units.push_back(unit);
    }
    return units;
}

std::vector<const IndexedUnit*> shortenedBy(const UnitIndex& index, const QString& query,
                                            int converter)
{
    // A text with capitals is written as a symbol is, on purpose ("Pa" is no pica).
    if (query != query.toLower())
        return {};
    const QString folded = foldForSearch(query.simplified());
    constexpr qsizetype kLongest = 5;
    if (folded.size() < 2 || folded.size() > kLongest ||
        !std::all_of(folded.begin(), folded.end(), [](QChar c) { return c.isLetter(); }))
        return {};
    // The letters in order in a word that begins with the first of them and is not far longer.
    const auto shortens = [&](QStringView word) {
        if (word.isEmpty() || word.front() != folded.front() || word.size() > 3 * folded.size())
            return false;
        qsizetype at = 0;
        for (const QChar c : word) {
            if (at < folded.size() && c == folded[at])
                ++at;
        }
        return at == folded.size();
    };
    const QString written = keepingCase(query);
    std::vector<const IndexedUnit*> units;
    for (const IndexedUnit& entry : index.unitsOf(converter)) {
        if (isAnotherSize(index, entry, written))
            continue; // "mPa" shortens no "MPa"
        const QString base = baseOf(entry.folded);
        QStringList words{base.section(u' ', 0, 0)};
        words << symbolsOf(entry.folded);
        if (std::any_of(words.begin(), words.end(),
                        [&](const QString& word) { return shortens(word); }))
            units.push_back(&entry);
    }
    return units;
}

std::optional<std::vector<int>> convertersNamingWhole(DataFile& file, const QStringList& queries,
                                                      const UnitAliases& aliases)
{
    // A unit that a query names whole: the query is its folded name, the name before its
    // parentheses or a symbol in them (or the query holds a symbol that the index adds to a name
    // that spells none, and the name before the parentheses is that unit's); or the folded name
    // is that of the unit that the query is the default word of, or an alias of.
    struct Needle {
        QString text;
        quint64 classes;
        bool whole; // the text is a whole form of the name, not the name itself
    };
    std::vector<std::vector<Needle>> needles;
    for (const QString& query : queries) {
        const QString folded = foldForSearch(query.simplified());
        if (folded.isEmpty())
            return std::vector<int>();
        std::vector<Needle>& ofQuery = needles.emplace_back();
        const auto add = [&](const QString& text, bool whole) {
            ofQuery.push_back(Needle{text, StoredNameFolding::classesOf(text), whole});
        };
        add(folded, true);
        for (const QString& name : knownSymbolNames(folded))
            add(name, true);
        // b is the bit in every prefix and rate: "kb" is a form of "kbit", "Mbps" of "Mbit/s".
        for (const QLatin1String rate : {QLatin1String("bps"), QLatin1String("b/s")}) {
            if (folded.endsWith(rate))
                add(folded.chopped(3) + QLatin1String("bit/s"), true);
        }
        if (folded.endsWith(u'b'))
            add(folded + QLatin1String("it"), true);
        if (const DefaultUnit* defaultUnit = defaultNamed(folded))
            add(foldForSearch(QString::fromUtf8(defaultUnit->unit)), false);
        for (const QString& name : aliases.unitsCalled(folded))
            add(foldForSearch(name), false);
    }

    // Most names lack a letter of every needle, which their bytes tell before any folding.
    StoredNameFolding folding;
    const auto holds = [&](QByteArrayView stored, quint64 classes, std::optional<QStringView>& name,
                           const std::vector<Needle>& ofQuery) {
        for (const Needle& needle : ofQuery) {
            if ((needle.classes & ~classes) != 0)
                continue;
            if (!name)
                name = folding.fold(stored);
            // A whole form lies in the name: most names are ruled out by the search for it.
            const std::u16string_view text = textView(needle.text);
            if (needle.whole
                    ? textView(*name).find(text) != text.npos && isWholeForm(*name, needle.text)
                    : textView(*name) == text)
                return true;
        }
        return false;
    };

    const DataFile::ReadScope reading(file);
    BlockReader blocks(file);
    std::vector<int> converters;
    std::vector<bool> named(needles.size());
    for (int converter = 1; converter <= navigation::kConverterCount; ++converter) {
        const RawRecord* title = blocks.record(converter, 0);
        if (!title)
            return std::nullopt;
        // The index leaves out a converter's title when it is blank, and a look-up of both units
        // goes by the titles.
        if (isBlankRecord(*title) || getText(*title, 2, field::kName).trimmed().isEmpty())
            continue;
        std::fill(named.begin(), named.end(), false);
        for (int unit = 1; unit <= kRowCount; ++unit) {
            const RawRecord* record = blocks.record(converter, unit);
            if (!record)
                return std::nullopt;
            if (isBlankRecord(*record))
                continue;
            const QByteArrayView stored(record->data() + 2, field::kName);
            const quint64 classes = folding.classesOf(stored);
            std::optional<QStringView> name; // folded when a needle may lie in it
            for (std::size_t i = 0; i < needles.size(); ++i)
                named[i] = named[i] || holds(stored, classes, name, needles[i]);
        }
        if (std::all_of(named.begin(), named.end(), [](bool n) { return n; }))
            converters.push_back(converter);
    }
    return converters;
}

QString selectingText(const UnitIndex& index, const IndexedUnit& unit, const UnitAliases& aliases)
{
    if (unit.unit >= kDerivedUnit)
        return symbolsOf(unit.name).value(0, unit.name); // its prefixed symbol names it
    for (const QString& symbol : symbolsOf(unit.name)) {
        const UnitLookup named = lookUpUnit(index, symbol, unit.converter, aliases);
        if (named.units.size() == 1 && named.units.front() == &unit)
            return symbol;
    }
    return unit.name;
}

bool isFuelConsumption(const QString& query)
{
    QString t = foldForSearch(query.simplified());
    t.replace(QLatin1String(" per "), QLatin1String("/"));
    for (const char* word : {"litres", "liters", "litre", "liter"})
        t.replace(QLatin1String(word), QLatin1String("l"));
    t.remove(u' ');
    return t == u"l/100km";
}

std::span<const Bridge> bridges()
{
    static constexpr std::array kBridges{Bridge{"rev/s", "Hz"}};
    return kBridges;
}

std::optional<long double> concentrationRatio(const QString& query)
{
    struct Ratio {
        const char16_t* word; // folded
        long double size;
    };
    static constexpr std::array kRatios{
        Ratio{u"%", 1e-2L},    Ratio{u"percent", 1e-2L},  Ratio{u"per cent", 1e-2L},
        Ratio{u"‰", 1e-3L},    Ratio{u"permille", 1e-3L}, Ratio{u"per mille", 1e-3L},
        Ratio{u"ppm", 1e-6L},  Ratio{u"ppb", 1e-9L},      Ratio{u"ppt", 1e-12L},
        Ratio{u"ratio", 1.0L}, Ratio{u"fraction", 1.0L},
    };
    const QString folded = foldForSearch(query.simplified());
    for (const Ratio& ratio : kRatios) {
        if (folded == QStringView(ratio.word))
            return ratio.size;
    }
    return std::nullopt;
}

std::optional<temperature::Scale> temperatureScaleNamed(const QString& query)
{
    const QByteArray folded = foldForSearch(query.simplified()).toUtf8();
    for (const TemperatureWord& word : kTemperatureWords) {
        if (folded == word.word)
            return word.scale;
    }
    return std::nullopt;
}

QStringList temperatureScaleWords()
{
    QStringList words;
    for (const TemperatureWord& word : kTemperatureWords)
        words.append(QString::fromUtf8(word.word));
    return words;
}

CalculatorWord calculatorNamed(const QString& query)
{
    const QString folded = foldForSearch(query.simplified());
    // A lone letter is the start of too many words to mean a temperature scale in a list.
    if (folded.size() > 1 && temperatureScaleNamed(query))
        return CalculatorWord::Temperature;
    if (std::any_of(kDecibelWords.begin(), kDecibelWords.end(),
                    [&](const char* word) { return folded == QLatin1String(word); }))
        return CalculatorWord::Decibel;
    return CalculatorWord::None;
}

} // namespace crvn::converter
