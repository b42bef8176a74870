// Starts the program as main.cpp does, on the data file named on the command line, and reports
// when the main window is shown and the event loop has gone idle: the monotonic clock in
// nanoseconds, and the peak resident memory in KiB. With --open-all it first opens every window
// once and leaves them open (the converter sheet on converter 1 included, which the benchmark
// fills with 49 units); with --open-each
// it opens every window and closes it again before the next, as a user going from tool to tool.
// Both write the resident memory after each window to standard error.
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
#include <ctime>

namespace
{

long long monotonicNanoseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

long statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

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
            std::fprintf(stderr, "started: %ld KiB resident\n", statusKiB("VmRSS:"));
            auto opened = [&](const QString& name, QWidget* window) {
                QCoreApplication::processEvents();
                std::fprintf(stderr, "%s: %ld KiB resident\n", qPrintable(name),
                             statusKiB("VmRSS:"));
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
        std::printf("%lld %ld\n", monotonicNanoseconds(), statusKiB("VmHWM:"));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    const int rc = QApplication::exec();
    started.window.reset();
    return rc;
}
