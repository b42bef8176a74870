#include "app/CommandLine.h"
#include "core/PluginPaths.h"
#include "store/DataLocation.h"

#include <QFileInfo>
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
    // user's own, made from the shipped one at the first start.
    const crvn::DataLocation data = crvn::dataLocation();
    if (const crvn::UserCopy copy = crvn::makeUserCopy(data);
        copy.status == crvn::UserCopy::Status::Failed) {
        err << QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() << ": "
            << crvn::userCopyFailedMessage(data, copy) << '\n';
        return 1;
    }
    return crvn::cli::run(arguments, data.path, out, err);
}
