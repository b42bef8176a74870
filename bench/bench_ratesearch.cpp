// The loan window's rate search at its worst: steps of 0.001 from 0.001 up past a rate of 1000,
// about a million payments, once on its own and once through a click on Calculate.

#include "BenchSupport.h"
#include "app/MDIForm1.h"
#include "calculators/LoanMath.h"
#include "calculators/frmLoan.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace
{

// An amount of -1000 repaid over -1 month costs 1000 at every rate: a wanted payment of 1000.5 is
// within 5 % of it but never within a cent, so the search walks every step of 0.001.
constexpr double kAmount = -1000;
constexpr double kMonths = -1;
constexpr double kWanted = 1000.5;
constexpr int kRuns = 5;

template <typename F> double bestMilliseconds(F run)
{
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    crvn::bench::drawOffscreen();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));

    long payments = 0;
    double rate = 0;
    const double pure = bestMilliseconds([&] {
        const crvn::loan::RateSearch search = crvn::loan::searchRate(kAmount, kMonths, kWanted);
        payments = search.payments;
        rate = search.rate;
    });
    std::printf(
        "| loan rate search, worst case (%ld payments to rate %.3f), best of %d | %.1f ms | | "
        "| < 200 ms |\n",
        payments, rate, kRuns, pure);

    crvn::test::TestDataFile data;
    auto main = crvn::test::openMainWindow(data);
    if (!main)
        return 1;
    auto* window = qobject_cast<frmLoan*>(main->openTool(Tool::Loan));
    if (!window)
        return 1;
    QTest::mouseClick(window->OptionMonth, Qt::LeftButton);
    QString shown;
    const double click = bestMilliseconds([&] {
        window->P->setText(QString::number(kAmount));
        window->R->clear();
        window->Y->setPlainText(QString::number(kMonths));
        window->M->setText(QString::number(kWanted));
        QTest::mouseClick(window->Command2, Qt::LeftButton);
        shown = window->R->text();
    });
    std::printf(
        "| loan rate search, worst case through a click on Calculate (R shows %s), best of %d "
        "| %.1f ms | | | < 200 ms |\n",
        qPrintable(shown), kRuns, click);
    return 0;
}
