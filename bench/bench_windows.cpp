// Opening each tool window: created, shown and the event loop run until idle, then closed again;
// the median of many openings per window. The resident memory that one opening adds is printed
// on standard error as a hint where memory goes.

#include "app/MDIForm1.h"
#include "converter/GeneralConverter.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <vector>

namespace
{

int kOpenings = 25; // or the count given on the command line

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

struct Window {
    Tool tool;
    const char* name;
};

} // namespace

int main(int argc, char** argv)
{
    // Platform notices (the offscreen plugin cannot raise a window) would break up the table.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        kOpenings = std::max(1, std::atoi(argv[1]));
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));

    crvn::test::TestDataFile data(crvn::test::shippedDataFile());
    auto main = data.openMainWindow();
    if (!main)
        return 1;
    main->show();
    if (!QTest::qWaitForWindowExposed(main.get()))
        return 1;
    QCoreApplication::processEvents();

    const Window windows[] = {
        {Tool::Temperature, "Temperature"},
        {Tool::DbDbm, "dB/dBm"},
        {Tool::Percentage, "Percentage"},
        {Tool::Solution, "Solution"},
        {Tool::Loan, "Loan"},
        {Tool::Constants, "Physical constants"},
        {Tool::FunClock, "Personal clock"},
        {Tool::WorldClock, "World clock"},
        {Tool::About, "About"},
        {Tool::Readme, "Read-me"},
        {Tool::GroupRenaming, "Group renaming"},
        {Tool::NewUnitHelp, "Help on adding units"},
    };
    for (const Window& w : windows) {
        std::vector<double> times;
        long grown = 0;
        for (int i = 0; i < kOpenings; ++i) {
            const long before = residentKiB();
            QElapsedTimer timer;
            timer.start();
            QPointer<QWidget> window = main->openTool(w.tool);
            QCoreApplication::processEvents();
            times.push_back(timer.nsecsElapsed() / 1e6);
            if (i == 0)
                grown = residentKiB() - before;
            if (!window)
                return 1;
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        std::printf("| open %s window (median of %d) | %.2f ms | | | < 20 ms |\n", w.name,
                    kOpenings, median(times));
        std::fprintf(stderr, "%s: first opening added %ld KiB resident\n", w.name, grown);
    }

    // The converter sheet on a converter of 49 units, through its slot button.
    std::vector<double> times;
    for (int i = 0; i < kOpenings; ++i) {
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(main->slotButton(1), Qt::LeftButton);
        QCoreApplication::processEvents();
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (!main->converterSheet())
            return 1;
        main->converterSheet()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    std::printf("| open the converter sheet on slot 1 (median of %d) | %.2f ms | | | < 20 ms |\n",
                kOpenings, median(times));
    return 0;
}
