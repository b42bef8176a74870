// Start-up of the program against the floor any Qt Widgets program pays, an empty QWidget shown
// by a QApplication, on the platform that QT_QPA_PLATFORM names. The program is probe_startup:
// the program's own main.cpp, started beside a copy of the shipped data file as a user starts
// it, which reports the end of each step of its start-up. Both are started alternately, each
// until its first window has been exposed and painted; the medians of the wall-clock time, the
// processor time (user and system) and the peak resident memory are compared.
//
//   bench_startup [PAIRS]           the rows of the benchmark table (21 pairs by default)
//   bench_startup --phases [PAIRS]  the table of where the program's start-up time goes
#include "FirstPaint.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{

// One start: the moments the probe printed, relative to its start, in milliseconds of wall-clock
// time and of processor time, with the resident memory at each.
struct Run {
    std::map<QByteArray, double> wall;
    std::map<QByteArray, double> processor;
    std::map<QByteArray, double> resident;
    long peakKiB = 0;
    double totalProcessorMs = 0; // the whole process, its end included (wait4)
};

std::optional<Run> start(const QString& program, const QStringList& arguments)
{
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const QByteArray path = QFile::encodeName(program);
    QList<QByteArray> argumentBytes{path};
    for (const QString& a : arguments)
        argumentBytes << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& a : argumentBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const long long started = crvn::bench::monotonicNanoseconds();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, path.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        return std::nullopt;
    }
    QByteArray line;
    char buffer[4096];
    for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;)
        line.append(buffer, n);
    ::close(output[0]);
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;

    Run run;
    run.totalProcessorMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    for (const QByteArray& field : line.trimmed().split(' ')) {
        const int eq = field.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray name = field.left(eq);
        const QList<QByteArray> values = field.mid(eq + 1).split(',');
        if (name == "hwm") {
            run.peakKiB = values.first().toLong();
            continue;
        }
        if (values.size() != 3)
            return std::nullopt;
        run.wall[name] = double(values[0].toLongLong() - started) / 1e6;
        run.processor[name] = values[1].toLongLong() / 1e3;
        run.resident[name] = values[2].toDouble();
    }
    if (!run.wall.count("painted"))
        return std::nullopt;
    return run;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The median over the runs of what f takes from each.
template <typename F> double medianOf(const std::vector<Run>& runs, F f)
{
    std::vector<double> v;
    for (const Run& r : runs)
        v.push_back(f(r));
    return median(v);
}

// The time from the moment named from to the moment named to (the start when from is empty),
// in one run; when a moment is missing, that of the step before stands in for it.
double span(const std::map<QByteArray, double>& moments, const QByteArray& from,
            const QByteArray& to)
{
    const auto at = [&](const QByteArray& name) {
        const auto it = moments.find(name);
        return it == moments.end() ? 0.0 : it->second;
    };
    return from.isEmpty() ? at(to) : at(to) - at(from);
}

double paintedWall(const Run& r)
{
    return r.wall.at("painted");
}

double paintedProcessor(const Run& r)
{
    return r.processor.at("painted");
}

double peak(const Run& r)
{
    return double(r.peakKiB);
}

struct Step {
    const char* ends;  // the moment that ends the step
    const char* label; // what happens in it
    bool floorHasIt;   // the empty window passes the same moment
};

// The program's steps, in order; the empty window passes main, Application and Shown too.
const Step kSteps[] = {
    {"main", "loading the program and its libraries (start of the process to main)", true},
    {"Application",
     "the QApplication (platform plugin, display connection; the program reads the font "
     "configuration beside it, on a thread)",
     true},
    {"Style", "the style made (the desktop's, its toolbar arrows read when first drawn)", false},
    {"Fonts",
     "fonts: the classic families mapped (Qt's font database is filled when the window first "
     "measures a text)",
     false},
    {"Translations", "Qt's own translations loaded", false},
    {"Icon", "the program's icon set", false},
    {"RunningCopy", "single instance: a running copy looked for", false},
    {"DataFile", "data file: open, lock, journal check", false},
    {"Listening", "single instance: the server listening", false},
    {"Upgrade", "data file: upgrade check", false},
    {"Window", "building the main window (controls, icons, placement, captions)", false},
    {"Shown", "show (the native window made and mapped)", true},
    {"painted", "first paint (expose, paint, flush)", true},
};

void printPhases(const std::vector<Run>& program, const std::vector<Run>& floor, int pairs,
                 const char* platform)
{
    std::printf("| step (%s, median of %d alternate pairs) | program wall | program processor | "
                "program resident growth | empty window wall | empty window processor | empty "
                "window resident growth |\n",
                platform, pairs);
    std::printf("|---|---|---|---|---|---|---|\n");
    // The medians of a step's wall-clock time, processor time and memory growth over the runs.
    const auto print = [](const std::vector<Run>& runs, const QByteArray& from, const char* to) {
        const auto median = [&](std::map<QByteArray, double> Run::*moments) {
            return medianOf(runs, [&](const Run& r) { return span(r.*moments, from, to); });
        };
        std::printf(" %.1f ms | %.1f ms | %.0f KiB |", median(&Run::wall), median(&Run::processor),
                    median(&Run::resident));
    };
    QByteArray previous;
    QByteArray previousFloor;
    for (const Step& step : kSteps) {
        std::printf("| %s |", step.label);
        print(program, previous, step.ends);
        previous = step.ends;
        if (step.floorHasIt) {
            print(floor, previousFloor, step.ends);
            previousFloor = step.ends;
        } else {
            std::printf(" | | |");
        }
        std::printf("\n");
    }
    std::printf("| **start to first paint** (resident: the peak) | %.1f ms | %.1f ms | %.0f KiB | "
                "%.1f ms | %.1f ms | %.0f KiB |\n",
                medianOf(program, paintedWall), medianOf(program, paintedProcessor),
                medianOf(program, peak), medianOf(floor, paintedWall),
                medianOf(floor, paintedProcessor), medianOf(floor, peak));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool phases = args.removeAll(QStringLiteral("--phases")) > 0;
    const int pairs = args.isEmpty() ? 21 : std::max(1, args.first().toInt());
    const QString dir = QCoreApplication::applicationDirPath();
    const QString shipped = crvn::test::shippedDataFile();
    if (shipped.isEmpty()) {
        std::fprintf(stderr, "the shipped data file has not been built\n");
        return 1;
    }
    crvn::test::TestDataFile data(shipped);
    // Converter 1, which the memory probe opens by its toolbar key, made full: 49 shown units.
    data.setConverterTitle(1, QStringLiteral("Area"), QStringLiteral("4"));
    for (int i = 0; i < 49; ++i)
        data.setUnit(1, i, QStringLiteral("1"), QStringLiteral("Unit number %1").arg(i),
                     QString::number(0.3048 * (i + 1) * (i + 1), 'g', 12));
    // The program finds its data file beside itself, as in portable use.
    const QString program = QDir(data.dir()).filePath(QStringLiteral("probe_startup"));
    if (!QFile::copy(dir + QStringLiteral("/probe_startup"), program)) {
        std::fprintf(stderr, "cannot copy probe_startup\n");
        return 1;
    }
    const QString empty = dir + QStringLiteral("/probe_empty");

    // One start of each first, so that both find their files in the page cache.
    if (!start(empty, {}) || !start(program, {})) {
        std::fprintf(stderr, "a probe failed\n");
        return 1;
    }
    std::vector<Run> programRuns;
    std::vector<Run> floorRuns;
    for (int i = 0; i < pairs; ++i) {
        const auto f = start(empty, {});
        const auto p = start(program, {});
        if (!f || !p) {
            std::fprintf(stderr, "a probe failed\n");
            return 1;
        }
        floorRuns.push_back(*f);
        programRuns.push_back(*p);
    }

    const QByteArray env = qgetenv("QT_QPA_PLATFORM");
    const char* platform = env.isEmpty() ? "default" : env.constData();
    if (phases) {
        printPhases(programRuns, floorRuns, pairs, platform);
        return 0;
    }

    const auto cpuToEnd = [](const Run& r) { return r.totalProcessorMs; };
    const auto row = [&](const char* what, auto f, const char* unit, const char* target) {
        const double p = medianOf(programRuns, f);
        const double e = medianOf(floorRuns, f);
        const int digits = QByteArray(unit) == "ms" ? 1 : 0;
        std::printf("| %s (%s, median of %d alternate pairs) | %.*f %s | %.*f %s (empty window) | "
                    "%.2f | %s |\n",
                    what, platform, pairs, digits, p, unit, digits, e, unit, p / e, target);
    };
    row("start-up to first paint, wall clock", paintedWall, "ms", "1.25");
    row("start-up to first paint, processor time", paintedProcessor, "ms", "1.25");
    row("start-up and end, processor time of the whole process", cpuToEnd, "ms", "");
    row("peak memory at first paint", peak, "KiB", "1.25");

    // Memory with the windows open, as a user going through them.
    const QString opener = dir + QStringLiteral("/probe_program");
    const auto allMemory = start(opener, {data.path(), QStringLiteral("--open-all")});
    const auto eachMemory = start(opener, {data.path(), QStringLiteral("--open-each")});
    if (!allMemory || !eachMemory)
        return 1;
    const double floorPeak = medianOf(floorRuns, peak);
    std::printf("| peak memory after opening every window, all left open (%s) | %ld KiB | %.0f KiB "
                "(empty window) | %.2f | 1.30 |\n",
                platform, allMemory->peakKiB, floorPeak, allMemory->peakKiB / floorPeak);
    std::printf("| peak memory after opening and closing every window in turn (%s) | %ld KiB | "
                "%.0f KiB (empty window) | %.2f | |\n",
                platform, eachMemory->peakKiB, floorPeak, eachMemory->peakKiB / floorPeak);
    return 0;
}
