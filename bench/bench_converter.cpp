// The converter sheet on a converter with 49 shown units: a key released in a value box until
// the 48 other rows are set, against the floor Qt itself costs for setting the same 48 line-edit
// texts (measured interleaved with it, so that both see the same machine load); and
// LoadConverter, filling the sheet with a converter whose every row differs from the one shown,
// against the same floor.

#include "BenchSupport.h"
#include "app/MDIForm1.h"
#include "converter/GeneralConverter.h"
#include "format/Format.h"
#include "store/Records.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

// Timed operations of each kind: rounds of kPerRound, with the queued repaints let go between
// rounds; the median operation is reported. The first argument sets the number of rounds.
int kRounds = 31;
constexpr int kPerRound = 100;
constexpr int kEdited = 7;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double elapsedMs(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// The factors of a full converter: a base unit and 48 others of varied length.
QString factorOf(int variant, int unit)
{
    if (unit == 0)
        return QStringLiteral("1");
    return QString::number(0.3048 * unit * unit + variant * 0.001 + 1.0 / (unit + 3), 'g', 12);
}

crvn::UnitRecord unitOf(int variant, int unit)
{
    return {QStringLiteral("1"), QStringLiteral("Unit %1 of kind %2").arg(unit).arg(variant),
            factorOf(variant, unit)};
}

QString typedText(int k)
{
    return QString::number(1 + (k % 9973) * 0.37, 'g', 10);
}

} // namespace

int main(int argc, char** argv)
{
    crvn::bench::drawOffscreen();
    QApplication app(argc, argv);
    kRounds = crvn::bench::countFromArguments(argc, argv, kRounds);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));

    crvn::test::TestDataFile data;
    for (int n : {1, 2}) {
        data.setConverterTitle(n, QStringLiteral("Full %1").arg(n), QStringLiteral("4"));
        for (int i = 0; i < 49; ++i)
            data.set(crvn::rec::kConverterUnit(n, i), unitOf(n, i));
    }
    auto main = crvn::test::openMainWindow(data);
    if (!main)
        return 1;
    main->show();
    if (!QTest::qWaitForWindowExposed(main.get()))
        return 1;
    QTest::mouseClick(main->slotButton(1), Qt::LeftButton);
    GeneralConverter* sheet = main->converterSheet();
    if (!sheet)
        return 1;

    // Key release against the floor, interleaved.
    std::vector<double> factors(49);
    for (int i = 0; i < 49; ++i)
        factors[i] = *crvn::fmt::toStoredNumber(sheet->UnitFactor[i]->text());
    const QString pattern = sheet->DecimalPoint1->text();
    std::vector<QString> texts(49);
    std::vector<double> handlerTimes;
    std::vector<double> floorTimes;
    int k = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kPerRound; ++i, ++k) {
            // The edited box holds a new number, as after a key press; then the key comes up.
            sheet->Conversn[kEdited]->setText(typedText(k));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
            QElapsedTimer timer;
            timer.start();
            QApplication::sendEvent(sheet->Conversn[kEdited], &release);
            handlerTimes.push_back(elapsedMs(timer));

            // The same 48 boxes set to new texts, formatted beforehand.
            const double typed = *crvn::fmt::toNumber(typedText(k + 4999));
            for (int r = 0; r < 49; ++r)
                texts[r] = crvn::fmt::formatNumber(factors[r] * typed / factors[kEdited], pattern);
            timer.start();
            for (int r = 0; r < 49; ++r) {
                if (r != kEdited)
                    sheet->Conversn[r]->setText(texts[r]);
            }
            floorTimes.push_back(elapsedMs(timer));
        }
        QCoreApplication::processEvents(); // the queued repaints, untimed
    }

    // LoadConverter, interleaved with the floor too: the open converter's records alternate
    // between two contents that differ in every row, and every value box holds a value.
    crvn::RecordChanges blocks[2];
    for (int variant : {0, 1}) {
        for (int i = 0; i < 49; ++i)
            blocks[variant].put(crvn::rec::kConverterUnit(1, i), unitOf(10 + variant, i));
    }
    std::vector<double> loadTimes;
    std::vector<double> loadFloorTimes;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kPerRound; ++i, ++k) {
            main->dataFile().save(blocks[k % 2]);
            for (int u = 0; u < 49; ++u)
                sheet->Conversn[u]->setText(typedText(k + u));
            QElapsedTimer timer;
            timer.start();
            sheet->LoadConverter(1);
            loadTimes.push_back(elapsedMs(timer));

            for (int r = 0; r < 49; ++r)
                texts[r] = typedText(k + 2 * r + 1);
            timer.start();
            for (int r = 0; r < 49; ++r) {
                if (r != kEdited)
                    sheet->Conversn[r]->setText(texts[r]);
            }
            loadFloorTimes.push_back(elapsedMs(timer));
        }
        QCoreApplication::processEvents();
    }

    std::printf("| converter key release, 48 other rows set (49 units, choice \"4\") | %.3f ms | "
                "%.3f ms (48 line-edit texts set) | %.2f | 1.50 |\n",
                median(handlerTimes), median(floorTimes),
                median(handlerTimes) / median(floorTimes));
    std::printf("| converter LoadConverter, 49 shown units, every row changing | %.3f ms | %.3f ms "
                "(48 line-edit texts set) | %.2f | < 1 ms |\n",
                median(loadTimes), median(loadFloorTimes),
                median(loadTimes) / median(loadFloorTimes));
    return 0;
}
