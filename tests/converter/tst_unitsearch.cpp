// Finding units by name without a window: the folding, the ranking of matches on the shipped
// converters, hidden units and the index following the file's saves.

#include "converter/ConverterRecords.h"
#include "converter/UnitLookup.h"
#include "converter/UnitSearch.h"
#include "store/Cp1252.h"
#include "store/DataFile.h"
#include "store/Records.h"
#include "support/TestDataFile.h"

#include <QTest>

#include <algorithm>

using namespace crvn;
using namespace crvn::converter;

namespace
{

// The converter number passed as the second argument of UnitIndex::search to keep hits to one
// converter; searchWithinOneConverter checks that every hit carries it and that Pascal (Pa) comes
// first there.
constexpr int kPressure = 9;

// Joins the unit name and its converter's title as "name | title", so one comparison checks both
// which unit came first and which converter it belongs to; a unit of an untitled converter gives
// "Name | ".
QString hitText(const SearchHit& hit)
{
    return hit.entry->name + QStringLiteral(" | ") + hit.entry->converterTitle;
}

} // namespace

// Each slot opens its own DataFile and builds its own UnitIndex, so no test depends on state left
// by another. The tests that read the shipped data stop at QVERIFY2 with a message when that copy
// could not be made.
class TestUnitSearch : public QObject
{
    Q_OBJECT

private slots:
    // The words that name a tool beside the converters: the temperature scales as people write
    // them, and the decibel units; a lone letter is the start of too many words for a list.
    void calculatorWords_data()
    {
        // The expected CalculatorWord is stored as an int, and the result is cast the same way in
        // calculatorWords, so both sides compare as plain numbers.
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("word");
        const int none = int(CalculatorWord::None);
        const int temperature = int(CalculatorWord::Temperature);
        const int decibel = int(CalculatorWord::Decibel);
        QTest::newRow("fahrenheit") << "Fahrenheit" << temperature;
        QTest::newRow("celsius") << "celsius" << temperature;
        QTest::newRow("°F") << QString::fromUtf8("°F") << temperature;
        QTest::newRow("℃, one character") << QString::fromUtf8("\u2103") << temperature;
        QTest::newRow("degC") << "degC" << temperature;
        QTest::newRow("kelvin") << "KELVIN" << temperature;
        QTest::newRow("rankine") << "rankine" << temperature;
        // "F" alone and "fahren" both give None, so a single letter or the start of a scale's name
        // is not enough to pick the temperature tool.
        QTest::newRow("a lone letter") << "F" << none;
        QTest::newRow("inside a word") << "fahren" << none;
        QTest::newRow("dB") << "dB" << decibel;
        QTest::newRow("dBm") << "dBm" << decibel;
        QTest::newRow("mW") << "mW" << decibel;
        // psi is a unit, but not one of the kinds these words pick, so it must give None.
        QTest::newRow("a unit of another kind") << "psi" << none;
    }
    void calculatorWords()
    {
        QFETCH(QString, query);
        QFETCH(int, word);
        QCOMPARE(int(calculatorNamed(query)), word);
    }

    void folding_data()
    {
        // The rows cover lowercasing, dropped accents, ß becoming ss, superscript digits becoming
        // plain digits, Ø, Æ and Ł mapped to plain letters, blank runs collapsed and trimmed, and
        // meter or liter rewritten as metre or litre.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("case") << "METRE"
                              << "metre";
        QTest::newRow("accents") << QString::fromUtf8("Ångström Métre") << "angstrom metre";
        QTest::newRow("sharp s") << QString::fromUtf8("Maß STRASSE") << "mass strasse";
        QTest::newRow("superscript") << QString::fromUtf8("m² m³/h") << "m2 m3/h";
        QTest::newRow("letters without a decomposition")
            << QString::fromUtf8("Øre Æsir Łódź") << "ore aesir lodz";
        QTest::newRow("blanks") << "  Cubic   metre "
                                << "cubic metre";
        QTest::newRow("american spelling") << "Kilometer, Liter"
                                           << "kilometre, litre";
        // "Metermeter" folds to "metremetre", so the spelling is rewritten at each place it
        // occurs, even inside a longer word, and the accent folding in the same text does not stop
        // it.
        QTest::newRow("american spelling twice, beside an accent")
            << QString::fromUtf8("Metermeter per Liter (é)") << "metremetre per litre (e)";
        // Tabs and line feeds count as blanks: the run "\n\n " between the two words leaves a
        // single space.
        QTest::newRow("tabs and line feeds") << "\tKilo\n\n GRAM\t"
                                             << "kilo gram";
    }
    void folding()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(foldForSearch(text), folded);
    }

    // A name as the data file stores it (code-page bytes, padded with blanks) folds to what
    // folding makes of the name read and trimmed, and its classes are those of that text or
    // more: a pass over the file that skips names by their classes never skips one that holds
    // what it looks for.
    void storedNames_data()
    {
        // Each row is written through putText into the fixed-width name field, so the rows test
        // code-page mapping, blank padding, control characters, a zero byte, bytes the code page
        // leaves undefined, a blank name and a 36-character name.
        QTest::addColumn<QString>("name");
        QTest::newRow("ASCII") << "Pound-force per square inch (psi)";
        QTest::newRow("blanks and controls") << QString::fromUtf8("\tKilo\n\n GRAM\t  \x0b");
        QTest::newRow("accents") << QString::fromUtf8("Ångström (Å)");
        QTest::newRow("micro sign") << QString::fromUtf8("Micrometre (micron, µm)");
        QTest::newRow("superscripts") << QString::fromUtf8("m² m³/h");
        QTest::newRow("sharp s and ligatures") << QString::fromUtf8("Maß ŒUVRE Æsir Øre");
        QTest::newRow("fractions and signs") << QString::fromUtf8("½ inch… Trade™ 5°C ¨´¸");
        QTest::newRow("no-break spaces") << QString::fromUtf8("\u00a0Kilo\u00a0 metre\u00a0");
        QTest::newRow("American spelling, twice") << "MeterMeter per Liter";
        QTest::newRow("spelling across an accent") << QString::fromUtf8("Mèter liter");
        QTest::newRow("a zero byte") << QString::fromUtf8("Bar\u0000(bar)");
        QTest::newRow("all 36 characters") << "Kilogram-force per square centimetre";
        QTest::newRow("undefined bytes of the code page") << QString::fromUtf8("\u0081\u008dx");
        QTest::newRow("blank") << "   ";
    }
    void storedNames()
    {
        QFETCH(QString, name);
        // The name goes in at byte 2 of a blank record, and the view built on the next lines
        // starts at the same byte and spans field::kName bytes, so it holds the field exactly as
        // stored, padding included.
        RawRecord record = blankRecord();
        putText(record, 2, field::kName, name);
        const QByteArrayView stored(record.data() + 2, field::kName);
        StoredNameFolding folding;
        // Reading the field back with getText and trimming it gives what a reader of the file
        // sees, including anything the code page could not keep. The byte fold is checked against
        // foldForSearch on that same text.
        const QString expected = foldForSearch(getText(record, 2, field::kName).trimmed());
        const quint64 classes = folding.classesOf(stored);
        QCOMPARE(folding.fold(stored).toString(), expected);
        QCOMPARE(StoredNameFolding::classesOf(QStringView(expected)) & ~classes, quint64(0));
        // Once more, from what the first name left behind.
        QCOMPARE(folding.fold(stored).toString(), expected);
    }

    // Every byte of the code page, alone, beside letters, blanks and the American spelling.
    void everyStoredByte()
    {
        // One StoredNameFolding serves all 256 × 5 inputs, so anything one input leaves in it must
        // not change the result for the next.
        StoredNameFolding folding;
        for (int b = 0; b < 256; ++b) {
            // Byte values above 127 become negative chars, but QByteArray(1, c) still holds the
            // raw byte.
            const char c = char(b);
            // The five shapes put the byte alone, between letters, before " Meter" where the
            // spelling rewrite applies, doubled between blank runs that trimming and collapsing
            // must handle, and inside "Meter", where it must stop the rewrite just as the decoded
            // text would.
            for (const QByteArray& stored :
                 {QByteArray(1, c), "Ab" + QByteArray(1, c) + "cD", QByteArray(1, c) + " Meter",
                  "x  " + QByteArray(2, c) + "  ", "Met" + QByteArray(1, c) + "er"}) {
                // The reference path decodes the bytes with fromCp1252, trims, then folds; the
                // byte fold must give the same string and may never report fewer classes.
                const QString expected = foldForSearch(fromCp1252(stored).trimmed());
                QCOMPARE(folding.fold(stored).toString(), expected);
                QCOMPARE(StoredNameFolding::classesOf(QStringView(expected)) &
                             ~folding.classesOf(stored),
                         quint64(0));
            }
        }
    }

    // Each query word ranks: the whole name or a symbol, a whole word, a word start, inside.
    void wordRanks_data()
    {
        // A row only requires the better name to score strictly lower than the worse name for the
        // query, since lower scores rank first. No exact score is fixed.
        QTest::addColumn<QString>("better");
        QTest::addColumn<QString>("worse");
        QTest::addColumn<QString>("query");
        QTest::newRow("symbol before whole word") << "Pound-force per square inch (psi)"
                                                  << "Psi meter"
                                                  << "psi";
        QTest::newRow("symbol among notes before whole word") << "Atmosphere (standard, atm)"
                                                              << "atm units"
                                                              << "atm";
        QTest::newRow("name before parentheses before word")
            << "Metre (m)"
            << "Metre of water (conventional, mH2O)"
            << "metre";
        QTest::newRow("whole word before word start") << "Square kilo (x)"
                                                      << "Kilogram (kg)"
                                                      << "kilo";
        QTest::newRow("word start before inside") << "Kilogram (kg)"
                                                  << "Ekilogram"
                                                  << "kilo";
        QTest::newRow("punctuated word as symbol") << "Kilometre per hour (km/h)"
                                                   << "Kilometre per hour per km/hour"
                                                   << "km/h";
        QTest::newRow("punctuated word start before inside") << "Cubic metre (m3/hour)"
                                                             << "Cubic decimetre (dm3/hour)"
                                                             << "m3/h";
        QTest::newRow("words in order before other order") << "Pound per square inch"
                                                           << "Inch pound"
                                                           << "pound inch";
        QTest::newRow("whole name beats words") << "Square metre"
                                                << "Metre square"
                                                << "square metre";
        // What the command line would take for the query comes first, then the rest.
        QTest::newRow("word starts before a whole name and a word inside") << "Square metre"
                                                                           << "Met (dsq)"
                                                                           << "met sq";
    }
    void wordRanks()
    {
        QFETCH(QString, better);
        QFETCH(QString, worse);
        QFETCH(QString, query);
        // matchScore takes the name and the query already folded. Both sides must match before
        // they are compared, so a row cannot pass because the worse name simply failed to match.
        const auto good = matchScore(foldForSearch(better), foldForSearch(query));
        const auto bad = matchScore(foldForSearch(worse), foldForSearch(query));
        QVERIFY(good);
        QVERIFY(bad);
        // The message prints both scores, so a failing row shows how the two ranked.
        QVERIFY2(*good < *bad, qPrintable(QStringLiteral("%1 vs %2").arg(*good).arg(*bad)));
    }

    void notFound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("query");
        // Every query word must occur: "metre" is absent from the name, so there is no score.
        // Punctuation is part of the word, so "km-h" does not find "km/h". A query of blanks
        // matches nothing, not everything.
        QTest::newRow("one word missing") << "Pound per cubic inch"
                                          << "pound metre";
        QTest::newRow("punctuation must match") << "Kilometre per hour (km/h)"
                                                << "km-h";
        QTest::newRow("blank query") << "Metre"
                                     << "   ";
    }
    void notFound()
    {
        QFETCH(QString, name);
        QFETCH(QString, query);
        QVERIFY(!matchScore(foldForSearch(name), foldForSearch(query)));
    }

    // What a user types, and the unit of the shipped converters that comes first.
    void firstHitOnShippedData_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("first");
        QTest::newRow("psi") << "psi"
                             << "Pound-force per square inch (psi) | Pressure";
        QTest::newRow("PSI") << "PSI"
                             << "Pound-force per square inch (psi) | Pressure";
        QTest::newRow("km/h") << "km/h"
                              << "Kilometre per hour (km/h) | Speed";
        QTest::newRow("kwh") << "kwh"
                             << "Kilowatt hour (kWh) | Energy";
        QTest::newRow("mmhg") << "mmhg"
                              << "Millimetre of mercury (conventional) | Pressure";
        QTest::newRow("METRE") << "METRE"
                               << "Metre (m) | Length";
        QTest::newRow("accented") << QString::fromUtf8("métre") << "Metre (m) | Length";
        QTest::newRow("american") << "kilometer"
                                  << "Kilometre (km) | Length";
        QTest::newRow("superscript typed as digit")
            << "kg/m3" << QString::fromUtf8("Kilogram per cubic metre (kg/m³) | Density");
        // A converter title is an entry of its own, with the title as both name and
        // converterTitle; followsTheSaves shows such entries have unit -1.
        QTest::newRow("title") << "pressure"
                               << "Pressure | Pressure";
        QTest::newRow("two words")
            << "pound inch" << QString::fromUtf8("Pound-force inch (lbf·in) | Torque");
    }
    void firstHitOnShippedData()
    {
        QFETCH(QString, query);
        QFETCH(QString, first);
        // Each test opens the path of its own copy of the built data file; followsTheSaves saves
        // into its copy.
        const auto copy = test::shippedCopy();
        QVERIFY2(copy, "the shipped data file was not built");
        DataFile file;
        QCOMPARE(file.open(copy->path()).status, DataFile::OpenStatus::Ok);
        UnitIndex index;
        // rebuild reads the open file's converters into the index's entries, and search then works
        // on those entries.
        index.rebuild(file);
        // Hits come best first, so front() is the unit the user would reach first.
        const auto hits = index.search(query);
        QVERIFY(!hits.empty());
        QCOMPARE(hitText(hits.front()), first);
    }

    // The words people type for units find them as their symbols do, before the names that only
    // hold the query inside a word; names the aliases do not name are found as before.
    void aliasesFoundAsSymbols_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("alsoFound");
        QTest::newRow("kph") << "kph"
                             << "Kilometre per hour (km/h) | Speed" << QString();
        QTest::newRow("KPH") << "KPH"
                             << "Kilometre per hour (km/h) | Speed" << QString();
        QTest::newRow("sqft") << "sqft" << QString::fromUtf8("Square foot (ft²) | Area")
                              << QString();
        QTest::newRow("alias of two words")
            << "sq ft" << QString::fromUtf8("Square foot (ft²) | Area") << QString();
        QTest::newRow("lbs before the names holding it") << "lbs"
                                                         << "Pound (lb) | Mass" << QString();
        QTest::newRow("start of an alias") << "kilometers per"
                                           << "Kilometre per hour (km/h) | Speed" << QString();
        QTest::newRow("the name as before")
            << "psi"
            << "Pound-force per square inch (psi) | Pressure" << QString();
        // "mph" is Mile per hour's symbol and also lies inside the alias "kmph" of Kilometre per
        // hour. That unit is still found, but after the symbol match.
        QTest::newRow("inside a word after the alias") << "mph"
                                                       << "Mile per hour (mph) | Speed"
                                                       << "Kilometre per hour (km/h) | Speed";
    }
    void aliasesFoundAsSymbols()
    {
        QFETCH(QString, query);
        QFETCH(QString, first);
        QFETCH(QString, alsoFound);
        const auto copy = test::shippedCopy();
        QVERIFY2(copy, "the shipped data file was not built");
        DataFile file;
        QCOMPARE(file.open(copy->path()).status, DataFile::OpenStatus::Ok);
        // Each line gives a converter title and a unit name, then comma-separated aliases. The ²
        // in "ft²" is written as its UTF-8 bytes inside the literal.
        const UnitAliases aliases =
            UnitAliases::fromText("Speed|Kilometre per hour (km/h)|kph,kmph,kilometers per hour\n"
                                  "Area|Square foot (ft\xc2\xb2)|ft2,sq ft,sqft\n"
                                  "Mass|Pound (lb)|lbs,pounds\n");
        UnitIndex index;
        // Passing the aliases to rebuild attaches them while the entries are built; the other
        // tests build without them.
        index.rebuild(file, aliases);
        const auto hits = index.search(query);
        QVERIFY(!hits.empty());
        QCOMPARE(hitText(hits.front()), first);
        // An empty alsoFound means the row checks only the first hit.
        if (!alsoFound.isEmpty()) {
            QVERIFY(std::any_of(hits.begin(), hits.end(),
                                [&](const SearchHit& hit) { return hitText(hit) == alsoFound; }));
        }
    }

    // Whole words, then word starts, then matches inside a word, and every hit holds the query.
    void ranksSortTheHits()
    {
        const auto copy = test::shippedCopy();
        QVERIFY2(copy, "the shipped data file was not built");
        DataFile file;
        QCOMPARE(file.open(copy->path()).status, DataFile::OpenStatus::Ok);
        UnitIndex index;
        index.rebuild(file);
        const auto hits = index.search(QStringLiteral("kilo"));
        // More than five hits makes sure the order checks below cover several ranks.
        QVERIFY(hits.size() > 5);
        bool seenInside = false;
        for (const auto& hit : hits) {
            QVERIFY(hit.entry->folded.contains(QStringLiteral("kilo")));
            // "kilo" at the start of the folded name, or after a non-word character, counts as a
            // word start. Once a hit without one has been seen, any later word-start hit fails,
            // and the message names that hit.
            const bool startsWord = QRegularExpression(QStringLiteral("(^|[^\\w])kilo"))
                                        .match(hit.entry->folded)
                                        .hasMatch();
            if (!startsWord)
                seenInside = true;
            QVERIFY2(!(seenInside && startsWord), qPrintable(hitText(hit)));
        }
        // Scores never decrease along the list; equal scores are allowed.
        for (std::size_t i = 1; i < hits.size(); ++i)
            QVERIFY(hits[i - 1].score <= hits[i].score);
    }

    void searchWithinOneConverter()
    {
        const auto copy = test::shippedCopy();
        QVERIFY2(copy, "the shipped data file was not built");
        DataFile file;
        QCOMPARE(file.open(copy->path()).status, DataFile::OpenStatus::Ok);
        UnitIndex index;
        index.rebuild(file);
        const auto hits = index.search(QStringLiteral("pressure pascal"));
        // The converter's title is its own entry and units do not take on its words, so a query
        // mixing the title and a unit name matches no single entry.
        QVERIFY(hits.empty()); // a unit's words, not its converter's
        const auto inPressure = index.search(QStringLiteral("pa"), kPressure);
        QVERIFY(!inPressure.empty());
        QCOMPARE(inPressure.front().entry->name, QStringLiteral("Pascal (Pa)"));
        // Each hit must belong to converter kPressure and be a unit row (unit >= 0), not a title
        // entry.
        for (const auto& hit : inPressure) {
            QCOMPARE(hit.entry->converter, kPressure);
            QVERIFY(hit.entry->unit >= 0);
        }
    }

    // Hidden units are found and say so; blank rows and titles are not in the index.
    void hiddenAndBlankUnits()
    {
        // The third argument of setUnit is "0" only for Firkin, which the index then reports as
        // not shown.
        test::TestDataFile copy;
        copy.setConverterTitle(40, QStringLiteral("Brewing"));
        copy.setUnit(40, 0, QStringLiteral("1"), QStringLiteral("Barrel (beer)"),
                     QStringLiteral("1"));
        copy.setUnit(40, 1, QStringLiteral("0"), QStringLiteral("Firkin"), QStringLiteral("4"));
        // A name made only of blanks gets no entry; the loop at the end checks this for every
        // entry.
        copy.setUnit(40, 2, QStringLiteral("1"), QStringLiteral("   "), QStringLiteral("9"));
        // Converter 41 has a unit but no title, so its unit carries an empty converterTitle and
        // the converter has no title entry.
        copy.setUnit(41, 0, QStringLiteral("1"), QStringLiteral("Kilderkin"), QStringLiteral("2"));
        DataFile file;
        QCOMPARE(file.open(copy.path()).status, DataFile::OpenStatus::Ok);
        UnitIndex index;
        index.rebuild(file);

        const auto hidden = index.search(QStringLiteral("firkin"));
        QCOMPARE(hidden.size(), std::size_t(1));
        QCOMPARE(hidden.front().entry->converter, 40);
        QCOMPARE(hidden.front().entry->unit, 1);
        QVERIFY(!hidden.front().entry->shown);
        // The factor is kept as the stored text "4".
        QCOMPARE(hidden.front().entry->factor, QStringLiteral("4"));

        const auto shown = index.search(QStringLiteral("barrel"));
        QCOMPARE(shown.size(), std::size_t(1));
        QVERIFY(shown.front().entry->shown);
        QCOMPARE(shown.front().entry->converterTitle, QStringLiteral("Brewing"));

        const auto untitled = index.search(QStringLiteral("kilderkin"));
        QCOMPARE(untitled.size(), std::size_t(1));
        QCOMPARE(untitled.front().entry->converterTitle, QString());
        for (const auto& entry : index.entries()) {
            QVERIFY(!entry.name.trimmed().isEmpty());
            // A unit of -1 marks a title entry, so converter 41, which has no title, must have
            // none.
            QVERIFY(entry.converter != 41 || entry.unit >= 0); // no entry for a blank title
        }
    }

    // A save makes the index stale; rebuilt, it finds the user's converter.
    void followsTheSaves()
    {
        const auto copy = test::shippedCopy();
        QVERIFY2(copy, "the shipped data file was not built");
        DataFile file;
        QCOMPARE(file.open(copy->path()).status, DataFile::OpenStatus::Ok);
        UnitIndex index;
        // A new index is not current for the file until rebuild; a save then makes it stale again,
        // as checked after save.
        QVERIFY(!index.isCurrent(file));
        index.rebuild(file);
        QVERIFY(index.isCurrent(file));
        QVERIFY(index.search(QStringLiteral("smoot")).empty());

        // The block holds kBlockRecords records, each starting as a blank shown unit. Record 0 is
        // the title and unit n sits at block[1 + n], so block[6] becomes unit 5, as checked below.
        std::vector<UnitRecord> block(kBlockRecords, unitRecord(true, {}, {}));
        block[0] = titleRecord(QStringLiteral("Bridge lengths"), QStringLiteral("Default"));
        block[1 + 5] = unitRecord(true, QStringLiteral("Smoot (MIT)"), QStringLiteral("0.5907"));
        // blockChanges(120, block) writes this block as converter 120, a number with no converter
        // in the shipped data.
        QCOMPARE(file.save(blockChanges(120, block)).status, SaveResult::Status::Saved);
        QVERIFY(!index.isCurrent(file));
        index.rebuild(file);
        QVERIFY(index.isCurrent(file));
        const auto hits = index.search(QStringLiteral("SMOOT"));
        QCOMPARE(hits.size(), std::size_t(1));
        QCOMPARE(hits.front().entry->converter, 120);
        QCOMPARE(hits.front().entry->unit, 5);
        QCOMPARE(hits.front().entry->converterTitle, QStringLiteral("Bridge lengths"));
        // The new title "Bridge lengths" is found as a title entry, with unit -1.
        QCOMPARE(index.search(QStringLiteral("bridge")).front().entry->unit, -1);
    }
};

// Runs the tests with a QCoreApplication, with no window.
QTEST_GUILESS_MAIN(TestUnitSearch)
#include "tst_unitsearch.moc"
