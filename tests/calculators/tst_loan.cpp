#include "app/MDIForm1.h"
#include "ui/WindowSupport.h"
#include "calculators/LoanMath.h"
#include "calculators/frmLoan.h"
#include "format/Format.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "ui/Placement.h"
#include "support/ToolWindows.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QtTest>

#include <cmath>
#include <random>

using namespace crvn;

namespace
{

// The option a row selects before typing, and the options a row expects afterwards.
enum Options { Years, Months, Neither };

} // namespace

class TestLoan : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::TestDataFile> m_data;
    std::unique_ptr<MDIForm1> m_main;

    frmLoan* openWindow() { return test::openActiveTool<frmLoan>(*m_main, Tool::Loan); }

    static QWidget* boxNamed(frmLoan& w, const QString& name)
    {
        if (name == u"P")
            return w.P;
        if (name == u"R")
            return w.R;
        if (name == u"Y")
            return w.Y;
        return w.M;
    }

    static Options selectedOptions(const frmLoan& w)
    {
        if (w.OptionYear->isChecked())
            return w.OptionMonth->isChecked() ? Neither : Years;
        return w.OptionMonth->isChecked() ? Months : Neither;
    }

    static QStringList texts(const frmLoan& w)
    {
        return {w.P->text(), w.R->text(), w.Y->toPlainText(), w.M->text()};
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void init()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_data = std::make_unique<test::TestDataFile>();
        m_main = test::shownMainWindow(*m_data);
        QVERIFY(m_main);
    }

    void cleanup()
    {
        m_main.reset();
        m_data.reset();
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // --- the arithmetic on its own ----------------------------------------------------------

    void formulas()
    {
        QCOMPARE(loan::termInMonths(30, true), 360.0);
        QCOMPARE(loan::termInMonths(30, false), 30.0);

        const auto payment = loan::monthlyPayment(100000, 6, 360);
        QVERIFY(payment);
        QVERIFY(std::abs(*payment - 599.5505251527569) < 1e-9);
        const auto oneYear = loan::monthlyPayment(10000, 12, 12);
        QVERIFY(oneYear && std::abs(*oneYear - 888.4878867834166) < 1e-9);

        const auto amount = loan::loanAmount(888.49, 12, 12);
        QVERIFY(amount && std::abs(*amount - 10000.02378441636) < 1e-7);

        const auto term = loan::loanTerm(10000, 12, 888.49);
        QVERIFY(term && term->payable);
        QVERIFY(std::abs(term->years - 1) < 1e-4);
        QCOMPARE(term->months, term->years * 12);
    }

    void unpayableAndFailingFormulas()
    {
        // A payment equal to the monthly interest repays nothing.
        const auto equal = loan::loanTerm(10000, 12, 100);
        QVERIFY(equal && !equal->payable);
        QCOMPARE(equal->minimumPayment, 100.0);
        const auto below = loan::loanTerm(10000, 12, 50);
        QVERIFY(below && !below->payable);

        QVERIFY(!loan::monthlyPayment(10000, 0, 12));       // 0 / 0
        QVERIFY(!loan::monthlyPayment(10000, 12, 0));       // term 0
        QVERIFY(!loan::monthlyPayment(10000, -2400, 12.5)); // negative base, broken power
        QVERIFY(!loan::monthlyPayment(1e300, 1e300, 12));   // overflow
        QVERIFY(!loan::loanAmount(888.49, 0, 12));
        QVERIFY(!loan::loanAmount(888.49, 12, 0));
        QVERIFY(!loan::loanTerm(10000, 12, 0));     // division by zero
        QVERIFY(!loan::loanTerm(0, 0, 100));        // ln 1 / ln 1
        QVERIFY(!loan::loanTerm(10000, -1200, 50)); // 1200 / 0
        QVERIFY(!loan::loanTerm(10000, -1300, 50)); // logarithm of a negative number
    }

    void currencySymbolIsDroppedWhereverItStands_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("number");
        QTest::newRow("symbol first") << "en_US"
                                      << "$1.00"
                                      << "1.00";
        QTest::newRow("symbol after a sign") << "en_US"
                                             << "-$12.50"
                                             << "-12.50";
        QTest::newRow("symbol last") << "de_DE" << QString::fromUtf8("1,00\u00a0€") << "1,00";
        QTest::newRow("symbol last, grouped")
            << "de_DE" << QString::fromUtf8("1.234,50 €") << "1.234,50";
        QTest::newRow("no symbol") << "en_US"
                                   << "7.25"
                                   << "7.25";
    }
    void currencySymbolIsDroppedWhereverItStands()
    {
        QFETCH(QString, locale);
        QFETCH(QString, money);
        QFETCH(QString, number);
        QCOMPARE(loan::withoutCurrencySymbol(money, QLocale(locale)), number);
    }

    void termTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("years");
        QTest::addColumn<QString>("text");
        QTest::newRow("en_US") << "en_US" << 1.0 << "1.00 Years or\r\n12.00 Months";
        QTest::newRow("rounded") << "en_US" << 2.5049 << "2.50 Years or\r\n30.06 Months";
        QTest::newRow("grouped") << "en_US" << 100.0 << "100.00 Years or\r\n1,200.00 Months";
        // The symbol after the number goes without cutting a digit off the front.
        QTest::newRow("de_DE") << "de_DE" << 1.0 << "1,00 Years or\r\n12,00 Months";
    }
    void termTexts()
    {
        QFETCH(QString, locale);
        QFETCH(double, years);
        QFETCH(QString, text);
        QCOMPARE(loan::termText(years, years * 12, QLocale(locale)), text);
    }

    void minimumPaymentText()
    {
        QCOMPARE(loan::minimumPaymentText(100, QLocale(QStringLiteral("en_US"))),
                 QStringLiteral("Your Minimum Monthly Payment Is $100.00"));
    }

    void generalFormRounding()
    {
        QCOMPARE(loan::throughGeneralForm(0.1 + 0.2), 0.3);
        double rate = 0.001;
        for (int i = 0; i < 11998; ++i)
            rate = loan::throughGeneralForm(rate + 0.001);
        QCOMPARE(rate, 11.999);
        QCOMPARE(loan::throughGeneralForm(1.0 / 3), 0.333333333333333);
        QCOMPARE(loan::throughGeneralForm(-2.0 / 3), -0.666666666666667);
        QCOMPARE(loan::throughGeneralForm(0.0), 0.0);
        QCOMPARE(loan::throughGeneralForm(1e300 / 7), 1.42857142857143e299);
    }

    // The rounding gives what writing the general form and reading it back gives.
    void generalFormRoundingMatchesTheText()
    {
        const auto viaText = [](double v) { return *fmt::toNumber(fmt::generalForm(v)); };
        int checked = 0;
        double rate = 0.001;
        for (const double step : {0.001, 0.01, 0.1, 1.0}) {
            for (int i = 0; i < 20000; ++i) {
                const double sum = rate + step;
                if (loan::throughGeneralForm(sum) != viaText(sum))
                    QFAIL(qPrintable(QString::number(sum, 'g', 17)));
                rate = viaText(sum);
                ++checked;
            }
        }
        std::mt19937_64 random(2002);
        std::uniform_real_distribution<double> mantissa(1.0, 10.0);
        std::uniform_int_distribution<int> exponent(-12, 18);
        for (int i = 0; i < 50000; ++i) {
            const double v = mantissa(random) * std::pow(10.0, exponent(random));
            // and numbers that sit on a tie of the 15th digit
            const double tie = viaText(v) + 0.5 * std::pow(10.0, std::floor(std::log10(v)) - 14);
            for (const double x : {v, -v, tie}) {
                if (loan::throughGeneralForm(x) != viaText(x))
                    QFAIL(qPrintable(QString::number(x, 'g', 17)));
                ++checked;
            }
        }
        QVERIFY(checked > 200000);
    }

    void rateSteps_data()
    {
        QTest::addColumn<double>("wanted");
        QTest::addColumn<float>("payment");
        QTest::addColumn<double>("step");
        QTest::newRow("far below") << 1000.0 << 100.0f << 1.0;
        QTest::newRow("just below 0.8") << 1000.0 << 799.99f << 1.0;
        QTest::newRow("at 0.8") << 1000.0 << 800.0f << 0.1;
        QTest::newRow("at 0.9") << 1000.0 << 900.0f << 0.01;
        QTest::newRow("just below 0.95") << 1000.0 << 949.99f << 0.01;
        QTest::newRow("at 0.95") << 1000.0 << 950.0f << 0.001;
        QTest::newRow("above the wanted payment") << 1000.0 << 2000.0f << 0.001;
        // 0.95 x 888.49 rounds down in single precision: a payment equal to the rounded fraction
        // is at 0.95 there, though below it in double precision.
        QTest::newRow("single-precision fraction") << 888.49 << float(0.95 * 888.49) << 0.001;
    }
    void rateSteps()
    {
        QFETCH(double, wanted);
        QFETCH(float, payment);
        QFETCH(double, step);
        QCOMPARE(loan::rateSearchStep(payment, wanted), std::optional<double>(step));
    }

    void singlePrecisionFractionRoundsDown()
    {
        // The premise of the last row above.
        QVERIFY(double(float(0.95 * 888.49)) < 0.95 * 888.49);
    }

    void rateSearch_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("months");
        QTest::addColumn<double>("wanted");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<long>("payments");
        QTest::newRow("888.49 over a year") << 10000.0 << 12.0 << 888.49 << 11.999 << true << -1L;
        // A payment below amount / months: the first step already exceeds it.
        QTest::newRow("800 over a year") << 10000.0 << 12.0 << 800.0 << 0.002 << true << 2L;
        // A large step overshoots and the rate reached is kept.
        QTest::newRow("overshoot with step 1") << 1e6 << 1e4 << 500.0 << 1.001 << true << 2L;
        // A payment no rate reaches: up to the limit in steps of 1, the search passes 1000.
        QTest::newRow("unreachable") << 1000.0 << 12.0 << 1e6 << 1000.001 << true << 1001L;
        // A payment that stays just under the wanted one at every rate: a million steps.
        QTest::newRow("worst case") << -1000.0 << -1.0 << 1000.5 << 1000.001 << true << 1000001L;
        // A term of 0 fails at the first payment: the last rate tried is 0.001.
        QTest::newRow("term 0") << 10000.0 << 0.0 << 800.0 << 0.001 << false << 1L;
    }
    void rateSearch()
    {
        QFETCH(double, amount);
        QFETCH(double, months);
        QFETCH(double, wanted);
        QFETCH(double, rate);
        QFETCH(bool, finished);
        QFETCH(long, payments);
        const loan::RateSearch search = loan::searchRate(amount, months, wanted);
        QCOMPARE(fmt::formatNumber(search.rate, QStringLiteral("0.000")),
                 fmt::formatNumber(rate, QStringLiteral("0.000")));
        QCOMPARE(search.finished, finished);
        if (payments >= 0)
            QCOMPARE(search.payments, payments);
    }

    // --- the window -------------------------------------------------------------------------

    void opensFromSlotAndToolbarOnce()
    {
        test::verifyOpensOnceInPlace(*m_main, Tool::Loan, test::OpenedBy::SlotButton);
        if (QTest::currentTestFailed())
            return;
        auto* fromSlot = qobject_cast<frmLoan*>(m_main->toolWindow(Tool::Loan));
        QVERIFY(fromSlot);
        QCOMPARE(fromSlot->windowTitle(), QStringLiteral("Loan Calculator"));

        // Closed, the toolbar opens a fresh one.
        QTest::mouseClick(fromSlot->Command3, Qt::LeftButton);
        QTRY_VERIFY(!m_main->toolWindow(Tool::Loan));
        auto* fromToolbar = qobject_cast<frmLoan*>(
            test::openToolBy(*m_main, Tool::Loan, test::OpenedBy::ToolbarKey));
        QVERIFY(fromToolbar);
        QVERIFY(fromToolbar->isVisible());
    }

    void startsEmptyWithYears()
    {
        frmLoan* w = openWindow();
        QVERIFY(w);
        QCOMPARE(texts(*w), (QStringList{"", "", "", ""}));
        QCOMPARE(selectedOptions(*w), Years);
        QCOMPARE(w->Frame1->title(), QStringLiteral("Years In Loan"));
        QCOMPARE(w->Label5->text(),
                 QStringLiteral("Calculate any one unknown by giving three known numbers"));
        QCOMPARE(w->Command1->text(), QStringLiteral("C&lear"));
        QCOMPARE(w->Command2->text(), QStringLiteral("&Calculate"));
        QCOMPARE(w->Command3->text(), QStringLiteral("Clos&e"));
        QVERIFY(w->font().bold());
    }

    void tabOrder()
    {
        frmLoan* w = openWindow();
        QVERIFY(w);
        // Years is the checked option, so Tab reaches it at the end and skips Months.
        const QList<QWidget*> order{w->P,        w->R,        w->Y,        w->M,
                                    w->Command1, w->Command2, w->Command3, w->OptionYear};
        w->P->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), w->P);
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        // With Months checked, Tab from Years' place comes round to Months and then P.
        QTest::mouseClick(w->OptionMonth, Qt::LeftButton);
        w->Command3->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w->Command3, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->OptionMonth);
        QTest::keyClick(w->OptionMonth, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->P);
    }

    // Selects the option by a click, types the four given texts into their boxes in the order
    // P, R, Y, M (skipping empty ones), then presses Enter in the last box typed.
    void solves_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("optionsAfter");
        QTest::addColumn<QString>("frameAfter");
        QTest::addColumn<QString>("focusAfter");

        QTest::newRow("payment, years")
            << int(Years) << QStringList{"100000", "6", "30", ""}
            << QStringList{"$100,000.00", "6", "30", "$599.55"} << int(Years) << "Years in Loan"
            << "M";
        QTest::newRow("payment, months")
            << int(Months) << QStringList{"100000", "6", "360", ""}
            << QStringList{"$100,000.00", "6", "360", "$599.55"} << int(Months) << "Months in Loan"
            << "M";
        QTest::newRow("payment, one year")
            << int(Years) << QStringList{"10000", "12", "1", ""}
            << QStringList{"$10,000.00", "12", "1", "$888.49"} << int(Years) << "Years in Loan"
            << "M";
        QTest::newRow("amount, years")
            << int(Years) << QStringList{"", "12", "1", "888.49"}
            << QStringList{"$10,000.02", "12", "1", "$888.49"} << int(Years) << "Years in Loan"
            << "Command1";
        QTest::newRow("amount, months")
            << int(Months) << QStringList{"", "12", "12", "888.49"}
            << QStringList{"$10,000.02", "12", "12", "$888.49"} << int(Months) << "Months in Loan"
            << "Command1";
        QTest::newRow("term") << int(Years) << QStringList{"10000", "12", "", "888.49"}
                              << QStringList{"$10,000.00", "12", "1.00 Years or\n12.00 Months",
                                             "$888.49"}
                              << int(Neither) << "Time In Loan"
                              << "Command1";
        QTest::newRow("unpayable, payment equal to the interest")
            << int(Years) << QStringList{"10000", "12", "", "100"}
            << QStringList{"$10,000.00", "12", "Your Minimum Monthly Payment Is $100.00", "$100.00"}
            << int(Neither) << "Unpayable Loan !!!"
            << "Command1";
        QTest::newRow("rate") << int(Years) << QStringList{"10000", "", "1", "888.49"}
                              << QStringList{"$10,000.00", "11.999", "1", "$888.49"} << int(Years)
                              << "Years in Loan"
                              << "Command1";
        QTest::newRow("rate, payment below amount / months")
            << int(Years) << QStringList{"10000", "", "1", "800"}
            << QStringList{"$10,000.00", "0.002", "1", "$800.00"} << int(Years) << "Years in Loan"
            << "Command1";
        QTest::newRow("rate, term 0 in months: stops at the first rate")
            << int(Months) << QStringList{"10000", "", "0", "800"}
            << QStringList{"$10,000.00", "0.001", "0", "$800.00"} << int(Months) << "Months in Loan"
            << "Command1";
        QTest::newRow("rate 0 with the payment empty")
            << int(Years) << QStringList{"10000", "0", "1", ""}
            << QStringList{"$10,000.00", "0", "1", ""} << int(Years) << "Years in Loan"
            << "M";
        QTest::newRow("term 0 with the amount empty")
            << int(Years) << QStringList{"", "12", "0", "888.49"}
            << QStringList{"", "12", "0", "$888.49"} << int(Years) << "Years in Loan"
            << "Command1";
        QTest::newRow("letters in the amount")
            << int(Years) << QStringList{"abc", "12", "1", ""} << QStringList{"abc", "12", "1", ""}
            << int(Years) << "Years in Loan"
            << "M";
        QTest::newRow("two empty boxes: the payment is solved for and fails")
            << int(Years) << QStringList{"", "12", "1", ""} << QStringList{"", "12", "1", ""}
            << int(Years) << "Years in Loan"
            << "M";
        QTest::newRow("all four given: nothing changes")
            << int(Years) << QStringList{"10000", "5", "1", "888.49"}
            << QStringList{"$10,000.00", "5", "1", "$888.49"} << int(Years) << "Years in Loan"
            << "Command1";
        QTest::newRow("blank rate is not empty")
            << int(Years) << QStringList{"10000", " ", "1", "888.49"}
            << QStringList{"$10,000.00", " ", "1", "$888.49"} << int(Years) << "Years in Loan"
            << "Command1";
    }
    void solves()
    {
        QFETCH(int, option);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, after);
        QFETCH(int, optionsAfter);
        QFETCH(QString, frameAfter);
        QFETCH(QString, focusAfter);
        frmLoan* w = openWindow();
        QVERIFY(w);
        QTest::mouseClick(option == Years ? w->OptionYear : w->OptionMonth, Qt::LeftButton);
        QWidget* last = nullptr;
        const QStringList names{"P", "R", "Y", "M"};
        for (int i = 0; i < 4; ++i) {
            if (typed[i].isEmpty())
                continue;
            last = boxNamed(*w, names[i]);
            QVERIFY(test::typeInto(last, typed[i], test::Typing::AtClick));
        }
        QVERIFY(last);
        QTest::keyClick(last, Qt::Key_Return);
        QCOMPARE(texts(*w), after);
        QCOMPARE(int(selectedOptions(*w)), optionsAfter);
        QCOMPARE(w->Frame1->title(), frameAfter);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void moneyBoxesAreFormattedWhenLeft_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("amount") << "P"
                                << "250000"
                                << "$250,000.00";
        QTest::newRow("amount, letters") << "P"
                                         << "abc"
                                         << "abc";
        QTest::newRow("amount, blank") << "P"
                                       << " "
                                       << " ";
        QTest::newRow("amount, already money") << "P"
                                               << "$1,234.50"
                                               << "$1,234.50";
        QTest::newRow("payment, rounded") << "M"
                                          << "599.556"
                                          << "$599.56";
        QTest::newRow("payment, grouped input") << "M"
                                                << "1,000"
                                                << "$1,000.00";
        QTest::newRow("payment, number and text") << "M"
                                                  << "12 abc"
                                                  << "12 abc";
    }
    void moneyBoxesAreFormattedWhenLeft()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        frmLoan* w = openWindow();
        QVERIFY(w);
        auto* edit = qobject_cast<QLineEdit*>(boxNamed(*w, box));
        QVERIFY(test::typeInto(edit, typed, test::Typing::AtClick));
        QCOMPARE(edit->text(), typed); // nothing happens while typing
        QVERIFY(test::typeInto(w->R, QStringLiteral("1"), test::Typing::AtClick));
        QCOMPARE(edit->text(), shown);
        // Leaving again reads the money form back and keeps it.
        QVERIFY(test::typeInto(edit, QString(), test::Typing::AtClick));
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->text(), shown);
    }

    // The money headings name the currency that the money boxes show.
    void moneyHeadingsShowTheLocalesCurrency_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("amountHeading");
        QTest::addColumn<QString>("paymentHeading");
        QTest::addColumn<QString>("amountShown"); // 2500 typed into the amount, then Tab
        QTest::newRow("en_US") << "en_US"
                               << "Amount of Loan ($)"
                               << "Monthly Payment ($)"
                               << "$2,500.00";
        QTest::newRow("de_DE") << "de_DE" << QString::fromUtf8("Amount of Loan (€)")
                               << QString::fromUtf8("Monthly Payment (€)")
                               << QString::fromUtf8("2.500,00\u00a0€");
        QTest::newRow("en_GB") << "en_GB" << QString::fromUtf8("Amount of Loan (£)")
                               << QString::fromUtf8("Monthly Payment (£)")
                               << QString::fromUtf8("£2,500.00");
    }
    void moneyHeadingsShowTheLocalesCurrency()
    {
        QFETCH(QString, locale);
        QFETCH(QString, amountHeading);
        QFETCH(QString, paymentHeading);
        QFETCH(QString, amountShown);
        QLocale::setDefault(QLocale(locale));
        frmLoan* w = openWindow();
        QVERIFY(w);
        QCOMPARE(w->Label1->text(), amountHeading);
        QCOMPARE(w->Label4->text(), paymentHeading);
        QCOMPARE(w->P->accessibleName(), amountHeading);
        QCOMPARE(QApplication::focusWidget(), w->P);
        QVERIFY(test::realKeyClicks(QStringLiteral("2500")));
        QVERIFY(test::realKeyClick(Qt::Key_Tab));
        QCOMPARE(w->P->text(), amountShown);
        const QString symbol = amountHeading.section(u'(', 1).chopped(1);
        QVERIFY(w->P->text().contains(symbol));
        QCOMPARE(loan::moneyHeading(QStringLiteral("Amount of Loan"), QLocale::c()),
                 QStringLiteral("Amount of Loan"));
    }

    void unformattedBoxesStayAsTyped()
    {
        frmLoan* w = openWindow();
        QVERIFY(w);
        QVERIFY(test::typeInto(w->R, QStringLiteral("12.50"), test::Typing::AtClick));
        QVERIFY(test::typeInto(w->Y, QStringLiteral("30"), test::Typing::AtClick));
        QVERIFY(test::typeInto(w->P, QString(), test::Typing::AtClick));
        QCOMPARE(w->R->text(), QStringLiteral("12.50"));
        QCOMPARE(w->Y->toPlainText(), QStringLiteral("30"));
    }

    void optionsRenameTheFrame()
    {
        frmLoan* w = openWindow();
        QVERIFY(w);
        QVERIFY(test::typeInto(w->Y, QStringLiteral("12"), test::Typing::AtClick));
        QTest::mouseClick(w->OptionMonth, Qt::LeftButton);
        QCOMPARE(w->Frame1->title(), QStringLiteral("Months in Loan"));
        QCOMPARE(selectedOptions(*w), Months);
        QTest::mouseClick(w->OptionYear, Qt::LeftButton);
        QCOMPARE(w->Frame1->title(), QStringLiteral("Years in Loan"));
        QCOMPARE(selectedOptions(*w), Years);
        QCOMPARE(w->Y->toPlainText(), QStringLiteral("12")); // the term is not converted
    }

    void clearAfterATermSelectsYears()
    {
        frmLoan* w = openWindow();
        QVERIFY(w);
        QVERIFY(test::typeInto(w->P, QStringLiteral("10000"), test::Typing::AtClick));
        QVERIFY(test::typeInto(w->R, QStringLiteral("12"), test::Typing::AtClick));
        QVERIFY(test::typeInto(w->M, QStringLiteral("888.49"), test::Typing::AtClick));
        QTest::keyClick(w->M, Qt::Key_Return);
        QCOMPARE(selectedOptions(*w), Neither);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(texts(*w), (QStringList{"", "", "", ""}));
        QCOMPARE(selectedOptions(*w), Years);
        QCOMPARE(w->Frame1->title(), QStringLiteral("Years in Loan"));

        // With an option selected, Clear leaves the option and the frame alone.
        QTest::mouseClick(w->OptionMonth, Qt::LeftButton);
        QVERIFY(test::typeInto(w->P, QStringLiteral("5"), test::Typing::AtClick));
        QTest::keyClick(w->P, Qt::Key_L, Qt::AltModifier);
        QTRY_COMPARE(texts(*w), (QStringList{"", "", "", ""}));
        QCOMPARE(selectedOptions(*w), Months);
        QCOMPARE(w->Frame1->title(), QStringLiteral("Months in Loan"));
    }

    void afterATermTheTermIsReadAsMonths()
    {
        frmLoan* w = openWindow();
        QVERIFY(w);
        QVERIFY(test::typeInto(w->P, QStringLiteral("10000"), test::Typing::AtClick));
        QVERIFY(test::typeInto(w->R, QStringLiteral("12"), test::Typing::AtClick));
        QVERIFY(test::typeInto(w->M, QStringLiteral("888.49"), test::Typing::AtClick));
        QTest::keyClick(w->M, Qt::Key_Return);
        QCOMPARE(w->Frame1->title(), QStringLiteral("Time In Loan"));

        // The result text is no term: solving for the payment stops and only moves the focus.
        w->M->clear();
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QCOMPARE(w->M->text(), QString());
        QCOMPARE(QApplication::focusWidget(), w->Command3);

        // With neither option selected, a term of 12 is twelve months.
        w->Y->clear();
        QVERIFY(test::typeInto(w->Y, QStringLiteral("12"), test::Typing::AtClick));
        QTest::keyClick(w->Y, Qt::Key_Enter);
        QCOMPARE(w->M->text(), QStringLiteral("$888.49"));
        QCOMPARE(selectedOptions(*w), Neither);
        QCOMPARE(w->Frame1->title(), QStringLiteral("Time In Loan"));
    }

    void rateSearchEndsAtTheLimitAndRestoresThePointer()
    {
        frmLoan* w = openWindow();
        QVERIFY(w);
        // No rate reaches the payment: the search passes 1000 in steps of 1.
        QTest::mouseClick(w->OptionMonth, Qt::LeftButton);
        QVERIFY(test::typeInto(w->P, QStringLiteral("1000"), test::Typing::AtClick));
        QVERIFY(test::typeInto(w->Y, QStringLiteral("12"), test::Typing::AtClick));
        QVERIFY(test::typeInto(w->M, QStringLiteral("1000000"), test::Typing::AtClick));
        QTest::keyClick(w->M, Qt::Key_Return);
        QCOMPARE(w->R->text(), QStringLiteral("1000.001"));
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        // Letters in the amount: the search stops at its first payment and keeps 0.001.
        w->R->clear();
        QVERIFY(test::typeInto(w->P, QStringLiteral("x"), test::Typing::AtClick));
        QTest::keyClick(w->P, Qt::Key_Return);
        QCOMPARE(w->R->text(), QStringLiteral("0.001"));
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        // A term that is no number: nothing is written.
        w->R->clear();
        w->Y->setPlainText(QStringLiteral("soon"));
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QCOMPARE(w->R->text(), QString());
    }

    void enterInTheTermBoxCalculates()
    {
        frmLoan* w = openWindow();
        QVERIFY(w);
        QVERIFY(test::typeInto(w->P, QStringLiteral("10000"), test::Typing::AtClick));
        QVERIFY(test::typeInto(w->R, QStringLiteral("12"), test::Typing::AtClick));
        QVERIFY(test::typeInto(w->Y, QStringLiteral("1"), test::Typing::AtClick));
        QTest::keyClick(w->Y, Qt::Key_Return);
        QCOMPARE(w->Y->toPlainText(), QStringLiteral("1")); // no line break typed
        QCOMPARE(w->M->text(), QStringLiteral("$888.49"));
        QCOMPARE(QApplication::focusWidget(), w->M);
    }

    void termTextInAGermanLocale()
    {
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        frmLoan* w = openWindow();
        QVERIFY(w);
        QVERIFY(test::typeInto(w->P, QStringLiteral("10000"), test::Typing::AtClick));
        QVERIFY(test::typeInto(w->R, QStringLiteral("12"), test::Typing::AtClick));
        QVERIFY(test::typeInto(w->M, QStringLiteral("888,49"), test::Typing::AtClick));
        QTest::keyClick(w->M, Qt::Key_Return);
        QCOMPARE(w->Y->toPlainText(), QStringLiteral("1,00 Years or\n12,00 Months"));
        QVERIFY(w->P->text().contains(QString::fromUtf8("€")));
    }
};

QTEST_MAIN(TestLoan)
#include "tst_loan.moc"
