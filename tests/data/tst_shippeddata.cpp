// The shipped data file as the build generates it, read back through the store: the record map,
// the built-in converters, their factors as the converter sheet reads them, and the rule that
// the build never overwrites a data file that is already there.

#include "format/Format.h"
#include "store/DataFile.h"
#include "support/TestDataFile.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <charconv>
#include <cmath>

using namespace crvn;

namespace
{

// Expected titles of built-in converters 1 to 33 in order, so converter n is checked against
// kTitles[n - 1]; the data rows of unitsOfEveryConverter and the messages of
// smallConvertersHoldTheUnitsInUse also take their names from here.
const QStringList kTitles = {"Area",
                             "Density",
                             "Energy",
                             "Flow",
                             "Force",
                             "Length",
                             "Mass",
                             "Power",
                             "Pressure",
                             "Speed",
                             "Time",
                             "Volume",
                             "Absorbed Dose",
                             "Acceleration",
                             "Angle",
                             "Angular Velocity",
                             "Capacitance",
                             "Data Storage",
                             "Data Transfer Rate",
                             "Dynamic Viscosity",
                             "Electric Charge",
                             "Electric Current",
                             "Electric Potential",
                             "Electric Resistance",
                             "Frequency",
                             "Fuel Economy",
                             "Illuminance",
                             "Inductance",
                             "Kinematic Viscosity",
                             "Magnetic Flux",
                             "Magnetic Flux Density",
                             "Radioactivity",
                             "Torque"};

// Names that noToolNameOnAGroup2ToolSlot must not find as titles: slot 13 pairs with
// "Temperature", slot 21 with "About", by index slot - 13.
const QStringList kToolNames = {"Temperature", "dB-dBm",     "Percentage", "Solution", "Loan",
                                "Constants",   "Calculator", "Fun Clock",  "About"};

// Every text a built-in converter title may hold in its value field once trimmed;
// titlesOfTheBuiltInConverters accepts nothing outside this list.
const QStringList kDecimalChoices = {
    "Default", "0",     "1",     "Sci 1",  "2",     "Sci 2", "3",     "Sci 3", "4",
    "Sci 4",   "5",     "Sci 5", "6",      "Sci 6", "7",     "Sci 7", "8",     "Sci 8",
    "9",       "Sci 9", "10",    "Sci 10", "11",    "12",    "13",    "14"};

// One unit record with flag, name and factor already trimmed, so tests compare against bare
// strings such as "1".
struct Unit {
    QString flag;
    QString name;
    QString factor;
};

// One converter as read back: the title record untrimmed, so its exact padded flag can be checked,
// and its units trimmed.
struct Converter {
    UnitRecord title;
    QList<Unit> units; // the units up to the last non-blank record; the rest are blank
};

// Reads the number at the start of the text with from_chars, which always uses '.' and ignores the
// locale; when nothing parses, from_chars leaves v alone and the result is NaN, which the isfinite
// check then rejects.
double plainNumber(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    double v = std::nan("");
    std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), v);
    return v;
}

// A record counts as blank only when every byte equals blankRecord(); a record that merely trims
// to empty text is not blank here.
bool isBlank(const RawRecord& r)
{
    return r == blankRecord();
}

} // namespace

// Reads the generated shipped data file through DataFile and checks its fixed records, the
// built-in and user converter areas, the unit names and factors, and the build's copy-if-missing
// step.
class TestShippedData : public QObject
{
    Q_OBJECT

private:
    // Opened once in initTestCase and only read afterwards; every other test and helper depends on
    // that open having succeeded.
    DataFile m_file;

    // Makes two passes: the first finds the highest non-blank unit record, the second reads
    // records 0 up to it. If records 0 to 5 hold units and 6 to 48 are blank, last is 5 and six
    // units come back; a blank record between two units is still returned, with empty fields.
    Converter converter(int n)
    {
        Converter c;
        c.title = *m_file.readUnit(rec::kConverterTitle(n));
        int last = -1;
        // A converter has 49 unit records after its title, 50 records in all, the span
        // userConvertersAreBlank walks from each title.
        for (int i = 0; i < 49; ++i) {
            if (!isBlank(*m_file.readRaw(rec::kConverterUnit(n, i))))
                last = i;
        }
        for (int i = 0; i <= last; ++i) {
            const UnitRecord u = *m_file.readUnit(rec::kConverterUnit(n, i));
            c.units.append({u.flag.trimmed(), u.name.trimmed(), u.value.trimmed()});
        }
        return c;
    }

    // Looks up the first unit whose trimmed name matches exactly and reads its factor under the
    // default locale. When no unit matches it returns NaN, so the ratio in
    // conversionsBetweenSystems becomes NaN and its tolerance check fails with the warning naming
    // the unit.
    double factorOf(int n, const QString& unitName)
    {
        for (const Unit& u : converter(n).units) {
            if (u.name == unitName)
                return *fmt::toStoredNumber(u.factor);
        }
        qWarning("no unit %s in converter %d", qPrintable(unitName), n);
        return std::nan("");
    }

private slots:
    // Setting en_US as the default locale comes first, because factorOf reads factors under the
    // default locale; if the file is missing, the wrong size or fails to open, the whole test case
    // stops here.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        const QString path = test::shippedDataFile();
        QVERIFY2(!path.isEmpty(), "the build did not generate Crvn.cvd.shipped");
        QCOMPARE(QFileInfo(path).size(), qint64(480000));
        QCOMPARE(m_file.open(path).status, DataFile::OpenStatus::Ok);
    }

    void headerAndFixedRecords()
    {
        QCOMPARE(m_file.readHeader(rec::kHeader)->magic, QStringLiteral("CRVN2000"));

        const WindowPlacementRecord p = *m_file.readPlacement(rec::kPlacement);
        QCOMPARE(p.left, std::int16_t(-1));
        QCOMPARE(p.top, std::int16_t(-1));
        QCOMPARE(p.width, std::int16_t(9600));
        QCOMPARE(p.height, std::int16_t(7485));
        // The placement record ends in 52 bytes that must all be spaces.
        QCOMPARE(p.rest, QByteArray(52, ' '));

        const QStringList captions = {"Unit 1",   "Unit 2",   "Custom 1", "Custom 2",
                                      "Custom 3", "Recipe 1", "Recipe 2", "Recipe 3"};
        // Group captions are numbered 1 to 8 and compared with captions[g - 1].
        for (int g = 1; g <= 8; ++g)
            QCOMPARE(m_file.readUnit(rec::kGroupCaption(g))->name.trimmed(), captions[g - 1]);

        const UnitRecord title = *m_file.readUnit(rec::kPercentTitle);
        QCOMPARE(title.name.trimmed(), QStringLiteral("Percentage"));
        QCOMPARE(title.value.trimmed(), QStringLiteral("4"));
        // The percentage tool ships 24 rows named "Component #1" to "Component #24", each with an
        // empty value.
        for (int r = 0; r < 24; ++r) {
            const UnitRecord row = *m_file.readUnit(rec::kPercentFirstRow + r);
            QCOMPARE(row.name.trimmed(), QStringLiteral("Component #%1").arg(r + 1));
            QCOMPARE(row.value.trimmed(), QString());
        }

        // These records must be fully blank; a failure message carries the record number.
        for (int n : {rec::kPersonalClock, 29, 30, 50})
            QVERIFY2(isBlank(*m_file.readRaw(n)), qPrintable(QString::number(n)));

        const QStringList zones = {
            "(GMT-07:00) Mountain Time (US/Canada)", "(GMT-06:00) Central Time (US/Canada)",
            "(GMT-05:00) Eastern Time (US/Canada)",  "(GMT-00:00) GMT: London, Lisbon",
            "(GMT+01:00) Amsterdam, Berlin, Bern",   "(GMT+01:00) Brussels, Copenhagen, Madrid",
            "(GMT+03:00) Moscow, St. Petersburg",    "(GMT+08:00) China (Beijing, Shanghai)",
            "(GMT+09:00) Japan (Osaka, Tokyo)",      "(GMT+10:00) Canberra, Melbourne, Sydney"};
        // The current zone is checked on its own, then zone records 0 to 9 in list order.
        QCOMPARE(m_file.readText(rec::kCurrentZone)->text.trimmed(),
                 QStringLiteral("(GMT-08:00) Pacific Time (US/Canada)"));
        for (int z = 0; z < 10; ++z)
            QCOMPARE(m_file.readText(rec::kZone(z))->text.trimmed(), zones[z]);
    }

    void titlesOfTheBuiltInConverters()
    {
        for (int n = 1; n <= 33; ++n) {
            const Converter c = converter(n);
            // The flag is compared untrimmed, so it must be exactly "1" followed by one space.
            QCOMPARE(c.title.flag, QStringLiteral("1 "));
            QCOMPARE(c.title.name.trimmed(), kTitles[n - 1]);
            QVERIFY(kDecimalChoices.contains(c.title.value.trimmed()));
        }
    }

    void userConvertersAreBlank()
    {
        // Converters 34 to 159 are left for the user: each of the 50 records, from the title
        // through the 49 units, must be blank, and a failure names the record number.
        for (int n = 34; n <= 159; ++n) {
            for (int r = rec::kConverterTitle(n); r < rec::kConverterTitle(n) + 50; ++r)
                QVERIFY2(isBlank(*m_file.readRaw(r)), qPrintable(QString::number(r)));
        }
    }

    void noToolNameOnAGroup2ToolSlot()
    {
        for (int slot = 13; slot <= 21; ++slot) {
            // Works out to n = 12 + slot, so slots 13 to 21 map to converters 25 to 33. For
            // example, slot 13 checks that converter 25 is not titled "Temperature".
            const int n = 21 * 2 - 30 + slot;
            QVERIFY(m_file.readUnit(rec::kConverterTitle(n))->name.trimmed() !=
                    kToolNames[slot - 13]);
        }
    }

    // Every unit is shown, named, and has a factor that the sheet reads as the same double in
    // both locales; the base comes first with factor 1.
    void unitsOfEveryConverter_data()
    {
        // One data row per built-in converter, named by its expected title.
        QTest::addColumn<int>("number");
        for (int n = 1; n <= 33; ++n)
            QTest::newRow(qPrintable(kTitles[n - 1])) << n;
    }
    void unitsOfEveryConverter()
    {
        QFETCH(int, number);
        const Converter c = converter(number);
        // At least the base and one other unit, and no more than the 49 unit records.
        QVERIFY(c.units.size() >= 2 && c.units.size() <= 49);
        QCOMPARE(c.units.front().factor, QStringLiteral("1"));
        QSet<QString> names;
        for (const Unit& u : c.units) {
            QCOMPARE(u.flag, QStringLiteral("1"));
            QVERIFY(!u.name.isEmpty());
            QVERIFY2(!names.contains(u.name), qPrintable(u.name));
            names.insert(u.name);
            // The plain reading is the reference value. The same factor text must then give
            // exactly that double under en_US and under de_DE, whose decimal separator is a comma.
            const double plain = plainNumber(u.factor);
            QVERIFY2(std::isfinite(plain) && plain > 0, qPrintable(u.factor));
            for (const char* locale : {"en_US", "de_DE"}) {
                const auto read =
                    fmt::toStoredNumber(u.factor, QLocale(QString::fromLatin1(locale)));
                QVERIFY2(read.has_value(), qPrintable(u.name + " " + locale));
                QCOMPARE(*read, plain);
            }
        }
    }

    // The converters that shipped with five to seven units hold at least eight.
    void smallConvertersHoldTheUnitsInUse()
    {
        // A failure message names the converter by its title.
        for (int n : {17, 22, 23, 24, 26, 27, 28, 30})
            QVERIFY2(converter(n).units.size() >= 8, qPrintable(kTitles[n - 1]));
    }

    void sharedNamesSayWhichUnitTheyAre_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("names");
        // Each row gives a converter number and names that must appear exactly, qualifier
        // included, among its trimmed unit names; the kitchen row checks volume converter 12 a
        // second time.
        QTest::newRow("energy") << 3
                                << QStringList{"Btu (IT)", "Btu (thermochemical)", "Calorie (IT)",
                                               "Calorie (thermochemical)"};
        QTest::newRow("volume") << 12 << QStringList{"Gallon (US)", "Gallon (UK)"};
        QTest::newRow("power") << 8
                               << QStringList{"Horsepower (mechanical)", "Horsepower (metric)"};
        QTest::newRow("mass") << 7 << QStringList{"Ton (short)", "Ton (long)", "Tonne (t)"};
        QTest::newRow("pressure") << 9
                                  << QStringList{"Millimetre of mercury (conventional)",
                                                 "Torr (Torr)", "Micron of mercury (conventional)",
                                                 "Millitorr (mTorr)"};
        QTest::newRow("storage") << 18
                                 << QStringList{"Kilobyte (kB, 1000 B)", "Kibibyte (KiB, 1024 B)"};
        QTest::newRow("area") << 1 << QStringList{"Square mil (thou)", "Square mile (mi²)"};
        QTest::newRow("dose") << 13
                              << QStringList{"Rad (absorbed dose, 0.01 Gy)",
                                             "Millirad (absorbed dose, 10 µGy)"};
        QTest::newRow("length, which foot")
            << 6 << QStringList{"Rod (international)",      "Chain (international)",
                                "Furlong (international)",  "Fathom (international)",
                                "Foot (US survey, legacy)", "Mile (US survey, legacy)"};
        QTest::newRow("resistance, NIST spelling") << 24 << QStringList{"Kilohm", "Megohm"};
        QTest::newRow("density, which ounce") << 2
                                              << QStringList{"Ounce (avoirdupois) per gallon (US)",
                                                             "Ounce (avoirdupois) per gallon (UK)"};
        QTest::newRow("kitchen")
            << 12 << QStringList{"Cup (US customary)",         "Cup (US legal, 240 mL)",
                                 "Cup (metric, 250 mL)",       "Tablespoon (US customary)",
                                 "Tablespoon (metric, 15 mL)", "Tablespoon (Australian, 20 mL)",
                                 "Teaspoon (US customary)",    "Teaspoon (metric, 5 mL)"};
    }
    void sharedNamesSayWhichUnitTheyAre()
    {
        QFETCH(int, number);
        QFETCH(QStringList, names);
        QStringList present;
        // Names are collected in record order; only presence is checked, not position or count.
        for (const Unit& u : converter(number).units)
            present << u.name;
        for (const QString& name : names)
            QVERIFY2(present.contains(name), qPrintable(name));
    }

    // The sheet's formula, factor(i) x value / factor(e), between systems.
    void conversionsBetweenSystems_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("inch to cm") << 6 << "Inch (in)"
                                    << "Centimetre (cm)" << 1.0 << 2.54;
        QTest::newRow("cm to inch") << 6 << "Centimetre (cm)"
                                    << "Inch (in)" << 2.54 << 1.0;
        QTest::newRow("mile to km") << 6 << "Mile (mi)"
                                    << "Kilometre (km)" << 1.0 << 1.609344;
        QTest::newRow("psi to bar") << 9 << "Pound-force per square inch (psi)"
                                    << "Bar (bar)" << 1.0 << 0.0689475729316836;
        QTest::newRow("Btu to kWh") << 3 << "Btu (IT)"
                                    << "Kilowatt hour (kWh)" << 1.0 << 1055.05585262 / 3.6e6;
        QTest::newRow("US gallon to litre") << 12 << "Gallon (US)"
                                            << "Litre (L)" << 1.0 << 3.785411784;
        QTest::newRow("pound to kg") << 7 << "Pound (lb)"
                                     << "Kilogram (kg)" << 1.0 << 0.45359237;
        // 30 mpg is 30 × 1.609344 km per 3.785411784 L, about 12.754 km/L.
        QTest::newRow("mpg to km/L")
            << 26 << "Mile per gallon (US)"
            << "Kilometre per litre (km/L)" << 30.0 << 30 * 1.609344 / 3.785411784;
        // 60 rpm is one revolution per second, which is 2π rad/s.
        QTest::newRow("rpm to rad/s")
            << 16 << "Revolution per minute (rpm)"
            << "Radian per second (rad/s)" << 60.0 << 2 * 3.14159265358979323846;
        QTest::newRow("km/h to m/s") << 10 << "Kilometre per hour (km/h)"
                                     << "Metre per second (m/s)" << 36.0 << 10.0;
        QTest::newRow("US cup to legal cup")
            << 12 << "Cup (US customary)"
            << "Cup (US legal, 240 mL)" << 1.0 << 236.5882365 / 240;
        QTest::newRow("metric tablespoon to teaspoon") << 12 << "Tablespoon (metric, 15 mL)"
                                                       << "Teaspoon (metric, 5 mL)" << 1.0 << 3.0;
        QTest::newRow("food Calorie to kJ") << 3 << "Calorie (food, kcal)"
                                            << "Kilojoule (kJ)" << 1.0 << 4.184;
        QTest::newRow("MMBtu to decatherm") << 3 << "Million Btu (IT, MMBtu)"
                                            << "Decatherm (US)" << 1.0 << 1055.05585262 / 1054.804;
        QTest::newRow("cmH2O to hPa") << 9 << "Centimetre of water (conventional)"
                                      << "Hectopascal (hPa)" << 1.0 << 0.980665;
        QTest::newRow("PostScript pica to points") << 6 << "Pica (PostScript, 1/6 in)"
                                                   << "Point (PostScript, 1/72 in)" << 1.0 << 12.0;
        QTest::newRow("Scandinavian mil to km") << 6 << "Mil (Scandinavian, 10 km)"
                                                << "Kilometre (km)" << 1.0 << 10.0;
        QTest::newRow("century to Julian years") << 11 << "Century (100 Julian years)"
                                                 << "Year (Julian, 365.25 days)" << 1.0 << 100.0;
        // One kcmil is 1000 circular mils of area π/4 × (0.0254 mm)² each, about 0.5067 mm².
        QTest::newRow("kcmil to mm2") << 1 << "Thousand circular mil (kcmil)"
                                      << "Square millimetre (mm²)" << 1.0
                                      << 3.14159265358979323846 / 4 * 0.0254 * 0.0254 * 1000;
        QTest::newRow("statvolt to volt") << 23 << "Statvolt (CGS-ESU)"
                                          << "Volt (V)" << 1.0 << 299.792458;
    }
    void conversionsBetweenSystems()
    {
        QFETCH(int, number);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(double, value);
        QFETCH(double, expected);
        // A factor is how many of that unit make one base unit, so the value is converted as
        // factor(to) × value / factor(from). If the base were the metre, an inch factor of 39.37…
        // and a centimetre factor of 100 would turn 1 inch into 2.54 cm.
        const double result = factorOf(number, to) * value / factorOf(number, from);
        // The check is on relative error below 1e-14, so each expected value must be non-zero; on
        // failure the result is printed to 17 significant digits.
        QVERIFY2(std::abs(result / expected - 1) < 1e-14,
                 qPrintable(QString::number(result, 'g', 17)));
    }

    // The build copies the shipped file to the program's data file only when there is none.
    void buildNeverOverwritesTheDataFile()
    {
        // Only checks that the build produced the real data file; the copy rule itself is then
        // exercised in a temporary directory, away from that file.
        QVERIFY(QFile::exists(QStringLiteral(CRVN_BINARY_DIR "/Crvn.cvd")));
        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral("Crvn.cvd.shipped"));
        const QString to = dir.filePath(QStringLiteral("Crvn.cvd"));
        // Counts as success only when the file opened and every byte was written.
        auto write = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        // Returns an empty array when the file cannot be opened, so a target that was never
        // created compares unequal.
        auto read = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // Runs the build's copy script through CMake in script mode with FROM and TO defined;
        // QProcess::execute returns the exit code, or a negative value if the process crashed or
        // could not start.
        auto runCopy = [&] {
            return QProcess::execute(
                QStringLiteral(CRVN_CMAKE_COMMAND),
                {"-DFROM=" + from, "-DTO=" + to, "-P", QStringLiteral(CRVN_COPY_IF_MISSING)});
        };
        // The order matters: the first run finds no target and copies it; then the target gets the
        // user's content and the source changes, and the second run must leave the target
        // untouched.
        QVERIFY(write(from, "shipped"));
        QCOMPARE(runCopy(), 0);
        QCOMPARE(read(to), QByteArray("shipped"));
        QVERIFY(write(to, "the user's converters"));
        QVERIFY(write(from, "shipped, newer"));
        QCOMPARE(runCopy(), 0);
        QCOMPARE(read(to), QByteArray("the user's converters"));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestShippedData)
#include "tst_shippeddata.moc"
