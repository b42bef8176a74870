/*
 * Tests the loan calculator window as a user drives it, through a shown main window over a fresh
 * test data file. init builds the data file and the main window before each test, and cleanup
 * destroys them in the reverse order and checks that no wait cursor is left set. Each test opens
 * the window through openWindow, then types, clicks or presses keys and compares the box texts,
 * the checked option, the frame title and where the focus ends. Most calculations come from the
 * solves table; the other tests cover tab order, formatting when a box is left, the locale's
 * currency, Clear and the rate search.
 */
#include "app/MDIForm1.h"
#include "calculators/frmLoan.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "support/ToolWindows.h"
#include "ui/Placement.h"
#include "ui/WindowSupport.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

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
    // The data file the main window is shown over; cleanup resets m_main before this, the reverse
    // of the order init builds them in.
    std::unique_ptr<test::TestDataFile> m_data;
    std::unique_ptr<MDIForm1> m_main;

    // May return null if the window does not open or become active, so every caller checks the
    // result with QVERIFY before using it.
    frmLoan* openWindow() { return test::openActiveTool<frmLoan>(*m_main, Tool::Loan); }

    // Maps the names used in the data tables to the four boxes. Any name other than P, R or Y
    // falls through to M. The result is a QWidget because Y is a plain text edit, not a line edit.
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

    // Both options checked reads as Neither, as does neither checked. The second case is the state
    // after a term is solved. For example, OptionYear checked and OptionMonth not gives Years.
    static Options selectedOptions(const frmLoan& w)
    {
        if (w.OptionYear->isChecked())
            return w.OptionMonth->isChecked() ? Neither : Years;
        return w.OptionMonth->isChecked() ? Months : Neither;
    }

    // The order P, R, Y, M matches the typed and after lists of the solves table. Y is read as
    // plain text because a solved term spans two lines, as in "1.00 Years or\n12.00 Months".
    static QStringList texts(const frmLoan& w)
    {
        return {w.P->text(), w.R->text(), w.Y->toPlainText(), w.M->text()};
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void init()
    {
        // Some tests switch to another locale and leave it set; setting it again here keeps every
        // test's money texts in dollars and its decimal point a point.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        // A fresh data file for each test, so no test sees what an earlier one left behind.
        m_data = std::make_unique<test::TestDataFile>();
        m_main = test::shownMainWindow(*m_data);
        QVERIFY(m_main);
    }

    void cleanup()
    {
        m_main.reset();
        m_data.reset();
        // A calculation that sets a wait cursor must restore it; this catches one still set after
        // the window and main window are gone.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void closedItOpensAgainFromTheToolbar()
    {
        auto* fromSlot = qobject_cast<frmLoan*>(
            test::openToolBy(*m_main, Tool::Loan, test::OpenedBy::SlotButton));
        QVERIFY(fromSlot);
        QCOMPARE(fromSlot->windowTitle(), QStringLiteral("Loan Calculator"));

        // Closed, the toolbar opens a fresh one.
        QTest::mouseClick(fromSlot->Command3, Qt::LeftButton);
        // Command3 is the Close button. The window may go away only later in the event loop, so
        // the check waits until toolWindow no longer returns it.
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
        // The frame's opening title is written "Years In Loan", while clicking an option writes
        // "Years in Loan". The comparisons are exact about case.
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
        // The options come before the term and the buttons after it; Years is the checked
        // option, so Tab reaches it and skips Months.
        const QList<QWidget*> order{w->P,        w->R,        w->OptionYear, w->Y, w->M,
                                    w->Command1, w->Command2, w->Command3,   w->P};
        w->P->setFocus(Qt::OtherFocusReason);
        // Waits because the focus may arrive only after the window's activation events have been
        // handled.
        QTRY_COMPARE(QApplication::focusWidget(), w->P);
        // Starts at 1 because order[0] is where the focus already is. The last entry, P again,
        // checks that Tab wraps from Close back to the amount.
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        // With Months checked, Tab from the rate comes to Months and then the term; Shift+Tab
        // from Clear goes back to the payment.
        QTest::mouseClick(w->OptionMonth, Qt::LeftButton);
        w->R->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w->R, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->OptionMonth);
        QTest::keyClick(w->OptionMonth, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->Y);
        w->Command1->setFocus(Qt::OtherFocusReason);
        // Backtab with Shift is how QTest sends Shift+Tab.
        QTest::keyClick(w->Command1, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), w->M);
    }

    // Selects the option by a click, types the four given texts into their boxes in the order
    // P, R, Y, M (skipping empty ones), then presses Enter in the last box typed.
    void solves_data()
    {
        // option is Years or Months, clicked before typing. optionsAfter holds an Options value as
        // an int. focusAfter is the object name of the widget expected to hold the focus. It is M
        // in the rows where the payment box was left empty, and Command1 in the others.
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
        // The same payment as 30 years at 6 %, since 360 months = 30 × 12: the option only changes
        // the unit of the term.
        QTest::newRow("payment, months")
            << int(Months) << QStringList{"100000", "6", "360", ""}
            << QStringList{"$100,000.00", "6", "360", "$599.55"} << int(Months) << "Months in Loan"
            << "M";
        QTest::newRow("payment, one year")
            << int(Years) << QStringList{"10000", "12", "1", ""}
            << QStringList{"$10,000.00", "12", "1", "$888.49"} << int(Years) << "Years in Loan"
            << "M";
        // The payment 888.49 is the one-year payment already rounded to cents. Solving back from
        // it gives $10,000.02, not $10,000.00.
        QTest::newRow("amount, years")
            << int(Years) << QStringList{"", "12", "1", "888.49"}
            << QStringList{"$10,000.02", "12", "1", "$888.49"} << int(Years) << "Years in Loan"
            << "Command1";
        QTest::newRow("amount, months")
            << int(Months) << QStringList{"", "12", "12", "888.49"}
            << QStringList{"$10,000.02", "12", "12", "$888.49"} << int(Months) << "Months in Loan"
            << "Command1";
        // After a term is solved, neither option is checked, the frame reads "Time In Loan" and Y
        // holds both years and months.
        QTest::newRow("term") << int(Years) << QStringList{"10000", "12", "", "888.49"}
                              << QStringList{"$10,000.00", "12", "1.00 Years or\n12.00 Months",
                                             "$888.49"}
                              << int(Neither) << "Time In Loan"
                              << "Command1";
        // 10000 × 12 % / 12 = 100, so a payment of 100 only covers each month's interest. The term
        // box shows the minimum payment instead of a term.
        QTest::newRow("unpayable, payment equal to the interest")
            << int(Years) << QStringList{"10000", "12", "", "100"}
            << QStringList{"$10,000.00", "12", "Your Minimum Monthly Payment Is $100.00", "$100.00"}
            << int(Neither) << "Unpayable Loan !!!"
            << "Command1";
        // The rate comes from a search, so this payment gives back 11.999 rather than 12, shown
        // with three decimals.
        QTest::newRow("rate") << int(Years) << QStringList{"10000", "", "1", "888.49"}
                              << QStringList{"$10,000.00", "11.999", "1", "$888.49"} << int(Years)
                              << "Years in Loan"
                              << "Command1";
        // A payment below amount / months needs a rate below 0 %: no rate is shown (the box
        // tells why), rather than the first rate the search tried.
        QTest::newRow("rate, payment below amount / months")
            << int(Years) << QStringList{"10000", "", "1", "800"}
            << QStringList{"$10,000.00", "", "1", "$800.00"} << int(Years) << "Years in Loan"
            << "Command1";
        // 1200 / 12 months = 100 exactly, so the rate found is 0.000.
        QTest::newRow("rate, payment of amount / months is 0 %")
            << int(Years) << QStringList{"1200", "", "1", "100"}
            << QStringList{"$1,200.00", "0.000", "1", "$100.00"} << int(Years) << "Years in Loan"
            << "Command1";
        // No payment can be formed over 0 months: no rate either.
        QTest::newRow("rate, term 0 in months: no rate")
            << int(Months) << QStringList{"10000", "", "0", "800"}
            << QStringList{"$10,000.00", "", "0", "$800.00"} << int(Months) << "Months in Loan"
            << "Command1";
        // At 0 % each unknown follows from repaying in equal parts.
        QTest::newRow("rate 0 with the payment empty")
            << int(Years) << QStringList{"10000", "0", "1", ""}
            << QStringList{"$10,000.00", "0", "1", "$833.33"} << int(Years) << "Years in Loan"
            << "M";
        // At 0 % the payment is the amount over the months: 1200 / 12 = 100.
        QTest::newRow("0 %: payment of 1,200 over a year")
            << int(Years) << QStringList{"1200", "0", "1", ""}
            << QStringList{"$1,200.00", "0", "1", "$100.00"} << int(Years) << "Years in Loan"
            << "M";
        QTest::newRow("0 %: amount")
            << int(Years) << QStringList{"", "0", "1", "100"}
            << QStringList{"$1,200.00", "0", "1", "$100.00"} << int(Years) << "Years in Loan"
            << "Command1";
        QTest::newRow("0 %: term")
            << int(Years) << QStringList{"1200", "0", "", "100"}
            << QStringList{"$1,200.00", "0", "1.00 Years or\n12.00 Months", "$100.00"}
            << int(Neither) << "Time In Loan"
            << "Command1";
        // With no months, no amount can be formed from the payment, so the amount stays empty.
        QTest::newRow("term 0 with the amount empty")
            << int(Years) << QStringList{"", "12", "0", "888.49"}
            << QStringList{"", "12", "0", "$888.49"} << int(Years) << "Years in Loan"
            << "Command1";
        // Nothing is solved, and the letters are left as typed, not turned into money.
        QTest::newRow("letters in the amount")
            << int(Years) << QStringList{"abc", "12", "1", ""} << QStringList{"abc", "12", "1", ""}
            << int(Years) << "Years in Loan"
            << "M";
        QTest::newRow("two empty boxes: the payment is solved for and fails")
            << int(Years) << QStringList{"", "12", "1", ""} << QStringList{"", "12", "1", ""}
            << int(Years) << "Years in Loan"
            << "M";
        // No box is empty, so nothing is solved; the rate of 5 stays even though it does not fit
        // the payment. Only the money boxes are reformatted.
        QTest::newRow("all four given: nothing changes")
            << int(Years) << QStringList{"10000", "5", "1", "888.49"}
            << QStringList{"$10,000.00", "5", "1", "$888.49"} << int(Years) << "Years in Loan"
            << "Command1";
        // A box holding only a blank counts as given, so there is no unknown and the blank stays.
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
        // The data rows give only Years or Months, so this choice covers every row.
        QTest::mouseClick(option == Years ? w->OptionYear : w->OptionMonth, Qt::LeftButton);
        QWidget* last = nullptr;
        const QStringList names{"P", "R", "Y", "M"};
        for (int i = 0; i < 4; ++i) {
            // A skipped box stays empty and is the unknown the calculation fills in.
            if (typed[i].isEmpty())
                continue;
            last = boxNamed(*w, names[i]);
            QVERIFY(test::typeInto(last, typed[i], test::Typing::AtClick));
        }
        // Every row types into at least one box, so there is always a box to press Return in.
        QVERIFY(last);
        // Return in the last box typed starts the calculation, the same as the Calculate button.
        QTest::keyClick(last, Qt::Key_Return);
        QCOMPARE(texts(*w), after);
        QCOMPARE(int(selectedOptions(*w)), optionsAfter);
        QCOMPARE(w->Frame1->title(), frameAfter);
        QVERIFY(QApplication::focusWidget());
        // Compared by object name so the data rows can name the widget as a string.
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void moneyBoxesAreFormattedWhenLeft_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Each row types into P or M. The typed text must stay as typed until the box is left.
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
        // Rounded to cents on leaving: 599.556 becomes $599.56.
        QTest::newRow("payment, rounded") << "M"
                                          << "599.556"
                                          << "$599.56";
        // Group separators in the typed text are read, so 1,000 becomes $1,000.00.
        QTest::newRow("payment, grouped input") << "M"
                                                << "1,000"
                                                << "$1,000.00";
        // A number followed by text is not read as money and is left as typed.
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
        // Typing into the rate moves the focus out of the money box, which is what formats it.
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
        // German money puts the euro after the number, behind a no-break space, with a point to
        // group digits and a comma before the cents.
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
        // The amount box has the focus as soon as the window opens, so the real key clicks below
        // go into it.
        QCOMPARE(QApplication::focusWidget(), w->P);
        QVERIFY(test::realKeyClicks(QStringLiteral("2500")));
        QVERIFY(test::realKeyClick(Qt::Key_Tab));
        QCOMPARE(w->P->text(), amountShown);
        // Takes the symbol from the heading: for "Amount of Loan ($)", the part after '(' is "$)",
        // and chopped(1) leaves "$".
        const QString symbol = amountHeading.section(u'(', 1).chopped(1);
        QVERIFY(w->P->text().contains(symbol));
    }

    void unformattedBoxesStayAsTyped()
    {
        frmLoan* w = openWindow();
        QVERIFY(w);
        QVERIFY(test::typeInto(w->R, QStringLiteral("12.50"), test::Typing::AtClick));
        QVERIFY(test::typeInto(w->Y, QStringLiteral("30"), test::Typing::AtClick));
        // Clicks into the amount only to move the focus out of Y; neither the rate nor the term is
        // formatted on leaving, so "12.50" is not shortened.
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
        // Switching the option only renames the frame and leaves the term unchanged.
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
        // Solving the term unchecks both options; Clear then checks Years again.
        QCOMPARE(selectedOptions(*w), Neither);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(texts(*w), (QStringList{"", "", "", ""}));
        QCOMPARE(selectedOptions(*w), Years);
        QCOMPARE(w->Frame1->title(), QStringLiteral("Years in Loan"));

        // With an option selected, Clear leaves the option and the frame alone.
        QTest::mouseClick(w->OptionMonth, Qt::LeftButton);
        QVERIFY(test::typeInto(w->P, QStringLiteral("5"), test::Typing::AtClick));
        // Alt+L is the shortcut from the Clear button's text "C&lear". The shortcut may be handled
        // later, so the check after it waits.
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
        // With neither option checked, 12 is read as months. 10000 at 12 % over 12 months gives
        // the same $888.49 as one year. Key_Enter is the keypad key, which calculates like Return.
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

        // Letters in the amount: no rate at all, not even the search's first, and the amount is
        // marked until it holds a number again.
        w->R->clear();
        QVERIFY(test::typeInto(w->P, QStringLiteral("x"), test::Typing::AtClick));
        QTest::keyClick(w->P, Qt::Key_Return);
        QCOMPARE(w->R->text(), QString());
        // The tooltip on the amount marks the box that could not be read. The payment, which could
        // be read, carries none.
        QVERIFY2(
            w->P->toolTip().startsWith(QStringLiteral("Not a number in this desktop's format")),
            qPrintable(w->P->toolTip()));
        QVERIFY(w->M->toolTip().isEmpty());
        // Replace typing replaces the letters; once the box holds a number, its mark is gone.
        QVERIFY(test::typeInto(w->P, QStringLiteral("1000"), test::Typing::Replace));
        QCOMPARE(w->P->text(), QStringLiteral("1000"));
        QVERIFY(w->P->toolTip().isEmpty());
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        // A term that is no number: nothing is written.
        w->R->clear();
        // Set directly rather than typed, so no key event reaches the term box before Calculate is
        // clicked.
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
        // Return in the term box calculates instead of adding a line, so the term stays "1".
        QCOMPARE(w->Y->toPlainText(), QStringLiteral("1")); // no line break typed
        QCOMPARE(w->M->text(), QStringLiteral("$888.49"));
        // The focus moves to the payment, the box that was solved.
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
        // German output uses a decimal comma in the term text too, and the payment was typed with
        // one, as 888,49.
        QCOMPARE(w->Y->toPlainText(), QStringLiteral("1,00 Years or\n12,00 Months"));
        QVERIFY(w->P->text().contains(QString::fromUtf8("€")));
    }
};

// QTEST_MAIN runs each private slot as a test, calling init before it and cleanup after it, with
// initTestCase once at the start.
QTEST_MAIN(TestLoan)
#include "tst_loan.moc"
