#pragma once

#include <QByteArray>
#include <QString>

namespace crvn
{

// Where the data file of the user who runs the program lies. Paths are bytes, as the system
// gives them (a folder name need not be valid UTF-8).
//
// Portable use: when a data file stands beside the executable and the user may write it or its
// folder (the build tree, a folder the user unpacked or installed the program into), that file is
// the data file. Otherwise, when the install ships its data file in ../share/corvane2002/shipped
// from the executable's folder (a system-wide install, or one under ~/.local), every user has a
// data file of their own, $XDG_DATA_HOME/corvane2002/Crvn.cvd (~/.local/share/… when that is
// unset or not absolute), made from the shipped one when the user first starts the window or
// imports. Without a shipped file, the data file is the one beside the executable, whatever
// stands there.
//
// The shipped file lies in a folder of its own, named otherwise than the user's data folder, so
// that it never has the path of a user's data file, whatever the prefix: an install under
// ~/.local puts it beside the user's data file, never on it.
struct DataLocation {
    QByteArray path;    // the data file to open
    QByteArray shipped; // the shipped file the user's own is copied from; empty in portable use
};

// Where an install puts the shipped data file, under its prefix.
inline constexpr const char* kShippedFolder = "share/corvane2002/shipped";

// The folder of the running executable.
QByteArray programFolder();

// The choice above, for an executable in programFolder and the environment's XDG_DATA_HOME and
// HOME (empty when unset).
DataLocation chooseDataLocation(const QByteArray& programFolder, const QByteArray& xdgDataHome,
                                const QByteArray& home);

// The choice for the running executable and this process's environment. The window and the
// command line both take their data file from here.
DataLocation dataLocation();

// What became of the user's own data file before the first open.
struct UserCopy {
    enum class Status {
        Present, // there is nothing to copy: portable use, or something stands at the path already
        Made,    // copied from the shipped file
        Failed,  // no copy could be made; nothing stands at the path
    };
    Status status = Status::Failed;
    QString reason; // Failed: the system's text, or what is in the way
};

// Makes the user's data file as a copy of the shipped one when nothing stands at its path yet.
// The folders on the way are made open to the user alone, and the data file's own folder must be
// the user's, no link, and not writable by others. What stands at the path must not be the
// shipped file itself (one file under two names, through a link). The copy is written to a new
// temporary file beside it, put on disk and renamed to the data file's name, never over a file that
// appeared meanwhile (another start made it), and it is open to the user alone.
UserCopy makeUserCopy(const DataLocation& location);

// The message when the user's data file could not be made.
QString userCopyFailedMessage(const DataLocation& location, const UserCopy& copy);

// What a command that only reads opens (a conversion, a list, an export): the user's own data
// file once it exists, else the shipped file itself, only read: nothing is made or written.
struct ReadingSource {
    QByteArray path;
    bool shipped = false; // path is the shipped file
    QString problem;      // why nothing may be read: the user's data file is the shipped file
};
ReadingSource readingSource(const DataLocation& location);

} // namespace crvn
