// The converter sheet's model without a window: loading a block, converting on a typed value,
// configure mode, finishing, Cancel, Clear, import and the records that Save writes.

#include "converter/ConverterSheet.h"
#include "format/Format.h"
#include "store/DataFile.h"
#include "support/TestDataFile.h"

#include <QTest>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

using namespace crvn;
using namespace crvn::converter;

namespace
{

// One unit record as three C strings, in the order the record stores them: flag, name, factor.
struct Unit {
    const char* flag;
    const char* name;
    const char* factor;
};

// A converter's unit records: the units given, then blank records, as a fresh file has them.
UnitRecords unitsOf(std::initializer_list<Unit> units)
{
    // Every record starts as an empty UnitRecord rather than no record, so rows past the given
    // units read as blank, not as unreadable.
    UnitRecords records;
    records.fill(UnitRecord{});
    int i = 0;
    // The units fill records 0, 1, 2 and so on, in the order given.
    for (const Unit& u : units)
        records[i++] = UnitRecord{QString::fromUtf8(u.flag), QString::fromUtf8(u.name),
                                  QString::fromUtf8(u.factor)};
    return records;
}

// A metre base unit and a few awkward rows.
UnitRecords lengthUnits()
{
    // Rows 0 to 2 convert. Rows 3 to 5 are shown but have a blank factor, a zero factor and a
    // factor that is no number.
    return unitsOf({{"1", "metre", "1"},
                    {"1", "centimetre", "100"},
                    {"1", "inch", "39.37007874"},
                    {"1", "no factor", ""},
                    {"1", "zero", "0"},
                    {"1", "not a number", "abc"}});
}

// Units alpha, beta (hidden), gamma.
UnitRecords shortUnits()
{
    // Flag "0" leaves beta out in normal mode, so gamma moves up to row 1 there.
    return unitsOf({{"1", "alpha", "1"}, {"0", "beta", "2"}, {"1", "gamma", "3"}});
}

// A title record reuses the unit layout: flag "1", the converter's title in the name and the
// decimal choice in the factor's place.
UnitRecord title(const char* text, const char* choice = "Default")
{
    return UnitRecord{QStringLiteral("1"), QString::fromUtf8(text), QString::fromUtf8(choice)};
}

// Loads a fresh sheet with choice "2" and converter 6 unless told otherwise.
ConverterSheet loaded(const UnitRecords& units, const char* choice = "2", int converter = 6)
{
    ConverterSheet sheet;
    sheet.load(converter, title("Length", choice), units);
    return sheet;
}

// Collects one text field from rows 0 to rows - 1 through a pointer to member. The default of 6
// covers the units of lengthUnits.
QStringList column(const ConverterSheet& sheet, QString SheetRow::*field, int rows = 6)
{
    QStringList texts;
    for (int r = 0; r < rows; ++r)
        texts.append(sheet.row(r).*field);
    return texts;
}

QList<bool> shownFlags(const ConverterSheet& sheet, int rows)
{
    QList<bool> shown;
    for (int r = 0; r < rows; ++r)
        shown.append(sheet.row(r).shown);
    return shown;
}

// Compares encoded bytes, so cutting to field width and padding are checked too, not just the
// QString fields.
QByteArray bytesOf(const UnitRecord& record)
{
    const RawRecord raw = encode(record);
    return QByteArray(raw.data(), kRecordSize);
}

// The records of a save, each as the store writes it, by record number.
QMap<int, QByteArray> recordsOf(const RecordChanges& changes)
{
    // Keyed by record number, so the map sorts the records and firstKey is the lowest record
    // written.
    QMap<int, QByteArray> records;
    for (const auto& [record, raw] : changes.records())
        records.insert(record, QByteArray(raw.data(), kRecordSize));
    return records;
}

} // namespace

// Drives ConverterSheet with no widget. Calls to load, type, configure, finish and cancel stand in
// for what the window would do.
class TestConverterSheet : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts in en_US. Tests with a locale column then set their own default.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void loadPutsShownUnitsInRows_data();
    void loadPutsShownUnitsInRows();
    void loadColoursRows();
    void loadKeepsTitleOfUnreadableRecord();
    void conversion_data();
    void conversion();
    void conversionSkipsWhatIsNoNumber();
    void resultThatCannotBeShownEmptiesItsRow_data();
    void resultThatCannotBeShownEmptiesItsRow();
    void textThatIsNoNumberEmptiesTheResults_data();
    void textThatIsNoNumberEmptiesTheResults();
    void inksAfterTyping();
    void aNewChoiceReformsTheValues_data();
    void aNewChoiceReformsTheValues();
    void overflowEmptiesItsUnitAlone_data();
    void overflowEmptiesItsUnitAlone();
    void tooLargeIsToldAsSuch_data();
    void tooLargeIsToldAsSuch();
    void unusableFactorsComputeNothing_data();
    void unusableFactorsComputeNothing();
    void saveRefusesUnusableFactors_data();
    void saveRefusesUnusableFactors();
    void leavingConfigureModeConvertsAgain_data();
    void leavingConfigureModeConvertsAgain();
    void configureShowsEveryUnitInItsRow();
    void typingAFactorShowsTheUnit();
    void finishHidesUncheckedUnits();
    void saveWritesTheWholeBlock();
    void textsAreCutToTheirFields();
    void clearThenSaveStoresAnEmptyConverter();
    void cancelKeepsTitleAndValues();
    void unsavedEdits_data();
    void unsavedEdits();
    void importIsSavedAsTheShippedBlock();
    void cancelUndoesAnImport();
    void importNeedsConfigureMode();
    void rowOfUnit_data();
    void rowOfUnit();
    void tabStopsAtRowsThatShowAUnit_data();
    void tabStopsAtRowsThatShowAUnit();
};

void TestConverterSheet::loadPutsShownUnitsInRows_data()
{
    QTest::addColumn<bool>("configure");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<bool>>("shown");

    // Both rows expect the same names, because a load ends configure mode whatever mode the sheet
    // was in.
    QTest::newRow("normal: hidden and unreadable flags left out, later units move up")
        << false << QStringList({"alpha", "gamma", "", ""})
        << QList<bool>{true, true, false, false};
    QTest::newRow("loaded in configure mode: the mode ends, hidden units left out")
        << true << QStringList({"alpha", "gamma", "", ""}) << QList<bool>{true, true, false, false};
}

void TestConverterSheet::loadPutsShownUnitsInRows()
{
    QFETCH(bool, configure);
    QFETCH(QStringList, names);
    QFETCH(QList<bool>, shown);
    UnitRecords units = shortUnits();
    // Unit 3's flag "x" reads as neither shown nor hidden, and unit 4 has no record at all. Both
    // are left out like beta, so only alpha and gamma show.
    units[3] = UnitRecord{QStringLiteral("x"), QStringLiteral("delta"), QStringLiteral("4")};
    units[4] = std::nullopt; // a record that cannot be read
    ConverterSheet sheet;
    if (configure)
        sheet.configure(unitsOf({}));
    // Title and choice carry blanks that load trims off. The trimmed "Sci 2" is then an exact
    // choice with a pattern.
    sheet.load(10, title("  Short  ", " Sci 2 "), units);

    QCOMPARE(sheet.converter(), 10);
    QCOMPARE(sheet.title(), QStringLiteral("Short"));
    QCOMPARE(sheet.decimalChoice(), QStringLiteral("Sci 2"));
    QCOMPARE(column(sheet, &SheetRow::name, 4), names);
    QCOMPARE(shownFlags(sheet, 4), shown);
    // A load starts with no value in any row.
    QCOMPARE(column(sheet, &SheetRow::value, 4), QStringList({"", "", "", ""}));
    // Configure mode belongs to the converter it was entered for.
    QVERIFY(!sheet.isConfiguring());
}

// The inks that load gives before anything is typed. The base unit's name and factor are red, and
// a shown unit with a blank factor is magenta. All other rows are plain.
void TestConverterSheet::loadColoursRows()
{
    const ConverterSheet sheet = loaded(lengthUnits());
    QCOMPARE(sheet.row(0).ink, Ink::Red); // the base unit
    QCOMPARE(sheet.row(0).factorInk, Ink::Red);
    QCOMPARE(sheet.row(1).ink, Ink::Plain);
    QCOMPARE(sheet.row(3).ink, Ink::Magenta); // shown without a factor
    QCOMPARE(sheet.row(3).factorInk, Ink::Magenta);
    QCOMPARE(sheet.row(5).ink, Ink::Plain);  // a factor that is no number
    QCOMPARE(sheet.row(30).ink, Ink::Plain); // no unit
}

// A title record that cannot be read keeps the previous title and choice. The converter number and
// the units still change, and typed values are cleared.
void TestConverterSheet::loadKeepsTitleOfUnreadableRecord()
{
    ConverterSheet sheet = loaded(lengthUnits());
    sheet.setValue(2, QStringLiteral("7"));
    sheet.load(7, std::nullopt, shortUnits());
    QCOMPARE(sheet.title(), QStringLiteral("Length"));
    QCOMPARE(sheet.decimalChoice(), QStringLiteral("2"));
    QCOMPARE(sheet.converter(), 7);
    QCOMPARE(sheet.row(2).value, QString());
}

// Each row types into one unit and checks the metre, centimetre and inch rows. The typed row shows
// its text as typed, never re-formed.
void TestConverterSheet::conversion_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected"); // rows 0..2: metre, centimetre, inch

    // 2 in is 1 x 2 / 39.37007874 = 0.0508 m, shown with two decimals as "0.05", and 5.08 cm.
    QTest::newRow("2 inches, two decimals")
        << "en_US"
        << "2" << 2 << "2" << QStringList({"0.05", "5.08", "2"});
    QTest::newRow("general form, the product first")
        << "en_US"
        << "Default" << 1 << "254"
        << QStringList({fmt::generalForm(1 * 254.0 / 100), "254",
                        fmt::generalForm(39.37007874 * 254.0 / 100)});
    // 12.3456 m is 1234.56 cm, "1.235 E03", and 486.04 in, "4.860 E02". Positive exponents have no
    // sign and two digits.
    QTest::newRow("Sci 3, large") << "en_US"
                                  << "Sci 3" << 0 << "12.3456"
                                  << QStringList({"12.3456", "1.235 E03", "4.860 E02"});
    // 0.04 cm is 0.0004 m, shown as "4.000 E-04".
    QTest::newRow("Sci 3, small") << "en_US"
                                  << "Sci 3" << 1 << "0.04"
                                  << QStringList({"4.000 E-04", "0.04", "1.575 E-02"});
    // Choice "0" rounds to whole numbers and groups thousands, so 3937.007874 in shows as "3,937".
    QTest::newRow("grouped") << "en_US"
                             << "0" << 0 << "100" << QStringList({"100", "10,000", "3,937"});
    QTest::newRow("choice exactly Sci 2")
        << "en_US"
        << "Sci 2" << 0 << "2.5" << QStringList({"2.5", "2.50 E02", "9.84 E01"});
    // A choice that is not exactly in the list falls back to the general form, as "Default" does.
    QTest::newRow("choice in lower case: general form")
        << "en_US"
        << "sci 2" << 0 << "2.5" << QStringList({"2.5", "250", "98.42519685"});
    QTest::newRow("choice with a leading blank: general form")
        << "en_US"
        << " Sci 2" << 0 << "2.5" << QStringList({"2.5", "250", "98.42519685"});
    // Fourteen decimals pad with zeros past the digits the factor carries.
    QTest::newRow("fourteen decimals")
        << "en_US"
        << "14" << 0 << "2.5" << QStringList({"2.5", "250.00000000000000", "98.42519685000000"});
    // Stored factors keep their point under de_DE. The typed value and the results use the German
    // comma, with the point as the group mark.
    QTest::newRow("German: factors with a point, values German")
        << "de_DE"
        << "2" << 0 << "2,5" << QStringList({"2,5", "250,00", "98,43"});
    QTest::newRow("German: grouped result")
        << "de_DE"
        << "2" << 0 << "250" << QStringList({"250", "25.000,00", "9.842,52"});
}

void TestConverterSheet::conversion()
{
    QFETCH(QString, locale);
    QFETCH(QString, choice);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QLocale::setDefault(QLocale(locale));
    ConverterSheet sheet = loaded(lengthUnits());
    // The choice is set before typing, so the first conversion already uses its pattern.
    sheet.setDecimalChoice(choice);
    sheet.type(row, typed);
    QCOMPARE(column(sheet, &SheetRow::value, 3), expected);
}

void TestConverterSheet::conversionSkipsWhatIsNoNumber()
{
    // Typing 100 cm gives 1 x 100 / 100 = 1 m and 39.37007874 x 100 / 100 = 39.37 in.
    ConverterSheet sheet = loaded(lengthUnits());
    sheet.type(1, QStringLiteral("100"));
    // Blank, 0 and not a number: no factor to convert with, nothing computed.
    QCOMPARE(column(sheet, &SheetRow::value), QStringList({"1.00", "100", "39.37", "", "", ""}));
    const QStringList before = column(sheet, &SheetRow::value);

    // A row whose factor is blank loses what is typed into it; no other row changes.
    sheet.type(3, QStringLiteral("7"));
    QCOMPARE(column(sheet, &SheetRow::value), before);
    // Factor 0 in the typed row: the typed text stays, and no other row keeps a value that no
    // factor gives (5 m = 2 km = 500 cm is never on screen).
    sheet.type(4, QStringLiteral("5"));
    QCOMPARE(column(sheet, &SheetRow::value), QStringList({"", "", "", "", "5", ""}));
    sheet.type(5, QStringLiteral("2"));
    QCOMPARE(column(sheet, &SheetRow::value), QStringList({"", "", "", "", "", "2"}));
    // A new choice re-forms the values on screen at once.
    sheet.type(1, QStringLiteral("100"));
    sheet.setDecimalChoice(QStringLiteral("5"));
    QCOMPARE(sheet.pattern(), QStringLiteral("##,##0.00000"));
    // Only computed rows take the five decimals. The typed "100" stays as typed.
    QCOMPARE(sheet.row(0).value, QStringLiteral("1.00000"));
    QCOMPARE(sheet.row(1).value, QStringLiteral("100"));
    // A result too large for a number empties its row rather than leaving the value of the
    // earlier text; the other rows go on.
    sheet.type(0, QStringLiteral("2e306")); // 100 x 2e306 overflows
    // 100 x 2e306 = 2e308, over the largest double, so the centimetre row is emptied. The inch
    // row, at about 7.87e307, is still shown.
    QCOMPARE(sheet.row(1).value, QString());
    QCOMPARE(sheet.row(2).value,
             fmt::formatNumber(39.37007874 * 2e306, QStringLiteral("##,##0.00000")));
    // A product too large on its way does not empty a result that fits: 39.37 x 1e307 / 100.
    sheet.type(1, QStringLiteral("1e307"));
    QCOMPARE(sheet.row(0).value, fmt::formatNumber(1e305, QStringLiteral("##,##0.00000")));
    QCOMPARE(sheet.row(2).value,
             fmt::formatNumber(39.37007874 * 1e305, QStringLiteral("##,##0.00000")));
}

// An overflowed row must not keep an earlier value, and it must fill again once a value fits.
void TestConverterSheet::resultThatCannotBeShownEmptiesItsRow_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("first");        // typed into the metre row
    QTest::addColumn<QString>("second");       // typed over it
    QTest::addColumn<QStringList>("expected"); // metre, centimetre, inch, no factor, nanometre

    // 1e300 m is 1e309 nm, over the largest double, so the nanometre row is empty even though it
    // held 1e39 after 1e30.
    QTest::newRow("en_US: 1e300 metres after 1e30")
        << "en_US"
        << "1e30"
        << "1e300" << QStringList({"1e300", "1.000 E302", "3.937 E301", "", ""});
    // Typing 2 after 1e300 brings the emptied row back: 1e9 x 2 / 1 = 2e9, shown as "2.000 E09".
    QTest::newRow("en_US: back to a small number")
        << "en_US"
        << "1e300"
        << "2" << QStringList({"2", "2.000 E02", "7.874 E01", "", "2.000 E09"});
    QTest::newRow("de_DE: 1e300 metres after 1e30")
        << "de_DE"
        << "1e30"
        << "1e300" << QStringList({"1e300", "1,000 E302", "3,937 E301", "", ""});
    QTest::newRow("de_DE: back to a small number")
        << "de_DE"
        << "1e300"
        << "2,5" << QStringList({"2,5", "2,500 E02", "9,843 E01", "", "2,500 E09"});
}

void TestConverterSheet::resultThatCannotBeShownEmptiesItsRow()
{
    QFETCH(QString, locale);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, expected);
    QLocale::setDefault(QLocale(locale));
    ConverterSheet sheet = loaded(unitsOf({{"1", "metre", "1"},
                                           {"1", "centimetre", "100"},
                                           {"1", "inch", "39.37007874"},
                                           {"1", "no factor", ""},
                                           {"1", "nanometre", "1000000000"}}),
                                  "Sci 3");
    // The first value fills every row with a factor, so an empty row after the second value shows
    // that the second one emptied it.
    sheet.type(0, first);
    sheet.type(0, second);
    QCOMPARE(column(sheet, &SheetRow::value, 5), expected);
}

// marked is the notANumber flag on the typed row. It is false for texts that more typing could
// still turn into a number (empty, a lone sign, "1e", "1,"). It is true for the others, such as
// "1,5" under en_US.
void TestConverterSheet::textThatIsNoNumberEmptiesTheResults_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed"); // into the centimetre row, after "12345"
    QTest::addColumn<bool>("marked");   // typing more cannot make it a number
    QTest::newRow("en_US: empty") << "en_US"
                                  << "" << false;
    QTest::newRow("en_US: lone minus") << "en_US"
                                       << "-" << false;
    QTest::newRow("en_US: lone plus") << "en_US"
                                      << "+" << false;
    QTest::newRow("en_US: exponent to come") << "en_US"
                                             << "1e" << false;
    QTest::newRow("en_US: group to come") << "en_US"
                                          << "1," << false;
    QTest::newRow("en_US: decimal comma") << "en_US"
                                          << "1,5" << true;
    QTest::newRow("en_US: blank inside") << "en_US"
                                         << "1 234" << true;
    QTest::newRow("en_US: letters") << "en_US"
                                    << "x" << true;
    // Under de_DE the comma is the decimal mark, so a comma before a point, as in English
    // grouping, does not read.
    QTest::newRow("de_DE: English grouping") << "de_DE"
                                             << "12,345.6" << true;
    QTest::newRow("de_DE: lone minus") << "de_DE"
                                       << "-" << false;
    QTest::newRow("fr_FR: point after a comma") << "fr_FR"
                                                << "1,5.2" << true;
    // de_CH uses a point for decimals, so the comma of "1,5" is refused there as it is in en_US.
    QTest::newRow("de_CH: decimal comma") << "de_CH"
                                          << "1,5" << true;
}

// No row keeps the value of an earlier text next to one that is no number; only the typed row is
// marked, and only when typing more cannot mend it.
void TestConverterSheet::textThatIsNoNumberEmptiesTheResults()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(bool, marked);
    QLocale::setDefault(QLocale(locale));
    ConverterSheet sheet = loaded(lengthUnits());
    // A number first, so every row holds a value that the text below must then remove.
    sheet.type(1, QStringLiteral("12345"));
    QVERIFY(!sheet.row(0).value.isEmpty());
    sheet.type(1, typed);
    // Every other row is emptied, and the typed row keeps exactly the text given.
    QCOMPARE(column(sheet, &SheetRow::value, 3), QStringList({"", typed, ""}));
    QCOMPARE(sheet.row(1).notANumber, marked);
    QCOMPARE(sheet.row(0).notANumber, false);
    // The next number fills the rows again and lifts the mark.
    sheet.type(1, QStringLiteral("100"));
    // The expected text is built through QLocale, so the two decimals follow the row's locale:
    // "1.00" in en_US, "1,00" in de_DE.
    QCOMPARE(sheet.row(0).value, QLocale().toString(1.0, 'f', 2));
    QCOMPARE(sheet.row(1).notANumber, false);
}

void TestConverterSheet::inksAfterTyping()
{
    ConverterSheet sheet = loaded(lengthUnits());
    // "x" is no number, yet the inks change as they would for a number.
    sheet.type(2, QStringLiteral("x")); // not a number: the inks still change
    QCOMPARE(sheet.row(2).ink, Ink::Blue);
    QCOMPARE(sheet.row(1).ink, Ink::Black);
    QCOMPARE(sheet.row(3).ink, Ink::Black); // magenta at load
    // Only the name's ink turns black. The factor ink keeps the magenta of a missing factor.
    QCOMPARE(sheet.row(3).factorInk, Ink::Magenta);
    QCOMPARE(sheet.row(30).ink, Ink::Black);
    QCOMPARE(sheet.row(0).ink, Ink::Red);
    QCOMPARE(sheet.row(0).factorInk, Ink::Red);

    // The base unit stays red while it is the typed row; the previous one turns black.
    sheet.type(0, QStringLiteral("1"));
    QCOMPARE(sheet.row(0).ink, Ink::Red);
    QCOMPARE(sheet.row(2).ink, Ink::Black);
}

// Builds one row per entry of decimalChoices(). The expected texts are formed under an explicit
// en_US locale, so they do not depend on the default locale when the table is built.
void TestConverterSheet::aNewChoiceReformsTheValues_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed"); // into the centimetre row
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("expected"); // metre, centimetre, inch

    // Every choice of the list, from "2".
    for (const QString& choice : decimalChoices()) {
        const QString pattern = decimalPattern(choice);
        QTest::addRow("en_US %s", qPrintable(choice))
            << "en_US"
            << "254" << choice
            << QStringList(
                   {fmt::formatNumber(1 * 254.0 / 100, pattern, QLocale(u"en_US"_qs)), "254",
                    fmt::formatNumber(39.37007874 * 254.0 / 100, pattern, QLocale(u"en_US"_qs))});
    }
    // 254,5 cm is 2.545 m, "2,545 E00", and about 100.197 in, "1,002 E02", with German commas.
    QTest::newRow("de_DE Sci 3") << "de_DE"
                                 << "254,5"
                                 << "Sci 3" << QStringList({"2,545 E00", "254,5", "1,002 E02"});
    // 39.37007874 x 254 / 100 = 99.9999999996, shown in general form because "sci 3" is not a
    // choice.
    QTest::newRow("en_US a text that is no choice: general form")
        << "en_US"
        << "254"
        << "sci 3" << QStringList({"2.54", "254", "99.9999999996"});
    // With no number in the typed row, a new choice leaves every computed row empty.
    QTest::newRow("en_US no number typed: nothing to re-form")
        << "en_US"
        << "abc"
        << "Sci 3" << QStringList({"", "abc", ""});
}

// The values on screen take a new "Decimal" choice at once; the typed text stays as typed.
void TestConverterSheet::aNewChoiceReformsTheValues()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, choice);
    QFETCH(QStringList, expected);
    QLocale::setDefault(QLocale(locale));
    ConverterSheet sheet = loaded(lengthUnits(), "2");
    sheet.type(1, typed);
    sheet.setDecimalChoice(choice);
    QCOMPARE(column(sheet, &SheetRow::value, 3), expected);
    // The typed row stays blue, since changing the choice does not recolour it.
    QCOMPARE(sheet.row(1).ink, Ink::Blue);
}

// One row for each built-in converter 1 to 33 and each of four values: two large ones of either
// sign, and two below the normal doubles.
void TestConverterSheet::overflowEmptiesItsUnitAlone_data()
{
    QTest::addColumn<int>("converter");
    QTest::addColumn<QString>("typed");
    // Every built-in converter, typed a value near each end of the doubles into each unit.
    for (int n = 1; n <= 33; ++n) {
        for (const char* typed : {"1e306", "-4.5e300", "1e-320", "3e-310"})
            QTest::addRow("converter %d %s", n, typed) << n << typed;
    }
}

// A result that overflows empties its own row and no other; one below the normal doubles is the
// double nearest the exact quotient, shown in its own digits.
void TestConverterSheet::overflowEmptiesItsUnitAlone()
{
    QFETCH(int, converter);
    QFETCH(QString, typed);
    // The path of the shipped data file. An empty path fails the test instead of skipping it.
    const QString shipped = test::shippedDataFile();
    QVERIFY2(!shipped.isEmpty(), "the shipped data file was not built");
    test::TestDataFile data(shipped);
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    // The converter's stored unit records. The same records drive load and rowOfUnit below.
    const UnitRecords units = readUnitRecords(file, converter);
    const std::string digits = typed.toStdString();
    long double value = 0;
    QVERIFY(std::from_chars(digits.data(), digits.data() + digits.size(), value).ec == std::errc());

    int typedUnits = 0;
    // A fresh sheet for each unit, so a value typed into an earlier unit cannot carry into this
    // check.
    for (int unit = 0; unit < kRowCount; ++unit) {
        ConverterSheet sheet;
        sheet.load(converter, title("Built in", "Default"), units);
        const int row = sheet.rowOfUnit(unit, units);
        // Units that take no row or have no usable factor cannot give results, so they are
        // skipped.
        if (row < 0 || !usableFactor(sheet.row(row).factor))
            continue;
        ++typedUnits;
        sheet.type(row, typed);
        const double edited = *usableFactor(sheet.row(row).factor);
        for (int r = 0; r < kRowCount; ++r) {
            const SheetRow& shown = sheet.row(r);
            const auto factor = usableFactor(shown.factor);
            // The typed row shows the typed text, not a result.
            if (r == row)
                continue;
            // A row with no usable factor never shows a computed value.
            if (!factor) {
                QCOMPARE(shown.value, QString());
                continue;
            }
            // The exact quotient, formed in long double with the row's factor first, decides
            // whether the row must be empty.
            const long double exact = static_cast<long double>(*factor) * value / edited;
            const bool overflows = std::fabs(exact) > static_cast<long double>(DBL_MAX);
            QVERIFY2(shown.value.isEmpty() == overflows,
                     qPrintable(sheet.row(row).name + QStringLiteral(" to ") + shown.name +
                                QStringLiteral(": ") + shown.value));
            if (overflows)
                continue;
            const double nearest = double(exact);
            const auto read = fmt::toNumber(shown.value);
            QVERIFY2(read, qPrintable(shown.value));
            // Below the normal doubles, the shortest digits of the double when they are no more
            // than 15: they read back as it.
            const bool ownDigits = nearest != 0 && std::fabs(nearest) < DBL_MIN &&
                                   QString::number(nearest, 'e', QLocale::FloatingPointShortest)
                                           .section(QLatin1Char('e'), 0, 0)
                                           .remove(QLatin1Char('.'))
                                           .remove(QLatin1Char('-'))
                                           .size() <= 15;
            // Shortest digits of at most 15 must read back as the very same double. Other results
            // may be rounded in their text, so only a relative error of 1e-14 is allowed.
            if (ownDigits)
                QVERIFY2(*read == nearest,
                         qPrintable(shown.name + QStringLiteral(": ") + shown.value));
            else
                QVERIFY2(std::fabs(*read - nearest) <= 1e-14 * std::fabs(nearest),
                         qPrintable(shown.name + QStringLiteral(": ") + shown.value));
        }
    }
    // More than one unit must have been typed into, so a converter whose units were all skipped
    // fails instead of passing with nothing checked.
    QVERIFY(typedUnits > 1);
}

// Each row types into the centimetre row after "12345". tooLarge and notANumber are the two marks
// the typed row can carry.
void TestConverterSheet::tooLargeIsToldAsSuch_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed"); // into the centimetre row, after "12345"
    QTest::addColumn<bool>("tooLarge");
    QTest::addColumn<bool>("notANumber");
    for (const char* l : {"en_US", "de_DE"}) {
        const auto row = [l](const char* typed, bool tooLarge, bool notANumber) {
            QTest::addRow("%s %s", l, typed)
                << QString::fromLatin1(l) << QString::fromUtf8(typed) << tooLarge << notANumber;
        };
        // 1e400, -1e309 and 2e308 all read as numbers past the largest double, whatever their
        // sign.
        row("1e400", true, false);
        row("-1e309", true, false);
        row("2e308", true, false);
        // A letter after the exponent makes the text no number at all.
        row("1e40x", false, true);
        // "1e" carries neither mark, because more digits can still follow.
        row("1e", false, false);
    }
    // Under de_DE the comma is the decimal mark, so "1,5e999" is 1.5e999 and too large. Under
    // en_US the same text is no number.
    QTest::newRow("de_DE 1,5e999") << "de_DE"
                                   << "1,5e999" << true << false;
    QTest::newRow("en_US 1,5e999") << "en_US"
                                   << "1,5e999" << false << true;
}

// A number too large for a double empties every other row as a text that is no number does, and
// is told as too large, not as no number.
void TestConverterSheet::tooLargeIsToldAsSuch()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(bool, tooLarge);
    QFETCH(bool, notANumber);
    QLocale::setDefault(QLocale(locale));
    ConverterSheet sheet = loaded(lengthUnits());
    sheet.type(1, QStringLiteral("12345"));
    sheet.type(1, typed);
    // Either mark empties every other row and keeps the typed text.
    QCOMPARE(column(sheet, &SheetRow::value, 3), QStringList({"", typed, ""}));
    QCOMPARE(sheet.row(1).tooLarge, tooLarge);
    QCOMPARE(sheet.row(1).notANumber, notANumber);
    QVERIFY(!sheet.row(0).tooLarge);
    // The next number that reads clears both marks from the typed row.
    sheet.type(1, QStringLiteral("100"));
    QVERIFY(!sheet.row(1).tooLarge);
    QVERIFY(!sheet.row(1).notANumber);
}

namespace
{

// The factor forms that no conversion can use, each with the fault Save names.
void addUnusableFactorRows()
{
    // Shared by the two tests below: every form under both locales, with the expected fault as an
    // int.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<int>("fault");
    // Zero in any spelling, negatives and 1e-400 (which reads as zero) are NotAboveZero. Words,
    // infinities and NaN are NotANumber. Overflow of either sign is TooLarge.
    const struct {
        const char* factor;
        FactorFault fault;
    } forms[] = {
        {"0", FactorFault::NotAboveZero},      {"0.0", FactorFault::NotAboveZero},
        {"-0", FactorFault::NotAboveZero},     {"-1", FactorFault::NotAboveZero},
        {"-0.001", FactorFault::NotAboveZero}, {"1e-400", FactorFault::NotAboveZero},
        {"abc", FactorFault::NotANumber},      {"12abc", FactorFault::NotANumber},
        {"inf", FactorFault::NotANumber},      {"-Infinity", FactorFault::NotANumber},
        {"nan", FactorFault::NotANumber},      {"1e400", FactorFault::TooLarge},
        {"-1e309", FactorFault::TooLarge},
    };
    for (const char* l : {"en_US", "de_DE"}) {
        for (const auto& form : forms)
            QTest::addRow("%s \"%s\"", l, form.factor)
                << QString::fromLatin1(l) << QString::fromLatin1(form.factor) << int(form.fault);
    }
}

} // namespace

void TestConverterSheet::unusableFactorsComputeNothing_data()
{
    addUnusableFactorRows();
}

// A stored factor that no conversion can use (another program wrote it) still loads; its unit
// shows nothing computed, and a value typed into it empties the other rows.
void TestConverterSheet::unusableFactorsComputeNothing()
{
    QFETCH(QString, locale);
    QFETCH(QString, factor);
    QLocale::setDefault(QLocale(locale));
    // bad holds the factor's bytes until the function ends, so the c_str pointer stays valid while
    // unitsOf turns it into a QString.
    const std::string bad = factor.toStdString();
    ConverterSheet sheet = loaded(
        unitsOf({{"1", "metre", "1"}, {"1", "kilometre", bad.c_str()}, {"1", "centimetre", "100"}}),
        "Default");
    QCOMPARE(column(sheet, &SheetRow::name, 3), QStringList({"metre", "kilometre", "centimetre"}));
    // The stored factor text is kept as it is, not cleared or rewritten.
    QCOMPARE(sheet.row(1).factor, factor);
    // 5 m is 500 cm. The kilometre row has no usable factor and stays empty.
    sheet.type(0, QStringLiteral("5"));
    QCOMPARE(column(sheet, &SheetRow::value, 3), QStringList({"5", "", "500"}));
    // Typing into the unusable row computes nothing, and no other row keeps the 500 cm from
    // before.
    sheet.type(1, QStringLiteral("2"));
    QCOMPARE(column(sheet, &SheetRow::value, 3), QStringList({"", "2", ""}));
    // 1 x 300 / 100 = 3 m.
    sheet.type(2, QStringLiteral("300"));
    QCOMPARE(column(sheet, &SheetRow::value, 3), QStringList({"3", "", "300"}));
}

void TestConverterSheet::saveRefusesUnusableFactors_data()
{
    addUnusableFactorRows();
}

// Save and "Finish Config." store no factor that no conversion can use: the row is marked and
// named with its fault; a blank factor keeps its meaning, and a corrected factor lifts the mark.
void TestConverterSheet::saveRefusesUnusableFactors()
{
    QFETCH(QString, locale);
    QFETCH(QString, factor);
    QFETCH(int, fault);
    QLocale::setDefault(QLocale(locale));
    const UnitRecords stored = shortUnits();
    ConverterSheet sheet = loaded(stored, "Default", 10);
    // Factors, names and checks are edited only after configure mode is entered.
    sheet.configure(stored);
    sheet.setFactor(1, factor);
    // Row 4 gets a name and a blank factor, which is allowed. Row 5 gets the bad factor with no
    // name, so the message must name it by number.
    sheet.setFactor(4, QString()); // blank: no value, nothing wrong
    sheet.setName(4, QStringLiteral("blank"));
    sheet.setName(5, QString());
    sheet.setFactor(5, factor);

    // One entry per row whose factor cannot be stored, in row order, which here is rows 1 and 5.
    const std::vector<RefusedFactor> refused = sheet.refuseUnusableFactors();
    QCOMPARE(int(refused.size()), 2);
    QCOMPARE(refused[0].row, 1);
    QCOMPARE(refused[0].name, QStringLiteral("beta"));
    QCOMPARE(refused[0].factor, factor);
    QCOMPARE(int(refused[0].fault), fault);
    QCOMPARE(refused[1].row, 5);
    // The refused row carries its fault in factorRefused, which is how the row is marked on
    // screen.
    QCOMPARE(int(sheet.row(1).factorRefused), fault);
    QCOMPARE(sheet.row(4).factorRefused, FactorFault::None);
    QCOMPARE(sheet.row(0).factorRefused, FactorFault::None);
    const QString message = refusedFactorsMessage(refused);
    QVERIFY2(message.contains(QStringLiteral("beta: \"%1\"").arg(factor)), qPrintable(message));
    // A row with no name is called "Unit" followed by its row number plus one, so row 5 is "Unit
    // 6".
    QVERIFY2(message.contains(QStringLiteral("Unit 6: \"%1\"").arg(factor)), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("Nothing was saved")));

    // Correcting row 1 lifts its mark at once, while row 5 stays marked until its own factor
    // changes.
    sheet.setFactor(1, QStringLiteral("2.5"));
    QCOMPARE(sheet.row(1).factorRefused, FactorFault::None);
    QCOMPARE(int(sheet.row(5).factorRefused), fault);
    // A factor of blanks only counts as blank, so nothing is left to refuse.
    sheet.setFactor(5, QStringLiteral(" "));
    QVERIFY(sheet.refuseUnusableFactors().empty());
}

void TestConverterSheet::leavingConfigureModeConvertsAgain_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("expected"); // alpha, gamma after leaving
    // Typing 6 into alpha (factor 1) gives gamma 3 x 6 / 1 = 18. Configure mode is then left in
    // one of three ways.
    QTest::newRow("finished with the typed unit's factor unchanged")
        << "finish" << QStringList({"6", "18.00"});
    // Cancel keeps the choice "1" set in configure mode, so 18 shows as "18.0" although the title
    // record passed to cancel says "2".
    QTest::newRow("cancelled, a new choice") << "cancel" << QStringList({"6", "18.0"});
    // The records given to finish carry a new factor for alpha, the typed unit, so no value is
    // left standing.
    QTest::newRow("finished with the typed unit's factor changed: nothing stays")
        << "changed" << QStringList({"", ""});
}

// No value stays that the factors or the choice on leaving configure mode would not give.
void TestConverterSheet::leavingConfigureModeConvertsAgain()
{
    QFETCH(QString, how);
    QFETCH(QStringList, expected);
    const UnitRecords stored = shortUnits();
    ConverterSheet sheet = loaded(stored, "2", 10);
    sheet.type(0, QStringLiteral("6"));
    QCOMPARE(column(sheet, &SheetRow::value, 2), QStringList({"6", "18.00"}));
    sheet.configure(stored);
    UnitRecords after = stored;
    if (how == QLatin1String("cancel"))
        sheet.setDecimalChoice(QStringLiteral("1"));
    if (how == QLatin1String("changed"))
        after[0]->value = QStringLiteral("2");
    // cancel also gets the title record to restore from, while finish gets only the unit records.
    if (how == QLatin1String("cancel"))
        sheet.cancel(title("Short", "2"), after);
    else
        sheet.finish(after);
    QCOMPARE(column(sheet, &SheetRow::value, 2), expected);
}

void TestConverterSheet::configureShowsEveryUnitInItsRow()
{
    ConverterSheet sheet = loaded(shortUnits());
    // 4 alpha gives gamma 3 x 4 / 1 = 12, shown in row 1 in normal mode as "12.00".
    sheet.type(0, QStringLiteral("4"));
    QCOMPARE(sheet.mode(), ConverterSheet::Mode::Normal);
    sheet.configure(shortUnits());
    QVERIFY(sheet.isConfiguring());
    // Configure mode puts each unit back in its own row, with its factor and its check.
    QCOMPARE(column(sheet, &SheetRow::name, 4), QStringList({"alpha", "beta", "gamma", ""}));
    QCOMPARE(column(sheet, &SheetRow::factor, 4), QStringList({"1", "2", "3", ""}));
    QCOMPARE(shownFlags(sheet, 4), (QList<bool>{true, false, true, false}));
    // Title, choice and values stay.
    QCOMPARE(sheet.title(), QStringLiteral("Length"));
    // Values stay with rows, not with units: row 1 now lists beta but still shows gamma's "12.00".
    QCOMPARE(sheet.row(1).value, QStringLiteral("12.00"));
    // Entering configure mode is not itself an edit.
    QVERIFY(!sheet.hasUnsavedEdits());
}

void TestConverterSheet::typingAFactorShowsTheUnit()
{
    ConverterSheet sheet = loaded(shortUnits());
    sheet.configure(shortUnits());
    QVERIFY(!sheet.row(5).shown);
    // Giving a factor to an empty row in configure mode checks its shown flag.
    sheet.setFactor(5, QStringLiteral("6"));
    QVERIFY(sheet.row(5).shown);
    sheet.setName(5, QStringLiteral("zeta"));
    // saved() takes the current state as stored before finish receives records matching it.
    sheet.saved();
    sheet.finish(unitsOf({{"1", "alpha", "1"},
                          {"0", "beta", "2"},
                          {"1", "gamma", "3"},
                          {"0", "", ""},
                          {"0", "", ""},
                          {"1", "zeta", "6"}}));
    // zeta, shown, comes right after alpha and gamma, with the hidden beta and the blank units
    // between them left out.
    QCOMPARE(column(sheet, &SheetRow::name, 4), QStringList({"alpha", "gamma", "zeta", ""}));
}

void TestConverterSheet::finishHidesUncheckedUnits()
{
    // Every unit is shown with factor i + 1, so every row converts.
    UnitRecords full;
    for (int i = 0; i < kRowCount; ++i)
        full[i] = UnitRecord{QStringLiteral("1"), QStringLiteral("Unit %1").arg(i),
                             QString::number(i + 1)};
    ConverterSheet sheet = loaded(full);
    // 1 in row 0 (factor 1) gives row 1 (factor 2) the value 2 x 1 / 1, shown as "2.00". The last
    // row is filled too.
    sheet.type(0, QStringLiteral("1"));
    const QString lastValue = sheet.row(48).value;
    sheet.configure(full);
    sheet.setShown(5, false);
    // block() puts the title record first and then one record per unit, so unit 5 is at index 1 +
    // 5.
    const std::vector<UnitRecord> block = sheet.block();
    QCOMPARE(block[1 + 5].flag, QStringLiteral("0"));
    QVERIFY(sheet.hasUnsavedEdits());
    // saved() clears the unsaved state without leaving configure mode.
    sheet.saved();
    QVERIFY(!sheet.hasUnsavedEdits());

    // finish receives the records as they would be stored, with unit 5 now hidden.
    full[5]->flag = QStringLiteral("0");
    sheet.finish(full);
    QVERIFY(!sheet.isConfiguring());
    // Unit 6 moves up into row 5, and each later unit moves up one row.
    QCOMPARE(sheet.row(5).name, QStringLiteral("Unit 6"));
    QCOMPARE(sheet.row(47).name, QStringLiteral("Unit 48"));
    // The row the hidden unit frees at the end is emptied; the values stay where they stand.
    QCOMPARE(sheet.row(48).name, QString());
    QCOMPARE(sheet.row(48).factor, QString());
    QCOMPARE(sheet.row(48).value, QString());
    QVERIFY(!lastValue.isEmpty());
    QCOMPARE(sheet.row(1).value, QStringLiteral("2.00"));
    // Row 5 was plain at load, and it is black here.
    QCOMPARE(sheet.row(5).ink, Ink::Black); // no row is recoloured
}

void TestConverterSheet::saveWritesTheWholeBlock()
{
    ConverterSheet sheet = loaded(shortUnits(), "2", 10);
    sheet.configure(shortUnits());
    sheet.setName(0, QStringLiteral("first"));
    sheet.setDecimalChoice(QStringLiteral("Sci 2"));

    // changes() holds every record of the converter's block, not only the edited ones, and the
    // lowest of them is the title record.
    const QMap<int, QByteArray> records = recordsOf(sheet.changes());
    QCOMPARE(records.size(), kBlockRecords);
    QCOMPARE(records.firstKey(), rec::kConverterTitle(10));
    // The choice set in configure mode goes into the title record's third field.
    QCOMPARE(records.value(rec::kConverterTitle(10)),
             bytesOf(UnitRecord{QStringLiteral("1"), QStringLiteral("Length"),
                                QStringLiteral("Sci 2")}));
    QCOMPARE(
        records.value(rec::kConverterUnit(10, 0)),
        bytesOf(UnitRecord{QStringLiteral("1"), QStringLiteral("first"), QStringLiteral("1")}));
    QCOMPARE(records.value(rec::kConverterUnit(10, 1)),
             bytesOf(UnitRecord{QStringLiteral("0"), QStringLiteral("beta"), QStringLiteral("2")}));
    // An unused row is written as an empty unit that is not shown.
    QCOMPARE(records.value(rec::kConverterUnit(10, 48)),
             bytesOf(UnitRecord{QStringLiteral("0"), QString(), QString()}));
}

void TestConverterSheet::textsAreCutToTheirFields()
{
    ConverterSheet sheet = loaded(shortUnits(), "2", 10);
    sheet.configure(shortUnits());
    sheet.setName(0, QString(40, QLatin1Char('n')));
    sheet.setFactor(0, QString(30, QLatin1Char('1')));
    const QByteArray record = recordsOf(sheet.changes()).value(rec::kConverterUnit(10, 0));
    // Names longer than 36 characters and factors longer than 22 are cut when encoded.
    QCOMPARE(record, bytesOf(UnitRecord{QStringLiteral("1"), QString(36, QLatin1Char('n')),
                                        QString(22, QLatin1Char('1'))}));
}

void TestConverterSheet::clearThenSaveStoresAnEmptyConverter()
{
    ConverterSheet sheet = loaded(shortUnits(), "2", 10);
    sheet.type(0, QStringLiteral("3"));
    sheet.configure(shortUnits());
    // clear empties the title and the units but keeps the choice and every typed value.
    sheet.clear();
    QCOMPARE(sheet.title(), QString());
    QCOMPARE(column(sheet, &SheetRow::name, 3), QStringList({"", "", ""}));
    QCOMPARE(shownFlags(sheet, 3), (QList<bool>{false, false, false}));
    QCOMPARE(sheet.row(1).value, QStringLiteral("9.00")); // values are not touched

    const std::vector<UnitRecord> block = sheet.block();
    // After clear, the title record keeps flag "1" and choice "2" with no title. Every unit record
    // has flag "0", no name and no factor.
    QCOMPARE(bytesOf(block[0]),
             bytesOf(UnitRecord{QStringLiteral("1"), QString(), QStringLiteral("2")}));
    for (int i = 1; i < kBlockRecords; ++i)
        QCOMPARE(bytesOf(block[i]), bytesOf(UnitRecord{QStringLiteral("0"), QString(), QString()}));
}

void TestConverterSheet::cancelKeepsTitleAndValues()
{
    ConverterSheet sheet = loaded(shortUnits());
    // 2 alpha gives gamma 3 x 2 / 1 = 6, shown in row 1 as "6.00".
    sheet.type(0, QStringLiteral("2"));
    sheet.configure(shortUnits());
    // Edits to the title, a name and a check, all made in configure mode.
    sheet.setTitle(QStringLiteral("Renamed"));
    sheet.setName(0, QStringLiteral("first"));
    sheet.setShown(2, false);
    sheet.cancel(title("Length"), shortUnits());
    QVERIFY(!sheet.isConfiguring());
    QVERIFY(!sheet.hasUnsavedEdits());
    // The stored units come back, the hidden one left out; the typed title stays.
    QCOMPARE(column(sheet, &SheetRow::name, 3), QStringList({"alpha", "gamma", ""}));
    QCOMPARE(shownFlags(sheet, 3), (QList<bool>{true, true, true}));
    QCOMPARE(sheet.title(), QStringLiteral("Renamed"));
    QCOMPARE(sheet.row(1).value, QStringLiteral("6.00"));
    QCOMPARE(sheet.row(2).value, QString()); // the freed row
}

void TestConverterSheet::unsavedEdits_data()
{
    // Each row names what is done after the load, and whether the sheet should then report unsaved
    // edits. The "blank" row loads an empty converter; all other rows load shortUnits.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("unsaved");

    QTest::newRow("name edited") << "en_US"
                                 << "name" << true;
    QTest::newRow("title edited") << "en_US"
                                  << "title" << true;
    QTest::newRow("unit hidden") << "en_US"
                                 << "hide" << true;
    QTest::newRow("German factor edited") << "de_DE"
                                          << "factor" << true;
    QTest::newRow("decimal choice edited") << "de_DE"
                                           << "decimal" << true;
    QTest::newRow("configuring without edits") << "en_US"
                                               << "none" << false;
    QTest::newRow("edits undone") << "en_US"
                                  << "undone" << false;
    QTest::newRow("edits saved") << "en_US"
                                 << "saved" << false;
    // After saved(), the stored state is the edited one, so going back to the loaded name "alpha"
    // is itself an edit.
    QTest::newRow("edits saved, then undone") << "en_US"
                                              << "saved, undone" << true;
    QTest::newRow("values typed in normal mode") << "en_US"
                                                 << "normal" << false;
    QTest::newRow("a blank converter configured without edits") << "en_US"
                                                                << "blank" << false;
    // Loading another converter drops the pending edits of the first.
    QTest::newRow("another converter opened in configure mode") << "en_US"
                                                                << "reloaded" << false;
    QTest::newRow("cancelled") << "en_US"
                               << "cancelled" << false;
}

void TestConverterSheet::unsavedEdits()
{
    QFETCH(QString, locale);
    QFETCH(QString, edit);
    QFETCH(bool, unsaved);
    QLocale::setDefault(QLocale(locale));
    const UnitRecords stored = edit == QLatin1String("blank") ? unitsOf({}) : shortUnits();
    ConverterSheet sheet = loaded(stored, "Default", 10);
    // Only "normal" stays out of configure mode. Every other row edits in configure mode.
    if (edit == QLatin1String("normal"))
        sheet.type(0, QStringLiteral("5"));
    else
        sheet.configure(stored);

    // These rows all start by renaming unit 0 to "first". The later steps undo, save, reload or
    // cancel on top of that rename.
    if (edit == QLatin1String("name") || edit.startsWith(QLatin1String("saved")) ||
        edit == QLatin1String("undone") || edit == QLatin1String("reloaded") ||
        edit == QLatin1String("cancelled"))
        sheet.setName(0, QStringLiteral("first"));
    if (edit == QLatin1String("undone"))
        sheet.setName(0, QStringLiteral("alpha"));
    if (edit.startsWith(QLatin1String("saved")))
        sheet.saved();
    if (edit == QLatin1String("saved, undone"))
        sheet.setName(0, QStringLiteral("alpha"));
    if (edit == QLatin1String("title"))
        sheet.setTitle(QStringLiteral("Brine"));
    if (edit == QLatin1String("factor"))
        sheet.setFactor(2, QStringLiteral("2,5"));
    if (edit == QLatin1String("decimal"))
        sheet.setDecimalChoice(QStringLiteral("Sci 2"));
    if (edit == QLatin1String("hide"))
        sheet.setShown(2, false);
    if (edit == QLatin1String("reloaded"))
        sheet.load(11, title("Other"), lengthUnits());
    if (edit == QLatin1String("cancelled"))
        sheet.cancel(title("Length"), stored);

    QCOMPARE(sheet.hasUnsavedEdits(), unsaved);
}

void TestConverterSheet::importIsSavedAsTheShippedBlock()
{
    // The text's units in their rows, the rows after them blank records, as blockOf gives them.
    ConverterText text;
    text.title = QStringLiteral("Mass");
    text.decimalChoice = QStringLiteral("Sci 3");
    // Three units: a shown one, a hidden one and a wholly blank one.
    text.units = {{true, QStringLiteral("Kilogram (kg)"), QStringLiteral("1")},
                  {false, QStringLiteral("Gram (g)"), QStringLiteral("1000")},
                  {false, QString(), QString()}};
    ConverterSheet sheet = loaded(lengthUnits(), "2", 7);
    sheet.configure(lengthUnits());
    // The import succeeds here because the sheet is in configure mode. It counts as an unsaved
    // edit until a save.
    QVERIFY(sheet.import(text));
    QVERIFY(sheet.isImported());
    QVERIFY(sheet.hasUnsavedEdits());
    QCOMPARE(sheet.title(), QStringLiteral("Mass"));
    QCOMPARE(sheet.decimalChoice(), QStringLiteral("Sci 3"));
    QCOMPARE(shownFlags(sheet, 3), (QList<bool>{true, false, false})); // the file's flag decides

    const std::vector<UnitRecord> expected = blockOf(text);
    const std::vector<UnitRecord> block = sheet.block();
    QCOMPARE(block.size(), expected.size());
    for (std::size_t i = 0; i < block.size(); ++i)
        QCOMPARE(bytesOf(block[i]), bytesOf(expected[i]));
    // Unit 3 lies past the text's units and is written as a default UnitRecord.
    QCOMPARE(bytesOf(block[1 + 3]), bytesOf(UnitRecord{}));
    // Reading the block back yields two units, because the blank third one does not come back.
    QCOMPARE(textOfBlock(block).units.size(), std::size_t(2));

    // A blank row given a unit is written as one.
    sheet.setName(3, QStringLiteral("Tonne (t)"));
    QCOMPARE(bytesOf(sheet.block()[1 + 3]),
             bytesOf(UnitRecord{QStringLiteral("0"), QStringLiteral("Tonne (t)"), QString()}));
}

void TestConverterSheet::cancelUndoesAnImport()
{
    ConverterText text;
    text.title = QStringLiteral("Mass");
    text.decimalChoice = QStringLiteral("Sci 3");
    text.units = {{true, QStringLiteral("Kilogram (kg)"), QStringLiteral("1")}};
    ConverterSheet sheet = loaded(shortUnits());
    sheet.configure(shortUnits());
    QVERIFY(sheet.import(text));
    // After an import, cancel brings back the title, choice and units it is given. A cancel
    // without an import keeps the typed title instead.
    sheet.cancel(title("Length", "2"), shortUnits());
    QVERIFY(!sheet.isImported());
    QCOMPARE(sheet.title(), QStringLiteral("Length"));
    QCOMPARE(sheet.decimalChoice(), QStringLiteral("2"));
    QCOMPARE(column(sheet, &SheetRow::name, 3), QStringList({"alpha", "gamma", ""}));
}

void TestConverterSheet::importNeedsConfigureMode()
{
    ConverterText text;
    text.title = QStringLiteral("Mass");
    ConverterSheet sheet = loaded(shortUnits());
    // In normal mode import is refused and leaves the sheet as loaded.
    QVERIFY(!sheet.import(text));
    QCOMPARE(sheet.title(), QStringLiteral("Length"));
    QVERIFY(!sheet.isImported());
}

// rowOfUnit maps a unit index to the row that shows it, using the records passed in, or gives -1.
void TestConverterSheet::rowOfUnit_data()
{
    QTest::addColumn<bool>("configure");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("row");
    QTest::newRow("normal: a unit after a hidden one moves up") << false << 2 << 1;
    QTest::newRow("normal: a hidden unit has no row") << false << 1 << -1;
    QTest::newRow("configure: every unit in its own row") << true << 2 << 2;
    QTest::newRow("no unit") << false << -1 << -1;
    // 49 lies past the last unit, so it has no row even in configure mode.
    QTest::newRow("past the last row") << true << 49 << -1;
}

void TestConverterSheet::rowOfUnit()
{
    QFETCH(bool, configure);
    QFETCH(int, unit);
    QFETCH(int, row);
    ConverterSheet sheet = loaded(shortUnits());
    if (configure)
        sheet.configure(shortUnits());
    QCOMPARE(sheet.rowOfUnit(unit, shortUnits()), row);
}

void TestConverterSheet::tabStopsAtRowsThatShowAUnit_data()
{
    // Each row names a set of units and a mode. The rows from 0 up to stops should stop the tab
    // key, and no others.
    QTest::addColumn<QString>("units");
    QTest::addColumn<bool>("configure");
    QTest::addColumn<int>("stops"); // rows 0 .. stops - 1 are stops, the rest are not

    QTest::newRow("normal: the shown units, a hidden one left out") << "short" << false << 2;
    // A unit with a name but no factor, or with a factor but no name, still counts as shown and
    // stops the tab key.
    QTest::newRow("normal: a name without a factor") << "name only" << false << 2;
    QTest::newRow("normal: a factor without a name") << "factor only" << false << 2;
    QTest::newRow("normal: an empty converter") << "empty" << false << 0;
    QTest::newRow("configure: every row") << "short" << true << kRowCount;
    QTest::newRow("configure: every row of an empty converter") << "empty" << true << kRowCount;
}

void TestConverterSheet::tabStopsAtRowsThatShowAUnit()
{
    QFETCH(QString, units);
    QFETCH(bool, configure);
    QFETCH(int, stops);
    // The unit sets that the table rows refer to by name.
    const QMap<QString, UnitRecords> converters{
        {"short", shortUnits()},
        {"name only", unitsOf({{"1", "alpha", "1"}, {"1", "no factor yet", ""}})},
        {"factor only", unitsOf({{"1", "alpha", "1"}, {"1", "", "2"}})},
        {"empty", unitsOf({})}};
    const UnitRecords& records = converters[units];
    ConverterSheet sheet = loaded(records);
    if (configure)
        sheet.configure(records);
    // In configure mode every row stops the tab key, even in an empty converter.
    for (int r = 0; r < kRowCount; ++r)
        QVERIFY2(sheet.isRowStop(r) == (r < stops), qPrintable(QString::number(r)));
    if (!configure)
        return;

    // Back in normal mode, the rows below the last shown unit are passed over again.
    sheet.finish(records);
    const int shown = units == QLatin1String("empty") ? 0 : 2;
    for (int r = 0; r < kRowCount; ++r)
        QVERIFY2(sheet.isRowStop(r) == (r < shown), qPrintable(QString::number(r)));
}

QTEST_MAIN(TestConverterSheet)
#include "tst_convertersheet.moc"
