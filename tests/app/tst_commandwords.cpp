// The words of the command line, in-process on a copy of the shipped data file: which unit a
// typed name means, and what is told when it means none or several. A wrong unit would give a
// number that looks right, so the rows that must never answer come first.

#include "store/Records.h"
#include "store/ShippedEditions.h"
#include "support/CommandLineRun.h"
#include "support/TestDataFile.h"

#include <QtTest>

using namespace crvn;

namespace
{

// The shipped data file with every built-in converter as the first edition shipped it.
QByteArray firstEditionImage(const QString& shipped)
{
    test::TestDataFile file(shipped);
    for (const ShippedBlock& block : shippedConverterBlocks()) {
        if (block.edition != 1)
            continue;
        for (int i = 0; i < kConverterBlockRecords; ++i) {
            RawRecord record;
            std::copy_n(block.records.data() + i * kRecordSize, kRecordSize, record.data());
            file.setRecord(rec::kConverterTitle(block.converter) + i, record);
        }
    }
    return file.bytes();
}

// The answer against the row's exit code, standard output (exactly, without the line's end)
// and the texts the error output holds (none: it is empty).
void checkAnswer(const test::CommandLineAnswer& answer)
{
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QStringList, told);
    QCOMPARE(answer.code, exitCode);
    QCOMPARE(answer.out, out.isEmpty() ? QString() : out + QLatin1Char('\n'));
    if (told.isEmpty())
        QCOMPARE(answer.err, QString());
    for (const QString& text : told)
        QVERIFY2(answer.err.contains(text), qPrintable(answer.err));
    if (!out.isEmpty()) {
        // What is printed reads back as a number.
        bool ok = false;
        out.toDouble(&ok);
        QVERIFY(ok);
    }
}

} // namespace

class CommandWordsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void words_data();
    void words();
    void refusalsHelp_data();
    void refusalsHelp();
    void editedFiles_data();
    void editedFiles();
    void earlierEditionReadAsUpgraded_data();
    void earlierEditionReadAsUpgraded();

private:
    std::unique_ptr<test::TestDataFile> m_data;
};

void CommandWordsTest::initTestCase()
{
    m_data = test::shippedCopy();
    QVERIFY2(m_data, "the shipped data file is not built");
}

void CommandWordsTest::words_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");      // exactly, without the line's end
    QTest::addColumn<QStringList>("told"); // texts the error output holds; none: it is empty

    const auto convert = [](std::initializer_list<const char*> words) {
        QStringList arguments{QStringLiteral("--convert")};
        for (const char* word : words)
            arguments << QString::fromUtf8(word);
        return arguments;
    };

    // Never a unit from inside a word, from another letter case, or from a qualifier.
    QTest::newRow("never: inside a word (Slug)") << convert({"1", "lug", "kg"}) << 2 << QString()
                                                 << QStringList{"no converter has a unit 'lug'"};
    // Nor a unit of another size from a prefix in another letter case: the prefix as written.
    QTest::newRow("never: mPa for MPa, nor inside mPa·s")
        << convert({"1", "mPa", "Pa"}) << 0 << "0.001" << QStringList();
    QTest::newRow("never: Mm for mm") << convert({"1", "Mm", "km"}) << 0 << "1000" << QStringList();
    QTest::newRow("never: Ms for ms")
        << convert({"1", "Ms", "s"}) << 0 << "1000000" << QStringList();
    QTest::newRow("never: Mg for mg or mG")
        << convert({"1", "Mg", "kg"}) << 0 << "1000" << QStringList();
    QTest::newRow("never: pJ for PJ") << convert({"1", "pJ", "J"}) << 0 << "1e-12" << QStringList();
    QTest::newRow("never: Ml for mL or ML")
        << convert({"1", "Ml", "L"}) << 2 << QString()
        << QStringList{"no unit is written 'Ml'", "Megalitre (ML)"};
    QTest::newRow("never: a qualifier (US)") << convert({"1", "US", "L"}) << 2 << QString()
                                             << QStringList{"no converter has a unit 'US'"};
    QTest::newRow("never: a qualifier (legacy)") << convert({"1", "legacy", "m"}) << 2 << QString()
                                                 << QStringList{"no converter has a unit 'legacy'"};

    // One rule: a text written exactly as a unit wins everywhere; another case only where it is
    // one unit's; a word start needs three letters and never stands for a symbol; both units
    // from one converter, or the kinds told.
    QTest::newRow("rule: N is the newton, no start of Nanogram")
        << convert({"1", "lb", "N"}) << 2 << QString()
        << QStringList{"no converter has both 'lb' and 'N': a mass and a force"};
    QTest::newRow("rule: Pa is the pascal, no start of Parsec")
        << convert({"1", "km", "Pa"}) << 2 << QString()
        << QStringList{"no converter has both 'km' and 'Pa': a length and a pressure"};
    QTest::newRow("rule: N is no start of N/mm²")
        << convert({"1", "N", "Pa"}) << 2 << QString()
        << QStringList{"no converter has both 'N' and 'Pa': a force and a pressure"};
    QTest::newRow("rule: NM is the nautical mile")
        << convert({"1", "NM", "km"}) << 0 << "1.852" << QStringList();
    QTest::newRow("rule: kg is the kilogram, though kG exists")
        << convert({"2.5", "kg", "g"}) << 0 << "2500" << QStringList();
    QTest::newRow("rule: t is the tonne, though T exists")
        << convert({"1.5", "t", "kg"}) << 0 << "1500" << QStringList();
    QTest::newRow("rule: KG is kg or kG, so neither")
        << convert({"1", "KG", "lb"}) << 2 << QString()
        << QStringList{"no unit is written 'KG'", "Kilogram (kg)", "Kilogauss (kG)"};
    QTest::newRow("rule: another case of one unit")
        << convert({"30", "PSI", "bar"}) << 0 << "2.06842718795051" << QStringList();
    QTest::newRow("rule: two letters start no word") << convert({"1", "ki", "m"}) << 2 << QString()
                                                     << QStringList{"no converter has a unit 'ki'"};

    // b is the bit and B the byte, in every prefix and rate.
    QTest::newRow("bit: kb is the kilobit")
        << convert({"1", "kb", "bits"}) << 0 << "1000" << QStringList();
    QTest::newRow("bit: kB is the kilobyte")
        << convert({"1", "kB", "bits"}) << 0 << "8000" << QStringList();
    QTest::newRow("bit: b and B") << convert({"16", "b", "B"}) << 0 << "2" << QStringList();
    QTest::newRow("bit: Gb and GB") << convert({"1", "GB", "Gb"}) << 0 << "8" << QStringList();
    QTest::newRow("bit: kbps and kBps")
        << convert({"1", "kBps", "kbps"}) << 0 << "8" << QStringList();
    QTest::newRow("bit: Mb/s and MB/s")
        << convert({"1", "MB/s", "Mb/s"}) << 0 << "8" << QStringList();
    QTest::newRow("bit: bps and Bps") << convert({"1", "Bps", "bps"}) << 0 << "8" << QStringList();
    QTest::newRow("bit: Kib, a form of Kibit")
        << convert({"1", "Kib", "b"}) << 0 << "1024" << QStringList();

    // SI prefixes on the units a converter holds, with the exact factor of the base.
    QTest::newRow("prefix: mSv") << convert({"20", "mSv", "rem"}) << 0 << "2" << QStringList();
    QTest::newRow("prefix: kΩ and MΩ")
        << convert({"4700", "kΩ", "MΩ"}) << 0 << "4.7" << QStringList();
    QTest::newRow("prefix: µs and us") << convert({"1", "µs", "us"}) << 0 << "1" << QStringList();
    QTest::newRow("prefix: us, a listed unit")
        << convert({"1500", "us", "ms"}) << 0 << "1.5" << QStringList();
    QTest::newRow("prefix: in words")
        << convert({"1", "kilohm", "ohms"}) << 0 << "1000" << QStringList();
    QTest::newRow("prefix: no decibyte") << convert({"1", "dB", "B"}) << 2 << QString()
                                         << QStringList{"no converter has a unit 'dB'"};

    // The kinds that no factor joins, by their formulas.
    QTest::newRow("formula: L/100 km to mpg")
        << convert({"10", "L/100km", "mpg"}) << 0 << "23.5214583333333" << QStringList();
    QTest::newRow("formula: miles per gallon UK to L/100 km")
        << convert({"50", "miles per gallon UK", "l/100 km"}) << 0 << "5.64961872663644"
        << QStringList();
    QTest::newRow("formula: km/L to litres per 100 km")
        << convert({"20", "km/L", "litres per 100 km"}) << 0 << "5" << QStringList();
    QTest::newRow("formula: rpm to Hz")
        << convert({"3000", "rpm", "Hz"}) << 0 << "50" << QStringList();
    QTest::newRow("formula: kHz to rad/s")
        << convert({"1", "kHz", "rad/s"}) << 0 << "6283.18530717959" << QStringList();
    QTest::newRow("formula: rpm and rad/s, one converter")
        << convert({"60", "rpm", "rev/s"}) << 0 << "1" << QStringList();
    QTest::newRow("formula: % to ppm")
        << convert({"0.5", "%", "ppm"}) << 0 << "5000" << QStringList();
    QTest::newRow("formula: ppb to per mille")
        << convert({"250", "ppb", "‰"}) << 0 << "0.00025" << QStringList();
    QTest::newRow("formula: no economy of nothing")
        << convert({"0", "L/100km", "mpg"}) << 1 << QString() << QStringList{"has no value in mpg"};

    // The forms people write, derived: plurals, dots, qualifiers, phrases, exponents, products.
    QTest::newRow("derived: knots")
        << convert({"1", "knots", "km/h"}) << 0 << "1.852" << QStringList();
    QTest::newRow("derived: in. and lb.")
        << convert({"12", "in.", "ft"}) << 0 << "1" << QStringList();
    QTest::newRow("derived: sq. ft.")
        << convert({"1", "sq. ft.", "m2"}) << 0 << "0.09290304" << QStringList();
    QTest::newRow("derived: imperial gallon")
        << convert({"1", "imperial gallon", "L"}) << 0 << "4.54609" << QStringList();
    QTest::newRow("derived: pints UK")
        << convert({"2", "pints UK", "L"}) << 0 << "1.1365225" << QStringList();
    QTest::newRow("derived: BTU/h")
        << convert({"1", "BTU/h", "W"}) << 0 << "0.293071070172222" << QStringList();
    QTest::newRow("derived: BTU per hour, and the watt's plural")
        << convert({"1000", "BTU per hour", "watts"}) << 0 << "293.071070172222" << QStringList();
    QTest::newRow("derived: kg m^-3 and g/cm^3")
        << convert({"1000", "kg m^-3", "g/cm^3"}) << 0 << "1" << QStringList();
    QTest::newRow("derived: m/s^2 and ft·s⁻²")
        << convert({"1", "m/s^2", "ft·s⁻²"}) << 0 << "3.28083989501312" << QStringList();
    QTest::newRow("derived: N·m and lbf in")
        << convert({"1", "N·m", "lbf in"}) << 0 << "8.85074579132718" << QStringList();
    QTest::newRow("derived: kilometres per hour")
        << convert({"36", "kilometres per hour", "metres per second"}) << 0 << "10"
        << QStringList();
    QTest::newRow("derived: a sign with nothing after it")
        << convert({"1", "kg/", "g"}) << 2 << QString()
        << QStringList{"no converter has a unit 'kg/'"};

    // Case tells units apart only where it does.
    QTest::newRow("case: MJ as written")
        << convert({"1", "MJ", "kJ"}) << 0 << "1000" << QStringList();
    QTest::newRow("case: mJ as written")
        << convert({"1", "J", "mJ"}) << 0 << "1000" << QStringList();
    QTest::newRow("case: Mb is the megabit")
        << convert({"1", "Mb", "kbit"}) << 0 << "1000" << QStringList();
    QTest::newRow("case: MB is the megabyte")
        << convert({"1", "MB", "kbit"}) << 0 << "8000" << QStringList();
    QTest::newRow("case: ML is the megalitre")
        << convert({"1", "ML", "L"}) << 0 << "1000000" << QStringList();
    QTest::newRow("case: lower case where it tells nothing apart")
        << convert({"1", "kwh", "mj"}) << 2 << QString()
        << QStringList{"no unit is written 'mj'", "write mJ --converter 3"};
    QTest::newRow("case: a name in words, in any case")
        << convert({"1", "Light Second", "km"}) << 0 << "299792.458" << QStringList();
    QTest::newRow("case: a name in words, capitals inside")
        << convert({"2", "Tonne Of TNT", "GJ"}) << 0 << "8.368" << QStringList();
    QTest::newRow("case: one long word")
        << convert({"1", "MegaBit", "kbit"}) << 0 << "1000" << QStringList();
    QTest::newRow("case: any case of one unit")
        << convert({"1", "KWH", "kJ"}) << 0 << "3600" << QStringList();

    // The words people type, from data/aliases.txt.
    QTest::newRow("words: ug, not inside Slug")
        << convert({"1", "ug", "ng"}) << 0 << "1000" << QStringList();
    QTest::newRow("words: sq ft, not ft/s² (squared)")
        << convert({"1", "sq ft", "sq m"}) << 0 << "0.09290304" << QStringList();
    QTest::newRow("words: sqft and m2")
        << convert({"1", "sqft", "m2"}) << 0 << "0.09290304" << QStringList();
    QTest::newRow("words: caret forms")
        << convert({"1", "ft^3", "in^3"}) << 0 << "1728" << QStringList();
    QTest::newRow("words: cc") << convert({"1", "cc", "mL"}) << 0 << "1" << QStringList();
    QTest::newRow("words: mcg") << convert({"1", "mcg", "mg"}) << 0 << "0.001" << QStringList();
    QTest::newRow("words: uF") << convert({"1", "uF", "nF"}) << 0 << "1000" << QStringList();
    QTest::newRow("words: kph") << convert({"100", "kph", "mph"}) << 0 << "62.1371192237334"
                                << QStringList();
    QTest::newRow("words: kmh") << convert({"36", "kmh", "m/s"}) << 0 << "10" << QStringList();
    QTest::newRow("words: mpg") << convert({"30", "mpg", "km/L"}) << 0 << "12.7543112229082"
                                << QStringList();
    QTest::newRow("words: Nm and ft-lb")
        << convert({"1", "Nm", "ft-lb"}) << 0 << "0.737562149277265" << QStringList();
    QTest::newRow("words: PS") << convert({"1", "PS", "W"}) << 0 << "735.49875" << QStringList();
    QTest::newRow("words: lbs") << convert({"2", "lbs", "kg"}) << 0 << "0.90718474"
                                << QStringList();
    QTest::newRow("words: a plural")
        << convert({"10", "days", "hours"}) << 0 << "240" << QStringList();
    QTest::newRow("words: Mbps") << convert({"1", "Mbps", "kbps"}) << 0 << "1000" << QStringList();
    QTest::newRow("words: MBps, case as written")
        << convert({"1", "MBps", "Mbps"}) << 0 << "8" << QStringList();
    QTest::newRow("words: mbps, where case tells them apart")
        << convert({"1", "mbps", "kbps"}) << 2 << QString()
        << QStringList{"'mbps' fits several units", "write Mbit/s --converter 19",
                       "write MB/s --converter 19"};
    QTest::newRow("words: Mb/s is no MB/s")
        << convert({"1", "Mb/s", "kbit/s"}) << 0 << "1000" << QStringList();

    // The lowercase-l litre forms.
    QTest::newRow("words: l and ml") << convert({"2", "l", "ml"}) << 0 << "2000" << QStringList();
    QTest::newRow("words: µl") << convert({"1", "µl", "ml"}) << 0 << "0.001" << QStringList();
    QTest::newRow("words: ul") << convert({"1", "ul", "mL"}) << 0 << "0.001" << QStringList();
    QTest::newRow("words: the start of a word")
        << convert({"1", "kilomet", "metre"}) << 0 << "1000" << QStringList();
    QTest::newRow("words: an American spelling")
        << convert({"1", "Kilometer", "m"}) << 0 << "1000" << QStringList();

    // Defaults where one meaning is the norm, each with its note.
    QTest::newRow("default: foot")
        << convert({"1", "foot", "m"}) << 0 << "0.3048"
        << QStringList{"note: 'foot' is taken as Foot (ft)", "'Foot (US survey, legacy)'"};
    QTest::newRow("default: feet")
        << convert({"10", "feet", "inches"}) << 0 << "120" << QStringList{"note: 'feet'"};
    QTest::newRow("default: mile") << convert({"1", "mile", "km"}) << 0 << "1.609344"
                                   << QStringList{"'Mile (US survey, legacy)'"};
    QTest::newRow("default: acre") << convert({"1", "acre", "m²"}) << 0 << "4046.8564224"
                                   << QStringList{"'Acre (US survey, legacy)'"};
    QTest::newRow("default: gallon")
        << convert({"1", "gallon", "l"}) << 0 << "3.785411784" << QStringList{"'Gallon (UK)'"};
    QTest::newRow("default: cup") << convert({"1", "cup", "ml"}) << 0 << "236.5882365"
                                  << QStringList{"'Cup (US legal, 240 mL)'",
                                                 "'Cup (metric, 250 mL)'"};
    QTest::newRow("default: tbsp")
        << convert({"1", "tbsp", "tsp"}) << 0 << "3"
        << QStringList{"'Tablespoon (metric, 15 mL)'", "'Teaspoon (metric, 5 mL)'"};
    QTest::newRow("default: fl oz") << convert({"1", "fl oz", "mL"}) << 0 << "29.5735295625"
                                    << QStringList{"'Fluid ounce (UK)'"};
    QTest::newRow("default: Btu (IT)") << convert({"3", "kWh", "Btu"}) << 0 << "10236.4248993838"
                                       << QStringList{"'Btu (thermochemical)'"};
    QTest::newRow("default: hp") << convert({"1", "hp", "kW"}) << 0 << "0.74569987158227"
                                 << QStringList{"'Horsepower (metric)'"};

    // Refusals say what to type.
    QTest::newRow("refused: ton") << convert({"1", "ton", "kg"}) << 2 << QString()
                                  << QStringList{"'ton' fits several units of Mass",
                                                 "write 'Ton (short)' --converter 7",
                                                 "write 'Ton (long)' --converter 7"};
    QTest::newRow("refused: calorie")
        << convert({"1", "calorie", "J"}) << 2 << QString()
        << QStringList{"write 'Calorie (IT)' --converter 3", "write kcal --converter 3"};
    QTest::newRow("refused: what is written is taken")
        << QStringList{"--convert", "1", "Ton (short)", "kg"} << 0 << "907.18474" << QStringList();

    // The units that came with the third edition take their symbols and words, and the names
    // that meant a unit before still mean it.
    QTest::newRow("third: at is the technical atmosphere")
        << convert({"1", "at", "Pa"}) << 0 << "98066.5" << QStringList();
    QTest::newRow("third: atm is still the standard one")
        << convert({"1", "atm", "Pa"}) << 0 << "101325" << QStringList();
    QTest::newRow("third: atmosphere is still the standard one")
        << convert({"1", "atmosphere", "at"}) << 0 << "1.03322745279989" << QStringList();
    QTest::newRow("third: kt is the kilotonne, kn still the knot")
        << convert({"1", "kt", "t"}) << 0 << "1000" << QStringList();
    QTest::newRow("third: kn") << convert({"1", "kn", "km/h"}) << 0 << "1.852" << QStringList();
    QTest::newRow("third: Sv and rem")
        << convert({"1", "Sv", "rem"}) << 0 << "100" << QStringList();
    QTest::newRow("third: sieverts")
        << convert({"2", "sieverts", "Gy"}) << 0 << "2" << QStringList();
    QTest::newRow("third: PJ and EJ") << convert({"1", "EJ", "PJ"}) << 0 << "1000" << QStringList();
    QTest::newRow("third: g/ml") << convert({"1", "g/ml", "kg/m3"}) << 0 << "1000" << QStringList();
    QTest::newRow("third: mg/dl") << convert({"100", "mg/dl", "g/L"}) << 0 << "1" << QStringList();
    QTest::newRow("third: ug/m3") << convert({"1", "ug/m3", "kg/m3"}) << 0 << "1e-09"
                                  << QStringList();
    QTest::newRow("third: t/m3") << convert({"1", "t/m3", "g/cm3"}) << 0 << "1" << QStringList();
    QTest::newRow("third: statC") << convert({"1", "statC", "C"}) << 0 << "3.33564095198152e-10"
                                  << QStringList();
    QTest::newRow("third: abC") << convert({"1", "abC", "statC"}) << 0 << "29979245800"
                                << QStringList();
    QTest::newRow("third: tonnes and kilotons of TNT")
        << convert({"15", "kilotons of TNT", "tonnes of TNT"}) << 0 << "15000" << QStringList();
    QTest::newRow("third: tnt alone fits three")
        << convert({"1", "tnt", "J"}) << 2 << QString()
        << QStringList{"'tnt' fits several units of Energy", "'Ton of TNT'", "'Tonne of TNT'",
                       "'Kilotonne of TNT'"};
    QTest::newRow("third: light second")
        << convert({"1", "light-second", "km"}) << 0 << "299792.458" << QStringList();
    QTest::newRow("third: millennia")
        << convert({"1", "millennia", "century"}) << 0 << "10" << QStringList();
    QTest::newRow("third: dm3") << convert({"1", "dm3", "L"}) << 0 << "1" << QStringList();
    QTest::newRow("third: cup is still the US one")
        << convert({"1", "cup", "mL"}) << 0 << "236.5882365"
        << QStringList{"'Cup (UK, 1/2 imperial pint)'"};
    QTest::newRow("third: tbsp is still the US one")
        << convert({"1", "tbsp", "mL"}) << 0 << "14.78676478125"
        << QStringList{"'Tablespoon (UK, 5/8 imperial fl oz)'"};

    // Temperature, by the Temperature tool's formulas.
    QTest::newRow("temperature: C to F")
        << convert({"100", "C", "F"}) << 0 << "212" << QStringList();
    QTest::newRow("temperature: F to C")
        << convert({"-40", "°F", "°C"}) << 0 << "-40" << QStringList();
    QTest::newRow("temperature: K to C")
        << convert({"0", "kelvin", "celsius"}) << 0 << "-273.15" << QStringList();
    QTest::newRow("temperature: R to C")
        << convert({"671.67", "rankine", "degC"}) << 0 << "100" << QStringList();
    QTest::newRow("temperature: 37 C")
        << convert({"37", "degC", "fahrenheit"}) << 0 << "98.6" << QStringList();
    QTest::newRow("temperature: F to R")
        << convert({"0", "F", "R"}) << 0 << "459.67" << QStringList();
    QTest::newRow("temperature: the degree sign of its own")
        << convert({"100", "\u2103", "K"}) << 0 << "373.15" << QStringList();

    // The notes of the defaults silenced; an empty converter said to be empty.
    QTest::newRow("quiet: -q") << QStringList{"-q", "--convert", "1", "foot", "m"} << 0 << "0.3048"
                               << QStringList();
    QTest::newRow("quiet: --quiet after the command")
        << QStringList{"--convert", "1", "gallon", "l", "--quiet"} << 0 << "3.785411784"
        << QStringList();
    QTest::newRow("quiet: a refusal is still told")
        << QStringList{"--quiet", "--convert", "1", "ton", "kg"} << 2 << QString()
        << QStringList{"'ton' fits several units of Mass"};
    QTest::newRow("empty: --list of an empty converter")
        << QStringList{"--list", "99"} << 2 << QString()
        << QStringList{"converter 99 is empty: it has no unit"};
    QTest::newRow("empty: --converter of an empty converter")
        << QStringList{"--convert", "1", "m", "ft", "--converter", "34"} << 2 << QString()
        << QStringList{"converter 34 is empty: it has no unit"};

    // "--" ends the options.
    QTest::newRow("--: a negative value") << QStringList{"--convert", "--", "-5", "m", "ft"} << 0
                                          << "-16.4041994750656" << QStringList();
    QTest::newRow("--: after the value")
        << QStringList{"--convert", "-40", "--", "F", "C"} << 0 << "-40" << QStringList();
    QTest::newRow("--: then too many") << QStringList{"--convert", "--", "1", "m", "ft", "in"} << 2
                                       << QString() << QStringList{"unexpected argument 'in'"};

    // Results in one form that reads back.
    QTest::newRow("read-back: small")
        << convert({"1", "nm", "km"}) << 0 << "1e-12" << QStringList();
    QTest::newRow("read-back: large")
        << convert({"1e26", "m", "m"}) << 0 << "1e+26" << QStringList();
    QTest::newRow("read-back: the largest double")
        << convert({"1.7976931348623157e308", "m", "m"}) << 0 << "1.7976931348623157e+308"
        << QStringList();
    QTest::newRow("read-back: 15 digits")
        << convert({"1", "in", "mi"}) << 0 << "1.57828282828283e-05" << QStringList();
}

void CommandWordsTest::words()
{
    QFETCH(QStringList, arguments);
    checkAnswer(test::runCommandLine(m_data->path(), arguments));
}

// A refusal offers what to type instead: the names nearest in spelling, the unit of the other
// word's kind that a short word may mean, and the way to see a converter; never a unit of another
// size by letter case.
void CommandWordsTest::refusalsHelp_data()
{
    QTest::addColumn<QStringList>("words"); // VALUE FROM TO
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QStringList>("neverTold");

    QTest::newRow("spelling: kilogrm")
        << QStringList{"1", "kilogrm", "lb"}
        << QStringList{"no converter has a unit 'kilogrm'; it may be:",
                       "  Kilogram (kg)  (Mass, converter 7): write kg --converter 7",
                       "corvane --list NAME shows the units of a converter"}
        << QStringList();
    QTest::newRow("spelling: nothing near")
        << QStringList{"1", "zorkmid", "m"}
        << QStringList{"no converter has a unit 'zorkmid'; corvane --list NAME shows the units of "
                       "a converter"}
        << QStringList{"may be"};
    QTest::newRow("other kind: pt the pint or the point")
        << QStringList{"1", "pt", "mm"}
        << QStringList{"no converter has both 'pt' and 'mm': a volume and a length",
                       "write 'Pint (US liquid)' --converter 12",
                       "'pt' of the other word's kind may be:",
                       "  Point (PostScript, 1/72 in)  (Length, converter 6): write 'Point "
                       "(PostScript, 1/72 in)' --converter 6"}
        << QStringList();
    QTest::newRow("other kind: kt the kilotonne or the knot")
        << QStringList{"1", "kt", "km/h"}
        << QStringList{"a mass and a speed", "write kt --converter 7",
                       "  Knot (kn)  (Speed, converter 10): write kn --converter 10"}
        << QStringList();
    QTest::newRow("other kind: mb the millibar, never MB")
        << QStringList{"1", "mb", "hPa"}
        << QStringList{"no converter has a unit 'mb'; it may be:",
                       "  Millibar (mbar)  (Pressure, converter 9): write mbar --converter 9"}
        << QStringList{"Megabyte", "Megabit"};
    QTest::newRow("converter named: nearest in it")
        << QStringList{"1", "metre", "fot", "--converter", "6"}
        << QStringList{"Length has no unit 'fot'", "'fot' may be:", "Foot (ft)"}
        << QStringList{"Pressure"};
}

void CommandWordsTest::refusalsHelp()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, told);
    QFETCH(QStringList, neverTold);
    const auto answer = test::runCommandLine(m_data->path(), QStringList{"--convert"} + words);
    QCOMPARE(answer.code, 2);
    QCOMPARE(answer.out, QString());
    for (const QString& text : told)
        QVERIFY2(answer.err.contains(text), qPrintable(answer.err));
    for (const QString& text : neverTold)
        QVERIFY2(!answer.err.contains(text), qPrintable(answer.err));
}

// The user's own names decide, not the shipped ones: a unit renamed, copied into a converter of
// the user's, hidden, or spelled with letters outside ASCII. Each edit is "CONVERTER|UNIT|FLAG|
// NAME|FACTOR" on a copy of the shipped file, UNIT -1 for the converter's title.
void CommandWordsTest::editedFiles_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QStringList>("told");

    const QStringList tyres{"40|-1|1|Tyres|", "40|0|1|Bar (bar)|0.00001",
                            "40|1|1|Pound-force per square inch (psi)|0.0001450377377302092"};
    QTest::newRow("renamed: an alias of the old name no longer holds")
        << QStringList{"10|2|1|Kilometre an hour (km/h)|3.6"}
        << QStringList{"--convert", "36", "kph", "m/s"} << 2 << QString()
        << QStringList{"no converter has a unit 'kph'"};
    QTest::newRow("renamed: the new name's symbol is taken")
        << QStringList{"10|2|1|Kilometre an hour (kmh)|3.6"}
        << QStringList{"--convert", "36", "kmh", "m/s"} << 0 << "10" << QStringList();
    QTest::newRow("renamed: a default whose unit is gone")
        << QStringList{"6|11|1|Foot (international)|3.2808398950131235"}
        << QStringList{"--convert", "1", "foot", "m"} << 2 << QString()
        << QStringList{"'foot' fits several units of Length", "'Foot (international)'",
                       "'Foot (US survey, legacy)'"};
    QTest::newRow("renamed: American spelling in the file")
        << QStringList{"6|1|1|Kilometer (km)|0.001"}
        << QStringList{"--convert", "1", "kilometre", "m"} << 0 << "1000" << QStringList();
    QTest::newRow("renamed: a name with letters outside ASCII")
        << QStringList{"6|9|1|Ångström (Å)|10000000000"}
        << QStringList{"--convert", "1", "angstrom", "pm"} << 0 << "100" << QStringList();
    QTest::newRow("renamed: the same name as written")
        << QStringList{"6|9|1|Ångström (Å)|10000000000"}
        << QStringList{"--convert", "1", "Ångström", "nm"} << 0 << "0.1" << QStringList();
    QTest::newRow("shipped: a symbol outside ASCII")
        << QStringList() << QStringList{"--convert", "1", "µm", "nm"} << 0 << "1000"
        << QStringList();
    QTest::newRow("shipped: a symbol that the name does not spell")
        << QStringList() << QStringList{"--convert", "1", "mmHg", "Pa"} << 0 << "133.322387415"
        << QStringList();
    QTest::newRow("hidden: a unit the sheet does not show is found")
        << QStringList{"9|6|0|Bar (bar)|0.00001"} << QStringList{"--convert", "30", "psi", "bar"}
        << 0 << "2.06842718795051" << QStringList();
    QTest::newRow("case: a symbol in another letter case")
        << QStringList() << QStringList{"--convert", "1", "Psi", "bar"} << 2 << QString()
        << QStringList{"no unit is written 'Psi'"};
    QTest::newRow("copies: the same units in a converter of the user's, one answer")
        << tyres << QStringList{"--convert", "30", "psi", "bar"} << 0 << "2.06842718795051"
        << QStringList();
    QTest::newRow("copies: the same names with other factors")
        << tyres.mid(0, 2) + QStringList{"40|1|1|Pound-force per square inch (psi)|10"}
        << QStringList{"--convert", "30", "psi", "bar"} << 2 << QString()
        << QStringList{"'psi' and 'bar' are units of several converters", "Pressure  (converter 9)",
                       "Tyres  (converter 40)"};
    QTest::newRow("copies: a title left blank hides the converter")
        << QStringList{"40|0|1|Bar (bar)|1", "40|1|1|Pound-force per square inch (psi)|10"}
        << QStringList{"--convert", "30", "psi", "bar"} << 0 << "2.06842718795051" << QStringList();
    QTest::newRow("word start: a whole name elsewhere wins")
        << QStringList{"40|-1|1|Tyres|", "40|0|1|Bar gauge (barg)|1", "40|1|1|Psi gauge (psig)|10"}
        << QStringList{"--convert", "30", "psi", "bar"} << 0 << "2.06842718795051" << QStringList();
    QTest::newRow("word start: only word starts, in one converter")
        << QStringList{"40|-1|1|Tyres|", "40|0|1|Bar gauge (barg)|1", "40|1|1|Psi gauge (psig)|10"}
        << QStringList{"--convert", "30", "psi gau", "bar gau"} << 0 << "3" << QStringList();
    QTest::newRow("word start: a whole name and a word start")
        << QStringList{"40|-1|1|Tyres|", "40|0|1|Bar gauge (barg)|1", "40|1|1|Psi gauge (psig)|10"}
        << QStringList{"--convert", "30", "psig", "bar gau"} << 0 << "3" << QStringList();
}

void CommandWordsTest::editedFiles()
{
    QFETCH(QStringList, edits);
    QFETCH(QStringList, arguments);
    test::TestDataFile data(test::shippedDataFile());
    QVERIFY(data.editUnits(edits));
    checkAnswer(test::runCommandLine(data.path(), arguments));
}

// A data file whose built-in converters are the first edition's, untouched: the command line
// reads them as this edition has them (the symbol "ft" is this edition's), and writes the
// upgrade only where the window would, while it may take the file.
void CommandWordsTest::earlierEditionReadAsUpgraded_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("no copy holds the file: upgraded in the file") << false;
    QTest::newRow("a file that may only be read: read as upgraded") << true;
}

void CommandWordsTest::earlierEditionReadAsUpgraded()
{
    QFETCH(bool, readOnly);
    const QByteArray first = firstEditionImage(test::shippedDataFile());
    QVERIFY(first != m_data->bytes());
    std::unique_ptr<test::ReadOnlyDataFile> fixed;
    QTemporaryDir dir;
    QString path = QDir(dir.path()).filePath(QStringLiteral("Crvn.cvd"));
    if (readOnly) {
        fixed = std::make_unique<test::ReadOnlyDataFile>(first);
        if (fixed->path().isEmpty())
            QSKIP("no file can be made read-only here");
        path = fixed->path();
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(first) == first.size());
    }

    const auto answer = test::runCommandLine(path, {"--convert", "3", "ft", "in"});
    QCOMPARE(answer.err, QString());
    QCOMPARE(answer.out, QStringLiteral("36\n"));
    QCOMPARE(answer.code, 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll() == m_data->bytes(), !readOnly);
}

QTEST_GUILESS_MAIN(CommandWordsTest)
#include "tst_commandwords.moc"
