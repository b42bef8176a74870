// The converter sheet's model without a window: loading a block, converting on a typed value,
// configure mode, finishing, Cancel, Clear, import and the records that Save writes.

#include "converter/ConverterSheet.h"
#include "format/Format.h"

#include <QTest>

using namespace crvn;
using namespace crvn::converter;

namespace
{

struct Unit {
    const char* flag;
    const char* name;
    const char* factor;
};

// A converter's unit records: the units given, then blank records, as a fresh file has them.
UnitRecords unitsOf(std::initializer_list<Unit> units)
{
    UnitRecords records;
    records.fill(UnitRecord{});
    int i = 0;
    for (const Unit& u : units)
        records[i++] = UnitRecord{QString::fromUtf8(u.flag), QString::fromUtf8(u.name),
                                  QString::fromUtf8(u.factor)};
    return records;
}

// A metre base unit and a few awkward rows.
UnitRecords lengthUnits()
{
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
    return unitsOf({{"1", "alpha", "1"}, {"0", "beta", "2"}, {"1", "gamma", "3"}});
}

UnitRecord title(const char* text, const char* choice = "Default")
{
    return UnitRecord{QStringLiteral("1"), QString::fromUtf8(text), QString::fromUtf8(choice)};
}

ConverterSheet loaded(const UnitRecords& units, const char* choice = "2", int converter = 6)
{
    ConverterSheet sheet;
    sheet.load(converter, title("Length", choice), units);
    return sheet;
}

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

QByteArray bytesOf(const UnitRecord& record)
{
    const RawRecord raw = encode(record);
    return QByteArray(raw.data(), kRecordSize);
}

// The records of a save, each as the store writes it, by record number.
QMap<int, QByteArray> recordsOf(const RecordChanges& changes)
{
    QMap<int, QByteArray> records;
    for (const auto& [record, raw] : changes.records())
        records.insert(record, QByteArray(raw.data(), kRecordSize));
    return records;
}

} // namespace

class TestConverterSheet : public QObject
{
    Q_OBJECT

private slots:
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

    QTest::newRow("normal: hidden and unreadable flags left out, later units move up")
        << false << QStringList({"alpha", "gamma", "", ""})
        << QList<bool>{true, true, false, false};
    QTest::newRow("configure: a hidden unit keeps its row, unchecked")
        << true << QStringList({"alpha", "beta", "gamma", ""})
        << QList<bool>{true, false, true, false};
}

void TestConverterSheet::loadPutsShownUnitsInRows()
{
    QFETCH(bool, configure);
    QFETCH(QStringList, names);
    QFETCH(QList<bool>, shown);
    UnitRecords units = shortUnits();
    units[3] = UnitRecord{QStringLiteral("x"), QStringLiteral("delta"), QStringLiteral("4")};
    units[4] = std::nullopt; // a record that cannot be read
    ConverterSheet sheet;
    if (configure)
        sheet.configure(unitsOf({}));
    sheet.load(10, title("  Short  ", " Sci 2 "), units);

    QCOMPARE(sheet.converter(), 10);
    QCOMPARE(sheet.title(), QStringLiteral("Short"));
    QCOMPARE(sheet.decimalChoice(), QStringLiteral("Sci 2"));
    QCOMPARE(column(sheet, &SheetRow::name, 4), names);
    QCOMPARE(shownFlags(sheet, 4), shown);
    QCOMPARE(column(sheet, &SheetRow::value, 4), QStringList({"", "", "", ""}));
}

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

void TestConverterSheet::conversion_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected"); // rows 0..2: metre, centimetre, inch

    QTest::newRow("2 inches, two decimals")
        << "en_US"
        << "2" << 2 << "2" << QStringList({"0.05", "5.08", "2"});
    QTest::newRow("general form, the product first")
        << "en_US"
        << "Default" << 1 << "254"
        << QStringList({fmt::generalForm(1 * 254.0 / 100), "254",
                        fmt::generalForm(39.37007874 * 254.0 / 100)});
    QTest::newRow("Sci 3, large") << "en_US"
                                  << "Sci 3" << 0 << "12.3456"
                                  << QStringList({"12.3456", "1.235 E03", "4.860 E02"});
    QTest::newRow("Sci 3, small") << "en_US"
                                  << "Sci 3" << 1 << "0.04"
                                  << QStringList({"4.000 E-04", "0.04", "1.575 E-02"});
    QTest::newRow("grouped") << "en_US"
                             << "0" << 0 << "100" << QStringList({"100", "10,000", "3,937"});
    QTest::newRow("choice exactly Sci 2")
        << "en_US"
        << "Sci 2" << 0 << "2.5" << QStringList({"2.5", "2.50 E02", "9.84 E01"});
    QTest::newRow("choice in lower case: general form")
        << "en_US"
        << "sci 2" << 0 << "2.5" << QStringList({"2.5", "250", "98.42519685"});
    QTest::newRow("choice with a leading blank: general form")
        << "en_US"
        << " Sci 2" << 0 << "2.5" << QStringList({"2.5", "250", "98.42519685"});
    QTest::newRow("fourteen decimals")
        << "en_US"
        << "14" << 0 << "2.5" << QStringList({"2.5", "250.00000000000000", "98.42519685000000"});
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
    sheet.setDecimalChoice(choice);
    sheet.type(row, typed);
    QCOMPARE(column(sheet, &SheetRow::value, 3), expected);
}

void TestConverterSheet::conversionSkipsWhatIsNoNumber()
{
    ConverterSheet sheet = loaded(lengthUnits());
    sheet.type(1, QStringLiteral("100"));
    QCOMPARE(column(sheet, &SheetRow::value),
             QStringList({"1.00", "100", "39.37", "", "0.00", ""})); // blank, 0, not a number
    const QStringList before = column(sheet, &SheetRow::value);

    // A row whose factor is blank loses what is typed into it; no other row changes.
    sheet.type(3, QStringLiteral("7"));
    QCOMPARE(column(sheet, &SheetRow::value), before);
    // Factor 0 in the typed row: nothing else changes, the typed text stays.
    sheet.type(4, QStringLiteral("5"));
    QCOMPARE(sheet.row(4).value, QStringLiteral("5"));
    QCOMPARE(column(sheet, &SheetRow::value, 3), before.mid(0, 3));
    // A new choice waits for the next typed value.
    sheet.setDecimalChoice(QStringLiteral("5"));
    QCOMPARE(sheet.pattern(), QStringLiteral("##,##0.00000"));
    QCOMPARE(sheet.row(0).value, before[0]);
    sheet.type(1, QStringLiteral("100"));
    QCOMPARE(sheet.row(0).value, QStringLiteral("1.00000"));
    // A result too large for a number empties its row rather than leaving the value of the
    // earlier text; the other rows go on.
    sheet.type(1, QStringLiteral("1e307")); // 39.37 x 1e307 overflows
    QCOMPARE(sheet.row(2).value, QString());
    QCOMPARE(sheet.row(0).value, fmt::formatNumber(1e305, QStringLiteral("##,##0.00000")));
}

void TestConverterSheet::resultThatCannotBeShownEmptiesItsRow_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("first");        // typed into the metre row
    QTest::addColumn<QString>("second");       // typed over it
    QTest::addColumn<QStringList>("expected"); // metre, centimetre, inch, no factor, nanometre

    QTest::newRow("en_US: 1e300 metres after 1e30")
        << "en_US"
        << "1e30"
        << "1e300" << QStringList({"1e300", "1.000 E302", "3.937 E301", "", ""});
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
    sheet.type(0, first);
    sheet.type(0, second);
    QCOMPARE(column(sheet, &SheetRow::value, 5), expected);
}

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
    QTest::newRow("de_DE: English grouping") << "de_DE"
                                             << "12,345.6" << true;
    QTest::newRow("de_DE: lone minus") << "de_DE"
                                       << "-" << false;
    QTest::newRow("fr_FR: point after a comma") << "fr_FR"
                                                << "1,5.2" << true;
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
    sheet.type(1, QStringLiteral("12345"));
    QVERIFY(!sheet.row(0).value.isEmpty());
    sheet.type(1, typed);
    QCOMPARE(column(sheet, &SheetRow::value, 3), QStringList({"", typed, ""}));
    QCOMPARE(sheet.row(1).notANumber, marked);
    QCOMPARE(sheet.row(0).notANumber, false);
    // The next number fills the rows again and lifts the mark.
    sheet.type(1, QStringLiteral("100"));
    QCOMPARE(sheet.row(0).value, QLocale().toString(1.0, 'f', 2));
    QCOMPARE(sheet.row(1).notANumber, false);
}

void TestConverterSheet::inksAfterTyping()
{
    ConverterSheet sheet = loaded(lengthUnits());
    sheet.type(2, QStringLiteral("x")); // not a number: the inks still change
    QCOMPARE(sheet.row(2).ink, Ink::Blue);
    QCOMPARE(sheet.row(1).ink, Ink::Black);
    QCOMPARE(sheet.row(3).ink, Ink::Black); // magenta at load
    QCOMPARE(sheet.row(3).factorInk, Ink::Magenta);
    QCOMPARE(sheet.row(30).ink, Ink::Black);
    QCOMPARE(sheet.row(0).ink, Ink::Red);
    QCOMPARE(sheet.row(0).factorInk, Ink::Red);

    // The base unit stays red while it is the typed row; the previous one turns black.
    sheet.type(0, QStringLiteral("1"));
    QCOMPARE(sheet.row(0).ink, Ink::Red);
    QCOMPARE(sheet.row(2).ink, Ink::Black);
}

void TestConverterSheet::configureShowsEveryUnitInItsRow()
{
    ConverterSheet sheet = loaded(shortUnits());
    sheet.type(0, QStringLiteral("4"));
    QCOMPARE(sheet.mode(), ConverterSheet::Mode::Normal);
    sheet.configure(shortUnits());
    QVERIFY(sheet.isConfiguring());
    QCOMPARE(column(sheet, &SheetRow::name, 4), QStringList({"alpha", "beta", "gamma", ""}));
    QCOMPARE(column(sheet, &SheetRow::factor, 4), QStringList({"1", "2", "3", ""}));
    QCOMPARE(shownFlags(sheet, 4), (QList<bool>{true, false, true, false}));
    // Title, choice and values stay.
    QCOMPARE(sheet.title(), QStringLiteral("Length"));
    QCOMPARE(sheet.row(1).value, QStringLiteral("12.00"));
    QVERIFY(!sheet.hasUnsavedEdits());
}

void TestConverterSheet::typingAFactorShowsTheUnit()
{
    ConverterSheet sheet = loaded(shortUnits());
    sheet.configure(shortUnits());
    QVERIFY(!sheet.row(5).shown);
    sheet.setFactor(5, QStringLiteral("6"));
    QVERIFY(sheet.row(5).shown);
    sheet.setName(5, QStringLiteral("zeta"));
    sheet.saved();
    sheet.finish(unitsOf({{"1", "alpha", "1"},
                          {"0", "beta", "2"},
                          {"1", "gamma", "3"},
                          {"0", "", ""},
                          {"0", "", ""},
                          {"1", "zeta", "6"}}));
    QCOMPARE(column(sheet, &SheetRow::name, 4), QStringList({"alpha", "gamma", "zeta", ""}));
}

void TestConverterSheet::finishHidesUncheckedUnits()
{
    UnitRecords full;
    for (int i = 0; i < kRowCount; ++i)
        full[i] = UnitRecord{QStringLiteral("1"), QStringLiteral("Unit %1").arg(i),
                             QString::number(i + 1)};
    ConverterSheet sheet = loaded(full);
    sheet.type(0, QStringLiteral("1"));
    const QString lastValue = sheet.row(48).value;
    sheet.configure(full);
    sheet.setShown(5, false);
    const std::vector<UnitRecord> block = sheet.block();
    QCOMPARE(block[1 + 5].flag, QStringLiteral("0"));
    QVERIFY(sheet.hasUnsavedEdits());
    sheet.saved();
    QVERIFY(!sheet.hasUnsavedEdits());

    full[5]->flag = QStringLiteral("0");
    sheet.finish(full);
    QVERIFY(!sheet.isConfiguring());
    QCOMPARE(sheet.row(5).name, QStringLiteral("Unit 6"));
    QCOMPARE(sheet.row(47).name, QStringLiteral("Unit 48"));
    // The row the hidden unit frees at the end is emptied; the values stay where they stand.
    QCOMPARE(sheet.row(48).name, QString());
    QCOMPARE(sheet.row(48).factor, QString());
    QCOMPARE(sheet.row(48).value, QString());
    QVERIFY(!lastValue.isEmpty());
    QCOMPARE(sheet.row(1).value, QStringLiteral("2.00"));
    QCOMPARE(sheet.row(5).ink, Ink::Black); // no row is recoloured
}

void TestConverterSheet::saveWritesTheWholeBlock()
{
    ConverterSheet sheet = loaded(shortUnits(), "2", 10);
    sheet.configure(shortUnits());
    sheet.setName(0, QStringLiteral("first"));
    sheet.setDecimalChoice(QStringLiteral("Sci 2"));

    const QMap<int, QByteArray> records = recordsOf(sheet.changes());
    QCOMPARE(records.size(), kBlockRecords);
    QCOMPARE(records.firstKey(), rec::kConverterTitle(10));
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
    QCOMPARE(record, bytesOf(UnitRecord{QStringLiteral("1"), QString(36, QLatin1Char('n')),
                                        QString(22, QLatin1Char('1'))}));
}

void TestConverterSheet::clearThenSaveStoresAnEmptyConverter()
{
    ConverterSheet sheet = loaded(shortUnits(), "2", 10);
    sheet.type(0, QStringLiteral("3"));
    sheet.configure(shortUnits());
    sheet.clear();
    QCOMPARE(sheet.title(), QString());
    QCOMPARE(column(sheet, &SheetRow::name, 3), QStringList({"", "", ""}));
    QCOMPARE(shownFlags(sheet, 3), (QList<bool>{false, false, false}));
    QCOMPARE(sheet.row(1).value, QStringLiteral("9.00")); // values are not touched

    const std::vector<UnitRecord> block = sheet.block();
    QCOMPARE(bytesOf(block[0]),
             bytesOf(UnitRecord{QStringLiteral("1"), QString(), QStringLiteral("2")}));
    for (int i = 1; i < kBlockRecords; ++i)
        QCOMPARE(bytesOf(block[i]), bytesOf(UnitRecord{QStringLiteral("0"), QString(), QString()}));
}

void TestConverterSheet::cancelKeepsTitleAndValues()
{
    ConverterSheet sheet = loaded(shortUnits());
    sheet.type(0, QStringLiteral("2"));
    sheet.configure(shortUnits());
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
    QTest::newRow("edits saved, then undone") << "en_US"
                                              << "saved, undone" << true;
    QTest::newRow("values typed in normal mode") << "en_US"
                                                 << "normal" << false;
    QTest::newRow("a blank converter configured without edits") << "en_US"
                                                                << "blank" << false;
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
    if (edit == QLatin1String("normal"))
        sheet.type(0, QStringLiteral("5"));
    else
        sheet.configure(stored);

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
    text.units = {{true, QStringLiteral("Kilogram (kg)"), QStringLiteral("1")},
                  {false, QStringLiteral("Gram (g)"), QStringLiteral("1000")},
                  {false, QString(), QString()}};
    ConverterSheet sheet = loaded(lengthUnits(), "2", 7);
    sheet.configure(lengthUnits());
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
    QCOMPARE(bytesOf(block[1 + 3]), bytesOf(UnitRecord{}));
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
    QVERIFY(!sheet.import(text));
    QCOMPARE(sheet.title(), QStringLiteral("Length"));
    QVERIFY(!sheet.isImported());
}

void TestConverterSheet::rowOfUnit_data()
{
    QTest::addColumn<bool>("configure");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("row");
    QTest::newRow("normal: a unit after a hidden one moves up") << false << 2 << 1;
    QTest::newRow("normal: a hidden unit has no row") << false << 1 << -1;
    QTest::newRow("configure: every unit in its own row") << true << 2 << 2;
    QTest::newRow("no unit") << false << -1 << -1;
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
    QTest::addColumn<QString>("units");
    QTest::addColumn<bool>("configure");
    QTest::addColumn<int>("stops"); // rows 0 .. stops - 1 are stops, the rest are not

    QTest::newRow("normal: the shown units, a hidden one left out") << "short" << false << 2;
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
    const QMap<QString, UnitRecords> converters{
        {"short", shortUnits()},
        {"name only", unitsOf({{"1", "alpha", "1"}, {"1", "no factor yet", ""}})},
        {"factor only", unitsOf({{"1", "alpha", "1"}, {"1", "", "2"}})},
        {"empty", unitsOf({})}};
    const UnitRecords& records = converters[units];
    ConverterSheet sheet = loaded(records);
    if (configure)
        sheet.configure(records);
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
