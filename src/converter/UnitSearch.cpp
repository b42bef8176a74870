#include "UnitSearch.h"

#include "converter/ConverterMath.h"
#include "converter/ConverterRecords.h"
#include "store/DataFile.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <tuple>

namespace crvn::converter
{

namespace
{

// Letters that compatibility decomposition leaves whole, spelled the way a keyboard without
// them would type them.
QString spelledOut(QChar c)
{
    switch (c.unicode()) {
    case 0x00DF: // ß
    case 0x1E9E: // ẞ
        return QStringLiteral("ss");
    case 0x00D8: // Ø
    case 0x00F8: // ø
        return QStringLiteral("o");
    case 0x00C6: // Æ
    case 0x00E6: // æ
        return QStringLiteral("ae");
    case 0x0152: // Œ
    case 0x0153: // œ
        return QStringLiteral("oe");
    case 0x0141: // Ł
    case 0x0142: // ł
        return QStringLiteral("l");
    case 0x0110: // Đ
    case 0x0111: // đ
        return QStringLiteral("d");
    case 0x0131: // ı
        return QStringLiteral("i");
    default:
        return {};
    }
}

bool isMark(QChar c)
{
    const auto category = c.category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber();
}

// Units whose names spell no symbol, and the symbol that people type for them.
struct KnownSymbol {
    const char* name; // folded, before the parentheses
    const char* symbol;
};
constexpr std::array kKnownSymbols{
    KnownSymbol{"millimetre of mercury", "mmhg"},
    KnownSymbol{"micron of mercury", "μmhg"},
    KnownSymbol{"millimetre of water", "mmh2o"},
    KnownSymbol{"centimetre of water", "cmh2o"},
    KnownSymbol{"kilogram-force per square centimetre", "kgf/cm2"},
};

// The part of a folded name before its first parenthesis, trimmed.
QStringView baseName(QStringView name)
{
    const auto open = name.indexOf(u'(');
    return (open < 0 ? name : name.left(open)).trimmed();
}

// Whether word equals one of the symbols in the name's parentheses: each group, and each of its
// comma-separated parts ("atmosphere (standard, atm)").
bool isSymbolOf(QStringView name, QStringView word)
{
    qsizetype open = name.indexOf(u'(');
    while (open >= 0) {
        qsizetype close = name.indexOf(u')', open + 1);
        if (close < 0)
            close = name.size();
        const QStringView inside = name.mid(open + 1, close - open - 1);
        if (inside.trimmed() == word)
            return true;
        for (const auto part : inside.tokenize(u',')) {
            if (part.trimmed() == word)
                return true;
        }
        open = name.indexOf(u'(', close);
    }
    return false;
}

bool equalsWhole(QStringView name, QStringView text)
{
    return name == text || baseName(name) == text || isSymbolOf(name, text);
}

// Ranks of one query word, best first.
enum Rank { Exact = 0, WholeWord = 1, WordStart = 2, InsideWord = 3 };

struct WordMatch {
    int rank = InsideWord;
    qsizetype position = 0;
};

std::optional<WordMatch> matchWord(QStringView name, QStringView word)
{
    std::optional<WordMatch> best;
    for (qsizetype at = name.indexOf(word); at >= 0; at = name.indexOf(word, at + 1)) {
        const bool starts = at == 0 || !isWordChar(name[at - 1]) || !isWordChar(word.front());
        const qsizetype end = at + word.size();
        const bool ends = end == name.size() || !isWordChar(name[end]) || !isWordChar(word.back());
        const int rank = starts && ends ? WholeWord : starts ? WordStart : InsideWord;
        if (!best || rank < best->rank)
            best = WordMatch{rank, at};
        if (rank == WholeWord)
            break;
    }
    if (best && best->rank == WholeWord && equalsWhole(name, word))
        best->rank = Exact;
    return best;
}

} // namespace

QString foldForSearch(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (isMark(c))
            continue;
        const QString spelled = spelledOut(c);
        if (spelled.isEmpty())
            kept.append(c);
        else
            kept.append(spelled);
    }
    QString folded = kept.toCaseFolded().simplified();
    folded.replace(QStringLiteral("meter"), QStringLiteral("metre"));
    folded.replace(QStringLiteral("liter"), QStringLiteral("litre"));
    return folded;
}

std::optional<int> matchScore(const QString& foldedName, const QString& foldedQuery)
{
    const QStringView name(foldedName);
    const QStringView query = QStringView(foldedQuery).trimmed();
    if (query.isEmpty())
        return std::nullopt;
    int ranks = 0;
    int words = 0;
    bool inOrder = true;
    qsizetype lastPosition = -1;
    for (const auto word : query.tokenize(u' ', Qt::SkipEmptyParts)) {
        const auto match = matchWord(name, word);
        if (!match)
            return std::nullopt;
        ranks += match->rank;
        ++words;
        if (match->position < lastPosition)
            inOrder = false;
        lastPosition = match->position;
    }
    if (words > 1 && equalsWhole(name, query))
        return 0;
    // Twice the ranks, so that the order of the words only decides between equal ranks.
    return 2 * ranks + (inOrder ? 0 : 1);
}

void UnitIndex::rebuild(DataFile& file)
{
    m_entries.clear();
    m_file = &file;
    m_revision = file.revision();
    const auto symbolled = [](const QString& name) {
        QString folded = foldForSearch(name);
        const QStringView base = baseName(folded);
        for (const auto& known : kKnownSymbols) {
            const QString symbol = QString::fromUtf8(known.symbol);
            if (base == QString::fromUtf8(known.name) && !isSymbolOf(folded, symbol))
                folded += QStringLiteral(" (") + symbol + u')';
        }
        return folded;
    };
    for (int converter = 1; converter <= navigation::kConverterCount; ++converter) {
        const auto title = readTitle(file, converter);
        const QString titleText = title ? title->name.trimmed() : QString();
        if (!titleText.isEmpty()) {
            m_entries.push_back(IndexedUnit{converter, -1, titleText, titleText, QString(), true,
                                            foldForSearch(titleText)});
        }
        const UnitRecords units = readUnitRecords(file, converter);
        for (int unit = 0; unit < kRowCount; ++unit) {
            if (!units[unit])
                continue;
            const QString name = units[unit]->name.trimmed();
            if (name.isEmpty())
                continue;
            const bool shown = !unitLeftOut(readShownFlag(units[unit]->flag), false);
            m_entries.push_back(IndexedUnit{converter, unit, name, titleText,
                                            units[unit]->value.trimmed(), shown, symbolled(name)});
        }
    }
}

bool UnitIndex::isCurrent(const DataFile& file) const
{
    return m_file == &file && m_revision == file.revision();
}

std::vector<SearchHit> UnitIndex::search(const QString& query, int converter) const
{
    std::vector<SearchHit> hits;
    const QString folded = foldForSearch(query);
    if (folded.isEmpty())
        return hits;
    for (const IndexedUnit& entry : m_entries) {
        if (converter != 0 && (entry.converter != converter || entry.unit < 0))
            continue;
        if (const auto score = matchScore(entry.folded, folded))
            hits.push_back(SearchHit{&entry, *score});
    }
    std::sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) {
        return std::tuple(a.score, a.entry->name.size(), a.entry->converter, a.entry->unit) <
               std::tuple(b.score, b.entry->name.size(), b.entry->converter, b.entry->unit);
    });
    return hits;
}

} // namespace crvn::converter
