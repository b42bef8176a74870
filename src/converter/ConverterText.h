#pragma once

#include "store/Records.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace crvn
{
class DataFile;
}

// One converter as a plain UTF-8 text that users pass to each other: a header line naming the
// format and its version, the title, the "Decimal" choice, then one line per unit (shown flag,
// name and factor, separated by tabs), factors in the plain number form. docs/converter-format.md
// describes it.
namespace crvn::converter
{

// The first line of every converter text, before its version number.
inline constexpr const char* kTextFormatName = "Corvane converter";
// The version this program writes and the latest it reads.
inline constexpr int kTextFormatVersion = 1;
// No converter text is longer: 49 units of the longest name and factor take some 3 KB.
inline constexpr qsizetype kTextSizeLimit = 1 << 20;

// What one converter's text holds.
struct ConverterText {
    QString title;
    QString decimalChoice;
    struct Unit {
        bool shown = false;
        QString name;
        QString factor;
    };
    std::vector<Unit> units; // at most 49, in order
};

struct TextFault {
    int line = 0; // 1-based; 0 for the whole file
    QString message;
};

struct ParsedConverter {
    std::optional<ConverterText> converter; // set only when there is no fault
    std::vector<TextFault> faults;
};

// The converter as it stands in the file's block (title record + 49 unit records): the units up
// to the last one that has a name or a factor or is shown, factors stored in a regional form
// ("1,5") given in the plain form with the same value. Nothing when the number is no converter's or
// the block cannot be read.
std::optional<ConverterText> readConverterText(DataFile& file, int converter);

// The converter that a block of 50 records (title, then units 0..48) holds, read as
// readConverterText reads the file's block: the sheet's records on screen, say.
ConverterText textOfBlock(const std::vector<UnitRecord>& block);

// UTF-8 text of the format, exactly as given (no checks).
QByteArray writeConverterText(const ConverterText& converter);

// Every fault of the text at once; converter set only when there is none. A text longer than
// kTextSizeLimit is not read at all.
ParsedConverter parseConverterText(const QByteArray& utf8);

// The text of a converter to share, or the faults that would keep it from being read back (a
// factor that is no number, a tab in a name), with the lines they would stand on.
struct ExportedText {
    QByteArray text; // empty when there are faults
    std::vector<TextFault> faults;
};
ExportedText exportConverterText(const ConverterText& converter);

// The 50 records (title, then units 0..48) that an import writes: the text's units in their
// rows, the rows after them blank, as the shipped file leaves unused rows.
std::vector<UnitRecord> blockOf(const ConverterText& converter);

// Characters that no title or name may hold, for they act on a terminal or on the text around
// them rather than stand for themselves: control characters (C0, DEL, C1) and the bidirectional
// overrides and isolates (U+202A..U+202E, U+2066..U+2069).
bool isControlCharacter(char32_t c);

// The text with each such character written as an escape ("\x1B", "\u202E"), so that a name or
// a title from a file that another program wrote can be shown on a terminal as it is.
QString escapedText(const QString& text);

// One message listing every fault with its line ("Line 4: ..."), one fault a line, for the sheet
// and the command line alike.
QString faultReport(const std::vector<TextFault>& faults);

} // namespace crvn::converter
