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
// or its journal. A regular file, or a new one, is replaced only once every byte is on disk, so a
// failed write leaves the old content as it was; the file is no more open to others than the data
// file. A device or a terminal is written in place; a pipe that nobody reads and a folder
// are refused at once.
FileResult writeWholeFile(const QByteArray& path, const QByteArray& bytes,
                          const QByteArray& dataFilePath);

// Reads the file at path, at most limit bytes of it (a caller that gets limit bytes may take the
// file for too large). A pipe that nobody writes is refused at once.
FileResult readWholeFile(const QByteArray& path, qint64 limit);

} // namespace crvn
