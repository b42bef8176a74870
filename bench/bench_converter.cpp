// The converter sheet on a converter with 49 shown units: a key released in a value box until
// the 48 other rows are set, against the floor Qt itself costs for setting the same 48 texts;
// and LoadConverter, switching between two such converters.

#include "app/MDIForm1.h"
#include "converter/GeneralConverter.h"
#include "format/Format.h"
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
#include <vector>

namespace
{

constexpr int kRounds = 15;    // the median round is reported
constexpr int kPerRound = 200; // timed operations per round
constexpr int kEdited = 7;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds per operation: the median over the rounds of the mean within a round. prepare(k)
// runs untimed before operation k.
template <typename Prepare, typename Run> double perOperation(Prepare prepare, Run run)
{
    std::vector<double> rounds;
    int k = 0;
    for (int round = 0; round < kRounds; ++round) {
        qint64 total = 0;
        for (int i = 0; i < kPerRound; ++i, ++k) {
            prepare(k);
            QElapsedTimer timer;
            timer.start();
            run(k);
            total += timer.nsecsElapsed();
        }
        QCoreApplication::processEvents(); // let the queued repaints go, untimed
        rounds.push_back(double(total) / kPerRound / 1e6);
    }
    return median(rounds);
}

// The factors of a full converter: a base unit and 48 others of varied length.
QString factorOf(int converter, int unit)
{
    if (unit == 0)
        return QStringLiteral("1");
    return QString::number(0.3048 * unit * unit + converter * 0.001 + 1.0 / (unit + 3), 'g', 12);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));

    crvn::test::TestDataFile data;
    for (int n : {1, 2}) {
        data.setConverterTitle(n, QStringLiteral("Full %1").arg(n), QStringLiteral("4"));
        for (int i = 0; i < 49; ++i)
            data.setUnit(n, i, QStringLiteral("1"), QStringLiteral("Unit number %1").arg(i),
                         factorOf(n, i));
    }
    auto main = data.openMainWindow();
    if (!main)
        return 1;
    main->show();
    if (!QTest::qWaitForWindowExposed(main.get()))
        return 1;
    QTest::mouseClick(main->slotButton(1), Qt::LeftButton);
    GeneralConverter* sheet = main->converterSheet();
    if (!sheet)
        return 1;

    // The key release: the edited box holds a new number each time, as after a key press.
    auto typedText = [](int k) { return QString::number(1 + (k % 9973) * 0.37, 'g', 10); };
    auto prepareTyping = [&](int k) { sheet->Conversn[kEdited]->setText(typedText(k)); };
    const double handler = perOperation(prepareTyping, [&](int) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        QApplication::sendEvent(sheet->Conversn[kEdited], &release);
    });

    // The floor: the same 48 boxes set to the same new texts, formatted beforehand.
    std::vector<double> factors(49);
    for (int i = 0; i < 49; ++i)
        factors[i] = *crvn::fmt::toNumber(sheet->UnitFactor[i]->text());
    const QString pattern = sheet->DecimalPoint1->text();
    std::vector<QString> texts(49);
    const double floor = perOperation(
        [&](int k) {
            const double typed = *crvn::fmt::toNumber(typedText(k));
            for (int i = 0; i < 49; ++i)
                texts[i] = crvn::fmt::formatNumber(factors[i] * typed / factors[kEdited], pattern);
        },
        [&](int) {
            for (int i = 0; i < 49; ++i) {
                if (i != kEdited)
                    sheet->Conversn[i]->setText(texts[i]);
            }
        });

    // Opening the other converter by its slot button, LoadConverter included.
    const double open = perOperation(
        [](int) {}, [&](int k) { QTest::mouseClick(main->slotButton(2 - k % 2), Qt::LeftButton); });
    // LoadConverter alone, reloading the open converter with values in every row.
    const double reload = perOperation(
        [&](int k) {
            for (int i = 0; i < 49; ++i)
                sheet->Conversn[i]->setText(typedText(k + i));
        },
        [&](int) { sheet->LoadConverter(); });

    std::printf("| converter key release, 48 rows set (49 units, choice \"4\") | %.3f ms | %.3f ms "
                "(48 line-edit texts set) | %.2f | 1.50 |\n",
                handler, floor, handler / floor);
    std::printf("| converter opened by its slot button, LoadConverter included (49 shown units) "
                "| %.3f ms | | | < 1 ms |\n",
                open);
    std::printf("| converter LoadConverter, reloading with values in every row | %.3f ms | | | "
                "< 1 ms |\n",
                reload);
    return 0;
}
