// The data file generator's arithmetic and source reading: exact evaluation, correct rounding,
// the stored factor text and the checks that keep a converter inside the data file's limits;
// and the built generator's check of the words people type for the units, which stops the build.

#include "datagen/Expression.h"
#include "datagen/FactorText.h"
#include "datagen/Source.h"
#include "support/Harness.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <charconv>

using namespace crvn;
using namespace crvn::datagen;

namespace
{

// Builds the name table that each evaluation here resolves names against. Every entry is parsed
// exactly from decimal text and dereferenced unchecked, so these literals must stay valid
// decimals.
Definitions standardDefinitions()
{
    Definitions d;
    // Held as an exact rational: 0.0254 is 127/5000, which is why the "names" row expects in * 100
    // to reduce to 127/50.
    d.emplace("in", *Rational::fromDecimal("0.0254"));
    d.emplace("lb", *Rational::fromDecimal("0.45359237"));
    d.emplace("g0", *Rational::fromDecimal("9.80665"));
    // Pi carries far more digits than a double holds, so the degree row's factor depends on one
    // final rounding of the quotient and not on an earlier rounded pi.
    d.emplace("pi", *Rational::fromDecimal("3.141592653589793238462643383279502884197169399375"));
    return d;
}

// The factor text of a unit of the given size against a base of size 1.
QString factorTextOf(const char* definition)
{
    // Turns every outcome into text so a single QCOMPARE checks it: an evaluation error comes back
    // prefixed with "error: ", a size with no double as "no double", and text over the limit as
    // "does not fit".
    const Evaluation e = evaluate(definition, standardDefinitions());
    if (!e.value)
        return QStringLiteral("error: ") + QString::fromStdString(e.error);
    // The base has size 1 and the unit the evaluated size, and the rows show the factor is base
    // over unit: "in" gives 1 / 0.0254 = 39.37007874015748, and "1000" gives 0.001.
    const auto factor = factorOf(Rational(1), *e.value);
    if (!factor)
        return QStringLiteral("no double");
    const auto text = factorText(*factor);
    return text ? QString::fromStdString(*text) : QStringLiteral("does not fit");
}

// Only record 1, the header, which the "no header" row shows every fixed-records source needs.
// Error rows start from it so that the fault they add is the only one.
const char* const kMinimalFixed = "1 header magic \"CRVN2000\"\n";

// Two small converters for the aliases to name: letter case tells the megabit and the megabyte
// apart.
const char* const kAliasConverters = "converter 1 Length\ndecimal Default\nbase 1 | m\n"
                                     "unit Metre (m) | 1 | m\n"
                                     "unit Foot (ft) | 0.3048 | ft\n"
                                     "unit Yard (yd) | 0.9144 | yd\n"
                                     "converter 13 Data Storage\ndecimal Default\nbase 1 | byte\n"
                                     "unit Byte (B) | 1 | byte\n"
                                     "unit Megabyte (MB) | 1e6 | megabyte\n"
                                     "unit Megabit (Mbit) | 1e6 / 8 | megabit\n";

// True only when the file opens and every byte of the text is written. qstrlen leaves out the
// terminating zero, so the file holds exactly the text.
bool writeText(const QString& path, const char* text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == qint64(qstrlen(text));
}

} // namespace

// Checks expression evaluation, rounding, factor text, converter and fixed-record source reading
// and image layout in-process, and the alias check by running the built generator as a separate
// process.
class TestDataGenerator : public QObject
{
    Q_OBJECT

private slots:
    // Factors computed exactly and rounded once. The gallon, cubic inch, psi, square mile and
    // electronvolt rows are values where plain double arithmetic on the definition is one ulp off.
    void factorsAreCorrectlyRounded_data()
    {
        // Each row is a unit definition against a base of size 1, and the exact text expected for
        // its stored factor.
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("factor");
        QTest::newRow("inch") << "in"
                              << "39.37007874015748";
        QTest::newRow("foot") << "12 * in"
                              << "3.2808398950131235";
        QTest::newRow("US gallon") << "231 * in^3"
                                   << "264.1720523581484";
        QTest::newRow("cubic inch") << "in^3"
                                    << "61023.74409473228";
        QTest::newRow("psi") << "lb * g0 / in^2"
                             << "0.0001450377377302092";
        QTest::newRow("square mile") << "(63360 * in)^2"
                                     << "3.8610215854244587e-07";
        QTest::newRow("degree") << "pi / 180"
                                << "57.29577951308232";
        // 1/3600 written plain is 0.0002777777777777778, 21 characters, so it stays plain.
        QTest::newRow("hour") << "3600"
                              << "0.0002777777777777778";
        // 1/86400 written plain would be 0.000011574074074074073, 23 characters, one more than the
        // 22 a stored text may have, so the exponent form is expected.
        QTest::newRow("day, too long plain") << "86400"
                                             << "1.1574074074074073e-05";
        QTest::newRow("kilometre") << "1000"
                                   << "0.001";
        QTest::newRow("nanometre") << "1e-9"
                                   << "1000000000";
        // 1/2^20 is exact in binary, and its plain text is exactly 22 characters, the most a
        // stored text may have.
        QTest::newRow("exact binary") << "1024^2"
                                      << "0.00000095367431640625";
        QTest::newRow("electronvolt, exponent form") << "1.602176634e-19"
                                                     << "6.241509074460762e+18";
        QTest::newRow("base") << "1"
                              << "1";
    }
    // The texts are compared whole, so these rows also fix the digit count and the choice between
    // plain and exponent form.
    void factorsAreCorrectlyRounded()
    {
        QFETCH(QString, definition);
        QFETCH(QString, factor);
        QCOMPARE(factorTextOf(definition.toUtf8().constData()), factor);
    }

    // Exact rounding at the edges: halfway cases go to the even neighbour, and the value is
    // never rounded twice.
    void roundingTiesToEven_data()
    {
        QTest::addColumn<QString>("value");
        // The expected value is a double literal, which the compiler itself rounds correctly.
        QTest::addColumn<double>("expected");
        // Above 2^53 = 9007199254740992 doubles are 2 apart. 2^53 + 1 lies exactly halfway between
        // 2^53 and 2^53 + 2, and the tie goes to 2^53, whose last mantissa bit is even.
        QTest::newRow("2^53 + 1 goes down") << "9007199254740993" << 9007199254740992.0;
        // 2^53 + 3 is halfway between 2^53 + 2 and 2^53 + 4. This time the even neighbour is the
        // upper one, 9007199254740996.
        QTest::newRow("2^53 + 3 goes up") << "9007199254740995" << 9007199254740996.0;
        // The tiny fraction puts the value just past the tie, so it must round up to 2^53 + 2.
        // Rounding first to the integer 2^53 + 1 and then to a double would land on the tie and
        // give 2^53.
        QTest::newRow("just above the half")
            << "9007199254740993.000000000000000001" << 9007199254740994.0;
        QTest::newRow("one tenth") << "0.1" << 0.1;
        QTest::newRow("negative") << "-2.5e-3" << -0.0025;
        QTest::newRow("tiny") << "1e-300" << 1e-300;
    }
    void roundingTiesToEven()
    {
        QFETCH(QString, value);
        QFETCH(double, expected);
        // The bool from startsWith is used as the substring offset, 0 or 1. fromDecimal therefore
        // gets the text without its minus sign, and the sign is applied afterwards by negation.
        const auto r = Rational::fromDecimal(value.toStdString().substr(value.startsWith('-')));
        QVERIFY(r);
        const Rational signedValue = value.startsWith('-') ? -*r : *r;
        QCOMPARE(signedValue.toDouble(), std::optional<double>(expected));
    }

    // Values that need many digits, reach exponents of two or three figures, or are the inexact
    // sum 0.1 + 0.2.
    void factorTextReadsBackAndFits()
    {
        // Every stored text is at most 22 characters and reads back to the very same double.
        for (const double v : {1.0 / 3.0, 2.0 / 3.0 * 1e-7, 12345678.901234567, 1e21, 1e22,
                               7.0 / 9.0 * 1e-300, 0.1 + 0.2}) {
            const auto text = factorText(v);
            QVERIFY(text);
            QVERIFY2(text->size() <= 22, text->c_str());
            double back = 0;
            // from_chars reads without any locale, and back starts at 0. A text that fails to
            // parse therefore leaves 0, which no value in the list equals.
            std::from_chars(text->data(), text->data() + text->size(), back);
            QCOMPARE(back, v);
            // A comma would make the text depend on a locale's decimal mark or digit grouping.
            QVERIFY(text->find(',') == std::string::npos);
        }
        // Infinity has no finite text, so factorText returns an empty optional.
        QVERIFY(!factorText(std::numeric_limits<double>::infinity()));
    }

    void expressionsFollowPrecedence_data()
    {
        QTest::addColumn<QString>("expression");
        // Results are compared in lowest terms: (1 + 2) * (3 - 1) / 4 is 6/4 and must read back as
        // 3/2.
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("denominator");
        // Grouped from the left, (8 / 4) / 2 is 1. Grouped from the right, 8 / (4 / 2) would be 4.
        QTest::newRow("division groups from the left") << "8 / 4 / 2"
                                                       << "1"
                                                       << "1";
        // The power is taken first, 3^2 = 9, then 9 * 2 = 18. Doing the product first would give
        // 36.
        QTest::newRow("power binds tightest") << "2 * 3^2"
                                              << "18"
                                              << "1";
        // The minus applies after the power, -(2^2) + 5 = 1. A minus bound tighter than the power
        // would give (-2)^2 + 5 = 9.
        QTest::newRow("unary minus below power") << "-2^2 + 5"
                                                 << "1"
                                                 << "1";
        // The exponent may carry its own minus sign: 10^-3 is exactly 1/1000.
        QTest::newRow("negative power") << "10^-3"
                                        << "1"
                                        << "1000";
        QTest::newRow("parentheses") << "(1 + 2) * (3 - 1) / 4"
                                     << "3"
                                     << "2";
        // 1.5e-2 is read as one number, 3/200, and doubling it gives 3/100.
        QTest::newRow("exponent in a number") << "1.5e-2 * 2"
                                              << "3"
                                              << "100";
        QTest::newRow("names") << "in * 100"
                               << "127"
                               << "50";
    }
    void expressionsFollowPrecedence()
    {
        QFETCH(QString, expression);
        QFETCH(QString, numerator);
        QFETCH(QString, denominator);
        const Evaluation e = evaluate(expression.toStdString(), standardDefinitions());
        // On failure the evaluator's own message is shown.
        QVERIFY2(e.value, e.error.c_str());
        QCOMPARE(QString::fromStdString(e.value->numerator().toDecimal()), numerator);
        QCOMPARE(QString::fromStdString(e.value->denominator().toDecimal()), denominator);
    }

    void badExpressionsAreReported_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown name") << "2 * furlong"
                                      << "unknown name 'furlong'";
        QTest::newRow("division by zero") << "1 / (2 - 2)"
                                          << "division by zero";
        // The exponent of a power is read without a fraction, so parsing stops at the '.'.
        QTest::newRow("fractional power") << "2^0.5"
                                          << "unexpected '.'";
        QTest::newRow("missing parenthesis") << "(1 + 2"
                                             << "')' is missing";
        QTest::newRow("dangling operator") << "3 *"
                                           << "ends too early";
        // Two numbers with no operator between them: reading stops after 3 and the 4 is left over.
        QTest::newRow("trailing text") << "3 4"
                                       << "unexpected '4'";
    }
    void badExpressionsAreReported()
    {
        QFETCH(QString, expression);
        QFETCH(QString, error);
        const Evaluation e = evaluate(expression.toStdString(), standardDefinitions());
        QVERIFY(!e.value);
        // Each expected message need only be contained in the reported error, so the wording
        // around it may change.
        QVERIFY2(QString::fromStdString(e.error).contains(error), e.error.c_str());
    }

    void converterSourceIsRead()
    {
        // Lines are define, converter number and title, decimal choice, base, then units as name |
        // factor expression | reference, with an optional fourth field for a note. A reference
        // starting with '=' is a definition reference, and # starts a comment.
        const QString text = QStringLiteral("define in = 0.0254   # inch\n"
                                            "converter 6 Length\n"
                                            "decimal 4\n"
                                            "base 1 | m\n"
                                            "unit Metre | 1 | m\n"
                                            "unit Inch  | in | inch\n"
                                            "unit Parsec | 3.0857e16 | = 3.0857e16 m | a reason\n");
        // The file name given here is what the reported errors are prefixed with.
        const auto parsed = parseConverters(text, QStringLiteral("t.txt"));
        QVERIFY2(parsed.value, qPrintable(parsed.errors.join('\n')));
        QCOMPARE(parsed.value->converters.size(), std::size_t(1));
        const ConverterSource& c = parsed.value->converters.front();
        QCOMPARE(c.number, 6);
        QCOMPARE(c.title, QStringLiteral("Length"));
        QCOMPARE(c.decimal, QStringLiteral("4"));
        QCOMPARE(c.baseReference, QStringLiteral("m"));
        // Three units, because the base unit Metre is counted as the first one.
        QCOMPARE(c.units.size(), std::size_t(3));
        QCOMPARE(c.units[1].name, QStringLiteral("Inch"));
        // The factor expression "in" is resolved through the define line and stored as the same
        // text the inch row expects.
        QCOMPARE(c.units[1].factorText, QStringLiteral("39.37007874015748"));
        QCOMPARE(c.units[1].reference, QStringLiteral("inch"));
        QVERIFY(!c.units[1].referenceIsDefinition);
        QVERIFY(c.units[2].referenceIsDefinition);
        // The '=' that marks a definition reference is stripped from the stored reference.
        QCOMPARE(c.units[2].reference, QStringLiteral("3.0857e16 m"));
        QCOMPARE(c.units[2].note, QStringLiteral("a reason"));
    }

    // The generator refuses a source that the data file or the main window could not take.
    void converterSourceErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // A valid converter header and its base unit. Each row adds one fault to them.
        const QString head =
            QStringLiteral("converter 13 Angle\ndecimal Default\nbase 1 | radian\n");
        const QString base = QStringLiteral("unit Radian | 1 | radian\n");
        // One character over the 36 that a name may have.
        QTest::newRow("name too long")
            << head + base + "unit " + QString(37, 'x') + " | 2 | 2 radian\n"
            << "longer than 36";
        QTest::newRow("title too long")
            << "converter 13 " + QString(37, 'T') + "\ndecimal Default\nbase 1 | m\n" + base
            << "longer than 36";
        QTest::newRow("tool name on a tool slot")
            << "converter 29 Loan\ndecimal Default\nbase 1 | m\n" + base << "would open the tool";
        QTest::newRow("tool name in group 3")
            << "converter 48 Percentage\ndecimal Default\nbase 1 | m\n" + base
            << "would open the tool";
        QTest::newRow("unknown decimal choice")
            << "converter 13 Angle\ndecimal sci 2\nbase 1 | radian\n" + base
            << "not a decimal choice";
        // A first unit of another size ahead of the base unit is refused.
        QTest::newRow("base not first")
            << head + "unit Degree | 1/57 | degree\n" + base << "must be its base unit";
        // A reference starting with '=' must be followed by a note field.
        QTest::newRow("no reason for a definition reference")
            << head + base + "unit Turn | 6 | = 6 radian\n"
            << "needs a note";
        QTest::newRow("missing reference") << head + "unit Radian | 1\n"
                                           << "expected 'unit";
        QTest::newRow("duplicate name") << head + base + base << "appears twice";
        // Duplicates are found by name alone, even when the factors differ.
        QTest::newRow("duplicate name, different factor")
            << head + base + "unit Degree | pi / 180 | degree\nunit Degree | pi / 200 | gon\n"
            << "'Degree' appears twice";
        // The Greek capital omega has no place in the data file's code page.
        QTest::newRow("name outside the code page")
            << head + base + QStringLiteral("unit Ohm (\u03A9) | 1 | radian\n") << "cannot hold";
        QTest::newRow("title outside the code page")
            << QStringLiteral("converter 13 Resistance \u03A9\ndecimal Default\nbase 1 | m\n") +
                   base
            << "cannot hold";
        // 3 / 1e-300 gives a factor near 3.3e-301, and its round-trip text with a three-digit
        // exponent runs past 22 characters.
        QTest::newRow("factor over 22 characters")
            << head + base + "unit Third | 3 / 1e-300 | 1 radian\n"
            << "does not fit 22";
        QTest::newRow("number out of range")
            << "converter 160 Angle\ndecimal Default\nbase 1 | m\n" + base << "not 1..159";
        // A zero size would leave the factor base / size undefined, so it is refused.
        QTest::newRow("zero size") << head + base + "unit Nothing | 0 | 0 radian\n"
                                   << "positive size";
        // %2 is i + 1, so U0 has size 1 and stands as the base unit. The unit count is then the
        // only fault in this source.
        QString fifty = head;
        for (int i = 0; i < 50; ++i)
            fifty += QStringLiteral("unit U%1 | %2 | %2 radian\n").arg(i).arg(i + 1);
        QTest::newRow("fifty units") << fifty << "has 50 units";
    }
    void converterSourceErrors()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        const auto parsed = parseConverters(text, QStringLiteral("t.txt"));
        QVERIFY(!parsed.value);
        QVERIFY2(parsed.errors.join('\n').contains(error), qPrintable(parsed.errors.join('\n')));
        // Every error starts with the file name and a colon, so a message can always be traced to
        // its source.
        QVERIFY(parsed.errors.join('\n').startsWith(QStringLiteral("t.txt:")));
    }

    void fixedRecordsAreEncoded()
    {
        const QString text = QStringLiteral("# comment\n"
                                            "1 header magic \"CRVN2000\"\n"
                                            "2 unit name \"Percentage\" value \"4\"\n"
                                            "27 placement left -1 top -1 width 9600 height 7485\n"
                                            "28 clock\n"
                                            "31 text \"(GMT-08:00) Pacific Time (US/Canada)\"\n");
        // The parsed records are looked up by record number. The comment line is skipped.
        const auto parsed = parseFixedRecords(text, QStringLiteral("f.txt"));
        QVERIFY2(parsed.value, qPrintable(parsed.errors.join('\n')));
        const auto& r = *parsed.value;
        QCOMPARE(decodeHeader(r.at(1)).magic, QStringLiteral("CRVN2000"));
        QCOMPARE(decodeUnit(r.at(2)).name.trimmed(), QStringLiteral("Percentage"));
        QCOMPARE(decodeUnit(r.at(2)).value.trimmed(), QStringLiteral("4"));
        // A unit record given no flag gets two spaces.
        QCOMPARE(decodeUnit(r.at(2)).flag, QStringLiteral("  "));
        const WindowPlacementRecord p = decodePlacement(r.at(27));
        QCOMPARE(p.left, std::int16_t(-1));
        QCOMPARE(p.top, std::int16_t(-1));
        QCOMPARE(p.width, std::int16_t(9600));
        QCOMPARE(p.height, std::int16_t(7485));
        // A record is 60 bytes. After four 16-bit integers (8 bytes) the remaining 52 are spaces.
        QCOMPARE(p.rest, QByteArray(52, ' '));
        // A layout with no fields, like clock, gives a blank record.
        QCOMPARE(r.at(28), blankRecord());
        QCOMPARE(decodeText(r.at(31)).text.trimmed(),
                 QStringLiteral("(GMT-08:00) Pacific Time (US/Canada)"));
    }

    void fixedRecordErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("no header") << "2 unit name \"x\"\n"
                                   << "record 1";
        // 51 is past the fixed records, so it is not accepted as a record number.
        QTest::newRow("record out of range") << QString(kMinimalFixed) + "51 text \"x\"\n"
                                             << "not a record number";
        QTest::newRow("twice") << QString(kMinimalFixed) + kMinimalFixed << "appears twice";
        QTest::newRow("unknown field") << QString(kMinimalFixed) + "2 unit title \"x\"\n"
                                       << "no field 'title'";
        QTest::newRow("too long") << QString(kMinimalFixed) + "2 unit name \"" + QString(37, 'n') +
                                         "\"\n"
                                  << "longer than its 36";
        // 40000 is more than a signed 16-bit integer can hold (largest is 32767).
        QTest::newRow("not 16 bits")
            << QString(kMinimalFixed) + "27 placement left 40000 top 0 width 1 height 1\n"
            << "16-bit integer";
        QTest::newRow("open quote") << QString(kMinimalFixed) + "31 text \"abc\n"
                                    << "expected";
        QTest::newRow("unknown layout") << QString(kMinimalFixed) + "31 note \"abc\"\n"
                                        << "unknown layout";
    }
    void fixedRecordErrors()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        const auto parsed = parseFixedRecords(text, QStringLiteral("f.txt"));
        QVERIFY(!parsed.value);
        QVERIFY2(parsed.errors.join('\n').contains(error), qPrintable(parsed.errors.join('\n')));
    }

    void imageHoldsConvertersInTheirBlocks()
    {
        const auto fixed = parseFixedRecords(kMinimalFixed, QStringLiteral("f.txt"));
        const auto converters = parseConverters(
            QStringLiteral("converter 34 Recipe\ndecimal 2\nbase 1 | kg\nunit Kilogram | 1 | kg\n"
                           "unit Gram | 0.001 | g\n"),
            QStringLiteral("t.txt"));
        QVERIFY(fixed.value && converters.value);
        // The whole image is 8000 records of 60 bytes, 480000 in all.
        const QByteArray image = buildImage(*fixed.value, converters.value->converters);
        QCOMPARE(image.size(), qsizetype(480000));
        // Record numbers start at 1, so record n starts at byte (n - 1) * 60.
        auto record = [&image](int n) {
            RawRecord r;
            std::copy_n(image.constData() + qint64(n - 1) * 60, 60, r.begin());
            return r;
        };
        // Converter blocks follow the 50 fixed records at 50 records each, so converter 34 starts
        // at 50 + 33 * 50 + 1 = 1701. Its title record carries flag "1 ", the title and the
        // decimal choice.
        QCOMPARE(decodeUnit(record(1701)).flag, QStringLiteral("1 "));
        QCOMPARE(decodeUnit(record(1701)).name.trimmed(), QStringLiteral("Recipe"));
        QCOMPARE(decodeUnit(record(1701)).value.trimmed(), QStringLiteral("2"));
        QCOMPARE(decodeUnit(record(1703)).name.trimmed(), QStringLiteral("Gram"));
        // The stored value is the factor: Gram has size 0.001, so 1 / 0.001 = 1000.
        QCOMPARE(decodeUnit(record(1703)).value.trimmed(), QStringLiteral("1000"));
        // The block has a title and two units, so its next record is blank.
        QCOMPARE(record(1704), blankRecord());
        // Record 51 would be converter 1's title, and no converter 1 was given.
        QCOMPARE(record(51), blankRecord());
    }

    // The built generator on a small aliases file: a fault stops it with the file and line, and
    // nothing is written; a sound file is compiled.
    void aliasCheck_data()
    {
        QTest::addColumn<QByteArray>("aliases");
        QTest::addColumn<QString>("fault"); // empty: the file is sound
        // The comment and blank lines are skipped, but line numbers in faults still count them.
        QTest::newRow("sound") << QByteArray("# words\n\nLength | Foot (ft) | feet, foot\n"
                                             "Length | Yard (yd) | yards\n")
                               << QString();
        // Passes only if the alias "Mb" is not taken as Megabyte's symbol "MB", which differs from
        // it only in letter case.
        QTest::newRow("sound: letter case tells them apart")
            << QByteArray("Data Storage | Megabit (Mbit) | Mb\n") << QString();
        QTest::newRow("unknown unit") << QByteArray("# words\n\nLength | Furlong | fur\n")
                                      << "aliases.txt:3: Length has no unit 'Furlong'";
        QTest::newRow("unknown converter")
            << QByteArray("Length | Foot (ft) | feet\nLenght | Yard (yd) | yards\n")
            << "aliases.txt:2: no converter is titled 'Lenght'";
        // The fault lists every unit the word would name, and the unit being given it.
        QTest::newRow("another unit's symbol")
            << QByteArray("Length | Foot (ft) | feet\n\nLength | Foot (ft) | yd\n")
            << "aliases.txt:3: 'yd' would name 'Foot (ft)', 'Yard (yd)', not only 'Foot (ft)'";
        QTest::newRow("another unit's name")
            << QByteArray("# words\nLength | Foot (ft) | metre\n")
            << "aliases.txt:2: 'metre' would name 'Metre (m)', 'Foot (ft)', not only 'Foot (ft)'";
        QTest::newRow("a word with a meaning that is the norm")
            << QByteArray("Length | Metre (m) | yard\n")
            << "aliases.txt:1: 'yard' would name 'Yard (yd)', not only 'Metre (m)'";
        // Giving the same alias to two units is reported at the second line that gives it.
        QTest::newRow("another unit's alias")
            << QByteArray("Length | Foot (ft) | ftyd\nLength | Yard (yd) | ftyd\n")
            << "aliases.txt:2: 'ftyd' would name 'Foot (ft)', 'Yard (yd)'";
        QTest::newRow("malformed line") << QByteArray("Length | Foot (ft)\n")
                                        << "aliases.txt:1: expected: CONVERTER TITLE | UNIT NAME";
        QTest::newRow("empty alias") << QByteArray("# words\nLength | Foot (ft) | feet,, foot\n")
                                     << "aliases.txt:2: an empty or repeated alias of 'Foot (ft)'";
    }
    void aliasCheck()
    {
        QFETCH(QByteArray, aliases);
        QFETCH(QString, fault);
        // The directory and every file in it are removed when it goes out of scope.
        QTemporaryDir dir;
        const QDir at(dir.path());
        QVERIFY(writeText(at.filePath("converters.txt"), kAliasConverters));
        QVERIFY(writeText(at.filePath("aliases.txt"), aliases.constData()));
        QProcess generator;
        // The generator runs in the temporary directory, so the relative file names below resolve
        // there.
        generator.setWorkingDirectory(dir.path());
        // Arguments are the mode flag, then the output file, the aliases file and the converters
        // file.
        generator.start(QStringLiteral(CRVN_MKDATA),
                        {"--aliases", "out.cpp", "aliases.txt", "converters.txt"});
        // The limit is scaled by the test support helper, so slow machines do not fail this step.
        QVERIFY(generator.waitForFinished(test::scaledMs(60000)));
        const QString errors = QString::fromUtf8(generator.readAllStandardError());
        if (fault.isEmpty()) {
            QVERIFY2(generator.exitCode() == 0, qPrintable(errors));
            QFile out(at.filePath("out.cpp"));
            QVERIFY(out.open(QIODevice::ReadOnly));
            // A sound file yields generated source that holds the alias table.
            QVERIFY(out.readAll().contains("shippedAliases"));
        } else {
            QVERIFY(generator.exitCode() != 0);
            QVERIFY2(errors.contains(fault), qPrintable(errors));
            // After a fault no output file may exist, so a failed check leaves nothing behind.
            QVERIFY(!QFile::exists(at.filePath("out.cpp")));
        }
    }
};

// No window is opened here, so the GUI-less test main is enough.
QTEST_GUILESS_MAIN(TestDataGenerator)
#include "tst_datagen.moc"
