#include "CommandLine.h"

#include "converter/ConverterMath.h"
#include "converter/ConverterRecords.h"
#include "converter/ConverterText.h"
#include "converter/UnitLookup.h"
#include "converter/UnitSearch.h"
#include "core/Navigation.h"
#include "core/Product.h"
#include "format/Format.h"
#include "store/DataFile.h"
#include "store/ShippedAliases.h"
#include "store/ShippedEditions.h"
#include "store/WholeFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <optional>

namespace crvn::cli
{

namespace
{

using converter::escapedText;
using converter::IndexedUnit;
using converter::SearchHit;
using converter::UnitIndex;

constexpr int kMostCandidates = 12;

// One request as the arguments give it.
struct Request {
    enum class Command { None, Convert, List, Export, Import, Help, Version, CompletionWords };
    Command command = Command::None;
    QStringList operands;
    QByteArrayList nativeOperands;    // the operands as given, for file names
    std::optional<QString> converter; // --converter NAME
    bool quiet = false;               // -q, --quiet: no notes on the defaults
};

struct Parsed {
    std::optional<Request> request;
    QString error; // one line, when the arguments are wrong
};

QString programName(const QStringList& arguments)
{
    return arguments.isEmpty() ? QStringLiteral("Crvnw") : QFileInfo(arguments[0]).fileName();
}

// The arguments as one request. An operand may begin with a dash ("-40" as a value), so every
// command takes its operands by count, not by their look.
Parsed parseArguments(const QStringList& arguments, const QByteArrayList& native)
{
    using Command = Request::Command;
    struct CommandOption {
        const char* name;
        Command command;
        int least;
        int most;
    };
    static constexpr CommandOption kCommands[] = {
        {"--convert", Command::Convert, 3, 3},
        {"--list", Command::List, 0, 1},
        {"--export", Command::Export, 2, 2},
        {"--import", Command::Import, 2, 2},
        {"--help", Command::Help, 0, 0},
        {"-h", Command::Help, 0, 0},
        {"--version", Command::Version, 0, 0},
        {"-v", Command::Version, 0, 0},
        // For the shell's completion alone, so not in the help: every title and unit name at once.
        {"--completion-words", Command::CompletionWords, 0, 0}};

    Request request;
    const CommandOption* current = nullptr;
    bool optionsEnded = false; // after "--" every argument is an operand
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--") && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded) {
            if (!current || request.operands.size() >= current->most)
                return {std::nullopt, QStringLiteral("unexpected argument '%1'").arg(argument)};
            request.operands << argument;
            request.nativeOperands << native[i];
            continue;
        }
        if (argument == QLatin1String("-q") || argument == QLatin1String("--quiet")) {
            request.quiet = true;
            continue;
        }
        if (argument == QLatin1String("--converter") ||
            argument.startsWith(QLatin1String("--converter="))) {
            if (request.converter)
                return {std::nullopt, QStringLiteral("--converter is given twice")};
            if (argument.contains(QLatin1Char('=')))
                request.converter = argument.section(QLatin1Char('='), 1);
            else if (i + 1 < arguments.size())
                request.converter = arguments[++i];
            else
                return {std::nullopt, QStringLiteral("--converter needs the converter's name")};
            continue;
        }
        const auto* option =
            std::find_if(std::begin(kCommands), std::end(kCommands),
                         [&](const CommandOption& o) { return argument == QLatin1String(o.name); });
        if (option == std::end(kCommands)) {
            if (argument.startsWith(QLatin1Char('-')))
                return {std::nullopt, QStringLiteral("unknown option '%1'").arg(argument)};
            return {std::nullopt, QStringLiteral("unexpected argument '%1'").arg(argument)};
        }
        if (request.command != Command::None)
            return {std::nullopt, QStringLiteral("give one command at a time")};
        request.command = option->command;
        current = option;
        // A list's one optional operand is a name, never an option; "--" ends the options.
        while (request.operands.size() < option->most && i + 1 < arguments.size() &&
               arguments[i + 1] != QLatin1String("--") &&
               (request.operands.size() < option->least ||
                !arguments[i + 1].startsWith(QLatin1String("--")))) {
            request.operands << arguments[++i];
            request.nativeOperands << native[i];
        }
    }
    if (current && request.operands.size() < current->least)
        return {std::nullopt,
                QStringLiteral("%1 needs %2")
                    .arg(QLatin1String(current->name), current->command == Command::Convert
                                                           ? QStringLiteral("VALUE FROM TO")
                                                           : QStringLiteral("N FILE"))};
    if (request.command == Command::None)
        return {std::nullopt, QStringLiteral("no command given")};
    if (request.converter && request.command != Command::Convert)
        return {std::nullopt, QStringLiteral("--converter goes with --convert only")};
    return {request, {}};
}

QString helpText(const QString& program, const QByteArray& nativeDataPath)
{
    return QStringLiteral(
               "Usage: %1 [COMMAND]\n"
               "Without a command, Crvnw opens the program's window.\n"
               "\n"
               "Commands:\n"
               "  --convert VALUE FROM TO [--converter NAME]\n"
               "                    convert VALUE from the unit FROM to the unit TO; the\n"
               "                    converter that has both is found, or named by NAME\n"
               "  --list            list the converters: number and title\n"
               "  --list NAME       list the units of a converter: name, factor, and \"hidden\"\n"
               "                    for a unit the sheet does not show\n"
               "  --export N FILE   write converter N as text to FILE (\"-\": standard output)\n"
               "  --import N FILE   replace converter N by the converter in FILE (\"-\":\n"
               "                    standard input); a file with faults changes nothing\n"
               "  -q, --quiet       no notes on the words taken by default (foot, gallon)\n"
               "  -h, --help        show this help\n"
               "  -v, --version     show the version\n"
               "  --                end the options: what follows are operands (\"-5\")\n"
               "\n"
               "A unit is named by its whole name, its name before the parentheses, a symbol\n"
               "(\"psi\", \"km/h\", \"kWh\") or the start of its words; case and accents do not\n"
               "matter, but where case tells units apart (mPa, MPa) it is taken as written.\n"
               "Foot, inch, yard, mile and acre are the international ones; gallon, quart,\n"
               "pint, cup, fluid ounce, tablespoon and teaspoon the US customary ones; Btu the\n"
               "IT Btu, hp the mechanical horsepower: a note names the others. C, F, K and R\n"
               "(also \"°F\", \"degF\", \"fahrenheit\") convert as the Temperature tool does.\n"
               "A converter is named by its number (1..159) or its title. VALUE and the result\n"
               "are written with \".\" as the decimal point and without grouping; the result\n"
               "has at most 15 significant digits, in exponent form as 1e-06 or 1e+26.\n"
               "\n"
               "Example: %1 --convert 30 psi bar\n"
               "\n"
               "Data file: %2\n"
               "Exit status: 0 done, 1 failed (the data file or FILE could not be used, or\n"
               "the output could not be written), 2 a wrong request (arguments, an unknown or\n"
               "ambiguous name, an empty converter, faults in FILE).\n"
               "\n"
               "Report faults to %3 (%4).\n")
        .arg(program, QFile::decodeName(nativeDataPath), kMailAddress, kWebAddress);
}

// The data file, opened to read or to write, or the reason it cannot be.
struct OpenedFile {
    std::unique_ptr<DataFile> file;
    QString error;
    // What stood at the journal's path, for a command that only reads: it goes on, and the user
    // is told.
    QString warning;
};

enum class Opening { Write, Read, Shipped };

OpenedFile openDataFile(const QByteArray& nativeDataPath, Opening how)
{
    OpenedFile opened{std::make_unique<DataFile>(), {}, {}};
    const bool forWriting = how == Opening::Write;
    const DataFile::OpenResult result =
        how == Opening::Write  ? opened.file->openNative(nativeDataPath)
        : how == Opening::Read ? opened.file->openNativeForReading(nativeDataPath)
                               : opened.file->openShippedForReading(nativeDataPath);
    const QString path = QFile::decodeName(nativeDataPath);
    switch (result.status) {
    case DataFile::OpenStatus::Ok:
        if (!result.journalNotice.isEmpty() && forWriting)
            opened.error = result.journalNotice;
        else if (!result.journalNotice.isEmpty())
            opened.warning = result.journalNotice;
        else if (forWriting && opened.file->isReadOnly())
            opened.error = QStringLiteral("the data file %1 may only be read: %2")
                               .arg(path, opened.file->readOnlyReason());
        break;
    case DataFile::OpenStatus::Missing:
        opened.error = QStringLiteral("the data file %1 is missing").arg(path);
        break;
    case DataFile::OpenStatus::WrongMagic:
        opened.error = QStringLiteral("%1 is not a data file of this program").arg(path);
        break;
    case DataFile::OpenStatus::Locked:
        if (!result.holder.isEmpty())
            opened.error = QStringLiteral("the data file %1 is held by %2, who may read it; make "
                                          "it readable by you alone (chmod 600), then try again "
                                          "once that program has let go of it")
                               .arg(path, result.holder);
        else
            opened.error = QStringLiteral("the program is running on the data file %1; close "
                                          "it first")
                               .arg(path);
        break;
    case DataFile::OpenStatus::OpenFailed:
        opened.error =
            QStringLiteral("the data file %1 cannot be opened: %2").arg(path, result.errorText);
        break;
    case DataFile::OpenStatus::NotOwn:
        opened.error = result.errorText;
        break;
    }
    if (!opened.error.isEmpty())
        opened.file.reset();
    return opened;
}

// The built-in converters of an earlier edition that the user never changed, brought up to this
// edition as the window does at its start: in the file while no copy of the program holds it,
// otherwise (or when the file may only be read) read as upgraded without writing.
OpenedFile upToDateForReading(OpenedFile reader, const QByteArray& nativeDataPath)
{
    if (builtInConverterUpgrade(*reader.file).isEmpty())
        return reader;
    // Closing a descriptor of the file drops every lock this process holds on it, so the reader
    // is closed before the writer takes the file, not after.
    reader.file.reset();
    OpenedFile writer = openDataFile(nativeDataPath, Opening::Write);
    if (writer.file && upgradeBuiltInConverters(*writer.file).ok)
        return writer;
    writer.file.reset();
    reader = openDataFile(nativeDataPath, Opening::Read);
    if (reader.file)
        reader.file->readAs(builtInConverterUpgrade(*reader.file));
    return reader;
}

// A text as a shell reads it back: bare when it holds nothing a shell would take apart.
QString shellQuoted(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^[\\p{L}\\p{N}_./%+:=-]+$"));
    if (plain.match(text).hasMatch() && !text.startsWith(QLatin1Char('-')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A result as the command line writes it: the general form, with a lowercase "e" in the
// exponent, so that it reads back in a shell, a script or a spreadsheet alike.
QString resultText(double value)
{
    return fmt::generalForm(value, QLocale::c()).replace(QLatin1Char('E'), QLatin1Char('e'));
}

// The source of an import, read whole: the standard input for "-", else a regular file of at
// most the size a converter text may have (one byte over it is enough to refuse one far too
// large). It is read before the data file is opened, so that nothing it waits on holds the data
// file's lock.
FileResult importSource(const QByteArray& source)
{
    if (source != "-")
        return readWholeFile(source, converter::kTextSizeLimit + 1);
    return readWholeStream(0, converter::kTextSizeLimit + 1);
}

// A session on the data file: the index of the converters and units it reads, and the streams.
class Session
{
public:
    Session(DataFile& file, QTextStream& out, QTextStream& err, const QString& program, bool quiet)
        : m_file(file), m_out(out), m_err(err), m_program(program), m_aliases(shippedAliases()),
          m_quiet(quiet)
    {
    }

    int convert(const QString& valueText, const QString& from, const QString& to,
                const std::optional<QString>& converterName);
    int list(const std::optional<QString>& converterName);
    int completionWords();
    int exportConverter(const QString& converterName, const QByteArray& target);
    // Imports text, read from source (a name for messages), into the converter named.
    int importConverter(const QString& converterName, const QByteArray& source,
                        const QByteArray& text);

private:
    // The converter that a number or a title names; nothing (and the candidates told) when none
    // or several do.
    std::optional<int> converterNamed(const QString& name);
    // The one unit of a converter that the query names; nothing (and the candidates told, each
    // with what selects it) when none or several do.
    const IndexedUnit* unitNamed(int converter, const QString& query);
    const IndexedUnit* unitNamed(int converter, const QString& query,
                                 const converter::UnitLookup& named);
    // The converter that holds both units, named best; nothing (and the candidates told) when
    // none does, or several that would give different answers.
    // What a converter of the index makes of both units.
    struct Both {
        int weight; // 0: both named whole; more for each unit named by word starts
        int converter;
        converter::UnitLookup from;
        converter::UnitLookup to;
    };
    std::optional<Both> converterOfBoth(const QString& from, const QString& to);
    struct BothFound {
        std::vector<Both> both; // the converters that name both, in converter order
        std::vector<const IndexedUnit*> fromUnits;
        std::vector<const IndexedUnit*> toUnits;
        std::vector<const IndexedUnit*> fromOtherCase;
        std::vector<const IndexedUnit*> toOtherCase;
    };
    BothFound lookUpBoth(const QString& from, const QString& to) const;
    std::optional<Both> chooseConverter(const QString& from, const QString& to, BothFound found);
    // The index of every converter and unit, read once.
    void indexEveryConverter();
    // A conversion between kinds that no factor joins (fuel consumption and economy, rotation
    // and frequency, concentrations), or nothing when the words are no such pair.
    std::optional<int> convertByFormula(const QString& valueText, double value, const QString& from,
                                        const QString& to);
    // The one unit that a word names in the converter that holds the other, quietly.
    const IndexedUnit* unitBeside(const QString& word, const QString& other);
    int convertTemperature(const QString& valueText, temperature::Scale from,
                           temperature::Scale to);
    QString title(int converter) const;
    // Whether the converter holds no unit, told so.
    bool toldEmpty(int converter);
    void tell(const QString& line) { m_err << m_program << ": " << line << '\n'; }
    void tellCandidates(const std::vector<const IndexedUnit*>& units);
    // That a query names no unit as written, and the units it names in another letter case.
    // An unknown word refused, with the units it may be: of the other word's kind where the word
    // shortens one of their names, then the nearest in spelling; and how to see a converter.
    void tellNearest(const QString& word, const std::vector<const IndexedUnit*>& otherWord,
                     std::vector<const IndexedUnit*> listed);
    // The units of the other word's converters that the word may shorten, when not listed yet.
    void tellOfOtherKind(const QString& word, const std::vector<const IndexedUnit*>& otherWord,
                         const std::vector<const IndexedUnit*>& listed);
    std::vector<const IndexedUnit*>
    ofOtherKind(const QString& word, const std::vector<const IndexedUnit*>& otherWord,
                const std::vector<const IndexedUnit*>& listed) const;
    void tellOtherCase(const QString& query, const std::vector<const IndexedUnit*>& units);

    DataFile& m_file;
    QTextStream& m_out;
    QTextStream& m_err;
    QString m_program;
    converter::UnitAliases m_aliases;
    UnitIndex m_index;
    bool m_indexesAll = false;
    bool m_quiet = false;
};

void Session::indexEveryConverter()
{
    if (m_indexesAll)
        return;
    m_index.rebuild(m_file);
    m_indexesAll = true;
}

QString Session::title(int converter) const
{
    for (const IndexedUnit& entry : m_index.entries()) {
        if (entry.converter == converter)
            return escapedText(entry.converterTitle);
    }
    return {};
}

bool Session::toldEmpty(int converter)
{
    const bool empty = std::none_of(
        m_index.entries().begin(), m_index.entries().end(),
        [&](const IndexedUnit& entry) { return entry.converter == converter && entry.unit >= 0; });
    if (empty)
        tell(QStringLiteral("converter %1 is empty: it has no unit; %2 --list shows the "
                            "converters that have")
                 .arg(converter)
                 .arg(m_program));
    return empty;
}

// What a word and the other name, by the titles of their converters: ": a length and a
// pressure"; nothing where a word's units are of several kinds.
QString kindsOf(const std::vector<const IndexedUnit*>& fromUnits,
                const std::vector<const IndexedUnit*>& toUnits)
{
    const auto kindOf = [](const std::vector<const IndexedUnit*>& units) {
        QString title = units.front()->converterTitle;
        for (const IndexedUnit* unit : units) {
            if (unit->converterTitle != title)
                return QString();
        }
        title = title.toLower();
        const bool vowel = QStringView(u"aeiou").contains(title.front());
        return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + escapedText(title);
    };
    const QString from = kindOf(fromUnits);
    const QString to = kindOf(toUnits);
    if (from.isEmpty() || to.isEmpty() || from == to)
        return {};
    return QStringLiteral(": %1 and %2").arg(from, to);
}

void Session::tellCandidates(const std::vector<const IndexedUnit*>& units)
{
    for (const IndexedUnit* unit : units) {
        if (unit->unit < 0) {
            m_err << "  " << escapedText(unit->name) << "  (converter " << unit->converter << ")\n";
            continue;
        }
        m_err << "  " << escapedText(unit->name) << "  (" << escapedText(unit->converterTitle)
              << ", converter " << unit->converter << "): write "
              << shellQuoted(escapedText(converter::selectingText(m_index, *unit, m_aliases)))
              << " --converter " << unit->converter << '\n';
    }
}

std::vector<const IndexedUnit*>
Session::ofOtherKind(const QString& word, const std::vector<const IndexedUnit*>& otherWord,
                     const std::vector<const IndexedUnit*>& listed) const
{
    std::vector<int> converters;
    for (const IndexedUnit* unit : otherWord) {
        if (std::find(converters.begin(), converters.end(), unit->converter) == converters.end())
            converters.push_back(unit->converter);
    }
    std::vector<const IndexedUnit*> units;
    for (const int converter : converters) {
        for (const IndexedUnit* unit : converter::shortenedBy(m_index, word, converter)) {
            if (std::find(listed.begin(), listed.end(), unit) == listed.end())
                units.push_back(unit);
        }
    }
    return units;
}

void Session::tellOfOtherKind(const QString& word, const std::vector<const IndexedUnit*>& otherWord,
                              const std::vector<const IndexedUnit*>& listed)
{
    std::vector<const IndexedUnit*> units = ofOtherKind(word, otherWord, listed);
    if (units.empty())
        return;
    if (int(units.size()) > kMostCandidates)
        units.resize(kMostCandidates);
    m_err << "'" << word << "' of the other word's kind may be:\n";
    tellCandidates(units);
}

void Session::tellNearest(const QString& word, const std::vector<const IndexedUnit*>& otherWord,
                          std::vector<const IndexedUnit*> listed)
{
    std::vector<const IndexedUnit*> near = ofOtherKind(word, otherWord, listed);
    for (const IndexedUnit* unit : converter::nearestInSpelling(m_index, word, m_aliases)) {
        if (std::find(near.begin(), near.end(), unit) == near.end())
            near.push_back(unit);
    }
    if (int(near.size()) > kMostCandidates)
        near.resize(kMostCandidates);
    if (near.empty()) {
        tell(QStringLiteral("no converter has a unit '%1'; %2 --list NAME shows the units of a "
                            "converter")
                 .arg(word, m_program));
        return;
    }
    tell(QStringLiteral("no converter has a unit '%1'; it may be:").arg(word));
    tellCandidates(near);
    m_err << m_program << " --list NAME shows the units of a converter\n";
}

void Session::tellOtherCase(const QString& query, const std::vector<const IndexedUnit*>& units)
{
    tell(QStringLiteral("no unit is written '%1'; letter case tells units apart, and in "
                        "another case it is:")
             .arg(query));
    tellCandidates(units);
}

std::optional<int> Session::converterNamed(const QString& name)
{
    indexEveryConverter();
    bool isNumber = false;
    const int number = name.trimmed().toInt(&isNumber);
    if (isNumber) {
        if (converter::isConverterNumber(number))
            return number;
        tell(QStringLiteral("there is no converter %1; the converters are numbered 1 to %2")
                 .arg(name.trimmed())
                 .arg(navigation::kConverterCount));
        return std::nullopt;
    }
    const QString folded = converter::foldForSearch(name.simplified());
    std::vector<std::pair<int, const IndexedUnit*>> matches;
    for (const IndexedUnit& entry : m_index.entries()) {
        if (entry.unit != -1)
            continue;
        if (entry.folded == folded)
            return entry.converter; // the whole title, as written
        if (const auto score = converter::matchScore(entry.folded, folded))
            matches.emplace_back(*score, &entry);
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (matches.size() == 1 || (matches.size() > 1 && matches[0].first < matches[1].first))
        return matches[0].second->converter;
    if (matches.empty()) {
        tell(QStringLiteral("no converter is called '%1'; %2 --list shows them")
                 .arg(name, m_program));
        return std::nullopt;
    }
    tell(QStringLiteral("'%1' names several converters; write its number:").arg(name));
    std::vector<const IndexedUnit*> tied;
    for (const auto& [score, entry] : matches) {
        if (score == matches[0].first)
            tied.push_back(entry);
    }
    tellCandidates(tied);
    return std::nullopt;
}

const IndexedUnit* Session::unitNamed(int converter, const QString& query)
{
    const auto everywhere = converter::lookUpEverywhere(m_index, query, m_aliases);
    const auto here = std::find_if(everywhere.begin(), everywhere.end(),
                                   [&](const auto& named) { return named.first == converter; });
    return unitNamed(converter, query,
                     here == everywhere.end() ? converter::UnitLookup() : here->second);
}

const IndexedUnit* Session::unitNamed(int converter, const QString& query,
                                      const converter::UnitLookup& named)
{
    if (named.units.size() == 1) {
        if (!named.note.isEmpty() && !m_quiet)
            tell(QStringLiteral("note: ") + named.note);
        return named.units.front();
    }
    if (named.units.empty() && !named.otherCase.empty()) {
        tellOtherCase(query, named.otherCase);
        return nullptr;
    }
    if (named.units.empty()) {
        tell(QStringLiteral("%1 has no unit '%2'; %3 --list %4 shows its units")
                 .arg(title(converter), query, m_program)
                 .arg(converter));
        std::vector<const IndexedUnit*> near = converter::shortenedBy(m_index, query, converter);
        for (const IndexedUnit* unit : converter::nearestInSpelling(m_index, query, m_aliases)) {
            if (unit->converter == converter &&
                std::find(near.begin(), near.end(), unit) == near.end())
                near.push_back(unit);
        }
        if (!near.empty()) {
            m_err << "'" << query << "' may be:\n";
            tellCandidates(near);
        }
        return nullptr;
    }
    tell(QStringLiteral("'%1' fits several units of %2; choose one:").arg(query, title(converter)));
    tellCandidates(named.units);
    return nullptr;
}

std::optional<Session::Both> Session::converterOfBoth(const QString& from, const QString& to)
{
    // Most conversions name both units whole and as written, in few converters: only those are
    // read, and a converter that names both so decides as it would among all (a unit written
    // exactly as typed wins everywhere). Every other answer (word starts, letter case, no
    // converter) comes from the whole index.
    if (!m_indexesAll) {
        if (const auto converters =
                converter::convertersNamingWhole(m_file, {from, to}, m_aliases)) {
            m_index.rebuild(m_file, {}, *converters);
            BothFound found = lookUpBoth(from, to);
            if (std::any_of(found.both.begin(), found.both.end(), [](const Both& b) {
                    return b.weight == 0 && b.from.asWritten && b.to.asWritten;
                }))
                return chooseConverter(from, to, std::move(found));
        }
        indexEveryConverter();
    }
    return chooseConverter(from, to, lookUpBoth(from, to));
}

Session::BothFound Session::lookUpBoth(const QString& from, const QString& to) const
{
    using converter::Naming;
    const auto weight = [](Naming naming) { return naming == Naming::WordStart ? 1 : 0; };
    BothFound found;
    const auto fromAll = converter::lookUpEverywhere(m_index, from, m_aliases);
    const auto toAll = converter::lookUpEverywhere(m_index, to, m_aliases);
    for (const auto& [n, fromHere] : fromAll) {
        found.fromUnits.insert(found.fromUnits.end(), fromHere.units.begin(), fromHere.units.end());
        found.fromOtherCase.insert(found.fromOtherCase.end(), fromHere.otherCase.begin(),
                                   fromHere.otherCase.end());
    }
    for (const auto& [n, toHere] : toAll) {
        found.toUnits.insert(found.toUnits.end(), toHere.units.begin(), toHere.units.end());
        found.toOtherCase.insert(found.toOtherCase.end(), toHere.otherCase.begin(),
                                 toHere.otherCase.end());
    }
    // Both units come from one converter: a word is never taken from a converter that the other
    // word is not in.
    for (const auto& [n, fromHere] : fromAll) {
        const auto toHere = std::find_if(toAll.begin(), toAll.end(),
                                         [n = n](const auto& t) { return t.first == n; });
        if (toHere == toAll.end() || fromHere.units.empty() || toHere->second.units.empty())
            continue;
        found.both.push_back(Both{weight(fromHere.naming) + weight(toHere->second.naming), n,
                                  fromHere, toHere->second});
    }
    return found;
}

std::optional<Session::Both> Session::chooseConverter(const QString& from, const QString& to,
                                                      BothFound found)
{
    std::vector<Both>& both = found.both;
    if (both.empty()) {
        if (found.fromUnits.empty() && !found.fromOtherCase.empty()) {
            tellOtherCase(from, found.fromOtherCase);
            return std::nullopt;
        }
        if (found.toUnits.empty() && !found.toOtherCase.empty()) {
            tellOtherCase(to, found.toOtherCase);
            return std::nullopt;
        }
        if (found.fromUnits.empty() || found.toUnits.empty()) {
            const bool fromUnknown = found.fromUnits.empty();
            tellNearest(fromUnknown ? from : to, fromUnknown ? found.toUnits : found.fromUnits, {});
            return std::nullopt;
        }
        const auto fewest = [](std::vector<const IndexedUnit*>& units) {
            if (int(units.size()) > kMostCandidates)
                units.resize(kMostCandidates);
        };
        fewest(found.fromUnits);
        fewest(found.toUnits);
        tell(QStringLiteral("no converter has both '%1' and '%2'%3; '%1' may be:")
                 .arg(from, to, kindsOf(found.fromUnits, found.toUnits)));
        tellCandidates(found.fromUnits);
        m_err << "'" << to << "' may be:\n";
        tellCandidates(found.toUnits);
        // A short word may mean a unit of the other word's kind: "pt" the point beside a length.
        tellOfOtherKind(from, found.toUnits, found.fromUnits);
        tellOfOtherKind(to, found.fromUnits, found.toUnits);
        return std::nullopt;
    }
    std::stable_sort(both.begin(), both.end(),
                     [](const Both& a, const Both& b) { return a.weight < b.weight; });
    std::vector<const Both*> tied;
    for (const Both& b : both) {
        if (b.weight == both.front().weight)
            tied.push_back(&b);
    }
    // Copies of one converter give one answer: each names one unit of the same factor.
    const auto sameAnswer = [&](const Both* b) {
        return b->from.units.size() == 1 && b->to.units.size() == 1 &&
               b->from.units.front()->factor == tied.front()->from.units.front()->factor &&
               b->to.units.front()->factor == tied.front()->to.units.front()->factor;
    };
    if (tied.size() > 1 && !std::all_of(tied.begin(), tied.end(), sameAnswer)) {
        tell(QStringLiteral("'%1' and '%2' are units of several converters; choose one:")
                 .arg(from, to));
        for (const Both* b : tied)
            m_err << "  " << title(b->converter) << "  (converter " << b->converter
                  << "): add --converter " << b->converter << '\n';
        return std::nullopt;
    }
    return std::move(both.front());
}

const IndexedUnit* Session::unitBeside(const QString& word, const QString& other)
{
    indexEveryConverter();
    const BothFound found = lookUpBoth(word, other);
    for (const Both& both : found.both) {
        if (both.from.units.size() == 1 && both.weight == 0)
            return both.from.units.front();
    }
    return nullptr;
}

std::optional<int> Session::convertByFormula(const QString& valueText, double value,
                                             const QString& from, const QString& to)
{
    const auto answer = [&](long double result) {
        if (!std::isfinite(double(result))) {
            tell(QStringLiteral("%1 %2 has no value in %3").arg(valueText, from, to));
            return kFailed;
        }
        m_out << resultText(double(result)) << '\n';
        return kDone;
    };
    // Concentrations: pure ratios.
    const auto fromRatio = converter::concentrationRatio(from);
    const auto toRatio = converter::concentrationRatio(to);
    if (fromRatio && toRatio)
        return answer(value * *fromRatio / *toRatio);
    // Fuel consumption against the fuel economy units: L/100 km = 100 / (km/L).
    const bool fromConsumption = converter::isFuelConsumption(from);
    const bool toConsumption = converter::isFuelConsumption(to);
    if (fromConsumption && toConsumption)
        return answer(value);
    if (fromConsumption || toConsumption) {
        const QString& economy = fromConsumption ? to : from;
        const IndexedUnit* unit = unitBeside(economy, QStringLiteral("km/L"));
        const IndexedUnit* kmPerLitre = unitBeside(QStringLiteral("km/L"), economy);
        if (!unit || !kmPerLitre)
            return std::nullopt;
        const auto unitFactor = converter::usableFactor(unit->factor);
        const auto kmFactor = converter::usableFactor(kmPerLitre->factor);
        if (!unitFactor || !kmFactor)
            return std::nullopt;
        const long double ratio = (long double)(*unitFactor) / (long double)(*kmFactor);
        // value in the economy unit -> km/L -> L/100 km, and back.
        return answer(fromConsumption ? 100.0L / value * ratio : 100.0L / (value / ratio));
    }
    // Units joined one for one across two converters (rev/s and Hz), where no converter holds
    // both words; only a conversion that names a frequency is looked at so.
    const QString words = converter::foldForSearch(from + u' ' + to);
    if (!words.contains(QLatin1String("hz")) && !words.contains(QLatin1String("hertz")))
        return std::nullopt;
    for (const converter::Bridge& bridge : converter::bridges()) {
        for (const bool forward : {true, false}) {
            const QString a = QString::fromUtf8(forward ? bridge.from : bridge.to);
            const QString b = QString::fromUtf8(forward ? bridge.to : bridge.from);
            const IndexedUnit* fromUnit = unitBeside(from, a);
            const IndexedUnit* aUnit = unitBeside(a, from);
            const IndexedUnit* toUnit = unitBeside(to, b);
            const IndexedUnit* bUnit = unitBeside(b, to);
            if (!fromUnit || !aUnit || !toUnit || !bUnit ||
                fromUnit->converter == toUnit->converter)
                continue;
            if (!lookUpBoth(from, to).both.empty())
                return std::nullopt; // one converter holds both: its factors answer
            const auto f = converter::usableFactor(fromUnit->factor);
            const auto fa = converter::usableFactor(aUnit->factor);
            const auto t = converter::usableFactor(toUnit->factor);
            const auto fb = converter::usableFactor(bUnit->factor);
            if (!f || !fa || !t || !fb)
                return std::nullopt;
            const long double inA = value * (long double)(*fa) / (long double)(*f);
            return answer(inA * (long double)(*t) / (long double)(*fb));
        }
    }
    return std::nullopt;
}

int Session::convertTemperature(const QString& valueText, temperature::Scale from,
                                temperature::Scale to)
{
    // The temperature window's own steps, from the scale given.
    temperature::Texts texts;
    texts[int(from)] = valueText;
    texts = temperature::convertFrom(from, texts, QLocale::c());
    const auto result = from == to ? fmt::toStoredNumber(valueText, QLocale::c())
                                   : fmt::toNumber(texts[int(to)], QLocale::c());
    if (!result) {
        tell(QStringLiteral("%1 cannot be converted to that scale").arg(valueText));
        return kFailed;
    }
    m_out << resultText(*result) << '\n';
    return kDone;
}

int Session::convert(const QString& valueText, const QString& from, const QString& to,
                     const std::optional<QString>& converterName)
{
    const QLocale plain = QLocale::c();
    const std::optional<double> value = fmt::toStoredNumber(valueText, plain);
    if (!value && fmt::isTooLargeNumber(valueText, plain)) {
        tell(QStringLiteral("'%1' is too large: no number beyond 1.7976931348623157e+308 can be "
                            "converted")
                 .arg(valueText));
        return kBadRequest;
    }
    if (!value) {
        tell(QStringLiteral("'%1' is not a number; write it with \".\" as the decimal point")
                 .arg(valueText));
        return kBadRequest;
    }
    // The kinds that no factor joins, by their formulas.
    if (!converterName) {
        if (const auto done = convertByFormula(valueText, *value, from, to))
            return *done;
    }
    const auto fromScale = converter::temperatureScaleNamed(from);
    const auto toScale = converter::temperatureScaleNamed(to);
    if (!converterName && fromScale && toScale)
        return convertTemperature(valueText, *fromScale, *toScale);

    // Without a converter named, the one that holds both units has them looked up already.
    std::optional<int> converter;
    std::optional<Both> both;
    if (converterName) {
        converter = converterNamed(*converterName);
        if (converter && toldEmpty(*converter))
            return kBadRequest;
    } else if ((both = converterOfBoth(from, to))) {
        converter = both->converter;
    }
    if (!converter)
        return kBadRequest;

    const IndexedUnit* fromUnit =
        both ? unitNamed(*converter, from, both->from) : unitNamed(*converter, from);
    const IndexedUnit* toUnit = !fromUnit ? nullptr
                                : both    ? unitNamed(*converter, to, both->to)
                                          : unitNamed(*converter, to);
    if (!fromUnit || !toUnit)
        return kBadRequest;
    // Factors are read as the sheet reads them: the plain form first, then the desktop's; only a
    // finite number above 0 converts.
    const auto fromFactor = converter::usableFactor(fromUnit->factor);
    const auto toFactor = converter::usableFactor(toUnit->factor);
    if (!fromFactor || !toFactor) {
        const IndexedUnit* unit = fromFactor ? toUnit : fromUnit;
        const bool number = fmt::toStoredNumber(unit->factor).has_value();
        tell(QStringLiteral("the factor of %1 in %2 is not a number%3: '%4'")
                 .arg(escapedText(unit->name), escapedText(unit->converterTitle),
                      number ? QStringLiteral(" above 0") : QString(), escapedText(unit->factor)));
        return kFailed;
    }
    // A value below the normal doubles keeps the digits given.
    const auto wide = fmt::toWideNumber(valueText, plain);
    const long double typed = wide && double(*wide) == *value ? *wide : *value;
    const auto result = converter::convertedValue(*toFactor, typed, *fromFactor);
    if (!result) {
        tell(QStringLiteral("%1 %2 is too large in %3: the result passes "
                            "1.7976931348623157e+308")
                 .arg(valueText, escapedText(fromUnit->name), escapedText(toUnit->name)));
        return kFailed;
    }
    m_out << resultText(*result) << '\n';
    return kDone;
}

int Session::list(const std::optional<QString>& converterName)
{
    indexEveryConverter();
    if (!converterName) {
        for (const IndexedUnit& entry : m_index.entries()) {
            if (entry.unit == -1)
                m_out << entry.converter << '\t' << escapedText(entry.name) << '\n';
        }
        return kDone;
    }
    const auto converter = converterNamed(*converterName);
    if (!converter || toldEmpty(*converter))
        return kBadRequest;
    for (const IndexedUnit& entry : m_index.entries()) {
        if (entry.converter != *converter || entry.unit < 0)
            continue;
        m_out << escapedText(entry.name) << '\t' << escapedText(entry.factor);
        if (!entry.shown)
            m_out << "\thidden";
        m_out << '\n';
    }
    return kDone;
}

int Session::completionWords()
{
    // One line a word, "title" or "unit" before it: what --list and --list N give for every
    // converter, read in one pass, so that the shell's first completion needs one run.
    indexEveryConverter();
    for (const IndexedUnit& entry : m_index.entries())
        m_out << (entry.unit == -1 ? "title\t" : "unit\t") << escapedText(entry.name) << '\n';
    return kDone;
}

int Session::exportConverter(const QString& converterName, const QByteArray& target)
{
    const auto converter = converterNamed(converterName);
    if (!converter)
        return kBadRequest;
    const auto text = converter::readConverterText(m_file, *converter);
    if (!text) {
        tell(QStringLiteral("converter %1 cannot be read from the data file").arg(*converter));
        return kFailed;
    }
    const converter::ExportedText exported = converter::exportConverterText(*text);
    if (!exported.faults.empty()) {
        tell(QStringLiteral("%1 cannot be shared as it stands:").arg(escapedText(text->title)));
        m_err << converter::faultReport(exported.faults) << '\n';
        return kFailed;
    }
    const QByteArray& bytes = exported.text;
    if (target == "-") {
        m_out.flush();
        QFile standardOutput;
        if (!standardOutput.open(stdout, QIODevice::WriteOnly) ||
            standardOutput.write(bytes) != bytes.size() || !standardOutput.flush()) {
            tell(QStringLiteral("the standard output cannot be written: %1")
                     .arg(standardOutput.errorString()));
            return kFailed;
        }
        return kDone;
    }
    if (const FileResult written = writeWholeFile(target, bytes, m_file.nativePath());
        !written.ok) {
        tell(QStringLiteral("%1 cannot be written: %2")
                 .arg(QFile::decodeName(target), written.error));
        return kFailed;
    }
    return kDone;
}

int Session::importConverter(const QString& converterName, const QByteArray& source,
                             const QByteArray& text)
{
    const auto converter = converterNamed(converterName);
    if (!converter)
        return kBadRequest;
    const converter::ParsedConverter parsed = converter::parseConverterText(text);
    if (!parsed.converter) {
        tell(QStringLiteral("%1 is not imported:").arg(QFile::decodeName(source)));
        m_err << converter::faultReport(parsed.faults) << '\n';
        return kBadRequest;
    }
    const RecordChanges changes =
        converter::blockChanges(*converter, converter::blockOf(*parsed.converter));
    const SaveResult saved = m_file.save(changes);
    if (saved.status == SaveResult::Status::Partial) {
        tell(QStringLiteral("the data file %1 could not be written (%2), and putting the old "
                            "records back failed too (%3); it may hold part of converter %4 "
                            "until the program puts them back at its next start")
                 .arg(m_file.path(), saved.reason, saved.undoReason)
                 .arg(*converter));
        return kFailed;
    }
    if (saved.unprotected)
        tell(QStringLiteral("note: the folder of %1 may not be written, so this save kept no "
                            "rollback journal and was not protected against a crash")
                 .arg(m_file.path()));
    if (saved.status != SaveResult::Status::Saved) {
        tell(QStringLiteral("the data file %1 was not changed: %2")
                 .arg(m_file.path(), saved.reason.isEmpty()
                                         ? QStringLiteral("a text cannot be stored")
                                         : saved.reason));
        return kFailed;
    }
    return kDone;
}

} // namespace

bool wantsCommandLine(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return false;
    const QString& first = arguments[1];
    return first.startsWith(QLatin1String("--")) || !first.startsWith(QLatin1Char('-')) ||
           first == QLatin1String("-h") || first == QLatin1String("-v") ||
           first == QLatin1String("-q");
}

namespace
{

int runRequest(const QByteArrayList& nativeArguments, const DataLocation& location,
               QTextStream& out, QTextStream& err);

// The system's reason why a stream could not be written.
QString writeError(const QTextStream& stream)
{
    return stream.device() && !stream.device()->errorString().isEmpty()
               ? stream.device()->errorString()
               : QStringLiteral("write error");
}

} // namespace

int run(const QByteArrayList& nativeArguments, const QByteArray& nativeDataPath, QTextStream& out,
        QTextStream& err)
{
    return run(nativeArguments, DataLocation{nativeDataPath, {}}, out, err);
}

int run(const QByteArrayList& nativeArguments, const DataLocation& location, QTextStream& out,
        QTextStream& err)
{
    const int code = runRequest(nativeArguments, location, out, err);
    // A full disk or a closed pipe is no answer: what could not be written fails the command.
    out.flush();
    if (out.status() != QTextStream::Ok) {
        const QString program = programName({QString::fromLocal8Bit(nativeArguments.value(0))});
        err << program << ": the standard output cannot be written: " << writeError(out) << '\n';
        err.flush();
        return code == kDone ? kFailed : code;
    }
    err.flush();
    return err.status() != QTextStream::Ok && code == kDone ? kFailed : code;
}

namespace
{

int runRequest(const QByteArrayList& nativeArguments, const DataLocation& location,
               QTextStream& out, QTextStream& err)
{
    const QByteArray& nativeDataPath = location.path;
    using Command = Request::Command;
    QStringList arguments;
    for (const QByteArray& argument : nativeArguments)
        arguments << QString::fromLocal8Bit(argument);
    const QString program = programName(arguments);
    const Parsed parsed = parseArguments(arguments, nativeArguments);
    if (!parsed.request) {
        err << program << ": " << parsed.error << "; " << program << " --help tells more\n";
        return kBadRequest;
    }
    const Request& request = *parsed.request;
    switch (request.command) {
    case Command::Help:
        out << helpText(program, nativeDataPath);
        return kDone;
    case Command::Version:
        // The GNU form: the program, its package and the version number after the last blank.
        out << program << " (" << kApplicationTitle << ") " << kVersionText.section(u' ', -1)
            << '\n'
            << kCopyrightLine << '\n'
            << kLicenceLines << '\n';
        return kDone;
    default:
        break;
    }

    const bool forWriting = request.command == Command::Import;
    // An import's source is read whole before anything of the data file is taken.
    FileResult imported;
    if (forWriting) {
        const QByteArray& path = request.nativeOperands[1];
        imported = importSource(path);
        if (!imported.ok) {
            err << program << ": " << QFile::decodeName(path)
                << " cannot be read: " << imported.error << '\n';
            return kFailed;
        }
    }
    // Only an import needs a data file of the user's own; the others read the shipped file until
    // there is one.
    ReadingSource source{nativeDataPath, false, {}};
    if (forWriting) {
        if (const UserCopy copy = makeUserCopy(location); copy.status == UserCopy::Status::Failed) {
            err << program << ": " << userCopyFailedMessage(location, copy) << '\n';
            return kFailed;
        }
    } else {
        source = readingSource(location);
    }
    if (!source.problem.isEmpty()) {
        err << program << ": " << source.problem << '\n';
        return kFailed;
    }
    OpenedFile opened = openDataFile(source.path, forWriting       ? Opening::Write
                                                  : source.shipped ? Opening::Shipped
                                                                   : Opening::Read);
    if (!opened.file) {
        err << program << ": " << opened.error << '\n';
        return kFailed;
    }
    if (!opened.warning.isEmpty())
        err << program << ": warning: " << opened.warning << '\n';
    if (source.shipped)
        opened.file->readAs(builtInConverterUpgrade(*opened.file)); // never written
    else if (!forWriting)
        opened = upToDateForReading(std::move(opened), nativeDataPath);
    else
        upgradeBuiltInConverters(*opened.file); // as the window does when it opens the file
    if (!opened.file) {
        err << program << ": " << opened.error << '\n';
        return kFailed;
    }
    // What the command reads is one state of the file, never part of a save under way.
    const DataFile::ReadScope reading(*opened.file);
    if (!reading.isHeld()) {
        err << program << ": the data file " << opened.file->path()
            << " is being written by another program; try again\n";
        return kFailed;
    }
    Session session(*opened.file, out, err, program, request.quiet);
    const QStringList& operands = request.operands;
    switch (request.command) {
    case Command::Convert:
        return session.convert(operands[0], operands[1], operands[2], request.converter);
    case Command::List:
        return session.list(operands.isEmpty() ? std::nullopt : std::optional(operands[0]));
    case Command::CompletionWords:
        return session.completionWords();
    case Command::Export:
        return session.exportConverter(operands[0], request.nativeOperands[1]);
    case Command::Import:
        return session.importConverter(operands[0], request.nativeOperands[1], imported.bytes);
    default:
        return kBadRequest;
    }
}

} // namespace

} // namespace crvn::cli
