#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// A path the user names, resolved once into an open folder and a last name in it. Every later
// step (a look, an open, a rename, a removal) goes through that folder's descriptor, so a link
// or folder swapped under the path afterwards cannot send it anywhere else. Links are followed
// as the kernel's protected_symlinks rule follows them, whether or not the system has that rule
// switched on: never a link in a world-writable sticky folder (/tmp and the like) that belongs
// to neither the user nor the folder's owner. Paths are bytes, never re-encoded.
namespace crvn
{

// Why a path was not taken, or what stands at it that the caller refuses.
struct PathFault {
    enum class Kind {
        None,
        System,     // the system refused a step: error
        OthersLink, // a link of user owner in the shared folder folder: where is the link
        Folder,
        Pipe,
        Socket,
        Device,
        OthersFile, // a file of user owner
        ProcLink,   // one of the system's links to an open file (/proc/self/fd/...): where
        Changed,    // something else stood at the name a moment later
        DataFile,   // the program's data file (dataFile)
        Journal,    // the data file's journal, or where it would stand (dataFile)
    };
    Kind kind = Kind::None;
    int error = 0;
    uid_t owner = 0;
    QByteArray where;
    QByteArray folder;
    QByteArray dataFile;
};

// What a fault means, in a few words that follow "X cannot be written: " or "cannot be read:".
QString faultText(const PathFault& fault);

// What stands at a name, as a fault of its kind (None for a regular file or nothing at all).
PathFault::Kind kindFault(mode_t mode);

class PathAt
{
public:
    enum class Last {
        Follow, // a link at the last name is followed (by the rule above) to where it leads
        AsIs,   // the last name is taken as it stands, a link or not
    };

    // Resolves path once: on success folder() and name() (or, for one of the system's links to
    // an open file, object()) are set; otherwise fault() says why.
    static PathAt resolve(const QByteArray& path, Last last = Last::Follow);

    PathAt() = default;
    PathAt(PathAt&& other) noexcept;
    PathAt& operator=(PathAt&& other) noexcept;
    PathAt(const PathAt&) = delete;
    PathAt& operator=(const PathAt&) = delete;
    ~PathAt();

    bool ok() const { return m_fault.kind == PathFault::Kind::None; }
    const PathFault& fault() const { return m_fault; }
    // A descriptor of the folder (O_PATH), and the last name in it: "." when the path names a
    // folder itself. The name need not exist yet.
    int folder() const { return m_folder; }
    const QByteArray& name() const { return m_name; }
    // What a link of /proc named, which has no folder and name of its own: an O_PATH descriptor
    // of it, -1 otherwise.
    int object() const { return m_object; }
    // The path as it was walked, links replaced by what they hold: for messages.
    const QByteArray& walked() const { return m_walked; }

private:
    void reset();

    int m_folder = -1;
    int m_object = -1;
    QByteArray m_name;
    QByteArray m_walked;
    PathFault m_fault;
};

} // namespace crvn
