#pragma once

#include "store/DataLocation.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QStringList>

class QTextStream;

// The program used from a shell or a script: conversions, lists of converters and units, and a
// converter exported to or imported from text, on the data file beside the executable, without
// a window or a display.
namespace crvn::cli
{

// Exit codes: done, the request could not be carried out (a data file that cannot be read or
// written, a file that cannot be written), and a request that is wrong (bad arguments, an
// unknown or ambiguous unit or converter, a value that is no number, a file with faults).
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadRequest = 2;

// Whether the program's arguments ask for the command line: the first one is an option with two
// dashes (Qt's own window options take one: "-platform", "-style") or no option at all.
bool wantsCommandLine(const QStringList& arguments);

// Carries out the request in arguments (arguments[0] is the program), the bytes the system gave,
// on the data file at the given native path: the answer goes to out, messages to err. A file
// named in the arguments is opened by exactly those bytes. Returns the exit code.
int run(const QByteArrayList& arguments, const QByteArray& nativeDataPath, QTextStream& out,
        QTextStream& err);

// The same with the data file where the program finds it: --help and --version open nothing; a
// command that only reads opens the shipped file while the user has no data file of their own
// yet, and makes none; an import makes the user's own first.
int run(const QByteArrayList& arguments, const DataLocation& location, QTextStream& out,
        QTextStream& err);

} // namespace crvn::cli
