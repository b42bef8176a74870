#include "DataFile.h"

#include "Journal.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crvn
{

namespace
{

QString systemText(int error)
{
    return qt_error_string(error);
}

QByteArray journalPathOf(const QByteArray& path)
{
    return path + DataFile::kJournalSuffix;
}

QByteArray directoryOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// Makes a file's creation or removal in its folder durable.
void syncDirectoryOf(const QByteArray& path)
{
    const int fd = ::open(directoryOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

std::optional<QByteArray> readWhole(const QByteArray& path, qint64 limit)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || bytes.size() + got > limit)
            break;
        bytes.append(chunk, got);
    }
    ::close(fd);
    return bytes;
}

bool writeWhole(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

// Writes the journal and puts it on disk, file and folder entry, before the save touches the
// data file.
bool writeJournal(const QByteArray& path, const Journal& journal)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = writeWhole(fd, encodeJournal(journal)) && ::fdatasync(fd) == 0;
    ::close(fd);
    if (!ok) {
        ::unlink(path.constData());
        return false;
    }
    syncDirectoryOf(path);
    return true;
}

void removeJournal(const QByteArray& path)
{
    if (::unlink(path.constData()) == 0)
        syncDirectoryOf(path);
}

} // namespace

DataFile::~DataFile()
{
    close();
}

QByteArray DataFile::defaultNativePath()
{
    QByteArray executable(PATH_MAX + 1, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", executable.data(), executable.size());
    if (length > 0 && length < executable.size()) {
        executable.truncate(length);
        return directoryOf(executable) + '/' + kFileName;
    }
    return QFile::encodeName(
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kFileName)));
}

QString DataFile::defaultPath()
{
    return QFile::decodeName(defaultNativePath());
}

bool DataFile::isValidMagic(const QString& magic)
{
    return magic == QLatin1String(kMagicOld) || magic == QLatin1String(kMagicNew);
}

DataFile::OpenResult DataFile::open(const QString& path)
{
    return openNative(QFile::encodeName(path));
}

DataFile::OpenResult DataFile::openNative(const QByteArray& path)
{
    close();
    return openAt(path, Access::ReadWrite);
}

DataFile::OpenResult DataFile::openNativeForReading(const QByteArray& path)
{
    close();
    // The journal of a save that was cut off is rolled back first, by a writer's opening, unless
    // a running copy holds the file (it rolled back at its own opening, and writes it now).
    if (::access(journalPathOf(path).constData(), F_OK) == 0) {
        DataFile writer;
        writer.openAt(path, Access::ReadWrite);
    }
    return openAt(path, Access::Read);
}

DataFile::OpenResult DataFile::openAt(const QByteArray& path, Access access)
{
    struct stat info {
    };
    if (::stat(path.constData(), &info) != 0 && errno == ENOENT)
        return {OpenStatus::Missing, {}};

    bool readOnly = false;
    QString readOnlyReason;
    int fd = access == Access::Read ? ::open(path.constData(), O_RDONLY | O_CLOEXEC)
                                    : ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (access == Access::Read) {
        readOnly = fd >= 0;
        readOnlyReason = QStringLiteral("opened for reading");
    } else if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        readOnlyReason = systemText(errno);
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        readOnly = fd >= 0;
    }
    if (fd < 0)
        return {OpenStatus::OpenFailed, systemText(errno)};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        return {OpenStatus::OpenFailed, systemText(error)};
    }
    // Only a process that may write takes the lock; a reader changes nothing it could guard.
    if (!readOnly && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return {OpenStatus::Locked, systemText(error)};
        return {OpenStatus::OpenFailed, systemText(error)};
    }
    const QIODevice::OpenMode mode =
        (readOnly ? QIODevice::ReadOnly : QIODevice::ReadWrite) | QIODevice::Unbuffered;
    if (!m_file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {OpenStatus::OpenFailed, m_file.errorString()};
    }
    m_path = path;
    m_device = info.st_dev;
    m_inode = info.st_ino;
    m_readOnly = readOnly;
    m_readOnlyReason = readOnlyReason;
    m_dirty = false;

    if (!readOnly)
        rollBackJournal();

    const auto header = readHeader(rec::kHeader);
    if (!header || !isValidMagic(header->magic)) {
        m_file.close();
        m_path.clear();
        return {OpenStatus::WrongMagic, {}};
    }
    return {OpenStatus::Ok, {}};
}

void DataFile::rollBackJournal()
{
    const QByteArray journalPath = journalPathOf(m_path);
    const auto bytes = readWhole(journalPath, 4 * kFullFileSize);
    if (!bytes)
        return;
    // A torn journal was being written when the save was cut off: the data file is untouched.
    if (const auto journal = decodeJournal(*bytes); journal && !putBack(*journal))
        return; // keep the journal for the next start
    removeJournal(journalPath);
}

bool DataFile::putBack(const Journal& journal)
{
    for (const auto& [number, record] : journal.oldRecords) {
        if (qint64(number - 1) * kRecordSize < journal.sizeBefore)
            writeRaw(number, record);
    }
    if (m_file.size() > journal.sizeBefore)
        m_file.resize(journal.sizeBefore);
    return sync();
}

void DataFile::close()
{
    if (!m_file.isOpen())
        return;
    sync();
    m_file.close(); // closing the descriptor frees the lock
    m_path.clear();
    m_readOnly = false;
    m_readOnlyReason.clear();
}

bool DataFile::followReplacedFile(QString* reason)
{
    struct stat info {
    };
    if (::stat(m_path.constData(), &info) != 0)
        return false; // deleted, not replaced: the open file is all there is
    if (info.st_dev == m_device && info.st_ino == m_inode)
        return false;
    // Tried on the side first: when the new file cannot be used, the open one stays.
    const QByteArray path = m_path;
    OpenResult usable;
    {
        DataFile next;
        usable = next.openAt(path, Access::ReadWrite);
    }
    switch (usable.status) {
    case OpenStatus::Ok:
        close();
        ++m_revision; // another file, other records
        if (const OpenResult reopened = openAt(path, Access::ReadWrite);
            reopened.status != OpenStatus::Ok)
            *reason = reopened.errorText;
        break;
    case OpenStatus::Locked:
        *reason = QStringLiteral("Another copy of the program holds the new data file.");
        break;
    case OpenStatus::WrongMagic:
    case OpenStatus::Missing:
        *reason = QStringLiteral("The new file is not a data file of this program.");
        break;
    case OpenStatus::OpenFailed:
        *reason = usable.errorText;
        break;
    }
    return true;
}

SaveResult DataFile::save(const RecordChanges& changes, bool replaceUnstorable)
{
    using Status = SaveResult::Status;
    SaveResult result;
    if (!changes.faults().empty() && !replaceUnstorable)
        return {Status::Unstorable, {}, false};

    if (!m_file.isOpen()) {
        result.reason = systemText(EBADF);
        return result;
    }
    QString replacedReason;
    result.fileReplaced = followReplacedFile(&replacedReason);
    if (!replacedReason.isEmpty() || !m_file.isOpen()) {
        result.reason = replacedReason.isEmpty() ? systemText(EBADF) : replacedReason;
        return result;
    }

    // The records as they stand, for the journal and for a failed write's undo.
    Journal journal;
    journal.sizeBefore = m_file.size();
    bool changesSomething = false;
    for (const auto& [number, record] : changes.records()) {
        const auto old = readRaw(number);
        if (!old) {
            result.reason = m_file.errorString();
            return result;
        }
        changesSomething =
            changesSomething || *old != record || qint64(number) * kRecordSize > journal.sizeBefore;
        journal.oldRecords.emplace_back(number, *old);
    }
    if (m_readOnly) {
        result.status = changesSomething ? Status::ReadOnly : Status::Saved;
        if (changesSomething)
            result.reason = m_readOnlyReason;
        return result;
    }

    const QByteArray journalPath = journalPathOf(m_path);
    // Without a journal (a folder that may not be written) a save of several records is still
    // written, as single records are.
    const bool journaled = changes.records().size() > 1 && writeJournal(journalPath, journal);
    const auto undo = [&] {
        const int error = m_lastErrno;
        const bool failWrites = std::exchange(m_failWrites, false);
        const bool undone = putBack(journal);
        m_failWrites = failWrites;
        if (journaled && undone)
            removeJournal(journalPath);
        result.reason = systemText(error);
        return result;
    };
    for (const auto& [number, record] : changes.records()) {
        if (!writeRaw(number, record))
            return undo();
    }
    if (!sync())
        return undo();
    if (journaled)
        removeJournal(journalPath);
    result.status = Status::Saved;
    return result;
}

std::optional<RawRecord> DataFile::readRaw(int recordNumber)
{
    if (!m_file.isOpen() || recordNumber < 1)
        return std::nullopt;
    RawRecord record = blankRecord();
    const qint64 offset = qint64(recordNumber - 1) * kRecordSize;
    const qint64 size = m_file.size();
    if (offset >= size)
        return record;
    if (!m_file.seek(offset))
        return std::nullopt;
    const qint64 got = m_file.read(record.data(), kRecordSize);
    if (got < 0)
        return std::nullopt;
    return record; // a short last record keeps blanks in its missing tail
}

bool DataFile::writeRaw(int recordNumber, const RawRecord& record)
{
    if (m_failWrites) {
        m_lastErrno = EIO;
        return false;
    }
    if (!m_file.isOpen() || recordNumber < 1 || m_readOnly) {
        m_lastErrno = EBADF;
        return false;
    }
    const qint64 offset = qint64(recordNumber - 1) * kRecordSize;
    const qint64 size = m_file.size();
    // A write that fails part way at the end of the file (a full disk) is cut off again, so
    // that no torn record is left behind.
    const auto undoGrowth = [this, size] {
        m_lastErrno = errno ? errno : EIO;
        if (m_file.size() > size)
            m_file.resize(size);
        return false;
    };
    errno = 0;
    if (size < offset) {
        // Extend with blanks, never with the zero bytes a plain seek past the end would leave.
        const QByteArray blanks(offset - size, ' ');
        m_dirty = true;
        if (!m_file.seek(size) || m_file.write(blanks) != blanks.size())
            return undoGrowth();
    }
    if (!m_file.seek(offset))
        return undoGrowth();
    m_dirty = true;
    ++m_revision; // counted before the write: a half-done write changes the file, too
    if (m_file.write(record.data(), kRecordSize) != kRecordSize)
        return undoGrowth();
    if (m_killAfterWrites > 0 && --m_killAfterWrites == 0)
        ::raise(SIGKILL);
    return true;
}

std::optional<HeaderRecord> DataFile::readHeader(int n)
{
    const auto raw = readRaw(n);
    return raw ? std::optional(decodeHeader(*raw)) : std::nullopt;
}

std::optional<WindowPlacementRecord> DataFile::readPlacement(int n)
{
    const auto raw = readRaw(n);
    return raw ? std::optional(decodePlacement(*raw)) : std::nullopt;
}

std::optional<std::vector<RawRecord>> DataFile::readRawRange(int first, int count)
{
    static_assert(sizeof(RawRecord) == kRecordSize);
    if (!m_file.isOpen() || first < 1 || count < 0)
        return std::nullopt;
    std::vector<RawRecord> records(count, blankRecord());
    const qint64 offset = qint64(first - 1) * kRecordSize;
    const qint64 size = m_file.size();
    if (offset >= size || count == 0)
        return records;
    if (!m_file.seek(offset))
        return std::nullopt;
    const qint64 wanted = std::min(qint64(count) * kRecordSize, size - offset);
    if (m_file.read(reinterpret_cast<char*>(records.data()), wanted) < 0)
        return std::nullopt;
    return records;
}

std::optional<UnitRecord> DataFile::readUnit(int n)
{
    const auto raw = readRaw(n);
    return raw ? std::optional(decodeUnit(*raw)) : std::nullopt;
}

std::optional<ClockRecord> DataFile::readClock(int n)
{
    const auto raw = readRaw(n);
    return raw ? std::optional(decodeClock(*raw)) : std::nullopt;
}

std::optional<TextRecord> DataFile::readText(int n)
{
    const auto raw = readRaw(n);
    return raw ? std::optional(decodeText(*raw)) : std::nullopt;
}

bool DataFile::sync()
{
    if (!m_file.isOpen() || !m_dirty)
        return true;
    m_dirty = false;
    if (::fdatasync(m_file.handle()) == 0)
        return true;
    m_lastErrno = errno;
    return false;
}

} // namespace crvn
