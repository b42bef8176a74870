// One conversion from a shell: corvane beside a copy of the shipped data file against GNU units
// (`units -t`), the same conversion, and the floor of any program on Qt Core (probe_corefloor,
// which only loads Qt Core and prints the answer); the three are started in turn in the same
// run. Each run gives the wall-clock time from the start of the process to its end and the
// processor time the process used (user and system, from wait4), which a loaded machine disturbs
// far less than the wall clock. A run made while the machine was busy (a 1-minute load above half
// its cores) is made again, once the load has dropped or a bounded wait has passed.
#include "BenchSupport.h"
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

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{

using namespace std::chrono_literals;

struct Timing {
    double wallMs;
    double cpuMs; // user and system
};

double milliseconds(const timeval& t)
{
    return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
}

// One run of the program, when it ended well and its answer starts as expected.
std::optional<Timing> timedRun(const QByteArray& program, const QByteArrayList& arguments,
                               const QByteArray& expected)
{
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program.constData())};
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);

    pid_t child = 0;
    const auto started = std::chrono::steady_clock::now();
    const int spawned =
        posix_spawn(&child, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    int status = 0;
    rusage usage{};
    const bool waited = spawned == 0 && wait4(child, &status, 0, &usage) == child;
    const auto ended = std::chrono::steady_clock::now();
    QByteArray answer;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, n);
    close(out[0]);
    if (!waited || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !answer.trimmed().startsWith(expected))
        return std::nullopt;
    return Timing{std::chrono::duration<double, std::milli>(ended - started).count(),
                  milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime)};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : 0;
}

bool isQuiet()
{
    return loadAverage() <= std::thread::hardware_concurrency() / 2.0;
}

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
