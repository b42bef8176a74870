// A stand-in for a program that is slow to get going: it waits the given milliseconds before it
// opens its single-instance socket for the data file at the given path, then answers until it is
// told to end.
//   late_answer <data file path> <milliseconds>
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <csignal>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3)
        return 2;
    std::signal(SIGTERM, [](int) { std::_Exit(0); });
    QThread::msleep(QByteArray(argv[2]).toULong());
    crvn::SingleInstance instance{QByteArray(argv[1])};
    if (!instance.listen())
        return 1;
    return application.exec();
}
