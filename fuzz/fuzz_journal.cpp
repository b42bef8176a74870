// Fuzzes the rollback journal that opening the data file finds beside it. Each input becomes a
// journal put beside a data file of 100 records, which is then opened:
//
// - byte 0 even: the rest of the input is the journal, byte for byte;
// - byte 0 odd: the rest is read as a journal's fields (two lengths, then entries of a record
//   number and old and new bytes) and made into a whole journal, naming this very data file when
//   byte 0's second bit is set, so that the checks before a rollback are reached.
//
// Afterwards nothing stands at the journal's path. A journal that names this file, whose length
// range holds the file's and each of whose records holds its old or its new bytes, is rolled back
// exactly; a torn one is removed; any other is set aside unchanged and the file is left as it was.

#include "store/DataFile.h"
#include "store/Journal.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <sys/stat.h>

namespace
{

using crvn::kRecordSize;

constexpr qint64 kImageSize = 100 * kRecordSize;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QByteArray image()
{
    QByteArray bytes(kImageSize, 'x');
    for (int n = 0; n < 100; ++n)
        bytes[n * kRecordSize + 1] = char('0' + n % 10);
    bytes.replace(0, 8, crvn::DataFile::kMagicNew);
    return bytes;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

crvn::RawRecord recordOf(const QByteArray& bytes)
{
    crvn::RawRecord record = crvn::blankRecord();
    std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), kRecordSize), record.begin());
    return record;
}

// A journal made of the input's fields. Record numbers fall within the first 110 records, and
// an old or a new record may be taken from the file as it stands, so that both matching and
// clashing records occur.
QByteArray journalOf(QByteArrayView input, const QByteArray& current, const QString& path,
                     bool namesTheFile)
{
    crvn::Journal journal;
    if (namesTheFile) {
        struct stat info {
        };
        ::stat(QFile::encodeName(path).constData(), &info);
        journal.device = info.st_dev;
        journal.inode = info.st_ino;
    }
    const auto take = [&](qsizetype n) {
        const QByteArrayView part = input.first(std::min(n, input.size()));
        input = input.sliced(part.size());
        return QByteArray(part.data(), part.size());
    };
    const auto length = [&] {
        const QByteArray b = take(2).leftJustified(2, '\0');
        return qint64(qFromLittleEndian<quint16>(b.constData()) % 140) * 60 +
               qFromLittleEndian<quint16>(b.constData()) / 140 % 3;
    };
    journal.sizeBefore = length();
    journal.sizeAfter = length();
    while (!input.isEmpty()) {
        const QByteArray head = take(2).leftJustified(2, '\0');
        const int number = 1 + quint8(head[0]) % 110;
        const auto bytesOf = [&](int selector) {
            const qint64 at = qint64(number - 1) * kRecordSize;
            if (selector % 3 == 0 && at < current.size())
                return recordOf(current.mid(at, kRecordSize));
            if (selector % 3 == 1)
                return crvn::blankRecord();
            return recordOf(take(kRecordSize));
        };
        const crvn::RawRecord oldBytes = bytesOf(quint8(head[1]));
        const crvn::RawRecord newBytes = bytesOf(quint8(head[1]) / 3);
        journal.entries.push_back({number, oldBytes, newBytes});
    }
    return crvn::encodeJournal(journal);
}

// A record as a reader sees it: a record beyond the end reads as blanks.
QByteArray recordIn(const QByteArray& file, int number)
{
    const qint64 at = qint64(number - 1) * kRecordSize;
    return at < file.size() ? file.mid(at, kRecordSize).leftJustified(kRecordSize, ' ')
                            : QByteArray(kRecordSize, ' ');
}

// The file as a rollback of the journal leaves it: a record that already reads as its old bytes
// is not written again.
QByteArray rolledBack(QByteArray file, const crvn::Journal& journal)
{
    for (const auto& entry : journal.entries) {
        const qint64 at = qint64(entry.number - 1) * kRecordSize;
        if (at >= journal.sizeBefore ||
            recordIn(file, entry.number) == QByteArray(entry.oldBytes.data(), kRecordSize))
            continue;
        if (file.size() < at)
            file.append(QByteArray(at - file.size(), ' '));
        const QByteArray old(entry.oldBytes.data(), kRecordSize);
        if (file.size() < at + kRecordSize)
            file.resize(at + kRecordSize);
        file.replace(at, kRecordSize, old);
    }
    if (file.size() > journal.sizeBefore)
        file.truncate(journal.sizeBefore);
    return file;
}

bool applies(const crvn::Journal& journal, const QByteArray& file)
{
    const qint64 size = file.size();
    if (size < std::min(journal.sizeBefore, journal.sizeAfter) ||
        size > std::max(journal.sizeBefore, journal.sizeAfter))
        return false;
    for (const auto& entry : journal.entries) {
        const QByteArray now = recordIn(file, entry.number);
        if (now != QByteArray(entry.oldBytes.data(), kRecordSize) &&
            now != QByteArray(entry.newBytes.data(), kRecordSize))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Crvn.cvd"));
    const QString journalPath = path + QLatin1String(crvn::DataFile::kJournalSuffix);
    const QString setAsidePath = journalPath + QLatin1String(crvn::DataFile::kSetAsideSuffix);
    const QByteArray before = image();
    check(writeAll(path, before));
    const QByteArrayView input(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const QByteArray journalBytes = data[0] % 2 == 0
                                        ? QByteArray(input.data(), input.size())
                                        : journalOf(input, before, path, (data[0] & 2) != 0);
    check(writeAll(journalPath, journalBytes));

    crvn::DataFile file;
    const auto opened = file.open(path);
    file.close();
    check(opened.status == crvn::DataFile::OpenStatus::Ok);
    check(!QFile::exists(journalPath));

    const QByteArray after = readAll(path);
    const crvn::DecodedJournal decoded = crvn::decodeJournal(journalBytes);
    struct stat info {
    };
    ::stat(QFile::encodeName(path).constData(), &info);
    const bool namesTheFile = decoded.journal.device == quint64(info.st_dev) &&
                              decoded.journal.inode == quint64(info.st_ino);
    if (decoded.kind == crvn::DecodedJournal::Kind::Whole && namesTheFile &&
        applies(decoded.journal, before)) {
        check(after == rolledBack(before, decoded.journal));
        check(opened.journalNotice.isEmpty());
        check(!QFile::exists(setAsidePath));
        return 0;
    }
    check(after == before);
    // A torn journal's save never reached the file; a spent one's is in it for good.
    if (decoded.kind == crvn::DecodedJournal::Kind::Torn ||
        decoded.kind == crvn::DecodedJournal::Kind::Spent) {
        check(opened.journalNotice.isEmpty() && !QFile::exists(setAsidePath));
        return 0;
    }
    // Set aside as it was, and said so.
    check(!opened.journalNotice.isEmpty());
    check(readAll(setAsidePath) == journalBytes);
    check(QFile::remove(setAsidePath));
    return 0;
}
