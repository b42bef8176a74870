#include "app/Application.h"
#include "app/CommandLine.h"
#include "core/PluginPaths.h"
#include "core/Product.h"
#include "core/StartUpSteps.h"
#include "store/DataLocation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Code comes from Qt's own plugin folder and those the user named, never from beside the
    // program or from the current folder.
    crvn::keepLibraryPathsToQt();
    // File names stay the bytes the user gave; the rest is read as text.
    QByteArrayList nativeArguments;
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        nativeArguments << QByteArray(argv[i]);
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    // The window and the command line work on the same data file: the one beside the program in
    // portable use, else the user's own, made from the shipped one at the window's first start
    // (or the first import).
    const crvn::DataLocation data = crvn::dataLocation();
    // A request from a shell or a script needs neither a window nor a display.
    if (crvn::cli::wantsCommandLine(arguments)) {
        QCoreApplication app(argc, argv);
        crvn::keepLibraryPathsToQt();
        QTextStream out(stdout);
        QTextStream err(stderr);
        return crvn::cli::run(nativeArguments, data, out, err);
    }
    const crvn::UserCopy copy = crvn::makeUserCopy(data);
    crvn::prepareEnvironment();
    // The font configuration is read while the application connects to the display.
    crvn::FontConfigurationAhead fonts;
    QApplication app(argc, argv);
    crvn::keepLibraryPathsToQt();
    fonts.wait();
    // The X11 window class is the application's name: the program's own, which the desktop
    // entry's StartupWMClass names so that a launcher joins the window to its menu entry. Every
    // window and message box names itself with the application title.
    QApplication::setApplicationName(QStringLiteral("Crvnw"));
    QApplication::setDesktopFileName(crvn::kDesktopId);
    crvn::startupsteps::reached(crvn::startupsteps::Step::Application);
    return crvn::runProgram(data, copy);
}
