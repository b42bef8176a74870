#include "Source.h"

#include "FactorText.h"
#include "converter/ConverterMath.h"
#include "core/Navigation.h"
#include "store/Cp1252.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <set>

namespace crvn::datagen
{

namespace
{

constexpr int kMaxUnits = 49;
constexpr int kMaxConverter = 159;
constexpr int kLastFixedRecord = 50;
constexpr int kBlockRecords = 50;

QString stripComment(const QString& line)
{
    const int hash = line.indexOf(QLatin1Char('#'));
    return (hash < 0 ? line : line.left(hash)).trimmed();
}

// The data file holds one byte per character, in Windows-1252.
bool fitsCodePage(const QString& text)
{
    return fromCp1252(toCp1252(text)) == text;
}

class ConverterReader
{
public:
    explicit ConverterReader(const QString& fileName) : m_fileName(fileName) {}

    Parsed<ConverterFile> read(const QString& text)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            m_line = i + 1;
            const QString line = stripComment(lines[i]);
            if (line.isEmpty())
                continue;
            const int space = line.indexOf(QRegularExpression(QStringLiteral("\\s")));
            const QString keyword = space < 0 ? line : line.left(space);
            const QString rest = space < 0 ? QString() : line.mid(space).trimmed();
            if (keyword == QLatin1String("define"))
                define(rest);
            else if (keyword == QLatin1String("converter"))
                converter(rest);
            else if (keyword == QLatin1String("decimal"))
                decimal(rest);
            else if (keyword == QLatin1String("base"))
                base(rest);
            else if (keyword == QLatin1String("unit"))
                unit(rest);
            else
                error(QStringLiteral("unknown keyword '%1'").arg(keyword));
        }
        for (ConverterSource& c : m_file.converters)
            finish(c);
        Parsed<ConverterFile> result;
        result.errors = m_errors;
        if (m_errors.isEmpty())
            result.value = std::move(m_file);
        return result;
    }

private:
    void error(const QString& message, int line = 0)
    {
        m_errors
            << QStringLiteral("%1:%2: %3").arg(m_fileName).arg(line ? line : m_line).arg(message);
    }

    std::optional<Rational> evaluateHere(const QString& expression)
    {
        const Evaluation e = evaluate(expression.toStdString(), m_file.definitions);
        if (!e.value)
            error(QStringLiteral("'%1': %2").arg(expression, QString::fromStdString(e.error)));
        return e.value;
    }

    ConverterSource* current()
    {
        if (m_file.converters.empty()) {
            error(QStringLiteral("'converter' must come first"));
            return nullptr;
        }
        return &m_file.converters.back();
    }

    void define(const QString& rest)
    {
        static const QRegularExpression form(
            QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*(.+)$"));
        const auto m = form.match(rest);
        if (!m.hasMatch()) {
            error(QStringLiteral("expected 'define name = expression'"));
            return;
        }
        const std::string name = m.captured(1).toStdString();
        if (m_file.definitions.count(name)) {
            error(QStringLiteral("'%1' is defined twice").arg(m.captured(1)));
            return;
        }
        if (auto v = evaluateHere(m.captured(2)))
            m_file.definitions.emplace(name, *v);
    }

    void converter(const QString& rest)
    {
        static const QRegularExpression form(QStringLiteral("^(\\d+)\\s+(.+)$"));
        const auto m = form.match(rest);
        if (!m.hasMatch()) {
            error(QStringLiteral("expected 'converter number title'"));
            return;
        }
        ConverterSource c;
        c.number = m.captured(1).toInt();
        c.title = m.captured(2);
        c.line = m_line;
        if (c.number < 1 || c.number > kMaxConverter)
            error(QStringLiteral("converter number %1 is not 1..%2")
                      .arg(c.number)
                      .arg(kMaxConverter));
        if (std::any_of(m_file.converters.begin(), m_file.converters.end(),
                        [&](const ConverterSource& o) { return o.number == c.number; }))
            error(QStringLiteral("converter %1 appears twice").arg(c.number));
        if (!fitsCodePage(c.title))
            error(QStringLiteral("title '%1' has a character that the data file cannot hold")
                      .arg(c.title));
        if (c.title.size() > field::kName)
            error(QStringLiteral("title '%1' is longer than %2 characters")
                      .arg(c.title)
                      .arg(field::kName));
        const int slot =
            navigation::slotOfConverter(navigation::groupOfConverter(c.number), c.number);
        if (c.number > 12 && slot >= navigation::kFirstToolSlot &&
            c.title == navigation::toolNameOfSlot(slot))
            error(
                QStringLiteral("title '%1' would open the tool of slot %2").arg(c.title).arg(slot));
        m_file.converters.push_back(std::move(c));
    }

    void decimal(const QString& rest)
    {
        ConverterSource* c = current();
        if (!c)
            return;
        if (!converter::decimalChoices().contains(rest))
            error(QStringLiteral("'%1' is not a decimal choice").arg(rest));
        c->decimal = rest;
    }

    void base(const QString& rest)
    {
        ConverterSource* c = current();
        if (!c)
            return;
        const QStringList parts = rest.split(QLatin1Char('|'));
        if (parts.size() != 2 || parts[1].trimmed().isEmpty()) {
            error(QStringLiteral("expected 'base size | reference'"));
            return;
        }
        c->baseDefinition = parts[0].trimmed();
        c->baseReference = parts[1].trimmed();
        if (auto v = evaluateHere(c->baseDefinition))
            c->baseSize = *v;
    }

    void unit(const QString& rest)
    {
        ConverterSource* c = current();
        if (!c)
            return;
        const QStringList parts = rest.split(QLatin1Char('|'));
        if (parts.size() < 3 || parts.size() > 4) {
            error(QStringLiteral("expected 'unit name | size | reference [| note]'"));
            return;
        }
        UnitSource u;
        u.line = m_line;
        u.name = parts[0].trimmed();
        u.definition = parts[1].trimmed();
        u.reference = parts[2].trimmed();
        u.note = parts.size() == 4 ? parts[3].trimmed() : QString();
        if (u.reference.startsWith(QLatin1Char('='))) {
            u.referenceIsDefinition = true;
            u.reference = u.reference.mid(1).trimmed();
            if (u.note.isEmpty())
                error(QStringLiteral("a reference by definition needs a note that says why"));
        }
        if (u.name.isEmpty() || u.definition.isEmpty() || u.reference.isEmpty())
            error(QStringLiteral("name, size and reference must not be empty"));
        if (!fitsCodePage(u.name))
            error(QStringLiteral("name '%1' has a character that the data file cannot hold")
                      .arg(u.name));
        if (u.name.size() > field::kName)
            error(QStringLiteral("name '%1' is longer than %2 characters")
                      .arg(u.name)
                      .arg(field::kName));
        if (auto v = evaluateHere(u.definition))
            u.size = *v;
        c->units.push_back(std::move(u));
    }

    void finish(ConverterSource& c)
    {
        if (c.decimal.isEmpty())
            error(QStringLiteral("converter %1 has no 'decimal' line").arg(c.number), c.line);
        if (c.baseReference.isEmpty())
            error(QStringLiteral("converter %1 has no 'base' line").arg(c.number), c.line);
        if (c.units.empty() || int(c.units.size()) > kMaxUnits)
            error(QStringLiteral("converter %1 has %2 units, not 1..%3")
                      .arg(c.number)
                      .arg(c.units.size())
                      .arg(kMaxUnits),
                  c.line);
        std::set<QString> names;
        for (UnitSource& u : c.units) {
            if (!names.insert(u.name).second)
                error(QStringLiteral("unit name '%1' appears twice").arg(u.name), u.line);
            if (u.size.isZero() || u.size.isNegative() || c.baseSize.isZero()) {
                error(QStringLiteral("'%1' needs a positive size").arg(u.name), u.line);
                continue;
            }
            const auto factor = factorOf(c.baseSize, u.size);
            const auto text = factor ? factorText(*factor) : std::nullopt;
            if (!text) {
                error(QStringLiteral("the factor of '%1' does not fit %2 characters")
                          .arg(u.name)
                          .arg(kMaxFactorText),
                      u.line);
                continue;
            }
            u.factor = *factor;
            u.factorText = QString::fromStdString(*text);
        }
        if (!c.units.empty() && !c.units.front().factorText.isEmpty() &&
            c.units.front().factorText != QLatin1String("1"))
            error(QStringLiteral("the first unit of converter %1 must be its base unit (factor 1)")
                      .arg(c.number),
                  c.units.front().line);
    }

    QString m_fileName;
    int m_line = 0;
    ConverterFile m_file;
    QStringList m_errors;
};

// Splits a line into words and "quoted texts" (quotes removed; a quoted text may hold blanks).
std::optional<QStringList> tokens(const QString& line)
{
    QStringList out;
    int i = 0;
    while (i < line.size()) {
        if (line[i].isSpace()) {
            ++i;
        } else if (line[i] == QLatin1Char('"')) {
            const int close = line.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                return std::nullopt;
            out << line.mid(i + 1, close - i - 1);
            i = close + 1;
        } else {
            int j = i;
            while (j < line.size() && !line[j].isSpace())
                ++j;
            out << line.mid(i, j - i);
            i = j;
        }
    }
    return out;
}

} // namespace

Parsed<ConverterFile> parseConverters(const QString& text, const QString& fileName)
{
    return ConverterReader(fileName).read(text);
}

Parsed<std::map<int, RawRecord>> parseFixedRecords(const QString& text, const QString& fileName)
{
    Parsed<std::map<int, RawRecord>> result;
    std::map<int, RawRecord> records;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        auto error = [&](const QString& message) {
            result.errors << QStringLiteral("%1:%2: %3").arg(fileName).arg(lineNumber).arg(message);
        };
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto words = tokens(line);
        if (!words || words->size() < 2) {
            error(QStringLiteral("expected 'record layout fields'"));
            continue;
        }
        bool ok = false;
        const int number = words->at(0).toInt(&ok);
        if (!ok || number < 1 || number > kLastFixedRecord) {
            error(QStringLiteral("'%1' is not a record number 1..%2")
                      .arg(words->at(0))
                      .arg(kLastFixedRecord));
            continue;
        }
        if (records.count(number)) {
            error(QStringLiteral("record %1 appears twice").arg(number));
            continue;
        }
        const QString layout = words->at(1);
        const QStringList args = words->mid(2);

        // Fields come as name/value pairs, except for the one text of a text record.
        std::map<QString, QString> fields;
        auto takeFields = [&](std::initializer_list<std::pair<const char*, int>> known) {
            if (args.size() % 2 != 0) {
                error(QStringLiteral("fields come as 'name value' pairs"));
                return false;
            }
            for (int k = 0; k < args.size(); k += 2) {
                const auto it = std::find_if(known.begin(), known.end(), [&](const auto& f) {
                    return args[k] == QLatin1String(f.first);
                });
                if (it == known.end()) {
                    error(QStringLiteral("layout '%1' has no field '%2'").arg(layout, args[k]));
                    return false;
                }
                if (it->second > 0 && args[k + 1].size() > it->second) {
                    error(QStringLiteral("'%1' is longer than its %2 characters")
                              .arg(args[k + 1])
                              .arg(it->second));
                    return false;
                }
                fields[args[k]] = args[k + 1];
            }
            return true;
        };
        auto intField = [&](const char* name, std::int16_t& out) {
            const QString v = fields[QLatin1String(name)];
            bool good = false;
            const int n = v.toInt(&good);
            if (!good || n < -32768 || n > 32767) {
                error(QStringLiteral("'%1' needs a 16-bit integer").arg(QLatin1String(name)));
                return false;
            }
            out = std::int16_t(n);
            return true;
        };

        if (layout == QLatin1String("header")) {
            if (takeFields({{"magic", field::kMagic}}))
                records[number] = encode(HeaderRecord{fields[QStringLiteral("magic")]});
        } else if (layout == QLatin1String("unit")) {
            if (takeFields(
                    {{"flag", field::kFlag}, {"name", field::kName}, {"value", field::kValue}}))
                records[number] = encode(UnitRecord{fields[QStringLiteral("flag")],
                                                    fields[QStringLiteral("name")],
                                                    fields[QStringLiteral("value")]});
        } else if (layout == QLatin1String("placement")) {
            WindowPlacementRecord p;
            if (takeFields({{"left", 0}, {"top", 0}, {"width", 0}, {"height", 0}}) &&
                intField("left", p.left) && intField("top", p.top) && intField("width", p.width) &&
                intField("height", p.height))
                records[number] = encode(p); // the 52 trailing bytes stay blank
        } else if (layout == QLatin1String("clock")) {
            if (takeFields({{"name", field::kClockName},
                            {"date", field::kClockDate},
                            {"time", field::kClockTime}}))
                records[number] = encode(ClockRecord{fields[QStringLiteral("name")],
                                                     fields[QStringLiteral("date")],
                                                     fields[QStringLiteral("time")]});
        } else if (layout == QLatin1String("text")) {
            if (args.size() > 1)
                error(QStringLiteral("a text record takes one quoted text"));
            else if (!args.isEmpty() && args[0].size() > field::kText)
                error(QStringLiteral("the text is longer than %1 characters").arg(field::kText));
            else
                records[number] = encode(TextRecord{args.value(0)});
        } else {
            error(QStringLiteral("unknown layout '%1'").arg(layout));
        }
    }
    if (!records.count(1))
        result.errors << QStringLiteral("%1: record 1 (the header) is missing").arg(fileName);
    if (result.errors.isEmpty())
        result.value = std::move(records);
    return result;
}

QByteArray buildImage(const std::map<int, RawRecord>& fixedRecords,
                      const std::vector<ConverterSource>& converters)
{
    QByteArray image(kFullFileSize, ' ');
    auto put = [&image](int n, const RawRecord& r) {
        std::memcpy(image.data() + qint64(n - 1) * kRecordSize, r.data(), kRecordSize);
    };
    for (const auto& [number, record] : fixedRecords)
        put(number, record);
    for (const ConverterSource& c : converters) {
        const std::vector<RawRecord> block = converterBlock(c);
        for (std::size_t i = 0; i < block.size(); ++i)
            put(rec::kConverterTitle(c.number) + int(i), block[i]);
    }
    return image;
}

std::vector<RawRecord> converterBlock(const ConverterSource& c)
{
    const QString shown = QStringLiteral("1");
    std::vector<RawRecord> block(kBlockRecords, blankRecord());
    block[0] = encode(UnitRecord{shown, c.title, c.decimal});
    for (std::size_t i = 0; i < c.units.size() && i + 1 < block.size(); ++i)
        block[i + 1] = encode(UnitRecord{shown, c.units[i].name, c.units[i].factorText});
    return block;
}

QByteArray editionsSource(const std::vector<std::vector<ConverterSource>>& editions)
{
    // Every byte that is not plain printable ASCII becomes a three-digit octal escape, which
    // never runs on into the next character.
    auto literal = [](const std::vector<RawRecord>& block) {
        QByteArray out;
        for (const RawRecord& r : block) {
            out += "\n        \"";
            for (const char ch : r) {
                const auto b = static_cast<unsigned char>(ch);
                if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\' && b != '?')
                    out += char(b);
                else
                    out += QByteArray("\\") + QByteArray::number(b, 8).rightJustified(3, '0');
            }
            out += '"';
        }
        return out;
    };
    QByteArray out =
        "// Generated by crvn_mkdata from the converter sources in data/; do not edit.\n"
        "#include \"store/ShippedEditions.h\"\n\n"
        "namespace crvn\n{\n\n"
        "namespace\n{\n\n"
        "const ShippedBlock kBlocks[] = {\n";
    for (std::size_t e = 0; e < editions.size(); ++e) {
        for (const ConverterSource& c : editions[e]) {
            out += QByteArray("    {") + QByteArray::number(qulonglong(e + 1)) + ", " +
                   QByteArray::number(c.number) + ", {" + literal(converterBlock(c)) +
                   ",\n        " + QByteArray::number(kBlockRecords * kRecordSize) + "}},\n";
        }
    }
    out += "};\n\n} // namespace\n\n"
           "int currentEdition()\n{\n    return " +
           QByteArray::number(qulonglong(editions.size())) +
           ";\n}\n\n"
           "std::span<const ShippedBlock> shippedConverterBlocks()\n{\n    return kBlocks;\n}\n\n"
           "} // namespace crvn\n";
    return out;
}

} // namespace crvn::datagen
