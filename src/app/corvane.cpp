#include "app/CommandLine.h"
#include "core/PluginPaths.h"
#include "store/DataLocation.h"

#include <QTextStream>

// corvane: the command line of Crvnw as a program of its own, on Qt Core alone, so that an
// answer in a shell or a script costs little more than loading Qt Core. It needs no application
// object: the data file is found from /proc/self/exe, arguments are read as UTF-8, and numbers
// are read and written in the C locale.
int main(int argc, char* argv[])
{
    // Nothing here loads a plugin today; should anything ever, it comes from Qt's own folder or
    // one the user named, never from beside the program.
    crvn::keepLibraryPathsToQt();
    // File names stay the bytes the user gave; the rest is read as text.
    QByteArrayList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The same data file as the window's: the one beside the program in portable use, else the
    // user's own once there is one (a command that only reads takes the shipped file until then).
    return crvn::cli::run(arguments, crvn::dataLocation(), out, err);
}
