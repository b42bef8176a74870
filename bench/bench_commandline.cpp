// One conversion from a shell: corvane beside a copy of the shipped data file against GNU units
// (`units -t`), the same conversion, the two started alternately in the same run.
#include "BenchSupport.h"
#include "support/TestDataFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace
{

// Milliseconds from the start of the process to its end, when it answered as expected.
std::optional<double> timedRun(const QString& program, const QStringList& arguments,
                               const QByteArray& expected)
{
    const auto started = std::chrono::steady_clock::now();
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return std::nullopt;
    const auto ended = std::chrono::steady_clock::now();
    if (!process.readAllStandardOutput().trimmed().startsWith(expected))
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(ended - started).count();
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

    std::vector<double> ours;
    std::vector<double> theirs;
    for (int i = 0; i < runs; ++i) {
        const auto mine = timedRun(corvane, {"--convert", "30", "psi", "bar"}, "2.068427");
        const auto gnu = timedRun(units, {"-t", "30 psi", "bar"}, "2.068427");
        if (!mine || !gnu) {
            std::fprintf(stderr, "a conversion failed\n");
            return 1;
        }
        ours.push_back(*mine);
        theirs.push_back(*gnu);
    }
    const double m = median(ours);
    const double g = median(theirs);
    std::printf("| one conversion from a shell, corvane --convert 30 psi bar (median of %d) | "
                "%.1f ms | %.1f ms (units -t) | %.2f | 1.0 |\n",
                runs, m, g, m / g);
    return 0;
}
