// Opening each tool window: created, shown and the event loop run until idle, then closed again;
// the median of many openings per window.

#include "BenchSupport.h"
#include "app/MDIForm1.h"
#include "converter/GeneralConverter.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

// Replaced in main by any count given on the command line before the first opening, so 25 holds
// only when none is given.
int kOpenings = 25; // or the count given on the command line

// The middle element after sorting; for an even count it takes the upper of the two middle ones,
// e.g. four times give index 2, and 25 give index 12.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Pairs a tool with the name printed in its table row.
struct Window {
    Tool tool;
    const char* name;
};

} // namespace

int main(int argc, char** argv)
{
    // Platform notices (the offscreen plugin cannot raise a window) would break up the table.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    crvn::bench::drawOffscreen();
    QApplication app(argc, argv);
    kOpenings = crvn::bench::countFromArguments(argc, argv, kOpenings);
    // A fixed default locale, so every run formats its windows' numbers and texts the same way
    // whatever the host's locale.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");

    crvn::test::TestDataFile data(crvn::test::shippedDataFile());
    auto main = crvn::test::openMainWindow(data);
    if (!main)
        return 1;
    main->show();
    // Waiting for exposure and then draining events keeps the main window's own first show and
    // paint out of the first timed opening.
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
        for (int i = 0; i < kOpenings; ++i) {
            QElapsedTimer timer;
            timer.start();
            // The QPointer turns null if the window is deleted during the event pass, so the check
            // below also catches a window that went away.
            QPointer<QWidget> window = main->openTool(w.tool);
            QCoreApplication::processEvents();
            // Nanoseconds to milliseconds, e.g. 3,400,000 ns gives 3.40 ms; the span covers
            // opening plus one event pass.
            times.push_back(timer.nsecsElapsed() / 1e6);
            if (!window)
                return 1;
            window->close();
            // Runs any deletion that closing posts now, outside the timed span, so the next
            // opening starts without it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        std::printf("| open %s window (%s, median of %d) | %.2f ms | | | < 20 ms |\n", w.name,
                    platform.constData(), kOpenings, median(times));
    }

    // The converter sheet on a converter of 49 units, through its slot button.
    std::vector<double> times;
    for (int i = 0; i < kOpenings; ++i) {
        QElapsedTimer timer;
        timer.start();
        // Clicking slot 1's button is the user's path to the converter sheet; converterSheet()
        // below confirms it opened.
        QTest::mouseClick(main->slotButton(1), Qt::LeftButton);
        QCoreApplication::processEvents();
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (!main->converterSheet())
            return 1;
        main->converterSheet()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    std::printf(
        "| open the converter sheet on slot 1 (%s, median of %d) | %.2f ms | | | < 20 ms |\n",
        platform.constData(), kOpenings, median(times));
    return 0;
}
