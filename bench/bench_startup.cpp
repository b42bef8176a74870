// Start-up time and peak memory of the program against a bare Qt program with an empty main
// window and MDI area, started alternately, on the platform that QT_QPA_PLATFORM names.
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace
{

struct Sample {
    double milliseconds = 0;
    long peakKiB = 0;
};

std::optional<Sample> runProbe(const QString& program, const QStringList& arguments)
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const long long started = ts.tv_sec * 1000000000LL + ts.tv_nsec;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 2)
        return std::nullopt;
    return Sample{double(fields[0].toLongLong() - started) / 1e6, fields[1].toLong()};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    const QString shipped = crvn::test::shippedDataFile();
    if (shipped.isEmpty()) {
        std::fprintf(stderr, "the shipped data file has not been built\n");
        return 1;
    }
    crvn::test::TestDataFile data(shipped);
    const QString program = dir + QStringLiteral("/probe_program");
    const QString bare = dir + QStringLiteral("/probe_bare");
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    std::vector<double> programTimes;
    std::vector<double> bareTimes;
    for (int i = 0; i < runs; ++i) {
        const auto b = runProbe(bare, {});
        const auto p = runProbe(program, {data.path()});
        if (!b || !p) {
            std::fprintf(stderr, "a probe failed\n");
            return 1;
        }
        bareTimes.push_back(b->milliseconds);
        programTimes.push_back(p->milliseconds);
    }
    const auto bareMemory = runProbe(bare, {});
    const auto programMemory = runProbe(program, {data.path(), QStringLiteral("--open-all")});
    if (!bareMemory || !programMemory)
        return 1;

    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const double tp = median(programTimes);
    const double tb = median(bareTimes);
    std::printf("| start-up to idle (%s, median of %d) | %.1f ms | %.1f ms | %.2f | 1.25 |\n",
                platform.isEmpty() ? "default" : platform.constData(), runs, tp, tb, tp / tb);
    std::printf(
        "| peak memory after opening every window (%s) | %ld KiB | %ld KiB | %.2f | 1.30 |\n",
        platform.isEmpty() ? "default" : platform.constData(), programMemory->peakKiB,
        bareMemory->peakKiB, double(programMemory->peakKiB) / bareMemory->peakKiB);
    return 0;
}
