// A converter as shareable text: every built-in converter goes out and comes back byte for byte
// through the sheet's import and Save, every fault of a text is reported with its line and keeps
// it from being read, and the small liberties of text editors (comments, CRLF, a byte-order mark)
// are taken in stride.

#include "converter/ConverterRecords.h"
#include "converter/ConverterSheet.h"
#include "converter/ConverterText.h"
#include "store/DataFile.h"
#include "support/TestDataFile.h"

#include <QTest>

using namespace crvn;
using namespace crvn::converter;

namespace
{

// Gives the bytes of one converter's block in a whole data file image. Records count from 1, so
// the block starts at record kConverterTitle(converter) - 1 times kRecordSize, and it runs
// kBlockRecords records. The offset and length are computed in 64 bits.
QByteArray blockBytes(const QByteArray& image, int converter)
{
    return image.mid(qint64(rec::kConverterTitle(converter) - 1) * kRecordSize,
                     qint64(kBlockRecords) * kRecordSize);
}

// Ends every text with '\n', the last one too, so {"a", "b"} gives "a\nb\n" and an empty list
// gives an empty array.
QByteArray lines(std::initializer_list<const char*> texts)
{
    QByteArray out;
    for (const char* t : texts)
        out += QByteArray(t) + '\n';
    return out;
}

// A smallest well-formed text: the header, a title, a decimal choice, a shown base unit with
// factor 1 and a hidden second unit. The tolerance tests vary it and expect these same fields
// back.
QByteArray validText()
{
    return lines({"Corvane converter 1", "title\tLength", "decimal\t2", "1\tMetre (m)\t1",
                  "0\tFoot (ft)\t3.280839895013123"});
}

} // namespace

class ConverterTextTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function, so a test that switches to a German locale
    // does not carry it into the next one.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void builtInRoundTripIsByteIdentical_data();
    void builtInRoundTripIsByteIdentical();
    void exportGivesFactorsInThePlainForm();
    void exportRefusesWhatCannotBeReadBack();
    void readStopsAtTheLastUnitThatIsNotBlank();
    void eachFaultIsReportedWithItsLine_data();
    void eachFaultIsReportedWithItsLine();
    void factorsThatConvertNothingAreRefused_data();
    void factorsThatConvertNothingAreRefused();
    void controlCharactersAreNoText_data();
    void controlCharactersAreNoText();
    void severalFaultsAreReportedTogether();
    void editorHabitsAreTolerated_data();
    void editorHabitsAreTolerated();
    void documentedExampleReads();
};

// One row for each converter number from 1 to 33, as held in the shipped data file.
void ConverterTextTest::builtInRoundTripIsByteIdentical_data()
{
    QTest::addColumn<int>("converter");
    for (int n = 1; n <= 33; ++n)
        QTest::addRow("converter %d", n) << n;
}

// Round trip: read the block's bytes, export them as text, overwrite the block with another
// converter, then parse the text, import it on a sheet and Save. The file must end with the very
// bytes it began with.
void ConverterTextTest::builtInRoundTripIsByteIdentical()
{
    QFETCH(int, converter);
    const QString shipped = test::shippedDataFile();
    QVERIFY2(!shipped.isEmpty(), "the shipped data file was not built");
    test::TestDataFile data(shipped);
    const QByteArray original = blockBytes(data.bytes(), converter);
    // trimmed() drops blanks at both ends, so this fails on a block that holds only whitespace and
    // so could not show a difference.
    QVERIFY(original.trimmed().size() > 0);

    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    const auto text = readConverterText(file, converter);
    QVERIFY(text);
    QVERIFY(!text->units.empty());
    // An export with no faults must equal the plain writer's output; exporting only adds the
    // checks.
    const ExportedText exported = exportConverterText(*text);
    QVERIFY2(exported.faults.empty(), qPrintable(faultReport(exported.faults)));
    QCOMPARE(exported.text, writeConverterText(*text));

    // Another converter in its place first, so that the import has to write every record.
    QCOMPARE(file.save(blockChanges(converter,
                                    blockOf(*readConverterText(file, converter == 1 ? 2 : 1))))
                 .status,
             SaveResult::Status::Saved);
    // Without this check, a Save that wrote nothing would still pass the final comparison.
    QVERIFY(blockBytes(data.bytes(), converter) != original);

    const ParsedConverter parsed = parseConverterText(exported.text);
    QVERIFY2(parsed.faults.empty(), qPrintable(faultReport(parsed.faults)));
    QVERIFY(parsed.converter);
    // Imported on the sheet in configure mode, Save writes the block the text gives.
    ConverterSheet sheet;
    // load comes first and configure after it; the import is then done in configure mode, as a
    // user would do it.
    sheet.load(converter, readTitle(file, converter), readUnitRecords(file, converter));
    sheet.configure(readUnitRecords(file, converter));
    QVERIFY(sheet.import(*parsed.converter));
    const std::vector<UnitRecord> block = blockOf(*parsed.converter);
    QCOMPARE(sheet.block().size(), block.size());
    // The records are compared one at a time as encoded bytes, so a mismatch points at the record
    // that differs.
    for (std::size_t i = 0; i < block.size(); ++i)
        QVERIFY(encode(sheet.block()[i]) == encode(block[i]));
    QCOMPARE(file.save(sheet.changes()).status, SaveResult::Status::Saved);
    file.close();
    // Equal bytes here mean that text, import and Save together reproduce the block exactly.
    QCOMPARE(blockBytes(data.bytes(), converter), original);
}

void ConverterTextTest::exportGivesFactorsInThePlainForm()
{
    // Factors typed on a German desktop are stored as typed; what is shared reads the same
    // everywhere.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    test::TestDataFile data;
    // The title has a non-ASCII letter, so the expected text is compared after decoding it as
    // UTF-8.
    data.setConverterTitle(40, QStringLiteral("Küche"), QStringLiteral("Sci 2"));
    data.setUnit(40, 0, QStringLiteral("1"), QStringLiteral("Gramm"), QStringLiteral("1"));
    // Under de_DE the stored "0,002" and "1,5E-05" come out as "0.002" and "1.5e-05". "2.5" is
    // already in the plain form and stays as it is.
    data.setUnit(40, 1, QStringLiteral("1"), QStringLiteral("Pfund"), QStringLiteral("0,002"));
    data.setUnit(40, 2, QStringLiteral("0"), QStringLiteral("Zentner"), QStringLiteral("1,5E-05"));
    data.setUnit(40, 3, QStringLiteral("1"), QStringLiteral("Prise"), QStringLiteral("2.5"));
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    const auto text = readConverterText(file, 40);
    QVERIFY(text);
    const ExportedText exported = exportConverterText(*text);
    QVERIFY2(exported.faults.empty(), qPrintable(faultReport(exported.faults)));
    QCOMPARE(QString::fromUtf8(exported.text),
             QStringLiteral("Corvane converter 1\ntitle\tKüche\ndecimal\tSci 2\n"
                            "# Shown (1) or hidden (0), name, factor (how many of the unit make "
                            "one base unit), separated by tabs\n"
                            "1\tGramm\t1\n1\tPfund\t0.002\n0\tZentner\t1.5e-05\n1\tPrise\t2.5\n"));
}

void ConverterTextTest::exportRefusesWhatCannotBeReadBack()
{
    ConverterText text;
    text.title = QStringLiteral("Mine");
    text.decimalChoice = QStringLiteral("Default");
    text.units = {{true, QStringLiteral("Base"), QStringLiteral("1")},
                  {true, QStringLiteral("Odd"), QStringLiteral("about 3")},
                  {true, QStringLiteral("Tab\there"), QStringLiteral("2")}};
    const ExportedText exported = exportConverterText(text);
    QVERIFY(exported.text.isEmpty());
    QCOMPARE(
        faultReport(exported.faults),
        QStringLiteral("Line 6: the factor \"about 3\" of \"Odd\" is not a number in the plain "
                       "form (digits, \".\" as decimal point, no grouping)\n"
                       "Line 7: expected a shown flag (0 or 1), a name and a factor, "
                       "separated by tabs"));
}

void ConverterTextTest::readStopsAtTheLastUnitThatIsNotBlank()
{
    test::TestDataFile data;
    data.setConverterTitle(50, QStringLiteral("Gaps"), QStringLiteral("Default"));
    data.setUnit(50, 0, QStringLiteral("1"), QStringLiteral("One"), QStringLiteral("1"));
    data.setUnit(50, 2, QStringLiteral("0"), QString(), QString()); // cleared, then saved
    data.setUnit(50, 3, QStringLiteral("x"), QStringLiteral("Odd flag"), QStringLiteral("4"));
    data.setUnit(50, 4, QStringLiteral("2"), QStringLiteral("Flag two"), QStringLiteral("5"));
    for (int i = 5; i < 49; ++i) // emptied on the sheet and saved
        data.setUnit(50, i, QStringLiteral("0"), QString(), QString());
    DataFile file;
    QCOMPARE(file.open(data.path()).status, DataFile::OpenStatus::Ok);
    const auto text = readConverterText(file, 50);
    QVERIFY(text);
    // Units 5 to 48 have flag 0 and no name or factor, so they are dropped. Reading stops after
    // unit 4, the last one that is not blank. Units 1 and 2 lie before it and are kept as hidden
    // units with no name.
    QCOMPARE(int(text->units.size()), 5);
    QCOMPARE(text->units[1].shown, false);
    QCOMPARE(text->units[1].name, QString());
    QCOMPARE(text->units[2].shown, false);
    QCOMPARE(text->units[3].shown, false); // a flag that is no number hides the unit
    QCOMPARE(text->units[4].shown, true);  // any other number shows it
    // Converter numbers 0 and 160 give no text.
    QVERIFY(!readConverterText(file, 0));
    QVERIFY(!readConverterText(file, 160));
}

void ConverterTextTest::eachFaultIsReportedWithItsLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("report");

    const QByteArray head = lines({"Corvane converter 1", "title\tT", "decimal\tDefault"});
    // A fault about the whole file carries no line number in the report.
    QTest::newRow("empty file") << QByteArray()
                                << "The file does not start with \"Corvane converter 1\"; it is "
                                   "no converter text";
    QTest::newRow("missing header")
        << lines({"# shared by Ann", "title\tT", "1\tA\t1"})
        << "Line 2: the file does not start with \"Corvane converter 1\"; it is no converter text";
    QTest::newRow("later version")
        << lines({"Corvane converter 2", "title\tT", "decimal\tDefault", "1\tA\t1\textra"})
        << "Line 1: the file was made by a later version of the program (format 2; this program "
           "reads format 1)";
    // A format below 1 counts as no header at all, not as an older version.
    QTest::newRow("version 0")
        << lines({"Corvane converter 0", "title\tT", "decimal\tDefault"})
        << "Line 1: the file does not start with \"Corvane converter 1\"; it is no converter text";
    // Leading zeros are dropped, and a version beyond the range of a 32-bit int is still reported
    // in full.
    QTest::newRow("far later version")
        << lines({"Corvane converter 00012345678901"})
        << "Line 1: the file was made by a later version of the program (format 12345678901; "
           "this program reads format 1)";
    // The limit is 36 characters, and the report gives the actual count, 37.
    QTest::newRow("name over 36")
        << head + "1\tA name that is thirty-seven long.....\t1\n"
        << "Line 4: the name \"A name that is thirty-seven long.....\" is longer than 36 "
           "characters (37)";
    QTest::newRow("title over 36")
        << lines({"Corvane converter 1", "title\tA title that is thirty-seven long....",
                  "decimal\tDefault"})
        << "Line 2: the title \"A title that is thirty-seven long....\" is longer than 36 "
           "characters (37)";
    // Each character the data file cannot store is listed in order, with its code point.
    QTest::newRow("unstorable name")
        << head + "1\tSmile 😀 and 中\t1\n"
        << "Line 4: the name \"Smile 😀 and 中\" holds characters the data file cannot store: "
           "\"😀\" (U+1F600), \"中\" (U+4E2D)";
    QTest::newRow("unstorable title")
        << lines({"Corvane converter 1", "title\tΩ meters", "decimal\tDefault"})
        << "Line 2: the title \"Ω meters\" holds characters the data file cannot store: \"Ω\" "
           "(U+03A9)";
    QByteArray fifty = head;
    for (int i = 0; i < 51; ++i)
        fifty += QByteArray("1\tU") + QByteArray::number(i) + "\t1\n";
    QTest::newRow("more than 49 units")
        << fifty << "Line 53: more than 49 units: a converter holds at most 49";
    // An arithmetic expression is not evaluated; it is just not a plain number.
    QTest::newRow("factor no number")
        << head + "1\tInch\t1/0.0254\n"
        << "Line 4: the factor \"1/0.0254\" of \"Inch\" is not a number in the plain form "
           "(digits, \".\" as decimal point, no grouping)";
    QTest::newRow("factor in a regional form")
        << head + "1\tInch\t39,37\n"
        << "Line 4: the factor \"39,37\" of \"Inch\" is not a number in the plain form (digits, "
           "\".\" as decimal point, no grouping)";
    // For a factor, the report gives no character count, unlike for names and titles.
    QTest::newRow("factor over 22")
        << head + "1\tTiny\t0.00000000000000000000001\n"
        << "Line 4: the factor \"0.00000000000000000000001\" of \"Tiny\" is longer than 22 "
           "characters";
    QTest::newRow("flag neither 0 nor 1") << head + "yes\tA\t1\n"
                                          << "Line 4: the shown flag \"yes\" is neither 0 nor 1";
    QTest::newRow("too few fields")
        << head + "1\tA\n"
        << "Line 4: expected a shown flag (0 or 1), a name and a factor, separated by tabs";
    // Spaces never separate fields, so this line reads as a single field.
    QTest::newRow("blanks instead of tabs")
        << head + "1 Metre 1\n"
        << "Line 4: expected a shown flag (0 or 1), a name and a factor, separated by tabs";
    // The head plus kTextSizeLimit bytes is over the limit by the head's length. The size fault
    // carries no line, and the lines themselves, all comment, are never read.
    QTest::newRow("far too large") << head + QByteArray(kTextSizeLimit, '#')
                                   << "The file is larger than 1024 KB; it is no "
                                      "converter text";
    QTest::newRow("no title") << lines({"Corvane converter 1", "decimal\tDefault", "1\tA\t1"})
                              << "The file has no \"title\" line";
    // Both lines are named: the repeated one and the first one.
    QTest::newRow("second decimal") << head + "decimal\t2\n"
                                    << "Line 4: a second \"decimal\" line (the first is line 3)";
    // The byte 0xE8 starts a three-byte UTF-8 sequence, but "tre" holds no continuation bytes, so
    // the line is invalid.
    QTest::newRow("not UTF-8") << head + "1\tM\xe8tre\t1\n"
                               << "Line 4: the line is not UTF-8 text";
}

// No text with any fault yields a converter, and the report must match exactly.
void ConverterTextTest::eachFaultIsReportedWithItsLine()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, report);
    const ParsedConverter parsed = parseConverterText(text);
    QVERIFY(!parsed.converter);
    QCOMPARE(faultReport(parsed.faults), report);
}

void ConverterTextTest::factorsThatConvertNothingAreRefused_data()
{
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("fault"); // after 'the factor "..." of "Inch" '
    const QString plainForm =
        QStringLiteral("is not a number in the plain form (digits, \".\" as decimal point, no "
                       "grouping)");
    // "-0" and "1e-400", which underflows to zero as a double, count as zero.
    for (const char* zero : {"0", "0.0", "-0", "0e5", "1e-400"})
        QTest::addRow("%s", zero) << zero << "is not a number above 0";
    for (const char* negative : {"-1", "-0.001", "-3.5e-17"})
        QTest::addRow("%s", negative) << negative << "is not a number above 0";
    // "-1e309" is reported as too large, not as negative, so the size check comes before the sign
    // check.
    for (const char* large : {"1e400", "-1e309", "2e308"})
        QTest::addRow("%s", large) << large << "is too large for a number";
    // Words that a double parser may accept as infinity or NaN are still not in the plain form.
    for (const char* word : {"abc", "inf", "-Infinity", "nan"})
        QTest::addRow("%s", word) << word << plainForm;
}

// An import refuses every factor that no conversion can use, with its line, as Save refuses it;
// an export refuses to write one, for it could not be read back.
void ConverterTextTest::factorsThatConvertNothingAreRefused()
{
    QFETCH(QString, factor);
    QFETCH(QString, fault);
    const QString expected =
        QStringLiteral("Line 5: the factor \"%1\" of \"Inch\" %2").arg(factor, fault);
    const QByteArray text =
        lines({"Corvane converter 1", "title\tT", "decimal\tDefault", "1\tMetre\t1"}) +
        QByteArray("1\tInch\t") + factor.toUtf8() + "\n";
    const ParsedConverter parsed = parseConverterText(text);
    QVERIFY(!parsed.converter);
    QCOMPARE(faultReport(parsed.faults), expected);

    ConverterText converter;
    converter.title = QStringLiteral("T");
    converter.decimalChoice = QStringLiteral("Default");
    converter.units = {{true, QStringLiteral("Metre"), QStringLiteral("1")},
                       {true, QStringLiteral("Inch"), factor}};
    const ExportedText exported = exportConverterText(converter);
    QVERIFY(exported.text.isEmpty());
    QCOMPARE(faultReport(exported.faults), QString(expected).replace(u"Line 5"_qs, u"Line 6"_qs));
}

// A shared file must not carry what would act on a terminal or turn the text around it; the report
// names each such character by its code point and never holds it raw.
void ConverterTextTest::controlCharactersAreNoText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("report");

    const QByteArray head = lines({"Corvane converter 1", "title\tT", "decimal\tDefault"});
    const QString noText = QStringLiteral(" holds control characters, which are no text: ");
    // In the report the name holds the escape written as \x1B, never the raw byte, and the code
    // points follow it.
    QTest::newRow("escape sequence in a name")
        << head + "1\tRed\x1b[31m metre\t1\n"
        << "Line 4: the name \"Red\\x1B[31m metre\"" + noText + "U+001B";
    QTest::newRow("terminal title sequence in a title")
        << lines({"Corvane converter 1", "title\t\x1b]0;owned\x07Length", "decimal\tDefault"})
        << "Line 2: the title \"\\x1B]0;owned\\x07Length\"" + noText + "U+001B, U+0007";
    // The explicit length of 10 keeps the NUL byte, which would otherwise end the array. A lone \r
    // not followed by \n stays inside the name.
    QTest::newRow("NUL and carriage return inside a name")
        << head + QByteArray("1\ta\0b\rc\t1\n", 10)
        << "Line 4: the name \"a\\x00b\\x0Dc\"" + noText + "U+0000, U+000D";
    QTest::newRow("DEL") << head + "1\tMetre\x7f\t1\n"
                         << "Line 4: the name \"Metre\\x7F\"" + noText + "U+007F";
    // "\xc2\x9b" is UTF-8 for U+009B. The literal is split so that "2" is not taken as part of the
    // hex escape.
    QTest::newRow("C1 control sequence introducer")
        << head + "1\t\xc2\x9b"
                  "2J Metre\t1\n"
        << "Line 4: the name \"\\x9B2J Metre\"" + noText + "U+009B";
    QTest::newRow("right-to-left override in a title")
        << lines({"Corvane converter 1",
                  "title\tLength \xe2\x80\xae"
                  "txt.exe",
                  "decimal\tDefault"})
        << "Line 2: the title \"Length \\u202Etxt.exe\"" + noText + "U+202E";
    QTest::newRow("left-to-right embedding and an isolate")
        << head + "1\t\xe2\x80\xaaMetre\xe2\x81\xa6\t1\n"
        << "Line 4: the name \"\\u202AMetre\\u2066\"" + noText + "U+202A, U+2066";
    QTest::newRow("pop directional isolate")
        << head + "0\tFoot\xe2\x81\xa9\t0.3048\n"
        << "Line 4: the name \"Foot\\u2069\"" + noText + "U+2069";
    // The decimal choice is checked too, and it is called "Decimal" in the report.
    QTest::newRow("escape in the decimal choice")
        << lines({"Corvane converter 1", "title\tT", "decimal\t2\x1b[2J"})
        << "Line 3: the \"Decimal\" choice \"2\\x1B[2J\"" + noText + "U+001B";
}

void ConverterTextTest::controlCharactersAreNoText()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, report);
    const ParsedConverter parsed = parseConverterText(text);
    QVERIFY(!parsed.converter);
    const QString told = faultReport(parsed.faults);
    QCOMPARE(told, report);
    // Among control characters only '\n', which separates faults, may appear in the report. On
    // failure the report is printed escaped, so the failure output itself holds no raw control.
    for (const char32_t c : told.toUcs4())
        QVERIFY2(!isControlCharacter(c) || c == U'\n', qPrintable(escapedText(told)));
}

void ConverterTextTest::severalFaultsAreReportedTogether()
{
    const QByteArray text =
        lines({"Corvane converter 1", "title\tT", "1\tGood\t1", "1\tBad factor\t1,5",
               "2\tBad flag\t2", "1\tLonger than thirty-six characters, sure\t3"});
    const ParsedConverter parsed = parseConverterText(text);
    QVERIFY(!parsed.converter);
    QCOMPARE(int(parsed.faults.size()), 4);
    QCOMPARE(parsed.faults[0].line, 4);
    QCOMPARE(parsed.faults[1].line, 5);
    QCOMPARE(parsed.faults[2].line, 6);
    QCOMPARE(parsed.faults[3].line, 0);
    // Four faults joined by '\n' give three newlines.
    QCOMPARE(faultReport(parsed.faults).count(QLatin1Char('\n')), 3);
    QVERIFY(
        faultReport(parsed.faults).endsWith(QStringLiteral("The file has no \"decimal\" line")));
}

void ConverterTextTest::editorHabitsAreTolerated_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray plain = validText();
    QByteArray crlf = plain;
    // Every '\n' becomes "\r\n", the last one too.
    crlf.replace("\n", "\r\n");
    QTest::newRow("as written") << plain;
    QTest::newRow("CRLF") << crlf;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + plain;
    QTest::newRow("comments and blank lines") << lines(
        {"# From the lab, 2026", "", "Corvane converter 1", "  # units follow", "title\tLength", "",
         "decimal\t2", "1\tMetre (m)\t1", "# feet", "0\tFoot (ft)\t3.280839895013123"});
    // chopped(1) drops the final newline only.
    QTest::newRow("no newline at the end") << plain.chopped(1);
    QTest::newRow("blanks around fields")
        << lines({"Corvane converter 1 ", "title\t Length ", "decimal\t2", "1\tMetre (m) \t 1",
                  " 0 \tFoot (ft)\t3.280839895013123 "});
}

// Every variant must give the same fields. Blanks around fields are trimmed, so "Metre (m) " reads
// as "Metre (m)".
void ConverterTextTest::editorHabitsAreTolerated()
{
    QFETCH(QByteArray, text);
    const ParsedConverter parsed = parseConverterText(text);
    QVERIFY2(parsed.faults.empty(), qPrintable(faultReport(parsed.faults)));
    QVERIFY(parsed.converter);
    const ConverterText& c = *parsed.converter;
    QCOMPARE(c.title, QStringLiteral("Length"));
    QCOMPARE(c.decimalChoice, QStringLiteral("2"));
    QCOMPARE(int(c.units.size()), 2);
    QCOMPARE(c.units[0].shown, true);
    QCOMPARE(c.units[0].name, QStringLiteral("Metre (m)"));
    QCOMPARE(c.units[0].factor, QStringLiteral("1"));
    QCOMPARE(c.units[1].shown, false);
    QCOMPARE(c.units[1].factor, QStringLiteral("3.280839895013123"));
}

void ConverterTextTest::documentedExampleReads()
{
    QFile doc(QStringLiteral(CRVN_SOURCE_DIR "/docs/converter-format.md"));
    QVERIFY(doc.open(QIODevice::ReadOnly));
    const QByteArray text = doc.readAll();
    // The +4 skips the opening fence and its newline; the example runs to the next fence.
    const qsizetype start = text.indexOf("```\n") + 4;
    const QByteArray example = text.mid(start, text.indexOf("```", start) - start);
    const ParsedConverter parsed = parseConverterText(example);
    QVERIFY2(parsed.faults.empty(), qPrintable(faultReport(parsed.faults)));
    QCOMPARE(parsed.converter->title, QStringLiteral("Length"));
    QCOMPARE(int(parsed.converter->units.size()), 7);
    // Writing the parsed example must give back the same bytes, so the documented example must be
    // in exactly the written form.
    QCOMPARE(writeConverterText(*parsed.converter), example);
}

// QTEST_GUILESS_MAIN builds main on a QCoreApplication.
QTEST_GUILESS_MAIN(ConverterTextTest)
#include "tst_convertertext.moc"
