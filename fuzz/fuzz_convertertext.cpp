// Fuzzes the converter text that users pass to each other: reading it, and writing back what
// was read.
//
// Input: the bytes of a converter text file.

#include "converter/ConverterRecords.h"
#include "converter/ConverterText.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace
{

void check(bool condition)
{
    if (!condition)
        std::abort();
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
    const qsizetype lines = bytes.count('\n') + 1;
    for (const TextFault& fault : parsed.faults)
        check(fault.line >= 0 && fault.line <= lines && !fault.message.isEmpty());
    check(parsed.converter.has_value() == parsed.faults.empty());
    if (!parsed.converter) {
        check(!faultReport(parsed.faults).isEmpty());
        return 0;
    }
    // What was read goes out unchanged and reads back as the same converter.
    check(parsed.converter->units.size() <= std::size_t(kRowCount));
    const ExportedText exported = exportConverterText(*parsed.converter);
    check(exported.faults.empty());
    const ParsedConverter again = parseConverterText(exported.text);
    check(again.converter && sameConverter(*again.converter, *parsed.converter));
    check(blockOf(*parsed.converter).size() == std::size_t(kBlockRecords));
    return 0;
}
