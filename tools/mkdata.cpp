// Builds the shipped data file from its readable source:
//   crvn_mkdata <converters.txt> <fixed-records.txt> <output file>
// or the C++ source that holds the built-in converter blocks of every shipped edition, the first
// edition first and the current one last:
//   crvn_mkdata --editions <output.cpp> <converters-edition1.txt> ... <converters.txt>
// or the C++ source that holds the words people type for the built-in units as a table that the
// program looks up where it lies, each line checked against the units of the current edition,
// and every alias against the command line's lookup:
//   crvn_mkdata --aliases <output.cpp> <aliases.txt> <converters.txt>
// Every error names the source line; the output is written only when there is none.

#include "converter/UnitLookup.h"
#include "datagen/Source.h"
#include "store/DataFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <set>

namespace
{

std::optional<QString> readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

int fail(const QStringList& messages)
{
    for (const QString& m : messages)
        std::fprintf(stderr, "%s\n", qPrintable(m));
    return 1;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

int writeEditions(const QString& outputPath, const QStringList& sourcePaths)
{
    std::vector<std::vector<crvn::datagen::ConverterSource>> editions;
    QStringList errors;
    for (const QString& path : sourcePaths) {
        const auto text = readText(path);
        if (!text)
            return fail({QStringLiteral("cannot read %1").arg(path)});
        auto parsed = crvn::datagen::parseConverters(*text, path);
        errors += parsed.errors;
        if (parsed.value)
            editions.push_back(std::move(parsed.value->converters));
    }
    if (!errors.isEmpty())
        return fail(errors);
    if (!writeFile(outputPath, crvn::datagen::editionsSource(editions)))
        return fail({QStringLiteral("cannot write %1").arg(outputPath)});
    return 0;
}

// One line of the aliases' source, as the lookup reads it.
struct AliasLine {
    int line = 0;
    QString title;
    QString name;
    QStringList aliases;
};

QString unitNames(const std::vector<const crvn::converter::IndexedUnit*>& units)
{
    QStringList names;
    for (const auto* unit : units)
        names << QStringLiteral("'%1'").arg(unit->name);
    return names.isEmpty() ? QStringLiteral("nothing") : names.join(QStringLiteral(", "));
}

// What the command line makes of the aliases, on the built-in units: each alias names its own
// unit alone, and every unit's name, name before its parentheses and symbols name what they
// name without any alias.
QStringList lookupFaults(const std::vector<crvn::datagen::ConverterSource>& converters,
                         const std::vector<AliasLine>& lines,
                         const crvn::converter::UnitAliases& aliases, const QString& aliasesPath)
{
    using namespace crvn::converter;
    const auto header = crvn::datagen::parseFixedRecords(
        QStringLiteral("1 header magic \"CRVN2000\"\n"), QStringLiteral("header"));
    const QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Crvn.cvd"));
    crvn::DataFile file;
    if (!header.value || !dir.isValid() ||
        !writeFile(path, crvn::datagen::buildImage(*header.value, converters)) ||
        file.open(path).status != crvn::DataFile::OpenStatus::Ok)
        return {QStringLiteral("cannot build the units to check %1 against").arg(aliasesPath)};
    UnitIndex index;
    index.rebuild(file);

    QStringList faults;
    const auto fault = [&](int line, const QString& what) {
        faults << QStringLiteral("%1:%2: %3").arg(aliasesPath).arg(line).arg(what);
    };
    std::set<int> checked;
    for (const AliasLine& line : lines) {
        const auto unit =
            std::find_if(index.entries().begin(), index.entries().end(), [&](const IndexedUnit& e) {
                return e.unit >= 0 && e.converterTitle == line.title && e.name == line.name;
            });
        if (unit == index.entries().end())
            continue;
        for (const QString& alias : line.aliases) {
            const UnitLookup found = lookUpUnit(index, alias, unit->converter, aliases);
            if (found.units.size() != 1 || found.units.front() != &*unit)
                fault(line.line, QStringLiteral("'%1' would name %2, not only '%3'")
                                     .arg(alias, unitNames(found.units), line.name));
        }
        if (!checked.insert(unit->converter).second)
            continue;
        for (const IndexedUnit& other : index.entries()) {
            if (other.converter != unit->converter || other.unit < 0)
                continue;
            // A name is typed in lower case too ("yard"); a symbol ("MB", "B/s") as written.
            QStringList forms{other.name, other.name.section(u'(', 0, 0).trimmed()};
            forms << forms[0].toLower() << forms[1].toLower() << symbolsOf(other.name);
            for (const QString& form : forms) {
                const UnitLookup with = lookUpUnit(index, form, other.converter, aliases);
                const UnitLookup without = lookUpUnit(index, form, other.converter);
                if (with.units == without.units)
                    continue;
                // The line of the alias that is the same word, if one is.
                const auto culprit =
                    std::find_if(lines.begin(), lines.end(), [&](const AliasLine& l) {
                        return l.title == line.title &&
                               std::any_of(l.aliases.begin(), l.aliases.end(),
                                           [&](const QString& a) {
                                               return foldForSearch(a) == foldForSearch(form);
                                           });
                    });
                fault(culprit == lines.end() ? line.line : culprit->line,
                      QStringLiteral("an alias makes '%1' name %2 instead of %3")
                          .arg(form, unitNames(with.units), unitNames(without.units)));
            }
        }
    }
    return faults;
}

// UTF-16 text as the lines of a u"" literal: printable ASCII as it is, every other character as
// a universal character name, which has a fixed length (a hexadecimal escape would swallow the
// digits that follow it).
QByteArray utf16Literal(std::u16string_view text)
{
    QByteArray out = "u\"";
    int column = 0;
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (column > 80) {
            out += "\"\n    u\"";
            column = 0;
        }
        QByteArray piece;
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?')
            piece = QByteArray(1, char(c));
        else if (c <= 0xFFFF)
            piece = "\\u" + QByteArray::number(uint(c), 16).rightJustified(4, '0');
        else
            piece = "\\U" + QByteArray::number(uint(c), 16).rightJustified(8, '0');
        out += piece;
        column += int(piece.size());
    }
    return out + '"';
}

// The C++ source of the aliases' table, looked up where it lies in the program.
QByteArray aliasesSource(const crvn::converter::UnitAliases::Table& table)
{
    QByteArray source = "// Generated by crvn_mkdata from data/aliases.txt; do not edit.\n"
                        "#include \"store/ShippedAliases.h\"\n\n";
    if (table.rows.empty())
        return source +
               "crvn::converter::UnitAliases crvn::shippedAliases()\n{\n    return {};\n}\n";
    const auto piece = [](crvn::converter::AliasText t) {
        return "{" + QByteArray::number(t.at) + ", " + QByteArray::number(t.size) + "}";
    };
    source += "namespace\n{\n\nconstexpr char16_t kText[] =\n    " + utf16Literal(table.text) +
              ";\n\nconstexpr crvn::converter::AliasRow kRows[] = {\n";
    for (const auto& row : table.rows)
        source += "    {" + piece(row.title) + ", " + piece(row.unit) + ", " + piece(row.alias) +
                  ", " + piece(row.folded) + "},\n";
    source += "};\n\nconstexpr std::uint32_t kByFolded[] = {";
    for (std::size_t i = 0; i < table.byFolded.size(); ++i)
        source += (i % 16 == 0 ? "\n    " : " ") + QByteArray::number(table.byFolded[i]) + ",";
    source += "\n};\n\n} // namespace\n\n"
              "crvn::converter::UnitAliases crvn::shippedAliases()\n{\n"
              "    return crvn::converter::UnitAliases(\n"
              "        {{kText, std::size(kText) - 1}, kRows, kByFolded});\n}\n";
    return source;
}

int writeAliases(const QString& outputPath, const QString& aliasesPath,
                 const QString& convertersPath)
{
    const auto aliasText = readText(aliasesPath);
    const auto converterText = readText(convertersPath);
    if (!aliasText || !converterText)
        return fail({QStringLiteral("cannot read %1 or %2").arg(aliasesPath, convertersPath)});
    const auto converters = crvn::datagen::parseConverters(*converterText, convertersPath);
    if (!converters.value)
        return fail(converters.errors);
    QStringList errors;
    QByteArray lines;
    std::vector<AliasLine> parsedLines;
    const QStringList sourceLines = aliasText->split(QLatin1Char('\n'));
    for (int i = 0; i < sourceLines.size(); ++i) {
        const QString line = sourceLines[i].section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const auto fault = [&](const QString& what) {
            errors << QStringLiteral("%1:%2: %3").arg(aliasesPath).arg(i + 1).arg(what);
        };
        const QStringList parts = line.split(QLatin1Char('|'));
        if (parts.size() != 3) {
            fault(QStringLiteral("expected: CONVERTER TITLE | UNIT NAME | ALIAS, ..."));
            continue;
        }
        const QString title = parts[0].trimmed();
        const QString name = parts[1].trimmed();
        const auto& all = converters.value->converters;
        const auto converter =
            std::find_if(all.begin(), all.end(), [&](const auto& c) { return c.title == title; });
        if (converter == all.end()) {
            fault(QStringLiteral("no converter is titled '%1'").arg(title));
            continue;
        }
        if (std::none_of(converter->units.begin(), converter->units.end(),
                         [&](const auto& u) { return u.name == name; })) {
            fault(QStringLiteral("%1 has no unit '%2'").arg(title, name));
            continue;
        }
        QStringList aliases;
        for (const QString& alias : parts[2].split(QLatin1Char(','))) {
            if (alias.trimmed().isEmpty() || aliases.contains(alias.trimmed()))
                fault(QStringLiteral("an empty or repeated alias of '%1'").arg(name));
            else
                aliases << alias.trimmed();
        }
        lines += (title + u'|' + name + u'|' + aliases.join(u',')).toUtf8() + '\n';
        parsedLines.push_back({i + 1, title, name, aliases});
    }
    const auto aliases =
        crvn::converter::UnitAliases::fromText({lines.constData(), size_t(lines.size())});
    if (errors.isEmpty())
        errors = lookupFaults(converters.value->converters, parsedLines, aliases, aliasesPath);
    if (!errors.isEmpty())
        return fail(errors);
    if (!writeFile(outputPath, aliasesSource(aliases.table())))
        return fail({QStringLiteral("cannot write %1").arg(outputPath)});
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && QByteArray(argv[1]) == "--aliases")
        return writeAliases(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                            QString::fromLocal8Bit(argv[4]));
    if (argc >= 4 && QByteArray(argv[1]) == "--editions") {
        QStringList sources;
        for (int i = 3; i < argc; ++i)
            sources << QString::fromLocal8Bit(argv[i]);
        return writeEditions(QString::fromLocal8Bit(argv[2]), sources);
    }
    if (argc != 4)
        return fail({QStringLiteral("usage: crvn_mkdata converters.txt fixed-records.txt output")});
    const QString convertersPath = QString::fromLocal8Bit(argv[1]);
    const QString fixedPath = QString::fromLocal8Bit(argv[2]);
    const QString outputPath = QString::fromLocal8Bit(argv[3]);

    const auto convertersText = readText(convertersPath);
    const auto fixedText = readText(fixedPath);
    if (!convertersText || !fixedText)
        return fail(
            {QStringLiteral("cannot read %1").arg(convertersText ? fixedPath : convertersPath)});

    const auto converters = crvn::datagen::parseConverters(*convertersText, convertersPath);
    const auto fixed = crvn::datagen::parseFixedRecords(*fixedText, fixedPath);
    if (!converters.value || !fixed.value)
        return fail(converters.errors + fixed.errors);

    const QByteArray image = crvn::datagen::buildImage(*fixed.value, converters.value->converters);
    if (!writeFile(outputPath, image))
        return fail({QStringLiteral("cannot write %1").arg(outputPath)});
    return 0;
}
