// Fuzzes the converter text that users pass to each other and import: each input is a file to
// import. Whatever it holds, reading it ends with either faults (each on a line of the file, or
// on the file as a whole, and none that would put a control character on the terminal) or a
// converter that the data file can hold as it is: at most 49 units, every text within its field,
// storable and free of control characters and direction overrides, every factor blank or a plain
// number. Such a
// converter is written out and read back to the same converter, and its block is 50 records.
//
// Input: the file's bytes.

#include "converter/ConverterRecords.h"
#include "converter/ConverterText.h"
#include "store/Records.h"
#include "store/Storable.h"

#include <QByteArray>
#include <QLocale>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace
{

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool holdsControls(const QString& text)
{
    const QList<uint> characters = text.toUcs4();
    return std::any_of(characters.begin(), characters.end(),
                       [](uint c) { return crvn::converter::isControlCharacter(c); });
}

// Stored as it is: what a field of that width keeps is the text itself, and it is text.
bool fits(const QString& text, int width)
{
    return crvn::keptText(text, width) == text && crvn::unstorableCharacters(text).isEmpty() &&
           !holdsControls(text);
}

bool sameConverter(const crvn::converter::ConverterText& a, const crvn::converter::ConverterText& b)
{
    if (a.title != b.title || a.decimalChoice != b.decimalChoice ||
        a.units.size() != b.units.size())
        return false;
    for (std::size_t i = 0; i < a.units.size(); ++i) {
        if (a.units[i].shown != b.units[i].shown || a.units[i].name != b.units[i].name ||
            a.units[i].factor != b.units[i].factor)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace crvn::converter;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const ParsedConverter parsed = parseConverterText(bytes);
    const int lines = int(bytes.count('\n')) + 1;
    for (const TextFault& fault : parsed.faults)
        check(fault.line >= 0 && fault.line <= lines && !fault.message.isEmpty() &&
              !holdsControls(fault.message));
    check(parsed.converter.has_value() == parsed.faults.empty());
    if (!parsed.converter) {
        check(!faultReport(parsed.faults).isEmpty());
        return 0;
    }

    const ConverterText& converter = *parsed.converter;
    check(converter.units.size() <= std::size_t(kRowCount));
    check(fits(converter.title, crvn::field::kName));
    check(fits(converter.decimalChoice, crvn::field::kValue));
    for (const ConverterText::Unit& unit : converter.units) {
        check(fits(unit.name, crvn::field::kName));
        check(fits(unit.factor, crvn::field::kValue));
        bool number = false;
        QLocale::c().toDouble(unit.factor, &number);
        check(unit.factor.isEmpty() || number);
    }

    const ExportedText exported = exportConverterText(converter);
    check(exported.faults.empty());
    const ParsedConverter again = parseConverterText(exported.text);
    check(again.converter && sameConverter(*again.converter, converter));
    check(blockOf(converter).size() == std::size_t(kBlockRecords));
    return 0;
}
