// Builds the program's main window on the data file named on the command line, shows it, and
// reports like probe_startup once the event loop has gone idle. With --open-all it first opens
// every window once and leaves them open (the converter sheet on converter 1 included, which the
// benchmark fills with 49 units); with --open-each it opens every window and closes it again
// before the next, as a user going from tool to tool. Both write the resident memory after each
// window to standard error.
#include "FirstPaint.h"
#include "app/Application.h"
#include "app/MDIForm1.h"
#include "converter/GeneralConverter.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    const bool openAll = args.contains(QStringLiteral("--open-all"));
    const bool openEach = args.contains(QStringLiteral("--open-each"));

    crvn::substituteClassicFonts();
    crvn::StartUp started = crvn::startUp(args.at(1));
    if (!started.window)
        return started.exitCode;
    MDIForm1& main = *started.window;
    main.show();

    QTimer::singleShot(0, &app, [&] {
        if (openAll || openEach) {
            std::fprintf(stderr, "started: %ld KiB resident\n", crvn::bench::statusKiB("VmRSS:"));
            auto opened = [&](const QString& name, QWidget* window) {
                QCoreApplication::processEvents();
                std::fprintf(stderr, "%s: %ld KiB resident\n", qPrintable(name),
                             crvn::bench::statusKiB("VmRSS:"));
                if (openEach && window) {
                    window->close();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    QCoreApplication::processEvents();
                }
            };
            // The converter sheet on the Area converter, through its toolbar key.
            main.Toolbar1->findChild<QAction*>(QStringLiteral("Area"))->trigger();
            opened(QStringLiteral("Area"), main.converterSheet());
            const std::pair<const char*, Tool> tools[] = {
                {"Temperature", Tool::Temperature},
                {"DbDbm", Tool::DbDbm},
                {"Percentage", Tool::Percentage},
                {"Solution", Tool::Solution},
                {"Loan", Tool::Loan},
                {"Constants", Tool::Constants},
                {"FunClock", Tool::FunClock},
                {"WorldClock", Tool::WorldClock},
                {"About", Tool::About},
            };
            for (const auto& [name, tool] : tools)
                opened(QString::fromLatin1(name), main.openTool(tool));
            opened(QStringLiteral("Readme"), main.openTool(Tool::Readme));
            opened(QStringLiteral("GroupRenaming"), main.openTool(Tool::GroupRenaming));
            opened(QStringLiteral("NewUnitHelp"), main.openTool(Tool::NewUnitHelp));
        }
        crvn::bench::Moments().print();
        QCoreApplication::exit(0);
    });
    const int rc = QApplication::exec();
    started.window.reset();
    return rc;
}
