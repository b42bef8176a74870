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
    // Converter 1, which the probe opens by its toolbar key, made full: 49 shown units.
    data.setConverterTitle(1, QStringLiteral("Area"), QStringLiteral("4"));
    for (int i = 0; i < 49; ++i)
        data.setUnit(1, i, QStringLiteral("1"), QStringLiteral("Unit number %1").arg(i),
                     QString::number(0.3048 * (i + 1) * (i + 1), 'g', 12));
    const QString program = dir + QStringLiteral("/probe_program");
    const QString bare = dir + QStringLiteral("/probe_bare");
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    // The bare program is measured twice: as it is, and with one line of text shown, which loads
    // the font system as any program that shows text must.
    std::vector<double> programTimes;
    std::vector<double> bareTimes;
    std::vector<double> textTimes;
    for (int i = 0; i < runs; ++i) {
        const auto b = runProbe(bare, {});
        const auto p = runProbe(program, {data.path()});
        const auto t = runProbe(bare, {QStringLiteral("--text")});
        if (!b || !p || !t) {
            std::fprintf(stderr, "a probe failed\n");
            return 1;
        }
        bareTimes.push_back(b->milliseconds);
        programTimes.push_back(p->milliseconds);
        textTimes.push_back(t->milliseconds);
    }
    const auto bareMemory = runProbe(bare, {});
    const auto textMemory = runProbe(bare, {QStringLiteral("--text")});
    const auto startMemory = runProbe(program, {data.path()});
    const auto allMemory = runProbe(program, {data.path(), QStringLiteral("--open-all")});
    const auto eachMemory = runProbe(program, {data.path(), QStringLiteral("--open-each")});
    if (!bareMemory || !textMemory || !startMemory || !allMemory || !eachMemory)
        return 1;

    const QByteArray env = qgetenv("QT_QPA_PLATFORM");
    const char* platform = env.isEmpty() ? "default" : env.constData();
    const double tp = median(programTimes);
    const double tb = median(bareTimes);
    const double tt = median(textTimes);
    std::printf("| start-up to idle (%s, median of %d) | %.1f ms | %.1f ms | %.2f | 1.25 |\n",
                platform, runs, tp, tb, tp / tb);
    std::printf("| start-up to idle (%s), floor showing one line of text | %.1f ms | %.1f ms | "
                "%.2f | |\n",
                platform, tp, tt, tp / tt);
    auto memoryRow = [&](const char* what, const Sample& p, const Sample& floor,
                         const char* floorName, const char* target) {
        std::printf("| peak memory %s (%s) | %ld KiB | %ld KiB%s | %.2f | %s |\n", what, platform,
                    p.peakKiB, floor.peakKiB, floorName, double(p.peakKiB) / floor.peakKiB, target);
    };
    memoryRow("after opening every window, all left open", *allMemory, *bareMemory, "", "1.30");
    memoryRow("after opening and closing every window in turn", *eachMemory, *bareMemory, "", "");
    memoryRow("at start-up", *startMemory, *bareMemory, "", "");
    memoryRow("at start-up", *startMemory, *textMemory, " (floor showing text)", "");
    return 0;
}
