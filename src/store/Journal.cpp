#include "Journal.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace crvn
{

namespace
{

constexpr char kMagic[] = "CRVNJRNL";
constexpr int kMagicSize = 8;
constexpr quint32 kVersion = 1;
constexpr int kHeadSize = kMagicSize + 4 + 8 + 4;
constexpr int kEntrySize = 4 + kRecordSize;
constexpr int kHashSize = 32;

template <typename T> void append(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

template <typename T> T take(const QByteArray& in, qsizetype at)
{
    return qFromLittleEndian<T>(in.constData() + at);
}

QByteArray hashOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace

QByteArray encodeJournal(const Journal& journal)
{
    QByteArray out;
    out.reserve(kHeadSize + qsizetype(journal.oldRecords.size()) * kEntrySize + kHashSize);
    out.append(kMagic, kMagicSize);
    append<quint32>(out, kVersion);
    append<qint64>(out, journal.sizeBefore);
    append<quint32>(out, quint32(journal.oldRecords.size()));
    for (const auto& [number, record] : journal.oldRecords) {
        append<quint32>(out, quint32(number));
        out.append(record.data(), kRecordSize);
    }
    out.append(hashOf(out));
    return out;
}

std::optional<Journal> decodeJournal(const QByteArray& bytes)
{
    if (bytes.size() < kHeadSize + kHashSize || !bytes.startsWith(kMagic) ||
        take<quint32>(bytes, kMagicSize) != kVersion)
        return std::nullopt;
    const quint32 count = take<quint32>(bytes, kMagicSize + 12);
    if (count > quint32(kRecordCount) ||
        bytes.size() != kHeadSize + qsizetype(count) * kEntrySize + kHashSize)
        return std::nullopt;
    const qsizetype body = bytes.size() - kHashSize;
    if (hashOf(QByteArrayView(bytes).first(body)) != bytes.mid(body))
        return std::nullopt;
    Journal journal;
    journal.sizeBefore = take<qint64>(bytes, kMagicSize + 4);
    if (journal.sizeBefore < 0)
        return std::nullopt;
    journal.oldRecords.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype at = kHeadSize + qsizetype(i) * kEntrySize;
        const auto number = take<quint32>(bytes, at);
        if (number < 1 || number > quint32(kRecordCount))
            return std::nullopt;
        RawRecord record;
        std::copy_n(bytes.constData() + at + 4, kRecordSize, record.begin());
        journal.oldRecords.emplace_back(int(number), record);
    }
    return journal;
}

} // namespace crvn
