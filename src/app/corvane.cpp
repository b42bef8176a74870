#include "app/CommandLine.h"
#include "store/DataFile.h"

#include <QTextStream>

// corvane: the command line of Crvnw as a program of its own, on Qt Core alone, so that an
// answer in a shell or a script costs little more than loading Qt Core. It needs no application
// object: the data file is found from /proc/self/exe, arguments are read as UTF-8, and numbers
// are read and written in the C locale.
int main(int argc, char* argv[])
{
    // File names stay the bytes the user gave; the rest is read as text.
    QByteArrayList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return crvn::cli::run(arguments, crvn::DataFile::defaultNativePath(), out, err);
}
