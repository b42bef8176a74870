#include "WholeFiles.h"

#include "PathAt.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace crvn
{

namespace
{

using Kind = PathFault::Kind;

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

FileResult refused(const PathFault& fault)
{
    return {false, faultText(fault), {}};
}

FileResult refused(Kind kind)
{
    PathFault fault;
    fault.kind = kind;
    return refused(fault);
}

FileResult systemFailure(int error)
{
    return {false, systemText(error), {}};
}

// Where an export must never land: the data file's own name and its journal's, in the folder its
// path names and (when its last name is a link) in the folder that link leads to; and the data
// file and its journal themselves, under whatever other name they are reached.
class Guarded
{
public:
    explicit Guarded(const QByteArray& dataFilePath) : m_dataFilePath(dataFilePath)
    {
        if (dataFilePath.isEmpty())
            return;
        for (const PathAt::Last last : {PathAt::Last::AsIs, PathAt::Last::Follow}) {
            const PathAt at = PathAt::resolve(dataFilePath, last);
            struct stat folder {
            };
            if (!at.ok() || at.folder() < 0 || ::fstat(at.folder(), &folder) != 0)
                continue;
            const QByteArray journal = at.name() + "-journal";
            m_places.push_back({folder.st_dev, folder.st_ino, at.name(), Kind::DataFile});
            m_places.push_back({folder.st_dev, folder.st_ino, journal, Kind::Journal});
            struct stat info {
            };
            if (::fstatat(at.folder(), at.name().constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode)) {
                m_files.push_back({info.st_dev, info.st_ino, QByteArray(), Kind::DataFile});
                if (last == PathAt::Last::Follow)
                    m_dataMode = info.st_mode & 0666;
            }
            if (::fstatat(at.folder(), journal.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode))
                m_files.push_back({info.st_dev, info.st_ino, QByteArray(), Kind::Journal});
        }
        // The data file as the store itself opened it, every link followed by the kernel, even
        // one that the rule above would not follow for a path the user names.
        const qsizetype slash = dataFilePath.lastIndexOf('/');
        const QByteArray folderPath = slash < 0    ? QByteArrayLiteral(".")
                                      : slash == 0 ? QByteArrayLiteral("/")
                                                   : dataFilePath.left(slash);
        const QByteArray name = dataFilePath.mid(slash + 1);
        struct stat info {
        };
        if (::stat(folderPath.constData(), &info) == 0) {
            m_places.push_back({info.st_dev, info.st_ino, name, Kind::DataFile});
            m_places.push_back({info.st_dev, info.st_ino, name + "-journal", Kind::Journal});
        }
        if (::stat(dataFilePath.constData(), &info) == 0 && S_ISREG(info.st_mode))
            m_files.push_back({info.st_dev, info.st_ino, QByteArray(), Kind::DataFile});
    }

    // Whether name in the folder is the data file or its journal, or their place: looked at
    // through the folder's descriptor, at the moment of asking.
    PathFault clash(int folder, const QByteArray& name) const
    {
        struct stat info {
        };
        if (::fstat(folder, &info) == 0) {
            for (const Entry& place : m_places) {
                if (place.device == info.st_dev && place.inode == info.st_ino && place.name == name)
                    return fault(place.kind);
            }
        }
        if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0)
            return clash(info);
        return {};
    }

    // Whether the file described by info is the data file or its journal.
    PathFault clash(const struct stat& info) const
    {
        for (const Entry& file : m_files) {
            if (file.device == info.st_dev && file.inode == info.st_ino)
                return fault(file.kind);
        }
        return {};
    }

    // The widest a file the program writes may be open to others: as wide as the data file.
    mode_t allowedMode() const { return m_dataMode; }

private:
    struct Entry {
        dev_t device;
        ino_t inode;
        QByteArray name;
        Kind kind;
    };

    PathFault fault(Kind kind) const
    {
        PathFault found;
        found.kind = kind;
        found.dataFile = m_dataFilePath;
        return found;
    }

    QByteArray m_dataFilePath;
    std::vector<Entry> m_places;
    std::vector<Entry> m_files;
    mode_t m_dataMode = 0600;
};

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

// The program's own standard output or error, when info describes it: written through the
// descriptor it already has, as "-" writes the standard output, so nothing new is opened.
int ownStream(const struct stat& info)
{
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat stream {
        };
        if (::fstat(fd, &stream) == 0 && stream.st_dev == info.st_dev &&
            stream.st_ino == info.st_ino && (stream.st_mode & S_IFMT) == (info.st_mode & S_IFMT))
            return fd;
    }
    return -1;
}

FileResult writeToStream(int fd, const QByteArray& bytes)
{
    if (!writeAll(fd, bytes))
        return systemFailure(errno);
    return {true, {}, {}};
}

// The null and the full device: written without waiting and without any effect on a device.
bool harmlessDevice(const struct stat& info)
{
    return S_ISCHR(info.st_mode) && ::major(info.st_rdev) == 1 &&
           (::minor(info.st_rdev) == 3 || ::minor(info.st_rdev) == 7);
}

FileResult writeToHarmlessDevice(int folder, const QByteArray& name, const struct stat& seen,
                                 const QByteArray& bytes)
{
    const int fd = ::openat(folder, name.constData(),
                            O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return systemFailure(errno);
    struct stat info {
    };
    if (::fstat(fd, &info) != 0 || info.st_rdev != seen.st_rdev || !harmlessDevice(info)) {
        ::close(fd);
        return refused(Kind::Changed);
    }
    const bool ok = writeAll(fd, bytes);
    const int error = errno;
    ::close(fd);
    return ok ? FileResult{true, {}, {}} : systemFailure(error);
}

// The bytes go into a new file beside the target, made in the same folder, which replaces the
// target once they are all on disk; the data file and its journal are looked for once more
// right before the rename.
FileResult replaceWhole(int folder, const QByteArray& name, const QByteArray& bytes, mode_t mode,
                        bool keepMode, const Guarded& guarded, const struct stat* seen)
{
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary =
            name + ".tmp-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::openat(folder, temporary.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return systemFailure(errno);
    bool ok = (!keepMode || ::fchmod(fd, mode) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    ok = ::close(fd) == 0 && ok;
    FileResult result{true, {}, {}};
    if (!ok) {
        result = systemFailure(error);
    } else if (const PathFault clash = guarded.clash(folder, name); clash.kind != Kind::None) {
        result = refused(clash);
    } else {
        struct stat now {
        };
        const bool stands = ::fstatat(folder, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0;
        // What was replaced must be what was judged: the same file, or still nothing.
        if (seen ? !stands || now.st_dev != seen->st_dev || now.st_ino != seen->st_ino : stands)
            result = refused(Kind::Changed);
        else if (::renameat(folder, temporary.constData(), folder, name.constData()) != 0)
            result = systemFailure(errno);
    }
    if (!result.ok) {
        ::unlinkat(folder, temporary.constData(), 0);
        return result;
    }
    if (const int opened = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); opened >= 0) {
        ::fsync(opened);
        ::close(opened);
    }
    return result;
}

} // namespace

QString clashWithDataFile(const QByteArray& path, const QByteArray& dataFilePath)
{
    const PathAt at = PathAt::resolve(path);
    if (!at.ok() || at.folder() < 0)
        return {};
    return faultText(Guarded(dataFilePath).clash(at.folder(), at.name()));
}

FileResult writeWholeFile(const QByteArray& path, const QByteArray& bytes,
                          const QByteArray& dataFilePath)
{
    const PathAt at = PathAt::resolve(path);
    if (!at.ok())
        return refused(at.fault());
    if (at.object() >= 0) {
        // Reached through /proc (/dev/stdout, /dev/fd/2): only the program's own streams.
        struct stat info {
        };
        if (::fstat(at.object(), &info) == 0) {
            if (const int stream = ownStream(info); stream >= 0)
                return writeToStream(stream, bytes);
        }
        PathFault fault;
        fault.kind = Kind::ProcLink;
        fault.where = at.walked();
        return refused(fault);
    }
    const Guarded guarded(dataFilePath);
    if (const PathFault clash = guarded.clash(at.folder(), at.name()); clash.kind != Kind::None)
        return refused(clash);
    struct stat info {
    };
    if (::fstatat(at.folder(), at.name().constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return systemFailure(errno);
        return replaceWhole(at.folder(), at.name(), bytes, guarded.allowedMode(), false, guarded,
                            nullptr);
    }
    if (!S_ISREG(info.st_mode)) {
        // Nothing that could be waited on is opened: the program's own output and error are
        // written through their descriptors, the null and full devices without waiting.
        if (const int stream = ownStream(info); stream >= 0 && !S_ISDIR(info.st_mode))
            return writeToStream(stream, bytes);
        if (harmlessDevice(info))
            return writeToHarmlessDevice(at.folder(), at.name(), info, bytes);
        return refused(kindFault(info.st_mode));
    }
    if (info.st_uid != ::geteuid()) {
        PathFault fault;
        fault.kind = Kind::OthersFile;
        fault.owner = info.st_uid;
        return refused(fault);
    }
    return replaceWhole(at.folder(), at.name(), bytes, info.st_mode & guarded.allowedMode(), true,
                        guarded, &info);
}

FileResult readWholeFile(const QByteArray& path, qint64 limit)
{
    const PathAt at = PathAt::resolve(path);
    if (!at.ok())
        return refused(at.fault());
    if (at.object() >= 0) {
        PathFault fault;
        fault.kind = Kind::ProcLink;
        fault.where = at.walked();
        return refused(fault);
    }
    // Only a regular file is opened, and one that turns into anything else between the look and
    // the open is refused: a pipe, a device or a socket is never waited on.
    struct stat seen {
    };
    if (::fstatat(at.folder(), at.name().constData(), &seen, AT_SYMLINK_NOFOLLOW) != 0)
        return systemFailure(errno);
    if (!S_ISREG(seen.st_mode))
        return refused(kindFault(seen.st_mode));
    const int fd = ::openat(at.folder(), at.name().constData(),
                            O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? refused(Kind::Changed) : systemFailure(errno);
    struct stat info {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_dev != seen.st_dev ||
        info.st_ino != seen.st_ino) {
        ::close(fd);
        return refused(Kind::Changed);
    }
    FileResult read = readWholeStream(fd, limit);
    ::close(fd);
    return read;
}

FileResult readWholeStream(int fd, qint64 limit)
{
    QByteArray bytes;
    char buffer[65536];
    while (bytes.size() < limit) {
        const ssize_t got =
            ::read(fd, buffer, size_t(std::min<qint64>(sizeof buffer, limit - bytes.size())));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A stream left non-blocking by whoever handed it over: wait for its next bytes.
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, -1) >= 0 || errno == EINTR)
                continue;
        }
        if (got < 0)
            return systemFailure(errno);
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    return {true, {}, std::move(bytes)};
}

} // namespace crvn
