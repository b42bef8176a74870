#include "UnitSearch.h"

#include "converter/ConverterMath.h"
#include "converter/ConverterRecords.h"
#include "converter/UnitLookup.h"
#include "store/Cp1252.h"
#include "store/DataFile.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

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
    const char* name; // folded, before the parentheses, ASCII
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

// What folding makes of each character of a text, before its blanks are made one: the
// compatibility decomposition without its combining marks, a few letters spelled out, the case
// folded.
QString foldedCharacters(const QString& text)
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
    return kept.toCaseFolded();
}

// The names' spelling of the American "meter" and "liter", in place: each replacement keeps the
// length. Neither word overlaps itself or the other, nor makes a new one, so one pass finds
// them all.
void respell(std::span<char16_t> folded)
{
    for (std::size_t at = 0; at + 5 <= folded.size(); ++at) {
        const char16_t* const word = folded.data() + at;
        if (word[2] == u't' && word[3] == u'e' && word[4] == u'r' &&
            ((word[0] == u'm' && word[1] == u'e') || (word[0] == u'l' && word[1] == u'i'))) {
            folded[at + 3] = u'r';
            folded[at + 4] = u'e';
            at += 4;
        }
    }
}

// The symbol people type for a unit whose name spells none, added to its folded name in
// parentheses ("millimetre of mercury (conventional) (mmhg)").
void addKnownSymbols(QString& folded)
{
    for (const auto& known : kKnownSymbols) {
        // A name that does not start with the unit's is told at its first letters.
        if (!folded.startsWith(QLatin1StringView(known.name)) ||
            baseName(folded) != QLatin1StringView(known.name))
            continue;
        const QString symbol = QString::fromUtf8(known.symbol);
        if (!isSymbolOf(folded, symbol))
            folded += QStringLiteral(" (") + symbol + u')';
    }
}

// Ranks of one query word, best first.
enum Rank { Exact = 0, WholeWord = 1, WordStart = 2, InsideWord = 3 };

// Added to the score of a name where some query word is found only inside a word: more than any
// query of a reasonable length ranks by its words.
constexpr int kInsideWordScore = 256;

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
    if (best && best->rank == WholeWord && isWholeForm(name, word))
        best->rank = Exact;
    return best;
}

// The letters of a text as a set of 64 classes: a name can only hold a query whose classes
// it has all, which rules most names out before any search in them.
quint64 letterClasses(QStringView text)
{
    quint64 classes = 0;
    for (const QChar c : text) {
        if (c != u' ')
            classes |= quint64(1) << (c.unicode() % 64);
    }
    return classes;
}

// A folded query split into its words once, for scoring many names.
class QueryWords
{
public:
    explicit QueryWords(const QString& foldedQuery)
        : m_query(QStringView(foldedQuery).trimmed()), m_classes(letterClasses(m_query))
    {
        for (const auto word : m_query.tokenize(u' ', Qt::SkipEmptyParts))
            m_words.push_back(word);
    }

    bool isEmpty() const { return m_words.empty(); }
    quint64 classes() const { return m_classes; }

    std::optional<int> scoreOf(QStringView name) const
    {
        if (m_words.empty())
            return std::nullopt;
        int ranks = 0;
        bool inOrder = true;
        bool inside = false;
        qsizetype lastPosition = -1;
        for (const QStringView word : m_words) {
            const auto match = matchWord(name, word);
            if (!match)
                return std::nullopt;
            ranks += match->rank;
            inside = inside || match->rank == InsideWord;
            if (match->position < lastPosition)
                inOrder = false;
            lastPosition = match->position;
        }
        if (m_words.size() > 1 && isWholeForm(name, m_query))
            return 0;
        // Twice the ranks, so that the order of the words only decides between equal ranks; a
        // word found only inside a word puts the name after every name that the query names.
        return (inside ? kInsideWordScore : 0) + 2 * ranks + (inOrder ? 0 : 1);
    }

private:
    QStringView m_query;
    quint64 m_classes;
    std::vector<QStringView> m_words;
};

} // namespace

QString foldForSearch(const QString& text)
{
    // ASCII has nothing to decompose, drop or spell out: most names only need their case folded
    // and their blanks made one, which one pass does.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    QString folded;
    if (ascii) {
        folded.resize(text.size());
        QChar* const start = folded.data();
        QChar* out = start;
        bool blank = false;
        for (const QChar c : text) {
            if (c.isSpace()) {
                blank = out != start;
                continue;
            }
            if (blank)
                *out++ = u' ';
            blank = false;
            const char16_t u = c.unicode();
            *out++ = QChar(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u);
        }
        folded.truncate(out - start);
    } else {
        folded = foldedCharacters(text).simplified();
    }
    respell({reinterpret_cast<char16_t*>(folded.data()), std::size_t(folded.size())});
    return folded;
}

bool isWholeForm(QStringView foldedName, QStringView text)
{
    return foldedName == text || baseName(foldedName) == text || isSymbolOf(foldedName, text);
}

QStringList knownSymbolNames(const QString& folded)
{
    QStringList names;
    for (const auto& known : kKnownSymbols) {
        if (folded.contains(QString::fromUtf8(known.symbol)))
            names << QString::fromLatin1(known.name);
    }
    return names;
}

namespace
{

// A stored name without the blanks that pad it, which folding drops.
QByteArrayView withoutPadding(QByteArrayView stored)
{
    qsizetype size = stored.size();
    while (size > 0 && stored[size - 1] == ' ')
        --size;
    return stored.first(size);
}

// The class of each ASCII character (its code modulo 64) as folding leaves it: a letter in lower
// case, a blank none.
constexpr std::array<quint64, 128> kAsciiClasses = [] {
    std::array<quint64, 128> classes{};
    for (unsigned c = 0; c < classes.size(); ++c) {
        if (!QChar::isSpace(c))
            classes[c] = quint64(1) << ((c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) % 64);
    }
    return classes;
}();

} // namespace

quint64 StoredNameFolding::classesOf(QStringView folded)
{
    quint64 classes = 0;
    for (const QChar c : folded) {
        if (c.unicode() < 0x80)
            classes |= kAsciiClasses[c.unicode()];
    }
    return classes;
}

const StoredNameFolding::High& StoredNameFolding::highOf(unsigned char byte)
{
    std::optional<High>& high = m_high[byte - 0x80];
    if (!high) {
        const char stored = char(byte);
        QString folded = foldedCharacters(fromCp1252(QByteArrayView(&stored, 1)));
        const quint64 classes = classesOf(folded);
        high = High{std::move(folded), classes};
    }
    return *high;
}

quint64 StoredNameFolding::classesOf(QByteArrayView stored)
{
    quint64 classes = 0;
    for (const char byte : withoutPadding(stored)) {
        const auto b = static_cast<unsigned char>(byte);
        classes |= b < 0x80 ? kAsciiClasses[b] : highOf(b).classes;
    }
    return classes;
}

QStringView StoredNameFolding::fold(QByteArrayView padded)
{
    // Each character folds on its own, and blanks are made one as folding makes them: an ASCII
    // letter by its case, any other byte as foldForSearch folds it, worked out once for each.
    const QByteArrayView stored = withoutPadding(padded);
    std::size_t most = 0;
    for (const char byte : stored) {
        const auto b = static_cast<unsigned char>(byte);
        most += b < 0x80 ? 1 : std::size_t(highOf(b).folded.size());
    }
    if (m_folded.size() < most)
        m_folded.resize(most);
    char16_t* const start = m_folded.data();
    char16_t* out = start;
    bool blank = false;
    const auto add = [&](char16_t c) {
        if (QChar::isSpace(c)) {
            blank = out != start;
            return;
        }
        if (blank)
            *out++ = u' ';
        blank = false;
        *out++ = c;
    };
    for (const char byte : stored) {
        const auto b = static_cast<unsigned char>(byte);
        if (b < 0x80) {
            add(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
            continue;
        }
        for (const QChar c : highOf(b).folded)
            add(c.unicode());
    }
    const std::span<char16_t> folded(start, out);
    respell(folded);
    return QStringView(folded.data(), qsizetype(folded.size()));
}

std::optional<int> matchScore(const QString& foldedName, const QString& foldedQuery)
{
    const QueryWords query(foldedQuery);
    return query.scoreOf(foldedName);
}

void UnitIndex::rebuild(DataFile& file)
{
    rebuild(file, UnitAliases());
}

void UnitIndex::rebuild(DataFile& file, const UnitAliases& aliases)
{
    std::array<int, navigation::kConverterCount> every{};
    std::iota(every.begin(), every.end(), 1);
    rebuild(file, aliases, every);
}

const IndexedUnit* UnitIndex::derived(const IndexedUnit& unit) const
{
    for (const IndexedUnit& made : m_derived) {
        if (made.converter == unit.converter && made.name == unit.name)
            return &made;
    }
    m_derived.push_back(unit);
    m_derived.back().unit = kDerivedUnit + int(m_derived.size()) - 1;
    return &m_derived.back();
}

void UnitIndex::rebuild(DataFile& file, const UnitAliases& aliases, std::span<const int> converters)
{
    m_entries.clear();
    m_derived.clear();
    m_searched.clear();
    m_classes.clear();
    m_file = &file;
    m_revision = file.revision();
    // Every converter as one save left them, when another process may be saving.
    const DataFile::ReadScope reading(file);
    // A blank record (most of them, in the converters nobody filled) holds no name, so it is not
    // decoded.
    BlockReader blocks(file);
    const auto recordOf = [&](int converter, int index) -> std::optional<UnitRecord> {
        const RawRecord* raw = blocks.record(converter, index);
        if (!raw)
            return file.readUnit(rec::kConverterTitle(converter) + index);
        if (isBlankRecord(*raw))
            return UnitRecord{};
        return decodeUnit(*raw);
    };
    for (const int converter : converters) {
        const auto title = recordOf(converter, 0);
        const QString titleText = title ? title->name.trimmed() : QString();
        if (!titleText.isEmpty()) {
            m_entries.push_back(IndexedUnit{converter, -1, titleText, titleText, QString(), true,
                                            foldForSearch(titleText)});
        }
        for (int unit = 0; unit < kRowCount; ++unit) {
            const auto record = recordOf(converter, unit + 1);
            if (!record)
                continue;
            const QString name = record->name.trimmed();
            if (name.isEmpty())
                continue;
            const bool shown = !unitLeftOut(readShownFlag(record->flag), false);
            QString folded = foldForSearch(name);
            addKnownSymbols(folded);
            m_entries.push_back(IndexedUnit{converter, unit, name, titleText,
                                            record->value.trimmed(), shown, std::move(folded)});
        }
    }
    m_searched.reserve(m_entries.size());
    m_classes.reserve(m_entries.size());
    for (const IndexedUnit& entry : m_entries) {
        QString searched = entry.folded;
        if (const QStringList named =
                entry.unit < 0 ? QStringList() : aliases.of(entry.converterTitle, entry.name);
            !named.isEmpty()) {
            QStringList folded;
            for (const QString& alias : named)
                folded << foldForSearch(alias);
            searched += QStringLiteral(" (") + folded.join(QStringLiteral(", ")) + u')';
        }
        m_classes.push_back(letterClasses(searched));
        m_searched.push_back(std::move(searched));
    }
}

std::span<const IndexedUnit> UnitIndex::unitsOf(int converter) const
{
    // The entries stand in converter order, each title before its units.
    const auto first = std::lower_bound(m_entries.begin(), m_entries.end(), std::pair(converter, 0),
                                        [](const IndexedUnit& e, std::pair<int, int> at) {
                                            return std::pair(e.converter, e.unit) < at;
                                        });
    const auto end = std::find_if(first, m_entries.end(),
                                  [&](const IndexedUnit& e) { return e.converter != converter; });
    return {first, end};
}

bool UnitIndex::isCurrent(const DataFile& file) const
{
    return m_file == &file && m_revision == file.revision();
}

std::vector<SearchHit> UnitIndex::search(const QString& query, int converter) const
{
    std::vector<SearchHit> hits;
    const QString folded = foldForSearch(query);
    const QueryWords words(folded);
    if (words.isEmpty())
        return hits;
    // Sorted by one number: the score, then the name's length (names are at most 36 long); the
    // entries stand in converter and unit order already, and a stable sort keeps it.
    struct Found {
        int key;
        int score;
        const IndexedUnit* entry;
    };
    std::vector<Found> found;
    const quint64 needed = words.classes();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const IndexedUnit& entry = m_entries[i];
        if ((needed & ~m_classes[i]) != 0)
            continue;
        if (converter != 0 && (entry.converter != converter || entry.unit < 0))
            continue;
        if (const auto score = words.scoreOf(m_searched[i])) {
            const int length = int(std::min<qsizetype>(entry.name.size(), 255));
            found.push_back(Found{*score * 256 + length, *score, &entry});
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.key < b.key; });
    hits.reserve(found.size());
    for (const Found& f : found)
        hits.push_back(SearchHit{f.entry, f.score});
    return hits;
}

} // namespace crvn::converter
