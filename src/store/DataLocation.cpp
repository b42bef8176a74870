/*
 * Decides where the data file lies and, for an install that ships one, makes the user's own copy
 * of the shipped file before the first open. chooseDataLocation picks between the file beside the
 * executable and a per-user path under the XDG data folder. makeUserCopy then checks the folders
 * on the way, reads the shipped bytes, writes them to a new temporary file and renames it into
 * place without replacing anything. readingSource lets a command that only reads fall back to the
 * shipped file itself. Paths stay bytes throughout and are decoded only for messages.
 */
#include "DataLocation.h"

#include "DataFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crvn
{

namespace
{

// The shipped data file is never near this size; anything larger is not it.
constexpr qint64 kShippedLimit = 2 * 1024 * 1024;

QByteArray directoryOf(const QByteArray& path)
{
    // Examples: "a" gives ".", "/x" gives "/", and "/a/b/c" or "/a/b/" gives "/a/b".
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray joined(const QByteArray& folder, const QByteArray& name)
{
    // Keeps a folder of "/" from doubling the slash: "/" and "x" give "/x", not "//x".
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

bool exists(const QByteArray& path)
{
    struct stat info {
    };
    // lstat does not follow a link, so a link at the path counts as existing even when it points
    // nowhere.
    return ::lstat(path.constData(), &info) == 0;
}

bool mayWrite(const QByteArray& path)
{
    // AT_EACCESS checks against the effective user and group, the ones the later open and mkdir
    // calls act as.
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0;
}

QByteArray accountHome()
{
    // The effective user's home from the password database, used when HOME is unset or not
    // absolute; empty when the account has no entry.
    if (const passwd* account = ::getpwuid(::geteuid()); account && account->pw_dir)
        return QByteArray(account->pw_dir);
    return {};
}

UserCopy failed(int error)
{
    return {UserCopy::Status::Failed, qt_error_string(error)};
}

// Makes every missing folder of path, each open to the user alone.
bool makeFolders(const QByteArray& path)
{
    // Starts past index 0 so the leading slash of an absolute path yields no empty part: "/h/u/d"
    // makes "/h", then "/h/u", then "/h/u/d". Folders that exist (EEXIST) keep their mode; only
    // new ones get 0700.
    qsizetype from = 1;
    while (from <= path.size()) {
        qsizetype slash = path.indexOf('/', from);
        if (slash < 0)
            slash = path.size();
        const QByteArray part = path.left(slash);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        from = slash + 1;
    }
    return true;
}

// The shipped file's bytes, from a regular file only.
std::optional<QByteArray> readShipped(const QByteArray& path, int& error)
{
    // O_NONBLOCK keeps an open of a named pipe from waiting for a writer; the fstat below then
    // turns down anything that is not a regular file.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    struct stat info {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kShippedLimit) {
        // A regular file over kShippedLimit reports EFBIG; anything else reports EINVAL.
        error = S_ISREG(info.st_mode) ? EFBIG : EINVAL;
        ::close(fd);
        return std::nullopt;
    }
    // The buffer is sized from fstat, and the loop reads until it is full, retrying after EINTR
    // and continuing after short reads.
    QByteArray bytes(info.st_size, '\0');
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file before the buffer is full means the file shrank after fstat; that is
        // reported as EIO.
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            ::close(fd);
            return std::nullopt;
        }
        done += n;
    }
    ::close(fd);
    return bytes;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qint64 done = 0;
    // Continues after short writes and retries after EINTR, so the whole buffer goes out or false
    // is returned.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Gives temporary the name path unless something stands there already (EEXIST). A file system
// that cannot rename without replacing gets a new link and the temporary's name removed.
bool renameWithoutReplacing(const QByteArray& temporary, const QByteArray& path)
{
    // With RENAME_NOREPLACE, an existing entry at path makes the call fail with EEXIST instead of
    // being replaced.
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, path.constData(),
                    RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL or ENOSYS means the flag is not supported; any other error, EEXIST included, goes
    // back to the caller in errno.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // link also fails with EEXIST when the name is taken, so this fallback never replaces either.
    if (::link(temporary.constData(), path.constData()) != 0)
        return false;
    ::unlink(temporary.constData());
    return true;
}

// Whether the user's data file and the shipped one are one file.
bool isShippedFile(const DataLocation& location)
{
    struct stat own {
    };
    struct stat shipped {
    };
    // stat follows links, so a symbolic link at the user's path to the shipped file is caught too;
    // the same device and inode also catch a hard link.
    return ::stat(location.path.constData(), &own) == 0 &&
           ::stat(location.shipped.constData(), &shipped) == 0 && own.st_dev == shipped.st_dev &&
           own.st_ino == shipped.st_ino;
}

QString shippedFileInTheWay(const DataLocation& location)
{
    return QStringLiteral("%1 is the installed file itself, which the next install replaces. "
                          "Move it away (rename or remove the link), then start again: a copy "
                          "of your own is made")
        .arg(QFile::decodeName(location.path));
}

} // namespace

QByteArray programFolder()
{
    QByteArray executable(PATH_MAX + 1, '\0');
    // readlink does not end the name with a NUL and fills the whole buffer when the name is cut; a
    // length below the buffer size proves the name fit.
    const ssize_t length = ::readlink("/proc/self/exe", executable.data(), executable.size());
    if (length > 0 && length < executable.size()) {
        executable.truncate(length);
        return directoryOf(executable);
    }
    // When /proc cannot be read, Qt's own idea of the executable's folder is used.
    return QFile::encodeName(QCoreApplication::applicationDirPath());
}

DataLocation chooseDataLocation(const QByteArray& programFolder, const QByteArray& xdgDataHome,
                                const QByteArray& home)
{
    const QByteArray beside = joined(programFolder, DataFile::kFileName);
    // Portable use: the file beside the executable is taken when it exists and the user may write
    // either it or its folder.
    if (exists(beside) && (mayWrite(beside) || mayWrite(programFolder)))
        return {beside, {}};
    const QByteArray shipped =
        joined(directoryOf(programFolder), QByteArray(kShippedFolder) + '/' + DataFile::kFileName);
    if (!exists(shipped))
        return {beside, {}};
    QByteArray dataHome = xdgDataHome;
    // XDG_DATA_HOME counts only when absolute. Example: unset, with HOME=/home/u, gives
    // /home/u/.local/share; a relative HOME falls back to the password database.
    if (!dataHome.startsWith('/')) {
        const QByteArray userHome = home.startsWith('/') ? home : accountHome();
        dataHome = joined(userHome, ".local/share");
    }
    return {joined(dataHome, QByteArray("corvane2002/") + DataFile::kFileName), shipped};
}

DataLocation dataLocation()
{
    // qgetenv returns an empty array for an unset variable, which chooseDataLocation treats as
    // unset.
    return chooseDataLocation(programFolder(), qgetenv("XDG_DATA_HOME"), qgetenv("HOME"));
}

UserCopy makeUserCopy(const DataLocation& location)
{
    if (location.shipped.isEmpty())
        return {UserCopy::Status::Present, {}};
    // Whatever stands at the path is the user's to keep; opening it tells what it is. Only the
    // shipped file itself is never taken for it.
    struct stat info {
    };
    // Anything at the path, even a link that points nowhere, is left alone; only one that resolves
    // to the shipped file is refused.
    if (::lstat(location.path.constData(), &info) == 0) {
        if (isShippedFile(location))
            return {UserCopy::Status::Failed, shippedFileInTheWay(location)};
        return {UserCopy::Status::Present, {}};
    }
    // Errors other than a missing entry, such as a folder on the way that may not be searched,
    // fail without making anything.
    if (errno != ENOENT)
        return failed(errno);

    const QByteArray folder = directoryOf(location.path);
    // A folder that others may write without the sticky bit lets them move the user's data
    // folder away and put one of theirs in its place: the copy is not made in one.
    if (const QByteArray parent = directoryOf(folder); ::stat(parent.constData(), &info) == 0 &&
                                                       (info.st_mode & S_IWOTH) &&
                                                       !(info.st_mode & S_ISVTX))
        return {UserCopy::Status::Failed,
                QStringLiteral("other users may change %1, where your data folder would be made")
                    .arg(QFile::decodeName(parent))};
    if (!makeFolders(folder))
        return failed(errno);
    // lstat, so a link standing where the folder should be fails the S_ISDIR test below.
    if (::lstat(folder.constData(), &info) != 0)
        return failed(errno);
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & S_IWOTH))
        return {UserCopy::Status::Failed,
                QStringLiteral("%1 is not a folder of your own").arg(QFile::decodeName(folder))};

    int error = 0;
    // The shipped bytes are read before any temporary file exists, so a failed read leaves nothing
    // behind.
    const std::optional<QByteArray> bytes = readShipped(location.shipped, error);
    if (!bytes)
        return failed(error);

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        // A name such as ".Crvn.cvd-" plus a random 32-bit number in hex; the leading dot hides it
        // among the folder's files.
        temporary =
            joined(folder, QByteArray(".") + DataFile::kFileName + '-' +
                               QByteArray::number(QRandomGenerator::global()->generate(), 16));
        // O_EXCL with O_NOFOLLOW never opens an existing entry or a link; a taken name (EEXIST) is
        // retried with a new number, up to 100 times, and any other error fails at once.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0600);
        if (fd < 0 && errno != EEXIST)
            return failed(errno);
    }
    if (fd < 0)
        return failed(EEXIST);
    // The bytes are put on disk before the rename, so the data file's name never stands for an
    // incomplete copy; on failure the temporary is removed.
    if (!writeAll(fd, *bytes) || ::fsync(fd) != 0) {
        error = errno;
        ::close(fd);
        ::unlink(temporary.constData());
        return failed(error);
    }
    ::close(fd);
    // The temporary is removed on every failure; when the name was taken meanwhile, that file is
    // kept as the user's.
    if (!renameWithoutReplacing(temporary, location.path)) {
        error = errno;
        ::unlink(temporary.constData());
        // Another start made the file meanwhile: that one is the user's.
        if (error == EEXIST)
            return {UserCopy::Status::Present, {}};
        return failed(error);
    }
    // The new name is on disk too.
    if (const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return {UserCopy::Status::Made, {}};
}

QString userCopyFailedMessage(const DataLocation& location, const UserCopy& copy)
{
    return QStringLiteral("%1\n\nYour data file cannot be made from %2: %3.")
        .arg(QFile::decodeName(location.path), QFile::decodeName(location.shipped), copy.reason);
}

ReadingSource readingSource(const DataLocation& location)
{
    // Portable use reads the data file at its path.
    if (location.shipped.isEmpty())
        return {location.path, false, {}};
    struct stat info {
    };
    // Only a missing entry falls back to the shipped file; any other lstat error keeps the user's
    // path, so that opening it reports the system's text.
    if (::lstat(location.path.constData(), &info) != 0 && errno == ENOENT)
        return {location.shipped, true, {}};
    if (isShippedFile(location))
        return {location.path, false, shippedFileInTheWay(location)};
    return {location.path, false, {}};
}

} // namespace crvn
