// The floor of start-up: the least any Qt Widgets program pays, an empty QWidget shown by a
// QApplication, at the main window's least size (so that its back buffer is as large). Prints its
// moments like probe_startup once the window has been exposed and painted, and ends.
#include "FirstPaint.h"

#include <QApplication>
#include <QWidget>

namespace
{

crvn::bench::Moments moments;
// Set while this program's libraries are loaded and relocated, just before main runs.
[[maybe_unused]] const bool mainReached = (moments.mark("main"), true);

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    moments.mark("Application");
    QWidget window;
    window.resize(640, 499);
    crvn::bench::FirstPaint painted([] {
        moments.print();
        QCoreApplication::exit(0);
    });
    window.show();
    moments.mark("Shown");
    return QApplication::exec();
}
