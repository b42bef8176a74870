#include "DataFile.h"

#include "WriteHook.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace crvn
{

namespace
{

// How long a save waits for readers in other processes to let go of the file, and a reader for
// a save under way. A save takes milliseconds; only a reader that hangs holds the file longer.
constexpr int kSaveWaitMs = 5000;
constexpr int kReadWaitMs = 10000;
// No journal is longer: every record of a full file with its old and its new bytes.
constexpr qint64 kJournalLimit = 2 * 1024 * 1024;

QString systemText(int error)
{
    return qt_error_string(error);
}

QByteArray directoryOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// What stands at a path, in words.
QString kindOf(const struct stat& info)
{
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("A symbolic link");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("A named pipe");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("A folder");
    if (S_ISSOCK(info.st_mode))
        return QStringLiteral("A socket");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("A device");
    if (info.st_uid != ::geteuid())
        return QStringLiteral("A file of another user");
    return QStringLiteral("A file");
}

bool writeWhole(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return false;
        }
        done += put;
    }
    return true;
}

// The whole content of an open file, or nullopt when it cannot be read or is longer than limit.
std::optional<QByteArray> readWhole(int fd, qint64 limit)
{
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || bytes.size() + got > limit)
            return std::nullopt;
        if (got == 0)
            return bytes;
        bytes.append(chunk, got);
    }
}

QString userName(uid_t uid)
{
    if (const passwd* account = ::getpwuid(uid); account && account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
    return QString::number(uid);
}

// Whether a group is the user's private one: the user's own group, named as the user, with no
// other member. Group write to it is write by the user alone.
bool isPrivateGroup(gid_t gid)
{
    const passwd* account = ::getpwuid(::geteuid());
    if (!account || !account->pw_name || account->pw_gid != gid)
        return false;
    const QByteArray name(account->pw_name);
    const group* entry = ::getgrgid(gid);
    if (!entry || !entry->gr_name || name != entry->gr_name)
        return false;
    for (char** member = entry->gr_mem; member && *member; ++member) {
        if (name != *member)
            return false;
    }
    return true;
}

bool othersMayWrite(const struct stat& info)
{
    return (info.st_mode & S_IWOTH) || ((info.st_mode & S_IWGRP) && !isPrivateGroup(info.st_gid));
}

// Whose a file or folder may be: the user's, or the system's own (root's), which no other user
// can change either.
bool isTrustedOwner(uid_t owner)
{
    return owner == ::geteuid() || owner == 0;
}

// Why the data file's folder may not be used, or nothing when it may.
QString folderProblem(const struct stat& info, const QByteArray& folder)
{
    const QString where = QFile::decodeName(folder);
    const QString owner = userName(info.st_uid);
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("The folder of the data file is a symbolic link, which belongs to "
                              "user %2:\n%1\n\nNothing was read or written. Put the folder "
                              "itself where the link is, then start again.")
            .arg(where, owner);
    if (!isTrustedOwner(info.st_uid))
        return QStringLiteral("The folder of the data file belongs to user %2, not to you:\n%1\n\n"
                              "Nothing was read or written. Keep the data file in a folder of "
                              "your own, or have %2 give you this one.")
            .arg(where, owner);
    if (othersMayWrite(info))
        return QStringLiteral("Other users may change the folder of the data file, which "
                              "belongs to user %2:\n%1\n\nNothing was read or written. Make it "
                              "writable by its owner alone (chmod go-w), then start again.")
            .arg(where, owner);
    return {};
}

// Why the data file may not be used, or nothing when it may. A file of root's may be read (and
// then only read); the shipped file is root's or the user's.
QString fileProblem(const struct stat& info, const QByteArray& path)
{
    const QString where = QFile::decodeName(path);
    const QString owner = userName(info.st_uid);
    if (!isTrustedOwner(info.st_uid))
        return QStringLiteral("The data file belongs to user %2, not to you:\n%1\n\nNothing was "
                              "read or written. Use a data file of your own, or have %2 give "
                              "you this one.")
            .arg(where, owner);
    if (othersMayWrite(info))
        return QStringLiteral("Other users may change the data file, which belongs to user "
                              "%2:\n%1\n\nNothing was read or written. Make it writable by its "
                              "owner alone (chmod go-w), then start again.")
            .arg(where, owner);
    return {};
}

// The locks in a listing of /proc/locks or of an open file's fdinfo that lie on the file named
// id (major:minor:inode): the process of each, or -1 for a lock of an open file description,
// which names none.
void locksOn(const QByteArray& listing, const QByteArray& id, std::vector<qint64>* pids)
{
    for (const QByteArray& line : listing.split('\n')) {
        if (line.contains("->"))
            continue; // a process waiting for the lock, not holding it
        const QList<QByteArray> fields = line.simplified().split(' ');
        for (qsizetype i = 1; i < fields.size(); ++i) {
            if (fields[i] == id)
                pids->push_back(fields[i - 1].toLongLong());
        }
    }
}

QByteArray readSmallFile(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    const auto bytes = readWhole(fd, 4 * 1024 * 1024);
    ::close(fd);
    return bytes.value_or(QByteArray());
}

// Who holds a lock on the open file fd when it is another user: "user NAME", or "another user"
// when a lock no process of this user holds names no process. /proc/locks names the process of
// a flock and of a record lock; a lock of an open file description shows only in the fdinfo of
// the processes that hold it, and only the user's own (or, for root, every one) can be read.
// Empty when the holder is the user's own process or none is found.
QString otherUserHolding(int fd)
{
    struct stat info {
    };
    if (::fstat(fd, &info) != 0)
        return {};
    const QByteArray id = QByteArray::number(major(info.st_dev), 16).rightJustified(2, '0') + ':' +
                          QByteArray::number(minor(info.st_dev), 16).rightJustified(2, '0') + ':' +
                          QByteArray::number(quint64(info.st_ino));
    // The user who started the process: its real uid, which its status tells whatever the
    // process did to its own /proc entry.
    const auto ownerOf = [](qint64 pid) -> std::optional<uid_t> {
        const QByteArray status = readSmallFile("/proc/" + QByteArray::number(pid) + "/status");
        for (const QByteArray& line : status.split('\n')) {
            if (!line.startsWith("Uid:"))
                continue;
            bool number = false;
            const uint uid = line.mid(4).simplified().split(' ').value(0).toUInt(&number);
            return number ? std::optional<uid_t>(uid) : std::nullopt;
        }
        return std::nullopt;
    };
    std::vector<qint64> pids;
    locksOn(readSmallFile("/proc/locks"), id, &pids);
    bool unnamed = false;
    for (const qint64 pid : pids) {
        if (pid <= 0) {
            unnamed = true;
            continue;
        }
        if (const auto owner = ownerOf(pid); owner && *owner != ::geteuid())
            return QStringLiteral("user %1").arg(userName(*owner));
    }
    if (!unnamed)
        return {};
    bool ownHolds = false;
    if (DIR* processes = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(processes)) {
            bool number = false;
            const qint64 pid = QByteArray(entry->d_name).toLongLong(&number);
            if (!number)
                continue;
            const QByteArray fdinfo = "/proc/" + QByteArray::number(pid) + "/fdinfo";
            DIR* files = ::opendir(fdinfo.constData());
            if (!files)
                continue;
            bool holds = false;
            while (const dirent* file = ::readdir(files)) {
                if (file->d_name[0] == '.')
                    continue;
                std::vector<qint64> found;
                locksOn(readSmallFile(fdinfo + '/' + file->d_name), id, &found);
                holds = holds || !found.empty();
            }
            ::closedir(files);
            if (!holds)
                continue;
            const auto owner = ownerOf(pid);
            if (owner && *owner != ::geteuid()) {
                ::closedir(processes);
                return QStringLiteral("user %1").arg(userName(*owner));
            }
            ownHolds = ownHolds || owner;
        }
        ::closedir(processes);
    }
    return ownHolds ? QString() : QStringLiteral("another user");
}

// Takes a record lock of the given type over the whole file, waiting at most waitMs for another
// process to let go of it. A file system without record locks lets everything go ahead.
bool lockWhole(int fd, short type, int waitMs)
{
    struct flock lock {
    };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EACCES)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
}

void unlockWhole(int fd)
{
    struct flock lock {
    };
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    ::fcntl(fd, F_OFD_SETLK, &lock);
}

// Renames name in folder to newName unless something stands there already.
bool renameWithoutReplacing(int folder, const QByteArray& name, const QByteArray& newName)
{
    if (::renameat2(folder, name.constData(), folder, newName.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot rename without replacing.
    struct stat info {
    };
    if (::fstatat(folder, newName.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(folder, name.constData(), folder, newName.constData()) == 0;
}

} // namespace

DataFile::~DataFile()
{
    close();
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
    // Whatever stands at the journal's path is taken care of first, by a writer's opening, unless
    // a running copy holds the file (it did so at its own opening, and its saves use the path).
    QString notice;
    struct stat info {
    };
    if (::lstat((path + kJournalSuffix).constData(), &info) == 0) {
        DataFile writer;
        notice = writer.openAt(path, Access::ReadWrite).journalNotice;
    }
    OpenResult result = openAt(path, Access::Read);
    if (result.status == OpenStatus::Ok)
        result.journalNotice = notice;
    return result;
}

DataFile::OpenResult DataFile::openShippedForReading(const QByteArray& path)
{
    close();
    return openAt(path, Access::Shipped);
}

DataFile::OpenResult DataFile::openAt(const QByteArray& path, Access access)
{
    // The folder is opened once, never through a link, and the file is opened in it: what is
    // checked is what is used.
    const QByteArray folderPath = directoryOf(path);
    int folder = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0 && errno == EACCES)
        folder = ::open(folderPath.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {
    };
    if (folder < 0) {
        const int error = errno;
        if (error == ENOENT)
            return {OpenStatus::Missing, {}, {}, {}};
        if ((error == ELOOP || error == ENOTDIR) && ::lstat(folderPath.constData(), &info) == 0 &&
            S_ISLNK(info.st_mode))
            return {OpenStatus::NotOwn, folderProblem(info, folderPath), {}, {}};
        return {OpenStatus::OpenFailed, systemText(error), {}, {}};
    }
    auto closeFolder = qScopeGuard([folder] { ::close(folder); });
    const QByteArray name = nameOf(path);
    if (::fstatat(folder, name.constData(), &info, 0) != 0) {
        if (errno == ENOENT)
            return {OpenStatus::Missing, {}, {}, {}};
    } else if (!S_ISREG(info.st_mode)) {
        return {OpenStatus::OpenFailed,
                QStringLiteral("%1 stands there, not a data file.").arg(kindOf(info)),
                {},
                {}};
    }
    if (access != Access::Shipped) {
        if (::fstat(folder, &info) != 0)
            return {OpenStatus::OpenFailed, systemText(errno), {}, {}};
        if (const QString problem = folderProblem(info, folderPath); !problem.isEmpty())
            return {OpenStatus::NotOwn, problem, {}, {}};
    }

    // Never blocking: a named pipe put at the path is refused, not waited on.
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    bool readOnly = access != Access::ReadWrite;
    QString readOnlyReason = readOnly ? QStringLiteral("opened for reading") : QString();
    int fd = ::openat(folder, name.constData(), (readOnly ? O_RDONLY : O_RDWR) | kFlags);
    if (fd < 0 && !readOnly && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        readOnlyReason = systemText(errno);
        readOnly = true;
        fd = ::openat(folder, name.constData(), O_RDONLY | kFlags);
    }
    if (fd < 0)
        return {OpenStatus::OpenFailed, systemText(errno), {}, {}};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const QString why =
            S_ISREG(info.st_mode)
                ? systemText(errno)
                : QStringLiteral("%1 stands there, not a data file.").arg(kindOf(info));
        ::close(fd);
        return {OpenStatus::OpenFailed, why, {}, {}};
    }
    if (const QString problem = fileProblem(info, path); !problem.isEmpty()) {
        ::close(fd);
        return {OpenStatus::NotOwn, problem, {}, {}};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Only a process that may write takes the lock; a reader changes nothing it could guard.
    if (!readOnly && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        OpenResult locked{OpenStatus::Locked, systemText(error), {}, {}};
        if (error == EWOULDBLOCK)
            locked.holder = otherUserHolding(fd);
        else
            locked.status = OpenStatus::OpenFailed;
        ::close(fd);
        return locked;
    }
    const QIODevice::OpenMode mode =
        (readOnly ? QIODevice::ReadOnly : QIODevice::ReadWrite) | QIODevice::Unbuffered;
    if (!m_file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {OpenStatus::OpenFailed, m_file.errorString(), {}, {}};
    }
    closeFolder.dismiss();
    m_folder = folder;
    m_path = path;
    m_journalName = name + kJournalSuffix;
    m_device = info.st_dev;
    m_inode = info.st_ino;
    m_mode = info.st_mode & 0666;
    m_readOnly = readOnly;
    m_holdsFile = !readOnly;
    m_readOnlyReason = readOnlyReason;
    m_dirty = false;

    // Record 1 is never written, so it can be checked before any journal is looked at.
    const auto header = readHeader(rec::kHeader);
    if (!header || !isValidMagic(header->magic)) {
        close();
        return {OpenStatus::WrongMagic, {}, {}, {}};
    }
    OpenResult result{OpenStatus::Ok, {}, {}, {}};
    if (access == Access::ReadWrite)
        result.journalNotice = takeCareOfJournal();
    return result;
}

QString DataFile::takeCareOfJournal()
{
    const QString where = QFile::decodeName(journalNativePath());
    struct stat info {
    };
    if (m_folder < 0 ||
        ::fstatat(m_folder, m_journalName.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    const auto inTheWay = [&](const QString& what) {
        return QStringLiteral("%1 stands where the data file's rollback journal goes:\n%2\n\n"
                              "It was left as it is. Until it is removed, changes of several "
                              "records at once cannot be saved.")
            .arg(what, where);
    };
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return inTheWay(kindOf(info));
    if (!m_holdsFile)
        return QStringLiteral("A rollback journal stands beside the data file:\n%1\n\nThe data "
                              "file may only be read, so the journal can be neither checked nor "
                              "put back: the file may hold part of a save that was cut off.")
            .arg(where);

    const int fd = ::openat(m_folder, m_journalName.constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat opened {
    };
    if (fd < 0 || ::fstat(fd, &opened) != 0 || opened.st_dev != info.st_dev ||
        opened.st_ino != info.st_ino) {
        if (fd >= 0)
            ::close(fd);
        return inTheWay(kindOf(info));
    }
    const auto bytes = readWhole(fd, kJournalLimit);
    ::close(fd);
    const DecodedJournal decoded =
        bytes ? decodeJournal(*bytes) : DecodedJournal{DecodedJournal::Kind::Foreign, {}};

    const auto setAside = [&](const QString& why) {
        for (int n = 1; n <= 99; ++n) {
            QByteArray name = m_journalName + kSetAsideSuffix;
            if (n > 1)
                name += '-' + QByteArray::number(n);
            if (renameWithoutReplacing(m_folder, m_journalName, name)) {
                ::fsync(m_folder);
                return QStringLiteral("A rollback journal that does not belong to the data file "
                                      "was found beside it. Nothing of it was put into the file; "
                                      "it was set aside as\n%1\n\n%2")
                    .arg(QFile::decodeName(directoryOf(m_path) + '/' + name), why);
            }
            if (errno != EEXIST)
                break;
        }
        return QStringLiteral("A rollback journal that does not belong to the data file was "
                              "found beside it and could not be set aside (%1):\n%2\n\n%3 "
                              "Nothing of it was put into the file. Until it is removed, changes "
                              "of several records at once cannot be saved.")
            .arg(systemText(errno), where, why);
    };
    switch (decoded.kind) {
    case DecodedJournal::Kind::Spent:
        // Its save is on disk for good; only its removal had failed.
    case DecodedJournal::Kind::Torn:
        // Cut off while it was written: its save had not touched the data file yet.
        if (::unlinkat(m_folder, m_journalName.constData(), 0) == 0)
            ::fsync(m_folder);
        return {};
    case DecodedJournal::Kind::Foreign:
        return setAside(QStringLiteral("It is no rollback journal of this version of the "
                                       "program."));
    case DecodedJournal::Kind::Whole:
        break;
    }
    const Journal& journal = decoded.journal;
    if (journal.device != quint64(m_device) || journal.inode != quint64(m_inode))
        return setAside(QStringLiteral("It belongs to another file."));
    if (!lockForSave())
        return QStringLiteral("A save that was cut off could not be undone, because another "
                              "program kept reading the data file:\n%1\n\nThe journal is kept; "
                              "the program puts it back before the next save.")
            .arg(where);
    bool applies = false;
    const bool undone = putBack(journal, &applies);
    unlockAfterSave();
    if (!applies)
        return setAside(QStringLiteral("Its records do not match the data file: the file was "
                                       "changed or restored after the save the journal belongs "
                                       "to."));
    if (!undone) {
        m_pendingJournal = journal;
        return QStringLiteral("A save that was cut off could not be undone: %1\n%2\n\nUntil it "
                              "is, the data file may hold part of that save. The journal is "
                              "kept; the program tries again before the next save and at the "
                              "next start.")
            .arg(systemText(m_lastErrno), QFile::decodeName(m_path));
    }
    if (::unlinkat(m_folder, m_journalName.constData(), 0) == 0)
        ::fsync(m_folder);
    return {};
}

bool DataFile::putBack(const Journal& journal, bool* applies)
{
    // A journal applies while the file's length and each of its records are where the save left
    // them: before it, after it, or part way.
    const qint64 size = m_file.size();
    *applies = size >= std::min(journal.sizeBefore, journal.sizeAfter) &&
               size <= std::max(journal.sizeBefore, journal.sizeAfter);
    if (!*applies)
        return false;
    std::vector<RawRecord> current;
    current.reserve(journal.entries.size());
    for (const Journal::Entry& entry : journal.entries) {
        const auto now = readRaw(entry.number);
        if (!now || (*now != entry.oldBytes && *now != entry.newBytes)) {
            *applies = false;
            return false;
        }
        current.push_back(*now);
    }
    for (std::size_t i = 0; i < journal.entries.size(); ++i) {
        const Journal::Entry& entry = journal.entries[i];
        if (qint64(entry.number - 1) * kRecordSize < journal.sizeBefore &&
            current[i] != entry.oldBytes && !writeRaw(entry.number, entry.oldBytes))
            return false;
    }
    if (m_file.size() > journal.sizeBefore && !resize(journal.sizeBefore))
        return false;
    return sync();
}

void DataFile::close()
{
    if (!m_file.isOpen())
        return;
    sync();
    m_file.close(); // closing the descriptor frees the locks
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = -1;
    m_path.clear();
    m_journalName.clear();
    m_readOnly = false;
    m_holdsFile = false;
    m_readOnlyReason.clear();
    m_readScopes = 0;
    m_readLocked = false;
    m_pendingJournal.reset();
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
    case OpenStatus::NotOwn:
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
        return {Status::Unstorable, {}, {}, false, false, false};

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

    // An earlier save whose undo failed is finished first.
    if (m_pendingJournal && !finishPendingUndo()) {
        result.status = Status::Partial;
        result.reason = QStringLiteral("An earlier change that failed is not undone yet, so "
                                       "nothing of this one was written.");
        result.undoReason = systemText(m_lastErrno);
        result.journalKept = true;
        return result;
    }

    // The last of several writes of one record is the one that counts.
    std::vector<std::pair<int, RawRecord>> records;
    for (const auto& [number, record] : changes.records()) {
        const auto same = std::find_if(records.begin(), records.end(),
                                       [n = number](const auto& r) { return r.first == n; });
        if (same != records.end())
            same->second = record;
        else
            records.emplace_back(number, record);
    }

    // The records as they stand, for the journal and for a failed write's undo.
    Journal journal;
    journal.device = m_device;
    journal.inode = m_inode;
    journal.sizeBefore = m_file.size();
    journal.sizeAfter = journal.sizeBefore;
    bool changesSomething = false;
    for (const auto& [number, record] : records) {
        const auto old = readRaw(number);
        if (!old) {
            result.reason = m_file.errorString();
            return result;
        }
        journal.sizeAfter = std::max(journal.sizeAfter, qint64(number) * kRecordSize);
        changesSomething = changesSomething || *old != record;
        journal.entries.push_back({number, *old, record});
    }
    changesSomething = changesSomething || journal.sizeAfter > journal.sizeBefore;
    if (m_readOnly) {
        result.status = changesSomething ? Status::ReadOnly : Status::Saved;
        if (changesSomething)
            result.reason = m_readOnlyReason;
        return result;
    }

    if (!lockForSave()) {
        if (const QString holder = otherUserHolding(m_file.handle()); !holder.isEmpty())
            result.reason = QStringLiteral("The data file is held by %1, who may read it, so "
                                           "nothing was saved:\n%2\n\nMake it readable by you "
                                           "alone (chmod 600), then save again once that "
                                           "program has let go of it.")
                                .arg(holder, QFile::decodeName(m_path));
        else
            result.reason = QStringLiteral("Another program kept reading the data file for %1 "
                                           "seconds. Try again when it has finished.")
                                .arg(kSaveWaitMs / 1000);
        return result;
    }
    const auto unlock = qScopeGuard([this] { unlockAfterSave(); });
    const auto closeJournal = qScopeGuard([this] {
        if (m_journalFd >= 0)
            ::close(m_journalFd);
        m_journalFd = -1;
    });

    bool journaled = false;
    if (records.size() > 1) {
        const JournalWrite written = writeJournal(journal, &result.reason);
        if (written == JournalWrite::Refused)
            return result;
        journaled = written == JournalWrite::Written;
        if (!journaled && !m_toldUnprotected)
            result.unprotected = m_toldUnprotected = true;
    }
    const auto fail = [&] {
        result.reason = systemText(m_lastErrno);
        if (undo(journal)) {
            if (journaled && ::unlinkat(m_folder, m_journalName.constData(), 0) == 0)
                ::fsync(m_folder);
            return result;
        }
        // The journal stays on disk, so that the next start finishes the undo.
        result.status = Status::Partial;
        result.undoReason = systemText(m_lastErrno);
        result.journalKept = journaled;
        if (journaled)
            m_pendingJournal = journal;
        return result;
    };
    for (const auto& [number, record] : records) {
        if (!writeRaw(number, record))
            return fail();
    }
    if (!sync())
        return fail();
    if (journaled && !endJournal()) {
        // A journal left as it is would roll this save back at the next opening: the save is
        // undone now and told as failed, so that the file keeps what the user is told.
        const int error = m_lastErrno;
        SaveResult undone = fail();
        undone.reason =
            QStringLiteral("The rollback journal of this save could not be removed:\n%1\n\n%2")
                .arg(QFile::decodeName(journalNativePath()), systemText(error));
        return undone;
    }
    result.status = Status::Saved;
    return result;
}

bool DataFile::endJournal()
{
    int error = writehook::check(writehook::Write::Remove);
    if (!error && ::unlinkat(m_folder, m_journalName.constData(), 0) != 0)
        error = errno;
    if (!error) {
        ::fsync(m_folder);
        return true;
    }
    // Marked spent through the descriptor it was written with, the journal is removed by the
    // next opening and never put back.
    int spendError = writehook::check(writehook::Write::Spend);
    const QByteArrayView mark = spentJournalMark();
    if (!spendError && m_journalFd < 0)
        spendError = EBADF;
    errno = 0;
    if (!spendError &&
        (::pwrite(m_journalFd, mark.data(), std::size_t(mark.size()), 0) != mark.size() ||
         ::fdatasync(m_journalFd) != 0))
        spendError = errno ? errno : EIO;
    if (!spendError)
        return true;
    m_lastErrno = error;
    return false;
}

DataFile::JournalWrite DataFile::writeJournal(const Journal& journal, QString* reason)
{
    const QString where = QFile::decodeName(journalNativePath());
    // Created anew, never wider than the data file may be read, never through a link and never
    // over anything that stands at its path.
    struct stat info {
    };
    if (::fstat(m_file.handle(), &info) == 0)
        m_mode = info.st_mode & 0666;
    int error = writehook::check(writehook::Write::Journal);
    int fd = -1;
    if (!error) {
        fd = ::openat(m_folder, m_journalName.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                      m_mode);
        error = fd < 0 ? errno : 0;
    }
    if (error == EACCES || error == EPERM)
        return JournalWrite::FolderReadOnly;
    if (error == EEXIST) {
        if (::fstatat(m_folder, m_journalName.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            info.st_mode = S_IFREG;
        *reason = QStringLiteral("%1 stands where the rollback journal of this save goes:\n%2\n\n"
                                 "Remove it, then save again.")
                      .arg(kindOf(info), where);
        return JournalWrite::Refused;
    }
    if (!error && (!writeWhole(fd, encodeJournal(journal)) || ::fdatasync(fd) != 0))
        error = errno;
    if (error) {
        if (fd >= 0) {
            ::close(fd);
            ::unlinkat(m_folder, m_journalName.constData(), 0);
        }
        *reason =
            QStringLiteral("The rollback journal of this save could not be written:\n%1\n\n%2")
                .arg(where, systemText(error));
        return JournalWrite::Refused;
    }
    ::fsync(m_folder);
    // Kept open until the save ends, to mark the journal spent if it cannot be removed.
    m_journalFd = fd;
    return JournalWrite::Written;
}

bool DataFile::finishPendingUndo()
{
    if (!lockForSave()) {
        m_lastErrno = EAGAIN;
        return false;
    }
    bool applies = false;
    const bool undone = putBack(*m_pendingJournal, &applies);
    unlockAfterSave();
    if (!undone && applies)
        return false;
    // Put back, or no longer where the failed save left it: either way the journal is done.
    m_pendingJournal.reset();
    if (::unlinkat(m_folder, m_journalName.constData(), 0) == 0)
        ::fsync(m_folder);
    return true;
}

bool DataFile::undo(const Journal& journal)
{
    const int error = m_lastErrno;
    // Every record of the save that does not hold its old bytes gets them back, whatever the
    // failed write left; a record the refused write never reached needs no write.
    for (const Journal::Entry& entry : journal.entries) {
        if (qint64(entry.number - 1) * kRecordSize >= journal.sizeBefore)
            continue;
        if (const auto now = readRaw(entry.number); now && *now == entry.oldBytes)
            continue;
        if (!writeRaw(entry.number, entry.oldBytes))
            return false;
    }
    if (m_file.size() > journal.sizeBefore && !resize(journal.sizeBefore))
        return false;
    const bool synced = sync();
    if (synced)
        m_lastErrno = error;
    return synced;
}

std::optional<RawRecord> DataFile::readRaw(int recordNumber)
{
    if (!m_file.isOpen() || recordNumber < 1)
        return std::nullopt;
    if (const auto given = m_readAs.find(recordNumber); given != m_readAs.end())
        return given->second;
    const ReadScope scope(*this);
    if (!scope.isHeld())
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

void DataFile::readAs(const RecordChanges& changes)
{
    m_readAs.clear();
    for (const auto& [number, record] : changes.records())
        m_readAs[number] = record;
    ++m_revision;
}

bool DataFile::writeRaw(int recordNumber, const RawRecord& record)
{
    if (const int refused = writehook::check(writehook::Write::Record)) {
        m_lastErrno = refused;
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
        if (!m_file.seek(size))
            return undoGrowth();
        m_dirty = true;
        if (m_file.write(blanks) != blanks.size())
            return undoGrowth();
    }
    if (!m_file.seek(offset))
        return undoGrowth();
    m_dirty = true;
    ++m_revision; // counted before the write: a half-done write changes the file, too
    if (m_file.write(record.data(), kRecordSize) != kRecordSize)
        return undoGrowth();
    return true;
}

bool DataFile::resize(qint64 size)
{
    if (const int refused = writehook::check(writehook::Write::Resize)) {
        m_lastErrno = refused;
        return false;
    }
    m_dirty = true;
    ++m_revision;
    if (::ftruncate(m_file.handle(), size) != 0) {
        m_lastErrno = errno;
        return false;
    }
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
    if (count < 0)
        return std::nullopt;
    std::vector<RawRecord> records(count);
    if (!readRawRange(first, records))
        return std::nullopt;
    return records;
}

bool DataFile::readRawRange(int first, std::span<RawRecord> into)
{
    static_assert(sizeof(RawRecord) == kRecordSize);
    if (!m_file.isOpen() || first < 1)
        return false;
    const ReadScope scope(*this);
    if (!scope.isHeld())
        return false;
    char* const bytes = reinterpret_cast<char*>(into.data());
    const qint64 wanted = qint64(into.size()) * kRecordSize;
    const qint64 offset = qint64(first - 1) * kRecordSize;
    const qint64 size = m_file.size();
    qint64 read = 0;
    if (offset < size && wanted > 0) {
        if (!m_file.seek(offset))
            return false;
        read = m_file.read(bytes, std::min(wanted, size - offset));
        if (read < 0)
            return false;
    }
    // Records beyond the end read as blanks.
    std::memset(bytes + read, ' ', std::size_t(wanted - read));
    const int count = int(into.size());
    for (auto given = m_readAs.lower_bound(first);
         given != m_readAs.end() && given->first < first + count; ++given)
        into[given->first - first] = given->second;
    return true;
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
    if (const int refused = writehook::check(writehook::Write::Sync)) {
        m_lastErrno = refused;
        return false;
    }
    m_dirty = false;
    if (::fdatasync(m_file.handle()) == 0)
        return true;
    m_lastErrno = errno;
    return false;
}

bool DataFile::beginReading()
{
    if (m_holdsFile || !m_file.isOpen())
        return true;
    if (m_readScopes++ == 0)
        m_readLocked = lockWhole(m_file.handle(), F_RDLCK, kReadWaitMs);
    return m_readLocked;
}

void DataFile::endReading()
{
    if (m_holdsFile || m_readScopes == 0)
        return;
    if (--m_readScopes == 0 && m_readLocked) {
        unlockWhole(m_file.handle());
        m_readLocked = false;
    }
}

bool DataFile::lockForSave()
{
    return lockWhole(m_file.handle(), F_WRLCK, kSaveWaitMs);
}

void DataFile::unlockAfterSave()
{
    if (m_file.isOpen())
        unlockWhole(m_file.handle());
}

DataFile::ReadScope::ReadScope(DataFile& file) : m_file(file), m_held(file.beginReading()) {}

DataFile::ReadScope::~ReadScope()
{
    m_file.endReading();
}

} // namespace crvn
