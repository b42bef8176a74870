#include "WholeFiles.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crvn
{

namespace
{

// Links followed before a path is taken for a loop, as the system itself counts them.
constexpr int kMostLinks = 40;

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The path at which the system would find or create the file that path names: every link
// followed, even to where nothing stands yet, in its folder's own name.
QByteArray whereItLeads(QByteArray path)
{
    for (int followed = 0; followed < kMostLinks; ++followed) {
        struct stat info {
        };
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.constData(), target.data(), target.size());
        if (length <= 0)
            break;
        target.truncate(length);
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
    }
    if (char* folder = ::realpath(folderOf(path).constData(), nullptr)) {
        const QByteArray canonical(folder);
        std::free(folder);
        return (canonical == "/" ? QByteArray() : canonical) + '/' + nameOf(path);
    }
    return path;
}

bool sameFile(const struct stat& a, const QByteArray& path)
{
    struct stat info {
    };
    return ::stat(path.constData(), &info) == 0 && info.st_dev == a.st_dev &&
           info.st_ino == a.st_ino;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// A device, a terminal or a pipe: written in place, never replaced by a file. A pipe that nobody
// reads is refused rather than waited on.
FileResult writeInPlace(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENXIO)
            return {false, QStringLiteral("no program reads from it"), {}};
        return {false, systemText(errno), {}};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool ok = writeAll(fd, bytes);
    const int error = errno;
    ::close(fd);
    return ok ? FileResult{true, {}, {}} : FileResult{false, systemText(error), {}};
}

// A regular file, or a new one: the bytes go into a new file beside it, which replaces it once
// they are all on disk.
FileResult replaceWhole(const QByteArray& path, const QByteArray& bytes, mode_t mode, bool keepMode)
{
    const QByteArray target = whereItLeads(path);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary =
            target + ".tmp-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return {false, systemText(errno), {}};
    bool ok = (!keepMode || ::fchmod(fd, mode) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.constData(), target.constData()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.constData());
        return {false, systemText(error), {}};
    }
    if (const int folder = ::open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {true, {}, {}};
}

} // namespace

QString clashWithDataFile(const QByteArray& path, const QByteArray& dataFilePath)
{
    const QByteArray journalPath = dataFilePath + "-journal";
    const QString dataFile = QStringLiteral("it is the program's data file %1")
                                 .arg(QString::fromLocal8Bit(dataFilePath));
    const QString journal = QStringLiteral("it is the journal of the program's data file %1")
                                .arg(QString::fromLocal8Bit(dataFilePath));
    struct stat info {
    };
    if (::stat(path.constData(), &info) == 0) {
        if (sameFile(info, dataFilePath))
            return dataFile;
        if (sameFile(info, journalPath))
            return journal;
    }
    const QByteArray where = whereItLeads(path);
    if (where == whereItLeads(dataFilePath))
        return dataFile;
    if (where == whereItLeads(journalPath))
        return journal;
    return {};
}

FileResult writeWholeFile(const QByteArray& path, const QByteArray& bytes,
                          const QByteArray& dataFilePath)
{
    if (const QString clash = clashWithDataFile(path, dataFilePath); !clash.isEmpty())
        return {false, clash, {}};
    // The file that replaces or makes the target is open to no one the data file is not open to.
    struct stat data {
    };
    const mode_t allowed =
        ::stat(dataFilePath.constData(), &data) == 0 ? (data.st_mode & 0666) : 0600;
    struct stat info {
    };
    if (::stat(path.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return {false, systemText(EISDIR), {}};
        if (!S_ISREG(info.st_mode))
            return writeInPlace(path, bytes);
        return replaceWhole(path, bytes, info.st_mode & allowed, true);
    }
    return replaceWhole(path, bytes, allowed, false);
}

FileResult readWholeFile(const QByteArray& path, qint64 limit)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {false, systemText(errno), {}};
    struct stat info {
    };
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        return {false, systemText(error), {}};
    }
    // A pipe without a writer reads as empty at once; one with a writer is read to its end.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QByteArray bytes;
    char buffer[65536];
    while (bytes.size() < limit) {
        const ssize_t got =
            ::read(fd, buffer, size_t(std::min<qint64>(sizeof buffer, limit - bytes.size())));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return {false, systemText(error), {}};
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    ::close(fd);
    return {true, {}, std::move(bytes)};
}

} // namespace crvn
