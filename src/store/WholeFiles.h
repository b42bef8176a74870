#pragma once

#include <QByteArray>
#include <QString>

// Files that are read or written whole, outside the data file: a converter shared as text. Paths
// are the bytes the user gave, which need not be valid UTF-8.
namespace crvn
{

struct FileResult {
    bool ok = false;
    QString error;    // the system's text (or why the file was refused) when not ok
    QByteArray bytes; // what was read
};

// Why a file written at path would overwrite the data file at dataFilePath or its journal (the
// data file's path + "-journal"): the same file reached by its name, a link or another name of
// it, or a link that leads to where the journal would stand while there is none. Empty when it
// would not.
QString clashWithDataFile(const QByteArray& path, const QByteArray& dataFilePath);

// Writes bytes as the whole content of the file at path, never over the data file at dataFilePath
// or its journal. The path is resolved once (store/PathAt.h: another user's link in a shared
// sticky folder is never followed); the new content goes into a new file in the same folder,
// which replaces the target only once every byte is on disk, after the data file and its journal
// have been looked for once more through the folder's descriptor; so a failed write leaves the
// old content as it was, and a link swapped under the path meanwhile cannot send the bytes
// anywhere else. The file is no more open to others than the data file; an existing file is
// replaced only when it is the user's own. Nothing that could be waited on is opened: the
// program's own standard output and error (/dev/stdout, /dev/fd/2, or the terminal or pipe they
// are) are written through the descriptors the program has, as "-" is, and the null and full
// devices in place; any other device, a named pipe, a socket and a folder are refused.
FileResult writeWholeFile(const QByteArray& path, const QByteArray& bytes,
                          const QByteArray& dataFilePath);

// Reads the file at path, at most limit bytes of it (a caller that gets limit bytes may take the
// file for too large). The path is resolved as writeWholeFile resolves it, and only a regular
// file is read: a named pipe, a device, a socket or a folder is refused before it is opened, so
// nothing another user holds open can keep the reader waiting.
FileResult readWholeFile(const QByteArray& path, qint64 limit);

// Reads a stream the program was given (its standard input, say) to its end, at most limit bytes
// of it, however the bytes come in pieces.
FileResult readWholeStream(int fd, qint64 limit);

} // namespace crvn
