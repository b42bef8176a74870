// The finder on a data file whose 159 converters are full: a title and 49 named units each, the
// shipped names repeated with a converter number so that no two are alike. The search over the
// whole index for several kinds of query, building the index from the file, and one key in the
// finder's box until its list is filled.

#include "BenchSupport.h"
#include "app/MDIForm1.h"
#include "converter/ConverterRecords.h"
#include "converter/FindUnit.h"
#include "converter/UnitLookup.h"
#include "converter/UnitSearch.h"
#include "core/Navigation.h"
#include "store/DataFile.h"
#include "store/RecordChanges.h"
#include "store/ShippedAliases.h"
#include "support/TestDataFile.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace crvn;
using namespace crvn::converter;

namespace
{

int kRuns = 201;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename F> double medianMs(F run)
{
    std::vector<double> times;
    times.reserve(kRuns);
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

// Every converter of the shipped file's copy made full: the shipped units' names, in turn, with
// the converter's number added where the name would repeat.
void fillEveryConverter(const QString& path)
{
    DataFile file;
    if (file.open(path).status != DataFile::OpenStatus::Ok)
        std::exit(1);
    QStringList names;
    for (int c = 1; c <= navigation::kConverterCount; ++c) {
        for (const auto& unit : readUnitRecords(file, c)) {
            if (unit && !unit->name.trimmed().isEmpty())
                names << unit->name.trimmed();
        }
    }
    if (names.isEmpty())
        std::exit(1);
    RecordChanges changes;
    int next = 0;
    for (int c = 1; c <= navigation::kConverterCount; ++c) {
        changes.put(rec::kConverterTitle(c),
                    titleRecord(QStringLiteral("Converter of kind %1").arg(c), QString()));
        for (int u = 0; u < kRowCount; ++u) {
            const QString name = names[next % names.size()];
            const QString numbered = QStringLiteral("%1 %2").arg(name).arg(c);
            const QString unique = next >= names.size() && numbered.size() <= 36 ? numbered : name;
            changes.put(rec::kConverterUnit(c, u),
                        unitRecord(u % 7 != 6, unique, QString::number(u + 1)));
            ++next;
        }
    }
    if (file.save(changes).status != SaveResult::Status::Saved)
        std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    crvn::bench::drawOffscreen();
    QApplication app(argc, argv);
    kRuns = crvn::bench::countFromArguments(argc, argv, kRuns);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));

    const QString shipped = crvn::test::shippedDataFile();
    if (shipped.isEmpty())
        return 1;
    crvn::test::TestDataFile data(shipped);
    fillEveryConverter(data.path());

    DataFile file;
    if (file.open(data.path()).status != DataFile::OpenStatus::Ok)
        return 1;
    UnitIndex index;
    const auto aliases = crvn::shippedAliases();
    const double build = medianMs([&] { index.rebuild(file, aliases); });
    const auto names = index.entries().size();
    std::printf("| finder index built from the file, %zu names (median of %d) | %.3f ms | | | |\n",
                names, kRuns, build);

    for (const char* query : {"psi", "km/h", "kilo", "pound inch", "m", "e", "zzzz"}) {
        std::size_t hits = 0;
        const double ms = medianMs([&] { hits = index.search(QString::fromUtf8(query)).size(); });
        std::printf("| finder search \"%s\" over %zu names, %zu hits (median of %d) | %.3f ms | | "
                    "| < 1 ms |\n",
                    query, names, hits, kRuns, ms);
    }

    file.close(); // the main window takes the file over
    auto main = crvn::test::openMainWindow(data);
    if (!main)
        return 1;
    auto* finder = qobject_cast<FindUnit*>(main->openTool(Tool::Finder));
    if (!finder)
        return 1;
    int k = 0;
    const double key = medianMs([&] {
        // Each run one key: the box's text changes as a key changes it, and the list follows.
        finder->FindText->setText(k++ % 2 ? QStringLiteral("kilo") : QStringLiteral("kil"));
    });
    std::printf(
        "| finder key until its list is filled (\"kil\" / \"kilo\", at most %d rows, median "
        "of %d) | %.3f ms | | | |\n",
        FindUnit::kMostRows, kRuns, key);
    return 0;
}
