// The first completion of a unit in a shell, as bash makes it: a new bash sources the completion
// script (src/app/desktop/corvane.bash) and completes `corvane --convert 1 km/`, with corvane
// beside a copy of the shipped data file, so that nothing is listed yet and every unit is read;
// against the floor, the same bash sourcing the script and doing nothing more, which a user's
// shell has already paid before the first Tab. The two are started in turn in the same run;
// wall-clock and processor time (user and system of bash and every program it ran), medians. A
// run made while the machine was busy is made again once the load has dropped or a bounded wait
// has passed.
#include "BenchSupport.h"
#include "ProcessTiming.h"
#include "support/TestDataFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>

namespace
{

using namespace std::chrono_literals;
using namespace crvn::bench;

struct Run {
    QByteArrayList arguments;
    std::vector<double> wall;
    std::vector<double> cpu;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = countFromArguments(argc, argv, 41);
    const QByteArray bash =
        QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("bash")));
    const QString shipped = crvn::test::shippedDataFile();
    if (bash.isEmpty() || shipped.isEmpty()) {
        std::fprintf(stderr, "bash or the shipped data file is missing\n");
        return 1;
    }
    crvn::test::TestDataFile data(shipped);
    const QString corvane = QDir(data.dir()).filePath(QStringLiteral("corvane"));
    if (!QFile::copy(QStringLiteral(CRVN_CORVANE), corvane)) {
        std::fprintf(stderr, "cannot copy corvane\n");
        return 1;
    }
    // The script and the program as the positional parameters $1 and $2; the answer is the
    // number of replies, 3 (km/L, km/h, km/s).
    const QByteArray script = CRVN_COMPLETION_SCRIPT;
    const QByteArray program = QFile::encodeName(corvane);
    Run first{{"-c",
               "source \"$1\"; COMP_WORDS=(\"$2\" --convert 1 km/); COMP_CWORD=3; _corvane; "
               "echo ${#COMPREPLY[@]}",
               "bench", script, program},
              {},
              {}};
    Run floor{{"-c", "source \"$1\"; echo 3", "bench", script, program}, {}, {}};

    constexpr int kTries = 3;
    const auto patience = 60s;
    bool quiet = false;
    double load = 0;
    for (int attempt = 0; attempt < kTries && !quiet; ++attempt) {
        for (const auto until = std::chrono::steady_clock::now() + patience;
             !isQuiet() && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(5s);
        for (Run* r : {&first, &floor}) {
            r->wall.clear();
            r->cpu.clear();
        }
        for (int i = 0; i < runs; ++i) {
            for (Run* r : {&first, &floor}) {
                const auto timing = timedRun(bash, r->arguments, "3");
                if (!timing) {
                    std::fprintf(stderr, "a completion failed\n");
                    return 1;
                }
                r->wall.push_back(timing->wallMs);
                r->cpu.push_back(timing->cpuMs);
            }
        }
        load = loadAverage();
        quiet = isQuiet();
    }

    const QByteArray when = QStringLiteral("median of %1, load %2 on %3 cores%4")
                                .arg(runs)
                                .arg(load, 0, 'f', 2)
                                .arg(std::thread::hardware_concurrency())
                                .arg(quiet ? QString() : QStringLiteral(", not quiet"))
                                .toUtf8();
    const double wall = median(first.wall) - median(floor.wall);
    const double cpu = median(first.cpu) - median(floor.cpu);
    std::printf("| first completion of a unit, corvane --convert 1 km/ + Tab, wall clock above the "
                "shell's own (%s) | %.1f ms | %.1f ms (bash sourcing the script) | | 100 ms |\n",
                when.constData(), wall, median(floor.wall));
    std::printf("| the same, processor time, user + system (%s) | %.1f ms | %.1f ms (bash sourcing "
                "the script) | | |\n",
                when.constData(), cpu, median(floor.cpu));
    return 0;
}
