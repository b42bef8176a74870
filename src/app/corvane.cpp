#include "app/CommandLine.h"
#include "store/DataFile.h"

#include <QCoreApplication>
#include <QTextStream>

// corvane: the command line of Crvnw as a program of its own, on Qt Core alone, so that an
// answer in a shell or a script costs no more than the conversion.
int main(int argc, char* argv[])
{
    // File names stay the bytes the user gave; the rest is read as text.
    QByteArrayList nativeArguments;
    for (int i = 0; i < argc; ++i)
        nativeArguments << QByteArray(argv[i]);
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return crvn::cli::run(nativeArguments, crvn::DataFile::defaultNativePath(), out, err);
}
