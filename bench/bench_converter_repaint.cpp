// The converter sheet on a converter with 49 shown units, seen from the user's side: a key
// released in a value box until the event loop is idle again (the changed boxes painted and the
// window flushed), and a click on "Save" until the converter's 50 records are synced to the disk.

#include "BenchSupport.h"
#include "app/MDIForm1.h"
#include "converter/GeneralConverter.h"
#include "support/TestSupport.h"

#include <QApplication>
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

constexpr int kEdited = 7;
constexpr int kKeys = 400;
constexpr int kSaves = 50;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString factorOf(int unit)
{
    if (unit == 0)
        return QStringLiteral("1");
    return QString::number(0.3048 * unit * unit + 1.0 / (unit + 3), 'g', 12);
}

} // namespace

int main(int argc, char** argv)
{
    crvn::bench::drawOffscreen();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));

    // The data file lives next to the benchmark, on the disk the program would use.
    qputenv("TMPDIR", QCoreApplication::applicationDirPath().toLocal8Bit());
    crvn::test::TestDataFile data;
    data.setConverterTitle(1, QStringLiteral("Full"), QStringLiteral("4"));
    for (int i = 0; i < 49; ++i)
        data.setUnit(1, i, QStringLiteral("1"), QStringLiteral("Unit number %1").arg(i),
                     factorOf(i));
    auto main = crvn::test::openMainWindow(data);
    if (!main)
        return 1;
    main->resize(1024, 900); // a main window that shows many rows of the sheet
    main->show();
    if (!QTest::qWaitForWindowExposed(main.get()))
        return 1;
    QTest::mouseClick(main->slotButton(1), Qt::LeftButton);
    GeneralConverter* sheet = main->converterSheet();
    if (!sheet)
        return 1;
    QCoreApplication::processEvents();

    std::vector<double> keys;
    for (int k = 0; k < kKeys; ++k) {
        sheet->Conversn[kEdited]->setText(QString::number(1 + (k % 9973) * 0.37, 'g', 10));
        QCoreApplication::processEvents(); // the typed text's own repaint, untimed
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        QElapsedTimer timer;
        timer.start();
        QApplication::sendEvent(sheet->Conversn[kEdited], &release);
        QCoreApplication::processEvents();
        keys.push_back(timer.nsecsElapsed() / 1e6);
    }

    std::vector<double> saves;
    for (int i = 0; i < kSaves; ++i) {
        sheet->UnitName[3]->setText(QStringLiteral("Renamed %1").arg(i));
        QElapsedTimer timer;
        timer.start();
        sheet->Command2_Click();
        saves.push_back(timer.nsecsElapsed() / 1e6);
    }

    std::printf(
        "| converter key release with repaint until idle, 49 units (median of %d) | %.3f ms "
        "| | | < 2 ms |\n",
        kKeys, median(keys));
    std::printf("| converter save, 50 records written and synced to disk (median of %d) | %.3f ms "
                "| | | |\n",
                kSaves, median(saves));
    return 0;
}
