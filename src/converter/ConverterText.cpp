/*
 * Reads, writes and checks the plain converter text, and converts between it and the block of 50
 * records. readConverterText reads a converter's block from the data file and hands it to
 * textOfBlock, which trims fields, drops trailing empty rows and gives factors in the plain form.
 * writeConverterText emits the header, title, decimal and unit lines, and parseConverterText reads
 * them back, collecting every fault rather than stopping at the first. exportConverterText chains
 * the two so that only text that parses cleanly is shared, and blockOf turns a parsed text into
 * the records an import writes.
 */
#include "ConverterText.h"

#include "converter/ConverterRecords.h"
#include "format/Format.h"
#include "store/Storable.h"

#include <QList>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace crvn::converter
{

namespace
{

// Compared with the trimmed first field of a line, so a key matches only in exactly this case.
const QString kTitleKey = QStringLiteral("title");
const QString kDecimalKey = QStringLiteral("decimal");

// With version 1 this gives kTextFormatName, a space and "1", the line parseConverterText expects
// first.
QString headerLine(int version)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(kTextFormatName)).arg(version);
}

// The plain number form: optional sign, digits with "." as decimal point, optional exponent.
bool isPlainNumber(const QString& text)
{
    // Compiled once. It accepts "1.5", "1.", ".5" and "-2e3", and rejects "1,5", "1e3.0", a lone
    // "." and any grouping; the C-locale read then refuses a match too large for a double.
    static const QRegularExpression plain(
        QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    // Too small to hold reads as 0, as everywhere; too large is no number.
    return plain.match(text).hasMatch() && fmt::toStoredNumber(text, QLocale::c()).has_value();
}

// A stored factor in the plain form: as stored when it is in that form already, else the
// shortest plain text of the number it reads as; a text that is no number stays as it is.
QString plainFactor(const QString& stored)
{
    // A blank factor stays blank, and one already plain is kept character for character.
    if (stored.isEmpty() || isPlainNumber(stored))
        return stored;
    // A stored form the pattern rejects but toStoredNumber reads (a regional "1,5", say) becomes
    // the shortest text that reads back as the same double, here "1.5"; an infinite value falls
    // through unchanged.
    if (const auto value = fmt::toStoredNumber(stored); value && std::isfinite(*value))
        return QString::number(*value, 'g', QLocale::FloatingPointShortest);
    return stored;
}

// A row that an export leaves out when no unit follows it: no name, no factor, not shown.
bool isEmptyRow(const UnitRecord& unit)
{
    // Trimmed, so a name or factor of spaces counts as empty; the shown flag must also say the
    // unit is left out.
    return unit.name.trimmed().isEmpty() && unit.value.trimmed().isEmpty() &&
           unitLeftOut(readShownFlag(unit.flag), false);
}

QString hexDigits(char32_t c, int least)
{
    // Uppercase, zero-padded to at least `least` digits: 0x1B with least 2 gives "1B".
    return QString::number(uint(c), 16).toUpper().rightJustified(least, QLatin1Char('0'));
}

QString codePoint(char32_t c)
{
    // At least four digits: 0x7 gives "U+0007", 0x1F600 gives "U+1F600".
    return QStringLiteral("U+") + hexDigits(c, 4);
}

// Each character once, quoted, with its code point: "😀" (U+1F600).
QString namedCharacters(const QString& characters)
{
    QStringList named;
    // Iterating code points keeps a surrogate pair together as one character.
    for (const char32_t c : characters.toUcs4())
        named << QStringLiteral("\"%1\" (%2)")
                     .arg(escapedText(QString::fromUcs4(&c, 1)), codePoint(c));
    return named.join(QStringLiteral(", "));
}

// The code points of the control characters in text, each once in order of appearance.
QStringList controlCodePoints(const QString& text)
{
    QStringList found;
    for (const char32_t c : text.toUcs4()) {
        // Each code point is listed once, at its first appearance.
        if (isControlCharacter(c) && !found.contains(codePoint(c)))
            found << codePoint(c);
    }
    return found;
}

// Faults of a text that goes into a field of the data file of the given width.
void checkStoredText(std::vector<TextFault>& faults, int line, const QString& what,
                     const QString& text, int width)
{
    // Width and storability are judged on the stored form; the message quotes the escaped input so
    // control characters stay visible.
    const QString stored = storableText(text);
    const QString shown = escapedText(text);
    if (const QStringList controls = controlCodePoints(text); !controls.isEmpty()) {
        faults.push_back({line, QStringLiteral("the %1 \"%2\" holds control characters, which "
                                               "are no text: %3")
                                    .arg(what, shown, controls.join(QStringLiteral(", ")))});
        // A field with control characters gets only this fault: the width and storability checks
        // are skipped for it.
        return;
    }
    // Length is the stored form's QString size, compared with the field's width.
    if (stored.size() > width)
        faults.push_back(
            {line, QStringLiteral("the %1 \"%2\" is longer than %3 characters (%4)")
                       .arg(what, shown, QString::number(width), QString::number(stored.size()))});
    if (const QString bad = unstorableCharacters(stored); !bad.isEmpty())
        faults.push_back(
            {line, QStringLiteral("the %1 \"%2\" holds characters the data file cannot store: %3")
                       .arg(what, shown, namedCharacters(bad))});
}

} // namespace

std::optional<ConverterText> readConverterText(DataFile& file, int converter)
{
    // A number that names no converter returns nothing before the file is read.
    if (!isConverterNumber(converter))
        return std::nullopt;
    const auto title = readTitle(file, converter);
    if (!title)
        return std::nullopt;
    // The title record comes first, then the unit records in order, which is the layout
    // textOfBlock expects; a single unreadable unit record makes the whole read fail.
    std::vector<UnitRecord> block{*title};
    for (const auto& unit : readUnitRecords(file, converter)) {
        if (!unit)
            return std::nullopt;
        block.push_back(*unit);
    }
    return textOfBlock(block);
}

ConverterText textOfBlock(const std::vector<UnitRecord>& block)
{
    ConverterText text;
    // An empty block gives an empty title and choice and no units.
    if (block.empty())
        return text;
    text.title = block[0].name.trimmed();
    text.decimalChoice = block[0].value.trimmed();
    // Capped both at kRowCount and at the records present, so a block holding only the title gives
    // 0 rows.
    const int rows = std::min(int(block.size()) - 1, kRowCount);
    // count ends one past the last non-empty row, so only trailing empty rows are dropped: with
    // rows 0 and 3 in use, count is 4 and rows 1 and 2 come out as empty units.
    int count = 0;
    for (int i = 0; i < rows; ++i) {
        if (!isEmptyRow(block[1 + i]))
            count = i + 1;
    }
    for (int i = 0; i < count; ++i) {
        const UnitRecord& unit = block[1 + i];
        text.units.push_back({!unitLeftOut(readShownFlag(unit.flag), false), unit.name.trimmed(),
                              plainFactor(unit.value.trimmed())});
    }
    return text;
}

QByteArray writeConverterText(const ConverterText& converter)
{
    QString out;
    // Nothing is escaped here; a tab or newline in a name or title breaks the line layout, which
    // exportConverterText catches by parsing the result back.
    out += headerLine(kTextFormatVersion) + QLatin1Char('\n');
    out += kTitleKey + QLatin1Char('\t') + converter.title + QLatin1Char('\n');
    out += kDecimalKey + QLatin1Char('\t') + converter.decimalChoice + QLatin1Char('\n');
    // parseConverterText skips lines starting with '#', so this line never reads as a unit.
    out += QStringLiteral("# Shown (1) or hidden (0), name, factor (how many of the unit make one "
                          "base unit), separated by tabs\n");
    for (const ConverterText::Unit& unit : converter.units) {
        out += (unit.shown ? QStringLiteral("1\t") : QStringLiteral("0\t")) + unit.name +
               QLatin1Char('\t') + unit.factor + QLatin1Char('\n');
    }
    return out.toUtf8();
}

ParsedConverter parseConverterText(const QByteArray& utf8)
{
    ParsedConverter result;
    std::vector<TextFault>& faults = result.faults;
    ConverterText text;
    bool headerSeen = false;
    int titleLine = 0;
    int decimalLine = 0;
    bool tooMany = false;

    // Checked before any decoding. The message gives the limit in KB: 1 << 20 bytes gives 1024.
    if (utf8.size() > kTextSizeLimit) {
        faults.push_back(
            {0, QStringLiteral("the file is larger than %1 KB; it is no converter text")
                    .arg(kTextSizeLimit / 1024)});
        return result;
    }
    QByteArray bytes = utf8;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Split on '\n' only, with a trailing '\r' cut from each line, so CRLF files read alike; line
    // numbers count every line, blank and comment lines included.
    const QList<QByteArray> lines = bytes.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        QByteArray raw = lines[i];
        if (raw.endsWith('\r'))
            raw.chop(1);
        // A fresh decoder for each line, so an invalid sequence faults that line alone and the
        // rest are still checked.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString line = decoder.decode(raw);
        if (decoder.hasError()) {
            faults.push_back({lineNumber, QStringLiteral("the line is not UTF-8 text")});
            continue;
        }
        const QString trimmed = line.trimmed();
        // Blank and comment lines are skipped anywhere, even before the header.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;

        if (!headerSeen) {
            // Nothing else of a file that is no converter text, or one of a later format, can be
            // read with confidence.
            static const QRegularExpression header(
                QStringLiteral("^%1 ([0-9]+)$")
                    .arg(QRegularExpression::escape(QLatin1String(kTextFormatName))));
            // The whole trimmed line must match, and exactly one space must separate name and
            // version.
            const auto match = header.match(trimmed);
            // The version without leading zeros; more digits than an int holds is later still.
            QString version = match.captured(1);
            // Leading zeros are stripped: "001" becomes "1", "000" becomes "0".
            while (version.size() > 1 && version.startsWith(QLatin1Char('0')))
                version.remove(0, 1);
            // No header, or version 0: this single fault is returned and nothing else is checked.
            if (!match.hasMatch() || version == QLatin1String("0")) {
                faults.push_back(
                    {lineNumber, QStringLiteral("the file does not start with \"%1\"; it is no "
                                                "converter text")
                                     .arg(headerLine(kTextFormatVersion))});
                return result;
            }
            // More than nine digits is taken as later without calling toInt, which could not hold
            // it; version "2" is later than 1 and also stops here.
            if (version.size() > 9 || version.toInt() > kTextFormatVersion) {
                faults.push_back(
                    {lineNumber, QStringLiteral("the file was made by a later "
                                                "version of the program (format "
                                                "%1; this program reads format %2)")
                                     .arg(version, QString::number(kTextFormatVersion))});
                return result;
            }
            headerSeen = true;
            continue;
        }

        // The untrimmed line is split, so a tab anywhere makes a field; each field is trimmed on
        // its own.
        const QStringList fields = line.split(QLatin1Char('\t'));
        const QString key = fields[0].trimmed();
        if (key == kTitleKey || key == kDecimalKey) {
            const bool isTitle = key == kTitleKey;
            // Refers to titleLine or decimalLine, whichever this key tracks.
            int& seenAt = isTitle ? titleLine : decimalLine;
            if (fields.size() != 2) {
                faults.push_back(
                    {lineNumber, QStringLiteral("expected \"%1\", a tab and the %2")
                                     .arg(key, isTitle ? QStringLiteral("title")
                                                       : QStringLiteral("\"Decimal\" choice"))});
            } else if (seenAt > 0) {
                faults.push_back(
                    {lineNumber, QStringLiteral("a second \"%1\" line (the first is line %2)")
                                     .arg(key, QString::number(seenAt))});
            } else {
                const QString value = fields[1].trimmed();
                if (isTitle) {
                    checkStoredText(faults, lineNumber, QStringLiteral("title"), value,
                                    field::kName);
                    text.title = storableText(value);
                } else {
                    checkStoredText(faults, lineNumber, QStringLiteral("\"Decimal\" choice"), value,
                                    field::kValue);
                    text.decimalChoice = storableText(value);
                }
            }
            // Recorded even for a malformed line, so the file is not also said to lack the line,
            // and a later line of the same key is called a second.
            if (seenAt == 0)
                seenAt = lineNumber;
            continue;
        }

        // Every other line must be a unit line: a mistyped key such as "titel" with one value has
        // two fields and gets this fault.
        if (fields.size() != 3) {
            faults.push_back({lineNumber, QStringLiteral("expected a shown flag (0 or 1), a name "
                                                         "and a factor, separated by tabs")});
            continue;
        }
        // Only the first unit past kRowCount is reported; later ones are dropped without further
        // faults.
        if (int(text.units.size()) == kRowCount) {
            if (!tooMany)
                faults.push_back({lineNumber, QStringLiteral("more than %1 units: a converter "
                                                             "holds at most %1")
                                                  .arg(kRowCount)});
            tooMany = true;
            continue;
        }
        ConverterText::Unit unit;
        const QString flag = fields[0].trimmed();
        // Anything but "0" or "1" is a fault, and the unit counts as shown only for "1".
        if (flag != QLatin1String("0") && flag != QLatin1String("1"))
            faults.push_back({lineNumber, QStringLiteral("the shown flag \"%1\" is neither 0 nor 1")
                                              .arg(escapedText(flag))});
        unit.shown = flag == QLatin1String("1");
        const QString name = fields[1].trimmed();
        checkStoredText(faults, lineNumber, QStringLiteral("name"), name, field::kName);
        unit.name = storableText(name);
        // The factor is checked in order (too large, not in the plain form, not above 0, too long)
        // and only the first that applies is reported; an empty factor passes all four.
        unit.factor = fields[2].trimmed();
        if (!unit.factor.isEmpty() && factorFault(unit.factor) == FactorFault::TooLarge)
            faults.push_back({lineNumber, QStringLiteral("the factor \"%1\" of \"%2\" is too "
                                                         "large for a number")
                                              .arg(escapedText(unit.factor), escapedText(name))});
        else if (!unit.factor.isEmpty() && !isPlainNumber(unit.factor))
            faults.push_back({lineNumber, QStringLiteral("the factor \"%1\" of \"%2\" is not a "
                                                         "number in the plain form (digits, "
                                                         "\".\" as decimal point, no grouping)")
                                              .arg(escapedText(unit.factor), escapedText(name))});
        else if (!unit.factor.isEmpty() && !usableFactor(unit.factor))
            faults.push_back({lineNumber, QStringLiteral("the factor \"%1\" of \"%2\" is not a "
                                                         "number above 0")
                                              .arg(escapedText(unit.factor), escapedText(name))});
        else if (unit.factor.size() > field::kValue)
            faults.push_back({lineNumber, QStringLiteral("the factor \"%1\" of \"%2\" is longer "
                                                         "than %3 characters")
                                              .arg(unit.factor, escapedText(name),
                                                   QString::number(field::kValue))});
        // Kept despite faults, so later lines are checked against a correct unit count; the
        // converter itself is set only when no fault was found.
        text.units.push_back(unit);
    }

    // Reached when the text holds only blank and comment lines.
    if (!headerSeen) {
        faults.push_back({0, QStringLiteral("the file does not start with \"%1\"; it is no "
                                            "converter text")
                                 .arg(headerLine(kTextFormatVersion))});
        return result;
    }
    if (titleLine == 0)
        faults.push_back({0, QStringLiteral("the file has no \"title\" line")});
    if (decimalLine == 0)
        faults.push_back({0, QStringLiteral("the file has no \"decimal\" line")});
    // Any fault at all, a missing title or decimal line included, leaves converter unset.
    if (faults.empty())
        result.converter = std::move(text);
    return result;
}

ExportedText exportConverterText(const ConverterText& converter)
{
    // What is shared must read back as it is: the text is checked as an import would check it.
    ExportedText exported;
    QByteArray text = writeConverterText(converter);
    // The written bytes are parsed as an import would parse them; any fault withholds the text.
    exported.faults = parseConverterText(text).faults;
    if (exported.faults.empty())
        exported.text = std::move(text);
    return exported;
}

std::vector<UnitRecord> blockOf(const ConverterText& converter)
{
    std::vector<UnitRecord> block;
    block.reserve(kBlockRecords);
    block.push_back(titleRecord(converter.title, converter.decimalChoice));
    for (int i = 0; i < kRowCount; ++i) {
        if (i < int(converter.units.size())) {
            const ConverterText::Unit& unit = converter.units[i];
            block.push_back(unitRecord(unit.shown, unit.name, unit.factor));
        } else {
            // Rows past the text's units get a default UnitRecord.
            block.push_back(UnitRecord{});
        }
    }
    return block;
}

bool isControlCharacter(char32_t c)
{
    // Below 0x20 includes tab and newline, so either one in a title or name is refused by
    // checkStoredText.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

QString escapedText(const QString& text)
{
    QString escaped;
    for (const char32_t c : text.toUcs4()) {
        if (!isControlCharacter(c))
            escaped += QString::fromUcs4(&c, 1);
        else if (c <= 0xFF)
            escaped += QStringLiteral("\\x") + hexDigits(c, 2);
        else
            escaped += QStringLiteral("\\u") + hexDigits(c, 4);
    }
    return escaped;
}

QString faultReport(const std::vector<TextFault>& faults)
{
    QStringList lines;
    for (const TextFault& fault : faults) {
        // Faults with a line get a "Line n: " prefix; whole-file faults have their first letter
        // raised instead: "the file has no ..." becomes "The file has no ...".
        lines
            << (fault.line > 0
                    ? QStringLiteral("Line %1: %2").arg(QString::number(fault.line), fault.message)
                    : fault.message.left(1).toUpper() + fault.message.mid(1));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace crvn::converter
