// Starts the program as main.cpp does, on the data file named on the command line, and reports
// when the main window is shown and the event loop has gone idle: the monotonic clock in
// nanoseconds, and the peak resident memory in KiB. With --open-all it first opens every window
// once (the converter sheet on a full converter included).
#include "app/Application.h"
#include "app/MDIForm1.h"

#include <QAction>
#include <QApplication>
#include <QFile>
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

long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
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

    crvn::StartUp started = crvn::startUp(args.at(1));
    if (!started.window)
        return started.exitCode;
    MDIForm1& main = *started.window;
    main.show();

    QTimer::singleShot(0, &app, [&] {
        if (openAll) {
            for (const char* key : {"Area", "Temperature", "dB", "Percentage", "Solution", "Loan",
                                    "Constants", "MyClock", "WorldClock", "About"})
                main.Toolbar1->findChild<QAction*>(QString::fromLatin1(key))->trigger();
            main.openTool(Tool::Readme);
            main.openTool(Tool::GroupRenaming);
            main.openTool(Tool::NewUnitHelp);
            QCoreApplication::processEvents();
        }
        std::printf("%lld %ld\n", monotonicNanoseconds(), peakResidentKiB());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    const int rc = QApplication::exec();
    started.window.reset();
    return rc;
}
