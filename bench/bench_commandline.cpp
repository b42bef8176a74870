// One conversion from a shell: corvane beside a copy of the shipped data file against GNU units
// (`units -t`), the same conversion, and the floor of any program on Qt Core (probe_corefloor,
// which only loads Qt Core and prints the answer); the three are started in turn in the same
// run. Each run gives the wall-clock time from the start of the process to its end and the
// processor time the process used (user and system, from wait4), which a loaded machine disturbs
// far less than the wall clock. A run made while the machine was busy (a 1-minute load above half
// its cores) is made again, once the load has dropped or a bounded wait has passed.
#include "BenchSupport.h"
#include "ProcessTiming.h"
#include "support/TestDataFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

namespace
{

using namespace std::chrono_literals;
using namespace crvn::bench;

struct Program {
    QByteArray path;
    QByteArrayList arguments;
    std::vector<double> wall;
    std::vector<double> cpu;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = crvn::bench::countFromArguments(argc, argv, 41);
    const QString units = QStandardPaths::findExecutable(QStringLiteral("units"));
    const QString shipped = crvn::test::shippedDataFile();
    if (units.isEmpty() || shipped.isEmpty()) {
        std::fprintf(stderr, "GNU units or the shipped data file is missing\n");
        return 1;
    }
    // corvane finds the data file beside itself.
    crvn::test::TestDataFile data(shipped);
    const QString corvane = QDir(data.dir()).filePath(QStringLiteral("corvane"));
    if (!QFile::copy(QStringLiteral(CRVN_CORVANE), corvane)) {
        std::fprintf(stderr, "cannot copy corvane\n");
        return 1;
    }

    Program ours{QFile::encodeName(corvane), {"--convert", "30", "psi", "bar"}, {}, {}};
    Program floor{CRVN_COREFLOOR, {}, {}, {}};
    Program gnu{QFile::encodeName(units), {"-t", "30 psi", "bar"}, {}, {}};
    const QByteArray answer = "2.068427";

    // A busy machine is waited for, at most a few minutes over all the tries.
    constexpr int kTries = 3;
    const auto patience = 60s;
    bool quiet = false;
    double load = 0;
    for (int attempt = 0; attempt < kTries && !quiet; ++attempt) {
        for (const auto until = std::chrono::steady_clock::now() + patience;
             !isQuiet() && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(5s);
        for (Program* p : {&ours, &floor, &gnu}) {
            p->wall.clear();
            p->cpu.clear();
        }
        for (int i = 0; i < runs; ++i) {
            for (Program* p : {&ours, &floor, &gnu}) {
                const auto timing = timedRun(p->path, p->arguments, answer);
                if (!timing) {
                    std::fprintf(stderr, "a conversion by %s failed\n", p->path.constData());
                    return 1;
                }
                p->wall.push_back(timing->wallMs);
                p->cpu.push_back(timing->cpuMs);
            }
        }
        load = loadAverage();
        quiet = isQuiet();
    }

    const double ourWall = median(ours.wall);
    const double ourCpu = median(ours.cpu);
    const double floorCpu = median(floor.cpu);
    const double gnuWall = median(gnu.wall);
    const double gnuCpu = median(gnu.cpu);
    const QByteArray when = QStringLiteral("median of %1, load %2 on %3 cores%4")
                                .arg(runs)
                                .arg(load, 0, 'f', 2)
                                .arg(std::thread::hardware_concurrency())
                                .arg(quiet ? QString() : QStringLiteral(", not quiet"))
                                .toUtf8();
    std::printf("| one conversion from a shell, corvane --convert 30 psi bar, wall clock (%s) | "
                "%.1f ms | %.1f ms (units -t) | %.2f | 1.0 |\n",
                when.constData(), ourWall, gnuWall, ourWall / gnuWall);
    std::printf("| the same, processor time, user + system (%s) | %.1f ms | %.1f ms (units -t) | "
                "%.2f | 1.0 |\n",
                when.constData(), ourCpu, gnuCpu, ourCpu / gnuCpu);
    std::printf("| a program that only loads Qt Core and prints the answer, processor time (%s) "
                "| %.1f ms | %.1f ms (units -t) | %.2f | |\n",
                when.constData(), floorCpu, gnuCpu, floorCpu / gnuCpu);
    return 0;
}
