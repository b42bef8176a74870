/*
 * Builds and inspects the data files that tests run against. TestDataFile writes a fresh image of
 * fixed-size records, or copies an existing file, into its own temporary folder. It reads and
 * rewrites single records by number, counting from 1, at offset (n - 1) * kRecordSize.
 * ReadOnlyDataFile makes an image this process cannot write: a read-only tmpfs mount when running
 * as root, file permissions otherwise. The free functions find the shipped file, compare images
 * record by record, build a journal that matches a file on disk, and make the store's writes fail
 * through its write hook.
 */
#include "TestDataFile.h"

#include "store/WriteHook.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crvn::test
{

namespace
{
// The eight default group captions, in the order of groups 1 to 8.
const char* const kCaptions[8] = {"Unit 1",   "Unit 2",   "Custom 1", "Custom 2",
                                  "Custom 3", "Recipe 1", "Recipe 2", "Recipe 3"};
}

TestDataFile::TestDataFile() : m_path(m_dir.filePath(QStringLiteral("Crvn.cvd")))
{
    // Every record starts out blank; only the header, the placement and the captions are filled
    // in.
    QByteArray image(kFullFileSize, ' ');
    auto put = [&image](int n, const RawRecord& r) {
        std::copy(r.begin(), r.end(), image.begin() + qint64(n - 1) * kRecordSize);
    };
    put(rec::kHeader, encode(HeaderRecord{QStringLiteral("CRVN2000")}));
    // The main window's designed place and size.
    WindowPlacementRecord placement;
    placement.left = 1395;
    placement.top = 1815;
    placement.width = 9540;
    placement.height = 7080;
    placement.rest = QByteArray(field::kPlacementRest, ' ');
    put(rec::kPlacement, encode(placement));
    for (int g = 1; g <= 8; ++g)
        put(rec::kGroupCaption(g),
            encode(UnitRecord{{}, QString::fromLatin1(kCaptions[g - 1]), {}}));
    QFile file(m_path);
    // A test cannot go on without its file, so a failed write aborts the run.
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
        qFatal("cannot write the test data file");
}

TestDataFile::TestDataFile(const QString& copyOf)
    : m_path(m_dir.filePath(QStringLiteral("Crvn.cvd")))
{
    if (!QFile::copy(copyOf, m_path))
        qFatal("cannot copy the data file");
    // QFile::copy carries over the source's permissions, which may be read-only. The copy is
    // therefore made readable and writable by its owner, so tests can change it.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

QByteArray TestDataFile::bytes() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray TestDataFile::record(int n) const
{
    // Past the end of a short file, mid() gives fewer bytes or none.
    return bytes().mid(qint64(n - 1) * kRecordSize, kRecordSize);
}

void TestDataFile::setRecord(int n, const RawRecord& record)
{
    QFile file(m_path);
    // ReadWrite neither truncates nor appends, so only this record's bytes change.
    if (!file.open(QIODevice::ReadWrite) || !file.seek(qint64(n - 1) * kRecordSize) ||
        file.write(record.data(), kRecordSize) != kRecordSize)
        qFatal("cannot write record %d", n);
}

void TestDataFile::setConverterTitle(int converter, const QString& title, const QString& decimal)
{
    set(rec::kConverterTitle(converter), UnitRecord{QStringLiteral("1"), title, decimal});
}

void TestDataFile::setUnit(int converter, int unit, const QString& flag, const QString& name,
                           const QString& factor)
{
    set(rec::kConverterUnit(converter, unit), UnitRecord{flag, name, factor});
}

bool TestDataFile::editUnits(const QStringList& edits)
{
    for (const QString& edit : edits) {
        const QStringList field = edit.split(QLatin1Char('|'));
        // An edit needs exactly five fields and integer converter and unit numbers.
        // "3|2|1|Metre|1" sets unit 2 of converter 3, while "3|-1||Length|" sets converter 3's
        // title to "Length" and ignores the flag and factor. Edits before a malformed one stay
        // written.
        bool numbers = field.size() == 5;
        const int converter = numbers ? field[0].toInt(&numbers) : 0;
        const int unit = numbers ? field[1].toInt(&numbers) : 0;
        if (!numbers)
            return false;
        if (unit < 0)
            setConverterTitle(converter, field[3]);
        else
            setUnit(converter, unit, field[2], field[3], field[4]);
    }
    return true;
}

QString shippedDataFile()
{
    const QString path = QStringLiteral(CRVN_BINARY_DIR "/Crvn.cvd.shipped");
    return QFile::exists(path) ? path : QString();
}

std::unique_ptr<TestDataFile> shippedCopy()
{
    const QString shipped = shippedDataFile();
    return shipped.isEmpty() ? nullptr : std::make_unique<TestDataFile>(shipped);
}

QList<int> changedRecords(const QByteArray& before, const QByteArray& after)
{
    QList<int> changed;
    // Both images are walked to the end of the longer one, so a record present in only one of them
    // counts as changed. With 60-byte records, a 120-byte image and a 180-byte image differ in
    // record 3.
    const qint64 size = std::max(before.size(), after.size());
    for (qint64 offset = 0; offset < size; offset += kRecordSize) {
        if (before.mid(offset, kRecordSize) != after.mid(offset, kRecordSize))
            changed.append(int(offset / kRecordSize) + 1);
    }
    return changed;
}

ReadOnlyDataFile::ReadOnlyDataFile(const QByteArray& image)
{
    const QByteArray where = QFile::encodeName(m_dir.path());
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("Crvn.cvd"));
    if (::geteuid() == 0) {
        // Permissions do not stop root: a file system mounted read-only does.
        // Open to its owner alone, as the folder of a data file must be.
        if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=1m,mode=0700") != 0)
            return;
        m_mounted = true;
    }
    QFile file(path);
    // Each failure returns with m_path empty, the sign that read-only is not possible here.
    // m_mounted still makes the destructor unmount.
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
        return;
    file.close();
    if (m_mounted) {
        // The file is written before the mount is made read-only, so its content exists before
        // writes are refused.
        if (::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return;
        // The reason is the error text a write would meet: read-only file system under the mount,
        // permission denied otherwise.
        m_reason = qt_error_string(EROFS);
    } else {
        if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther))
            return;
        m_reason = qt_error_string(EACCES);
    }
    m_path = path;
}

ReadOnlyDataFile::~ReadOnlyDataFile()
{
    // The destructor body runs before m_dir is destroyed, so the folder is removed only after the
    // mount is gone. MNT_DETACH lets the unmount go through even while a file there is still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QByteArray ReadOnlyDataFile::bytes() const
{
    QFile file(m_path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Journal journalFor(const QString& dataPath)
{
    struct stat info {
    };
    Journal journal;
    // When the file cannot be stat'ed, the journal comes back as default-built.
    if (::stat(QFile::encodeName(dataPath).constData(), &info) != 0)
        return journal;
    journal.device = info.st_dev;
    journal.inode = info.st_ino;
    journal.sizeBefore = journal.sizeAfter = info.st_size;
    return journal;
}

void failWrites(bool fail, int error)
{
    // Every store write gets the same error; an empty function removes the hook.
    if (fail)
        writehook::set([error](writehook::Write) { return error; });
    else
        writehook::set({});
}

} // namespace crvn::test
