/*
 * Resolves a path one name at a time through O_PATH descriptors, never letting the kernel follow a
 * link on its own, so that each link is judged in the folder where it lies. A link another user
 * put in a world-writable sticky folder is refused, as the kernel's protected_symlinks rule does.
 * resolve returns a PathAt that holds the folder of the last name and that name, or for /proc's
 * own links the object itself, with the walked path kept for messages. faultText turns a PathFault
 * into the user's message, and kindFault maps a file type to the fault for something other than a
 * file. PathAt owns its descriptors: reset closes them, and a move hands them over.
 */
#include "PathAt.h"

#include <QList>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace crvn
{

namespace
{

// Links followed before a path is taken for a loop, as the system itself counts them.
constexpr int kMostLinks = 40;
// The file system of /proc, whose links to open files only the kernel can follow.
constexpr long kProcFileSystem = 0x9fa0;

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString userText(uid_t uid)
{
    // getpwuid_r with a fixed buffer; gives "name (uid)", or the bare number when the lookup fails
    // or the entry does not fit.
    passwd account{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &account, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(found->pw_name)).arg(uid);
    return QString::number(uid);
}

QString shown(const QByteArray& path)
{
    return QString::fromLocal8Bit(path);
}

// The names of a path, in order; a path that ends in "/" names a folder, so it ends in ".".
void pushNames(std::deque<QByteArray>& names, const QByteArray& path)
{
    std::deque<QByteArray> ahead;
    // split leaves empty names for the leading slash and doubled slashes; skipping them turns
    // "a//b" into a and b.
    for (const QByteArray& name : path.split('/')) {
        if (!name.isEmpty())
            ahead.push_back(name);
    }
    if (path.endsWith('/'))
        ahead.push_back(QByteArrayLiteral("."));
    // Inserted at the front, so a link's target is walked before the names that followed the link:
    // with y still ahead, following a link to "p/q" leaves p, q, y.
    names.insert(names.begin(), ahead.begin(), ahead.end());
}

QByteArray joined(const QByteArray& folder, const QByteArray& name)
{
    // An empty folder is the start of a relative walk, so the bare name is returned.
    if (folder.isEmpty())
        return name;
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// A link that the kernel's protected_symlinks rule would not follow: in a world-writable sticky
// folder, of a user who is neither this one nor the folder's owner.
bool othersLinkInSharedFolder(const struct stat& folder, const struct stat& link)
{
    return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH) && link.st_uid != ::geteuid() &&
           link.st_uid != folder.st_uid;
}

bool onProc(int fd)
{
    struct statfs info {
    };
    // f_type is compared as a long, so the constant matches whatever integer type statfs uses.
    return ::fstatfs(fd, &info) == 0 && long(info.f_type) == kProcFileSystem;
}

} // namespace

QString faultText(const PathFault& fault)
{
    using Kind = PathFault::Kind;
    switch (fault.kind) {
    case Kind::None:
        return {};
    case Kind::System:
        return systemText(fault.error);
    case Kind::OthersLink:
        return QStringLiteral("%1 is a link that user %2 put in the shared folder %3, and a "
                              "link of another user there is never followed")
            .arg(shown(fault.where), userText(fault.owner), shown(fault.folder));
    case Kind::Folder:
        return QStringLiteral("it is a folder, not a file");
    case Kind::Pipe:
        return QStringLiteral("it is a named pipe, not a file; the program does not wait on one");
    case Kind::Socket:
        return QStringLiteral("it is a socket, not a file");
    case Kind::Device:
        return QStringLiteral("it is a device, not a file");
    case Kind::OthersFile:
        return QStringLiteral("it belongs to user %1; only a file of your own is replaced")
            .arg(userText(fault.owner));
    case Kind::ProcLink:
        return QStringLiteral("%1 is one of the system's links to an open file; name the file "
                              "itself")
            .arg(shown(fault.where));
    case Kind::Changed:
        return QStringLiteral("another program put something else there while it was being "
                              "used; try again");
    case Kind::DataFile:
        return QStringLiteral("it is the program's data file %1").arg(shown(fault.dataFile));
    case Kind::Journal:
        return QStringLiteral("it is the journal of the program's data file %1")
            .arg(shown(fault.dataFile));
    }
    // Reached only for a kind outside the enum.
    return {};
}

// A regular file is the only type that gives None.
PathFault::Kind kindFault(mode_t mode)
{
    using Kind = PathFault::Kind;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISFIFO(mode))
        return Kind::Pipe;
    if (S_ISSOCK(mode))
        return Kind::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Kind::Device;
    // A link here is reported as Changed, not as a type of its own.
    if (S_ISLNK(mode))
        return Kind::Changed;
    return Kind::None;
}

// The source is left holding -1, so its destructor closes nothing.
PathAt::PathAt(PathAt&& other) noexcept
    : m_folder(std::exchange(other.m_folder, -1)), m_object(std::exchange(other.m_object, -1)),
      m_name(std::move(other.m_name)), m_walked(std::move(other.m_walked)),
      m_fault(std::move(other.m_fault))
{
}

PathAt& PathAt::operator=(PathAt&& other) noexcept
{
    // Guards against moving into itself, which would close the descriptors it is about to take.
    if (this != &other) {
        reset();
        m_folder = std::exchange(other.m_folder, -1);
        m_object = std::exchange(other.m_object, -1);
        m_name = std::move(other.m_name);
        m_walked = std::move(other.m_walked);
        m_fault = std::move(other.m_fault);
    }
    return *this;
}

PathAt::~PathAt()
{
    reset();
}

void PathAt::reset()
{
    // Only descriptors that are set are closed; both are then -1, so a second reset does nothing.
    if (m_folder >= 0)
        ::close(m_folder);
    if (m_object >= 0)
        ::close(m_object);
    m_folder = m_object = -1;
}

PathAt PathAt::resolve(const QByteArray& path, Last last)
{
    PathAt at;
    // On any failure the descriptors are closed and only the fault is returned.
    auto fail = [&at](PathFault fault) {
        at.reset();
        at.m_fault = std::move(fault);
        return std::move(at);
    };
    auto failSystem = [&fail](int error) {
        PathFault fault;
        fault.kind = PathFault::Kind::System;
        fault.error = error;
        return fail(std::move(fault));
    };
    // An empty path or one with a NUL byte cannot reach the system calls whole, so it is reported
    // as missing (ENOENT).
    if (path.isEmpty() || path.contains('\0'))
        return failSystem(ENOENT);

    const bool absolute = path.startsWith('/');
    // The walk starts from the root for an absolute path, else from the current folder.
    at.m_folder = ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (at.m_folder < 0)
        return failSystem(errno);
    at.m_walked = absolute ? QByteArrayLiteral("/") : QByteArray();
    std::deque<QByteArray> names;
    pushNames(names, path);
    // "/" yields no names; the "." then makes the result the root folder itself.
    if (names.empty())
        names.push_back(QByteArrayLiteral("."));
    // Links are counted across the whole walk, not per name.
    int links = 0;

    // Each name is looked at in the folder reached so far, without following it; a folder
    // becomes the next step, a link is judged and then followed from where it lies.
    while (!names.empty()) {
        const QByteArray name = names.front();
        names.pop_front();
        const bool isLast = names.empty();
        // "." is skipped; as the last name it stands for the folder reached, as when the path ends
        // in "/".
        if (name == ".") {
            if (isLast)
                at.m_name = name;
            continue;
        }
        // ".." must be a folder and is opened as one; any other name is opened with O_NOFOLLOW,
        // which with O_PATH yields the link itself rather than its target.
        const int node = ::openat(at.m_folder, name.constData(),
                                  (name == ".." ? O_DIRECTORY : O_NOFOLLOW) | O_PATH | O_CLOEXEC);
        if (node < 0) {
            // Only a missing last name is accepted: the folder and the name are returned so that a
            // new file can be made there; a missing folder on the way fails.
            if (errno == ENOENT && isLast) {
                at.m_name = name; // a new file, made later through the folder
                at.m_walked = joined(at.m_walked, name);
                return at;
            }
            return failSystem(errno);
        }
        struct stat info {
        };
        if (::fstat(node, &info) != 0) {
            const int error = errno;
            ::close(node);
            return failSystem(error);
        }
        // Every link is followed except the last name when the caller asked for it as it is
        // (Last::AsIs).
        if (S_ISLNK(info.st_mode) && !(isLast && last == Last::AsIs)) {
            struct stat folder {
            };
            if (::fstat(at.m_folder, &folder) != 0 || othersLinkInSharedFolder(folder, info)) {
                ::close(node);
                PathFault fault;
                fault.kind = PathFault::Kind::OthersLink;
                fault.owner = info.st_uid;
                fault.where = joined(at.m_walked, name);
                fault.folder = at.m_walked.isEmpty() ? QByteArrayLiteral(".") : at.m_walked;
                return fail(std::move(fault));
            }
            // More than kMostLinks links over the walk, counting one that loops back, fails with
            // ELOOP.
            if (++links > kMostLinks) {
                ::close(node);
                return failSystem(ELOOP);
            }
            if (onProc(at.m_folder)) {
                // /proc/self, /proc/self/fd/1 and the like: the kernel follows its own links.
                ::close(node);
                const int target = ::openat(at.m_folder, name.constData(), O_PATH | O_CLOEXEC);
                if (target < 0)
                    return failSystem(errno);
                const QByteArray where = joined(at.m_walked, name);
                // A folder target becomes the next step; a target of another kind is accepted only
                // as the last name, and then the object itself is held instead of a folder and
                // name.
                if (::fstat(target, &info) == 0 && S_ISDIR(info.st_mode)) {
                    ::close(at.m_folder);
                    at.m_folder = target;
                    at.m_walked = where;
                    if (isLast)
                        at.m_name = QByteArrayLiteral(".");
                    continue;
                }
                if (!isLast) {
                    ::close(target);
                    return failSystem(ENOTDIR);
                }
                ::close(at.m_folder);
                at.m_folder = -1;
                at.m_object = target;
                at.m_walked = where;
                return at;
            }
            QByteArray content(PATH_MAX, '\0');
            // An empty name with a descriptor reads the link that descriptor stands for; a result
            // of 0 is reported as ENOENT.
            const ssize_t length = ::readlinkat(node, "", content.data(), content.size());
            const int error = errno;
            ::close(node);
            if (length <= 0)
                return failSystem(length == 0 ? ENOENT : error);
            content.truncate(length);
            pushNames(names, content);
            // The target's names are walked next: an absolute target restarts at the root, a
            // relative one goes on from the folder that holds the link.
            if (content.startsWith('/')) {
                const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
                if (root < 0)
                    return failSystem(errno);
                ::close(at.m_folder);
                at.m_folder = root;
                at.m_walked = QByteArrayLiteral("/");
            }
            // A link to "/" adds no names, so "." stands for the folder reached.
            if (names.empty())
                names.push_back(QByteArrayLiteral("."));
            continue;
        }
        // A last name that is no link, or one kept as is, ends the walk as folder plus name; its
        // descriptor is closed, and the caller opens it through the folder. A last ".." steps into
        // the folder instead.
        if (isLast && name != "..") {
            ::close(node);
            at.m_name = name;
            at.m_walked = joined(at.m_walked, name);
            return at;
        }
        // Every name but the last must lead to a folder.
        if (!S_ISDIR(info.st_mode)) {
            ::close(node);
            return failSystem(ENOTDIR);
        }
        ::close(at.m_folder);
        at.m_folder = node;
        at.m_walked = joined(at.m_walked, name);
        if (isLast)
            at.m_name = QByteArrayLiteral(".");
    }
    // Reached when the walk ends in a folder: a "." or a ".." as the last name, or a /proc link to
    // a folder.
    return at;
}

} // namespace crvn
