/*
 * Turns a rollback journal into bytes and back. The layout is a 48-byte little-endian head (magic,
 * version, device, inode, the two lengths, entry count), then one entry per record (its number,
 * old bytes, new bytes), then a SHA-256 over everything before. decodeJournal sorts any bytes into
 * Whole, Torn, Spent or Foreign, checking the magic, version, exact length and hash before it
 * reads a field. Replacing the first eight bytes with spentJournalMark turns a journal into a
 * spent one without rewriting the rest.
 */
#include "Journal.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>

namespace crvn
{

namespace
{

constexpr char kMagic[] = "CRVNJRNL";
constexpr char kSpentMagic[] = "CRVNSPNT";
constexpr int kMagicSize = 8;
constexpr quint32 kVersion = 2;
// magic, version, device, inode, length before, length after, count
constexpr int kHeadSize = kMagicSize + 4 + 8 + 8 + 8 + 8 + 4;
// A record's number, then its old bytes, then its new bytes.
constexpr int kEntrySize = 4 + 2 * kRecordSize;
constexpr int kHashSize = 32;

template <typename T> void append(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    // Little-endian whatever the host, so the bytes mean the same on every machine.
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

template <typename T> T take(const QByteArray& in, qsizetype at)
{
    // Reads without alignment; callers check that the bytes reach past at before calling.
    return qFromLittleEndian<T>(in.constData() + at);
}

QByteArray hashOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

RawRecord recordAt(const QByteArray& bytes, qsizetype at)
{
    RawRecord record;
    std::copy_n(bytes.constData() + at, kRecordSize, record.begin());
    return record;
}

} // namespace

QByteArray encodeJournal(const Journal& journal)
{
    QByteArray out;
    // Reserves exactly the encoded size: head, entries and hash.
    out.reserve(kHeadSize + qsizetype(journal.entries.size()) * kEntrySize + kHashSize);
    out.append(kMagic, kMagicSize);
    append<quint32>(out, kVersion);
    append<quint64>(out, journal.device);
    append<quint64>(out, journal.inode);
    append<qint64>(out, journal.sizeBefore);
    append<qint64>(out, journal.sizeAfter);
    append<quint32>(out, quint32(journal.entries.size()));
    for (const Journal::Entry& entry : journal.entries) {
        append<quint32>(out, quint32(entry.number));
        out.append(entry.oldBytes.data(), kRecordSize);
        out.append(entry.newBytes.data(), kRecordSize);
    }
    // The hash covers the magic and head too, so damage anywhere before it is seen.
    out.append(hashOf(out));
    return out;
}

QByteArrayView spentJournalMark()
{
    // As long as the magic, so overwriting a journal's first eight bytes with it marks the journal
    // spent.
    return QByteArrayView(kSpentMagic, kMagicSize);
}

DecodedJournal decodeJournal(const QByteArray& bytes)
{
    using Kind = DecodedJournal::Kind;
    // Checked first: a spent journal is recognised by its mark alone, whatever follows.
    if (bytes.size() >= kMagicSize && QByteArrayView(bytes).first(kMagicSize) == spentJournalMark())
        return {Kind::Spent, {}};
    // A journal is written front to back, so a torn one still begins with the magic and, once
    // that much is there, its version.
    const qsizetype known = std::min<qsizetype>(bytes.size(), kMagicSize);
    // A short prefix of the magic, like "CRV", goes on to be judged Torn below; one that differs
    // is Foreign, and no bytes at all is Torn.
    if (known == 0 || QByteArrayView(bytes).first(known) != QByteArrayView(kMagic, known))
        return {known == 0 ? Kind::Torn : Kind::Foreign, {}};
    if (bytes.size() < kMagicSize + 4)
        return {Kind::Torn, {}};
    // A different version is Foreign even when the rest is cut off.
    if (take<quint32>(bytes, kMagicSize) != kVersion)
        return {Kind::Foreign, {}};
    if (bytes.size() < kHeadSize + kHashSize)
        return {Kind::Torn, {}};
    // The count is the head's last four bytes.
    const quint32 count = take<quint32>(bytes, kHeadSize - 4);
    // Bounding count first keeps the length sum and the listed index in range. Example: a count of
    // 2 needs exactly 48 + 2 * kEntrySize + 32 bytes, and any other length is Torn.
    if (count > quint32(kRecordCount) ||
        bytes.size() != kHeadSize + qsizetype(count) * kEntrySize + kHashSize)
        return {Kind::Torn, {}};
    const qsizetype body = bytes.size() - kHashSize;
    if (hashOf(QByteArrayView(bytes).first(body)) != bytes.mid(body))
        return {Kind::Torn, {}};

    Journal journal;
    // Offsets follow the encoding order: device at 12, inode at 20, the lengths at 28 and 36.
    journal.device = take<quint64>(bytes, kMagicSize + 4);
    journal.inode = take<quint64>(bytes, kMagicSize + 12);
    journal.sizeBefore = take<qint64>(bytes, kMagicSize + 20);
    journal.sizeAfter = take<qint64>(bytes, kMagicSize + 28);
    // A negative length in a journal whose hash holds is no journal this code writes, so it is
    // Foreign rather than Torn.
    if (journal.sizeBefore < 0 || journal.sizeAfter < 0)
        return {Kind::Foreign, {}};
    journal.entries.reserve(count);
    // Indexed by the 1-based record number, hence kRecordCount + 1 slots.
    std::vector<bool> listed(kRecordCount + 1, false);
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype at = kHeadSize + qsizetype(i) * kEntrySize;
        const auto number = take<quint32>(bytes, at);
        // A save never writes the header record, nor one record twice.
        if (number <= quint32(rec::kHeader) || number > quint32(kRecordCount) || listed[number])
            return {Kind::Foreign, {}};
        listed[number] = true;
        journal.entries.push_back(
            {int(number), recordAt(bytes, at + 4), recordAt(bytes, at + 4 + kRecordSize)});
    }
    return {Kind::Whole, std::move(journal)};
}

} // namespace crvn
