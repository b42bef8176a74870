#pragma once

#include <QByteArray>
#include <QString>

// Files that are read or written whole, outside the data file: a converter shared as text.
namespace crvn
{

struct FileResult {
    bool ok = false;
    QString error;    // the system's text when not ok
    QByteArray bytes; // what was read
};

// Writes bytes as the whole content of the file at path. A regular file, or a new one, is
// replaced only once every byte is on disk, so a failed write leaves the old content as it was;
// anything else (a device, a pipe, a terminal) is written in place.
FileResult writeWholeFile(const QString& path, const QByteArray& bytes);

// Reads the file at path, at most limit bytes of it (a caller that gets limit bytes may take the
// file for too large).
FileResult readWholeFile(const QString& path, qint64 limit);

} // namespace crvn
