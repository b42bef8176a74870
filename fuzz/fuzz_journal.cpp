// Fuzzes the rollback journal that opening the data file finds beside it: each input is a journal,
// put beside a data file of 100 records, which is then opened. A journal that decodes is rolled
// back exactly: every record it holds within the old length has its old bytes again, and the
// file is no longer than the longer of the two lengths. Anything else leaves the data file as it
// was. Either way the journal is gone afterwards.
//
// Input: the journal's bytes.

#include "store/DataFile.h"
#include "store/Journal.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace
{

constexpr qint64 kImageSize = 100 * crvn::kRecordSize;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QByteArray image()
{
    QByteArray bytes(kImageSize, 'x');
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Crvn.cvd"));
    const QString journalPath = path + QLatin1String(crvn::DataFile::kJournalSuffix);
    const QByteArray journalBytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray before = image();
    check(writeAll(path, before) && writeAll(journalPath, journalBytes));

    crvn::DataFile file;
    file.open(path);
    file.close();
    check(!QFile::exists(journalPath));

    const QByteArray after = readAll(path);
    const auto journal = crvn::decodeJournal(journalBytes);
    if (!journal) {
        check(after == before);
        return 0;
    }
    check(after.size() <= std::max(kImageSize, journal->sizeBefore));
    // The last entry of a record wins, as it was written last.
    for (const auto& [number, record] : journal->oldRecords) {
        const qint64 at = qint64(number - 1) * crvn::kRecordSize;
        if (at >= journal->sizeBefore || at >= after.size())
            continue;
        const auto last =
            std::find_if(journal->oldRecords.rbegin(), journal->oldRecords.rend(),
                         [n = number](const auto& entry) { return entry.first == n; });
        const QByteArray expected(last->second.data(), crvn::kRecordSize);
        check(after.mid(at, crvn::kRecordSize) == expected.left(after.size() - at));
    }
    return 0;
}
