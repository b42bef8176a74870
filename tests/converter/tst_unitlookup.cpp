// Which converters a pass over the raw records offers for a query, on the shipped units and
// their aliases: every converter in which the look-up names units whole (by a name, a symbol, an
// alias or a default) is among them, and a look-up among those converters alone names exactly
// what it names among all. The command line decides by those converters when it can, so any
// difference here would be an answer that differs from the full look-up's.

#include "converter/UnitLookup.h"
#include "converter/UnitSearch.h"
#include "store/DataFile.h"
#include "store/ShippedAliases.h"
#include "support/TestDataFile.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <set>

using namespace crvn;
using namespace crvn::converter;

namespace
{

// The units a look-up names, as converter and unit numbers, so that two indexes compare.
QList<QPair<int, int>> numbersOf(const std::vector<const IndexedUnit*>& units)
{
    QList<QPair<int, int>> numbers;
    for (const IndexedUnit* unit : units)
        numbers << qMakePair(unit->converter, unit->unit);
    return numbers;
}

// Every text that may name a unit of the file: names, names before their parentheses, each in
// lower case too, symbols, the aliases of the shipped units, and words that test the rules.
QStringList queriesFor(const UnitIndex& index, const UnitAliases& aliases)
{
    std::set<QString> queries;
    for (const IndexedUnit& entry : index.entries()) {
        if (entry.unit < 0)
            continue;
        const QString base = entry.name.section(u'(', 0, 0).trimmed();
        for (const QString& form :
             QStringList{entry.name, base, entry.name.toLower(), base.toLower(), base.toUpper()} +
                 symbolsOf(entry.name) + aliases.of(entry.converterTitle, entry.name))
            queries.insert(form);
    }
    for (const char* word : {"foot",
                             "feet",
                             "gallon",
                             "hp",
                             "l",
                             "ml",
                             "µl",
                             "ul",
                             "Ml",
                             "ML",
                             "ton",
                             "tnt",
                             "mb",
                             "Mm",
                             "Psi",
                             "PSI",
                             "mmhg",
                             "mmHg",
                             "μmhg",
                             "kgf/cm2",
                             "kilomet",
                             "sq ft",
                             "meter",
                             "angstrom",
                             "  bar  ",
                             "Bar (bar) (mmhg)",
                             "millimetre of mercury (conventional) (mmhg)",
                             "",
                             "x"})
        queries.insert(QString::fromUtf8(word));
    return {queries.begin(), queries.end()};
}

// A plural by the rules of English spelling, for the texts of the table below.
QString pluralOf(const QString& word)
{
    if (word.size() > 2 && word.endsWith(u'y') &&
        !QStringView(u"aeiou").contains(word.at(word.size() - 2)))
        return word.chopped(1) + QStringLiteral("ies");
    for (const char* ending : {"s", "x", "z", "ch", "sh"}) {
        if (word.endsWith(QLatin1String(ending)))
            return word + QStringLiteral("es");
    }
    if (word == QLatin1String("foot"))
        return QStringLiteral("feet");
    return word + u's';
}

// Whether the unit is written as the text: one of its symbols or aliases (and for the bit its
// "b" forms) in exactly this letter case, accents and all, or a name or alias in words, in any
// case and without accents.
bool writtenAs(const IndexedUnit& unit, const QString& text, const UnitAliases& aliases)
{
    const auto exactly = [](const QString& t) {
        return t.normalized(QString::NormalizationForm_KC).simplified();
    };
    const QString written = exactly(text);
    QStringList forms = QStringList{unit.name, unit.name.section(u'(', 0, 0).trimmed()} +
                        symbolsOf(unit.name) + aliases.of(unit.converterTitle, unit.name);
    for (const QString& symbol : symbolsOf(unit.name)) {
        if (symbol.endsWith(QLatin1String("bit")))
            forms << symbol.chopped(2);
    }
    const bool inWords = written.size() > 2 && written.mid(1) == written.mid(1).toLower();
    const bool blank = written.contains(u' ');
    // A compound reads the same with any sign between its factors, and "square X" is "X2".
    const auto compound = [](QString t) {
        for (const QChar sign : {u'·', u'-', u'*'})
            t.replace(sign, u' ');
        t = foldForSearch(t);
        for (const auto& [word, power] :
             {std::pair(u"square ", u'2'), std::pair(u"cubic ", u'3')}) {
            if (t.startsWith(QStringView(word)))
                t = t.mid(QStringView(word).size()) + power;
        }
        return t;
    };
    for (const QString& form : forms) {
        if (exactly(form) == written || ((inWords || blank) && form.size() > 2 &&
                                         (foldForSearch(form) == foldForSearch(written) ||
                                          compound(form) == compound(written))))
            return true;
    }
    return false;
}

} // namespace

class TestUnitLookup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeNamesFoundInTheRecords_data();
    void wholeNamesFoundInTheRecords();
    void derivedForms_data();
    void derivedForms();
    void everyPrefixOnEverySiUnit_data();
    void everyPrefixOnEverySiUnit();
    void everyUnitAsPeopleWriteIt_data();
    void everyUnitAsPeopleWriteIt();
    void everyNameMisspeltIsOffered_data();
    void everyNameMisspeltIsOffered();

private:
    std::unique_ptr<test::TestDataFile> m_data;
    DataFile m_file;
    UnitIndex m_index;
    UnitAliases m_aliases;
};

void TestUnitLookup::initTestCase()
{
    m_data = test::shippedCopy();
    QVERIFY2(m_data, "the shipped data file is not built");
    QCOMPARE(m_file.open(m_data->path()).status, DataFile::OpenStatus::Ok);
    m_aliases = shippedAliases();
    m_index.rebuild(m_file, m_aliases);
}

// Compounds, qualifiers and the words people write, each naming one unit of one converter.
void TestUnitLookup::derivedForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title"); // the converter's
    QTest::addColumn<QString>("unit");
    const auto row = [](const char* text, const char* title, const char* unit) {
        QTest::newRow(text) << QString::fromUtf8(text) << QString::fromUtf8(title)
                            << QString::fromUtf8(unit);
    };
    // Plurals, irregular ones too, and abbreviations with a dot.
    row("knots", "Speed", "Knot (kn)");
    row("weeks", "Time", "Week");
    row("newtons", "Force", "Newton (N)");
    row("ohms", "Electric Resistance", "Ohm");
    row("kilobytes", "Data Storage", "Kilobyte (kB, 1000 B)");
    row("degrees", "Angle", "Degree (°)");
    row("inches", "Length", "Inch (in)");
    row("centuries", "Time", "Century (100 Julian years)");
    row("in.", "Length", "Inch (in)");
    row("lb.", "Mass", "Pound (lb)");
    row("oz.", "Mass", "Ounce (oz)");
    row("gal.", "Volume", "Gallon (US)");
    row("sq. ft.", "Area", "Square foot (ft²)");
    // Qualifiers before or after, in the names' words or others.
    row("US gallon", "Volume", "Gallon (US)");
    row("gallon US", "Volume", "Gallon (US)");
    row("imperial gallon", "Volume", "Gallon (UK)");
    row("imp gal", "Volume", "Gallon (UK)");
    row("UK pint", "Volume", "Pint (UK)");
    row("US cup", "Volume", "Cup (US customary)");
    row("short ton", "Mass", "Ton (short)");
    row("long tons", "Mass", "Ton (long)");
    row("metric ton", "Mass", "Tonne (t)");
    row("troy ounce", "Mass", "Troy ounce (oz t)");
    row("US gallons per minute", "Flow", "Gallon (US) per minute (gpm)");
    // Phrases, exponents and products.
    row("km per hour", "Speed", "Kilometre per hour (km/h)");
    row("BTU per hour", "Power", "Btu (IT) per hour (Btu/h)");
    row("BTU/h", "Power", "Btu (IT) per hour (Btu/h)");
    row("pound per square inch", "Pressure", "Pound-force per square inch (psi)");
    row("pounds per square inch", "Pressure", "Pound-force per square inch (psi)");
    row("m/s^2", "Acceleration", "Metre per second squared (m/s²)");
    row("m s^-2", "Acceleration", "Metre per second squared (m/s²)");
    row("m·s⁻²", "Acceleration", "Metre per second squared (m/s²)");
    row("km·h⁻¹", "Speed", "Kilometre per hour (km/h)");
    row("km h^-1", "Speed", "Kilometre per hour (km/h)");
    row("kg m^-3", "Density", "Kilogram per cubic metre (kg/m³)");
    row("kg/m3", "Density", "Kilogram per cubic metre (kg/m³)");
    row("kg*m^-3", "Density", "Kilogram per cubic metre (kg/m³)");
    row("kilograms per cubic metre", "Density", "Kilogram per cubic metre (kg/m³)");
    row("kilograms per cubic meter", "Density", "Kilogram per cubic metre (kg/m³)");
    row("g/cm^3", "Density", "Gram per cubic centimetre (g/cm³)");
    row("ft²", "Area", "Square foot (ft²)");
    row("square feet", "Area", "Square foot (ft²)");
    row("cubic inches", "Volume", "Cubic inch (in³)");
    // SI prefixes on units the converters hold, listed ones and derived ones.
    row("mSv", "Absorbed Dose", "Millisievert (mSv)");
    row("kΩ", "Electric Resistance", "Kilohm");
    row("MΩ", "Electric Resistance", "Megohm");
    row("GΩ", "Electric Resistance", "Gigaohm");
    row("nΩ", "Electric Resistance", "Nanoohm (nΩ)");
    row("pJ", "Energy", "Picojoule (pJ)");
    row("µs", "Time", "Microsecond (µs)");
    row("us", "Time", "Microsecond (µs)");
    row("Mg", "Mass", "Megagram (Mg)");
    row("mPa", "Pressure", "Millipascal (mPa)");
    row("millisievert", "Absorbed Dose", "Millisievert (mSv)");
}

void TestUnitLookup::derivedForms()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, unit);
    QStringList named;
    for (const auto& [converter, lookup] : lookUpEverywhere(m_index, text, m_aliases)) {
        for (const IndexedUnit* found : lookup.units)
            named << found->converterTitle + QStringLiteral(": ") + found->name;
    }
    // The unit, and no other: the kind of the other word may choose among several.
    QVERIFY2(named.contains(title + QStringLiteral(": ") + unit), qPrintable(named.join(u'|')));
    for (const QString& other : named)
        QVERIFY2(!other.startsWith(title + u':') || other.endsWith(unit), qPrintable(other));
}

// Every SI prefix on every SI unit that a converter holds names one unit of that converter,
// 10^power times the size of the base, by the factor's own digits: a unit the sheet lists or
// one derived. A prefixed text that is some other unit's own symbol stays that unit's.
void TestUnitLookup::everyPrefixOnEverySiUnit_data()
{
    QTest::addColumn<int>("converter");
    QTest::addColumn<int>("base"); // the unit number of the SI unit
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("power");
    const QList<QPair<QString, int>> prefixes{
        {"Q", 30},  {"R", 27},  {"Y", 24},  {"Z", 21}, {"E", 18},  {"P", 15},  {"T", 12},
        {"G", 9},   {"M", 6},   {"k", 3},   {"h", 2},  {"da", 1},  {"d", -1},  {"c", -2},
        {"m", -3},  {"µ", -6},  {"u", -6},  {"n", -9}, {"p", -12}, {"f", -15}, {"a", -18},
        {"z", -21}, {"y", -24}, {"r", -27}, {"q", -30}};
    for (const IndexedUnit& entry : m_index.entries()) {
        if (entry.unit < 0)
            continue;
        for (const QString& symbol : symbolsOf(entry.name)) {
            if (!prefixableSymbols().contains(symbol))
                continue;
            for (const auto& [prefix, power] : prefixes) {
                if ((symbol == u"bit" || symbol == u"B") && power < 3)
                    continue;
                QTest::addRow("%d.%d %s", entry.converter, entry.unit, qPrintable(prefix + symbol))
                    << entry.converter << entry.unit << prefix + symbol << power;
            }
        }
    }
}

void TestUnitLookup::everyPrefixOnEverySiUnit()
{
    QFETCH(int, converter);
    QFETCH(int, base);
    QFETCH(QString, text);
    QFETCH(int, power);
    const IndexedUnit* siUnit = nullptr;
    for (const IndexedUnit& e : m_index.unitsOf(converter))
        siUnit = e.unit == base ? &e : siUnit;
    QVERIFY(siUnit);
    const auto everywhere = lookUpEverywhere(m_index, text, m_aliases);
    // Some unit's own text ("kg" beside the g of gravity, "EC" of the therm, "QT" the quart)
    // stays that unit's, wherever the prefix would go.
    const auto ownText = [&](const UnitLookup& l, const IndexedUnit* u) {
        return u->unit < kDerivedUnit &&
               (writtenAs(*u, text, m_aliases) || l.naming == Naming::Default);
    };
    bool someOwn = false;
    for (const auto& [where, named] : everywhere) {
        for (const IndexedUnit* u : named.units)
            someOwn = someOwn || (ownText(named, u) && !(where == converter));
    }
    if (someOwn) {
        for (const auto& [where, named] : everywhere) {
            for (const IndexedUnit* u : named.units)
                QVERIFY2(ownText(named, u) || where == converter, qPrintable(u->name));
        }
        return;
    }
    const auto here = std::find_if(everywhere.begin(), everywhere.end(),
                                   [&](const auto& e) { return e.first == converter; });
    QVERIFY2(here != everywhere.end(), qPrintable(text));
    QCOMPARE(here->second.units.size(), std::size_t(1));
    const IndexedUnit& named = *here->second.units.front();
    const double expected = siUnit->factor.toDouble() * std::pow(10.0, -power);
    QVERIFY2(std::abs(named.factor.toDouble() - expected) <= 1e-15 * std::abs(expected),
             qPrintable(named.name + QStringLiteral(": ") + named.factor));
}

// Every unit of the program by each of its texts (its name, the name before its parentheses,
// its symbols and aliases) as written, in upper and in lower case, as a plural, with a dot, and
// with its last letter missing: each names the unit, or nothing (a refusal), or several units
// (a refusal that lists them), or a unit that is written exactly so; never one unit of another
// size in the unit's converter, and never a unit of another converter that the text spells only
// in another letter case.
void TestUnitLookup::everyUnitAsPeopleWriteIt_data()
{
    QTest::addColumn<int>("converter");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    for (const IndexedUnit& entry : m_index.entries()) {
        if (entry.unit < 0)
            continue;
        // The name without its parentheses ("Gallon per second" of "Gallon (US) per second").
        const QString base = QString(entry.name)
                                 .remove(QRegularExpression(QStringLiteral("\\([^)]*\\)")))
                                 .simplified();
        std::set<QString> texts;
        for (const QString& form : QStringList{entry.name, base} + symbolsOf(entry.name) +
                                       m_aliases.of(entry.converterTitle, entry.name)) {
            for (const QString& text : {form, form.toUpper(), form.toLower(), pluralOf(form),
                                        form + u'.', form.chopped(1)}) {
                if (!text.trimmed().isEmpty())
                    texts.insert(text);
            }
        }
        for (const QString& text : texts)
            QTest::addRow("%d.%d %s", entry.converter, entry.unit, qPrintable(text))
                << entry.converter << entry.unit << text;
    }
}

void TestUnitLookup::everyUnitAsPeopleWriteIt()
{
    QFETCH(int, converter);
    QFETCH(int, unit);
    QFETCH(QString, text);
    const auto own =
        std::find_if(m_index.entries().begin(), m_index.entries().end(), [&](const IndexedUnit& e) {
            return e.converter == converter && e.unit == unit;
        });
    QVERIFY(own != m_index.entries().end());
    const auto sameSize = [&](const IndexedUnit& named) {
        const double a = named.factor.toDouble();
        const double b = own->factor.toDouble();
        return named.converterTitle == own->converterTitle &&
               std::abs(a - b) <= 1e-12 * std::abs(b);
    };
    const auto everywhere = lookUpEverywhere(m_index, text, m_aliases);
    // Where the text names the unit itself too, the other word of a conversion decides.
    const bool ownNamed = std::any_of(everywhere.begin(), everywhere.end(), [&](const auto& e) {
        return e.first == converter &&
               std::any_of(e.second.units.begin(), e.second.units.end(),
                           [&](const IndexedUnit* u) { return u == &*own; });
    });
    for (const auto& [where, named] : everywhere) {
        if (ownNamed && where != converter)
            continue;
        if (named.units.size() != 1)
            continue; // nothing, or a choice the user is asked to make
        const IndexedUnit& found = *named.units.front();
        const QString what =
            QStringLiteral("'%1' named %2 (%3)").arg(text, found.name, found.converterTitle);
        if (sameSize(found) || writtenAs(found, text, m_aliases) || named.naming == Naming::Default)
            continue;
        // The start of another unit's name is asked for in words of three letters or more, and
        // never in the unit's own converter when it is another size.
        QVERIFY2(named.naming == Naming::WordStart && found.converter != converter,
                 qPrintable(what));
    }
}

// Every name of one word of five letters or more, with a letter dropped, doubled or two letters
// swapped, offers the unit among the names nearest in spelling, unless it is some unit's own.
void TestUnitLookup::everyNameMisspeltIsOffered_data()
{
    QTest::addColumn<int>("converter");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    for (const IndexedUnit& entry : m_index.entries()) {
        const QString base = QString(entry.name)
                                 .remove(QRegularExpression(QStringLiteral("\\([^)]*\\)")))
                                 .simplified();
        if (entry.unit < 0 || base.size() < 5 ||
            !std::all_of(base.begin(), base.end(), [](QChar c) { return c.isLetter(); }))
            continue;
        const qsizetype middle = base.size() / 2;
        const QString swapped =
            base.left(middle - 1) + base[middle] + base[middle - 1] + base.mid(middle + 1);
        for (const QString& text : {QString(base).remove(middle, 1),
                                    QString(base).insert(middle, base[middle]), swapped}) {
            if (foldForSearch(text) != foldForSearch(base))
                QTest::addRow("%d.%d %s", entry.converter, entry.unit, qPrintable(text))
                    << entry.converter << entry.unit << text;
        }
    }
}

void TestUnitLookup::everyNameMisspeltIsOffered()
{
    QFETCH(int, converter);
    QFETCH(int, unit);
    QFETCH(QString, text);
    const auto near = nearestInSpelling(m_index, text, m_aliases, 12);
    QVERIFY2(std::any_of(near.begin(), near.end(),
                         [&](const IndexedUnit* u) {
                             return u->converter == converter && u->unit == unit;
                         }),
             qPrintable(text));
}

// Each edit is "CONVERTER|UNIT|FLAG|NAME|FACTOR" on a copy of the shipped file, UNIT -1 for the
// converter's title.
void TestUnitLookup::wholeNamesFoundInTheRecords_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::newRow("shipped") << QStringList();
    QTest::newRow("renamed: aliases and defaults of the old names")
        << QStringList{"10|2|1|Kilometre an hour (kmh)|3.6", "6|11|1|Foot (international)|1",
                       "12|0|1|Litre (l)|1", "9|15|1|Millimeter of Mercury|1"};
    QTest::newRow("renamed: outside ASCII, padded, American") << QStringList{
        "6|9|1|  Ångström\u00a0(Å)|1", "6|1|1|KILOMETER   (km)|1", "6|2|1|Deci\tmetre (dm)|1"};
    QTest::newRow("copied: shipped names in a converter of the user's")
        << QStringList{"40|-1|1|Tyres|",
                       "40|0|1|Bar (bar)|1",
                       "40|1|1|Pound-force per square inch (psi)|1",
                       "40|2|1|Foot (ft)|1",
                       "40|3|0|Kilometre per hour (km/h)|1",
                       "41|0|1|Bar (bar)|1"};
}

void TestUnitLookup::wholeNamesFoundInTheRecords()
{
    QFETCH(QStringList, edits);
    test::TestDataFile data(test::shippedDataFile());
    QVERIFY(data.editUnits(edits));
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    const UnitAliases aliases = shippedAliases();
    UnitIndex all;
    all.rebuild(file);
    std::vector<int> titled;
    for (const IndexedUnit& entry : all.entries()) {
        if (entry.unit < 0)
            titled.push_back(entry.converter);
    }

    for (const QString& query : queriesFor(all, aliases)) {
        const auto offered = convertersNamingWhole(file, {query}, aliases);
        QVERIFY(offered);
        for (const int converter : titled) {
            const UnitLookup named = lookUpUnit(all, query, converter, aliases);
            if (named.naming != Naming::WordStart && !named.units.empty())
                QVERIFY2(
                    std::count(offered->begin(), offered->end(), converter) == 1,
                    qPrintable(QStringLiteral("'%1' in converter %2").arg(query).arg(converter)));
        }
        UnitIndex some;
        some.rebuild(file, {}, *offered);
        for (const int converter : *offered) {
            const UnitLookup named = lookUpUnit(all, query, converter, aliases);
            const UnitLookup amongSome = lookUpUnit(some, query, converter, aliases);
            const QString where = QStringLiteral("'%1' in converter %2").arg(query).arg(converter);
            QVERIFY2(numbersOf(amongSome.units) == numbersOf(named.units), qPrintable(where));
            QVERIFY2(amongSome.naming == named.naming, qPrintable(where));
            QVERIFY2(amongSome.note == named.note, qPrintable(where));
            QVERIFY2(numbersOf(amongSome.otherCase) == numbersOf(named.otherCase),
                     qPrintable(where));
        }
    }
}

QTEST_GUILESS_MAIN(TestUnitLookup)
#include "tst_unitlookup.moc"
