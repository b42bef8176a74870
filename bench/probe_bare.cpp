// The floor: a bare Qt program that shows an empty main window holding an MDI area, reporting
// like probe_program when the event loop has gone idle. With --text the window also shows one line
// of text in its status bar, so that the font system is loaded as in any program that shows text.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>
#include <ctime>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QMdiArea(&window));
    if (app.arguments().contains(QStringLiteral("--text")))
        window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(640, 499);
    window.show();
    QTimer::singleShot(0, &app, [] {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        long peak = -1;
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("VmHWM:"))
                    peak = line.mid(6).trimmed().split(' ').first().toLong();
            }
        }
        std::printf("%lld %ld\n", ts.tv_sec * 1000000000LL + ts.tv_nsec, peak);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return QApplication::exec();
}
