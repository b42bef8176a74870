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

#include <QTest>

#include <algorithm>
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

} // namespace

class TestUnitLookup : public QObject
{
    Q_OBJECT

private slots:
    void wholeNamesFoundInTheRecords_data();
    void wholeNamesFoundInTheRecords();
};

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
