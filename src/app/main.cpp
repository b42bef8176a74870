#include "app/Application.h"
#include "app/CommandLine.h"
#include "store/DataFile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    // File names stay the bytes the user gave; the rest is read as text.
    QByteArrayList nativeArguments;
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        nativeArguments << QByteArray(argv[i]);
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    // A request from a shell or a script needs neither a window nor a display.
    if (crvn::cli::wantsCommandLine(arguments)) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return crvn::cli::run(nativeArguments, crvn::DataFile::defaultNativePath(), out, err);
    }
    crvn::prepareEnvironment();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane 2002"));
    return crvn::runProgram(crvn::DataFile::defaultNativePath());
}
