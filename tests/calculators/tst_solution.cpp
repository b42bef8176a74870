#include "app/MDIForm1.h"
#include "ui/WindowSupport.h"
#include "calculators/SolutionRules.h"
#include "calculators/frmSolution.h"
#include "support/TestSupport.h"
#include "ui/Placement.h"
#include "support/ToolWindows.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QtTest>

using namespace crvn;
using solution::Box;
using solution::ConcentrationOf;

namespace
{

constexpr int kSolvent = int(ConcentrationOf::Solvent);
constexpr int kSolute = int(ConcentrationOf::Solute);

solution::Boxes boxesOf(const QStringList& texts)
{
    solution::Boxes boxes;
    for (int i = 0; i < 5; ++i)
        boxes.text[std::size_t(i)] = texts.value(i);
    return boxes;
}

QStringList textsOf(const solution::Boxes& boxes)
{
    return QStringList(boxes.text.begin(), boxes.text.end());
}

// One table row: option, the five boxes before (SC, FC, SW, FW, DW) and after.
void addSolvingRows()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    //                                       SC     FC     SW     FW     DW
    QTest::newRow("solvent 1: SC SW FC") << kSolvent << QStringList{"90", "95", "100", "", ""}
                                         << QStringList{"90", "95", "100", "200", "100"};
    QTest::newRow("solvent 2: SC SW FW") << kSolvent << QStringList{"90", "", "100", "200", ""}
                                         << QStringList{"90", "95", "100", "200", "100"};
    QTest::newRow("solvent 3: SC SW DW") << kSolvent << QStringList{"90", "", "100", "", "100"}
                                         << QStringList{"90", "95", "100", "200", "100"};
    // The quotient is 99.99999999999989 here; the general form shows 15 digits of it.
    QTest::newRow("solvent 4: SC FC FW")
        << kSolvent << QStringList{"90", "95", "", "200", ""}
        << QStringList{"90", "95", "99.9999999999999", "200", "100"};
    QTest::newRow("solvent 5: SC FC DW")
        << kSolvent << QStringList{"90", "95", "", "", "100"}
        << QStringList{"90", "95", "99.9999999999999", "200", "100"};
    QTest::newRow("solvent 4, exact") << kSolvent << QStringList{"50", "75", "", "200", ""}
                                      << QStringList{"50", "75", "100", "200", "100"};
    QTest::newRow("solvent 5, exact") << kSolvent << QStringList{"50", "75", "", "", "100"}
                                      << QStringList{"50", "75", "100", "200", "100"};
    QTest::newRow("solvent 6: SC FW DW") << kSolvent << QStringList{"90", "", "", "200", "100"}
                                         << QStringList{"90", "95", "100", "200", "100"};
    QTest::newRow("solvent 7: SW FC FW") << kSolvent << QStringList{"", "95", "100", "200", ""}
                                         << QStringList{"90", "95", "100", "200", "100"};
    QTest::newRow("solvent 8: SW FC DW") << kSolvent << QStringList{"", "95", "100", "", "100"}
                                         << QStringList{"90", "95", "100", "200", "100"};
    QTest::newRow("solvent 9: FC FW DW") << kSolvent << QStringList{"", "95", "", "200", "100"}
                                         << QStringList{"90", "95", "100", "200", "100"};

    QTest::newRow("solute 1: SC SW FC") << kSolute << QStringList{"20", "10", "100", "", ""}
                                        << QStringList{"20", "10", "100", "200", "100"};
    QTest::newRow("solute 2: SC SW FW") << kSolute << QStringList{"20", "", "100", "200", ""}
                                        << QStringList{"20", "10", "100", "200", "100"};
    QTest::newRow("solute 3: SC SW DW") << kSolute << QStringList{"20", "", "100", "", "100"}
                                        << QStringList{"20", "10", "100", "200", "100"};
    QTest::newRow("solute 4: SC FC FW") << kSolute << QStringList{"20", "10", "", "200", ""}
                                        << QStringList{"20", "10", "100", "200", "100"};
    QTest::newRow("solute 5: SC FC DW") << kSolute << QStringList{"20", "10", "", "", "100"}
                                        << QStringList{"20", "10", "100", "200", "100"};
    QTest::newRow("solute 6: SC FW DW") << kSolute << QStringList{"20", "", "", "200", "100"}
                                        << QStringList{"20", "10", "100", "200", "100"};
    QTest::newRow("solute 7: SW FC FW") << kSolute << QStringList{"", "10", "100", "200", ""}
                                        << QStringList{"20", "10", "100", "200", "100"};
    QTest::newRow("solute 8: SW FC DW") << kSolute << QStringList{"", "10", "100", "", "100"}
                                        << QStringList{"20", "10", "100", "200", "100"};
    QTest::newRow("solute 9: FC FW DW") << kSolute << QStringList{"", "10", "", "200", "100"}
                                        << QStringList{"20", "10", "100", "200", "100"};

    // The first rule that applies wins and overwrites whatever the other two boxes hold.
    QTest::newRow("all five: rule 1 recomputes FW, DW")
        << kSolvent << QStringList{"90", "95", "100", "7", "8"}
        << QStringList{"90", "95", "100", "200", "100"};
    QTest::newRow("text in a result box is overwritten")
        << kSolute << QStringList{"20", "10", "100", "abc", " "}
        << QStringList{"20", "10", "100", "200", "100"};
    QTest::newRow("a result that is not a whole number")
        << kSolute << QStringList{"10", "", "100", "", "200"}
        << QStringList{"10", "3.33333333333333", "100", "300", "200"};
    QTest::newRow("impossible results are shown as they are")
        << kSolute << QStringList{"10", "20", "100", "", ""}
        << QStringList{"10", "20", "100", "50", "-50"};

    // A zero divisor skips its own step only; the next step reads what the boxes then hold.
    QTest::newRow("solvent 5, SC = FC: SW kept, FW = 0 + DW")
        << kSolvent << QStringList{"90", "90", "", "", "100"}
        << QStringList{"90", "90", "", "100", "100"};
    QTest::newRow("solute 5, SC = FC: text in SW kept, FW = 0 + DW")
        << kSolute << QStringList{"20", "20", "abc", "", "100"}
        << QStringList{"20", "20", "abc", "100", "100"};
    QTest::newRow("solute 3, SW + DW = 0: FC kept, FW written")
        << kSolute << QStringList{"20", "x", "100", "", "-100"}
        << QStringList{"20", "x", "100", "0", "-100"};
    QTest::newRow("solvent 4, SC = 100: SW kept, DW = FW - 0")
        << kSolvent << QStringList{"100", "95", "", "200", ""}
        << QStringList{"100", "95", "", "200", "200"};
    QTest::newRow("solute 7, SW 0: DW 0, SC kept")
        << kSolute << QStringList{"", "10", "0", "0", ""} << QStringList{"", "10", "0", "0", "0"};

    // Sums and differences read leading numbers; every other step converts whole numbers.
    QTest::newRow("FW - DW reads 1 from 1,200; FC converts 1,200")
        << kSolvent << QStringList{"90", "", "", "1,200", "200"}
        << QStringList{"90", "1.74166666666667", "-199", "1,200", "200"};
    QTest::newRow("sum of a box with blanks and an exponent")
        << kSolute << QStringList{"20", "10", "", "", " 1e2 "}
        << QStringList{"20", "10", "100", "200", " 1e2 "};
}

} // namespace

class TestSolution : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::TestDataFile> m_data;
    std::unique_ptr<MDIForm1> m_main;

    frmSolution* openWindow() { return test::openActiveTool<frmSolution>(*m_main, Tool::Solution); }

    QLineEdit* boxOf(frmSolution& w, int index)
    {
        QLineEdit* const boxes[] = {w.SC, w.FC, w.SW, w.FW, w.DW};
        return boxes[index];
    }

    QStringList texts(frmSolution& w)
    {
        return {w.SC->text(), w.FC->text(), w.SW->text(), w.FW->text(), w.DW->text()};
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
    }

    // --- the rule tables on their own -------------------------------------------------------

    void rulesSolve_data() { addSolvingRows(); }
    void rulesSolve()
    {
        QFETCH(int, option);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        solution::Boxes boxes = boxesOf(before);
        QVERIFY(solution::solveDilution(ConcentrationOf(option), boxes));
        QCOMPARE(textsOf(boxes), after);
    }

    void noRuleAppliesChangesNothing_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("before");
        QTest::newRow("three weights") << kSolvent << QStringList{"", "", "100", "200", "100"};
        QTest::newRow("three weights, solute") << kSolute << QStringList{"", "", "1", "2", "1"};
        QTest::newRow("two values") << kSolvent << QStringList{"90", "", "100", "", ""};
        QTest::newRow("nothing") << kSolute << QStringList{"", "", "", "", ""};
        QTest::newRow("text instead of a number")
            << kSolvent << QStringList{"90", "abc", "100", "", ""};
        QTest::newRow("leading number only") << kSolute << QStringList{"20", "10", "100kg", "", ""};
    }
    void noRuleAppliesChangesNothing()
    {
        QFETCH(int, option);
        QFETCH(QStringList, before);
        solution::Boxes boxes = boxesOf(before);
        QVERIFY(!solution::solveDilution(ConcentrationOf(option), boxes));
        QCOMPARE(textsOf(boxes), before);
    }

    void firstApplicableRuleFollowsTableOrder()
    {
        // SC, SW, FC, FW given: rules 1 and 2 both apply, rule 1 comes first.
        const auto boxes = boxesOf({"90", "95", "100", "200", ""});
        QCOMPARE(solution::firstApplicableRule(solution::solventRules(), boxes),
                 std::optional<std::size_t>(0));
        // FC, FW, DW only: the last rule.
        const auto last = boxesOf({"", "95", "", "200", "100"});
        QCOMPARE(solution::firstApplicableRule(solution::soluteRules(), last),
                 std::optional<std::size_t>(8));
    }

    void resultsUseTheLocaleAndLeadingNumbersUseThePoint()
    {
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        // DW <- FW - SW reads 200 from "200,5"; SC <- FC x FW / SW converts it to 200.5.
        solution::Boxes boxes = boxesOf({"", "10", "100", "200,5", ""});
        QVERIFY(solution::solveDilution(ConcentrationOf::Solute, boxes));
        QCOMPARE(textsOf(boxes), (QStringList{"20,05", "10", "100", "200,5", "100"}));
    }

    // --- the window -------------------------------------------------------------------------

    void opensFromSlotAndToolbarOnce()
    {
        // Opened again, from the toolbar, it is the same window, not placed again.
        test::verifyOpensOnceInPlace(*m_main, Tool::Solution, test::OpenedBy::SlotButton);
        if (QTest::currentTestFailed())
            return;
        auto* fromSlot = qobject_cast<frmSolution*>(m_main->toolWindow(Tool::Solution));
        QVERIFY(fromSlot);
        QCOMPARE(fromSlot->windowTitle(), QStringLiteral("Solution Calculation"));

        // Closed, the toolbar opens a fresh one.
        QTest::mouseClick(fromSlot->cmdClose, Qt::LeftButton);
        QTRY_VERIFY(!m_main->toolWindow(Tool::Solution));
        auto* fromToolbar = qobject_cast<frmSolution*>(
            test::openToolBy(*m_main, Tool::Solution, test::OpenedBy::ToolbarKey));
        QVERIFY(fromToolbar);
        QVERIFY(fromToolbar->isVisible());
        QVERIFY(fromToolbar->optSolvent->isChecked());
    }

    void startsEmptyWithTheSolventOption()
    {
        frmSolution* w = openWindow();
        QVERIFY(w);
        QCOMPARE(texts(*w), (QStringList{"", "", "", "", ""}));
        QVERIFY(w->optSolvent->isChecked());
        QVERIFY(!w->optSolute->isChecked());
        QCOMPARE(w->SC1->text(), QStringLiteral("Starting Solvent (B) Concentration (%)"));
        QCOMPARE(w->FC1->text(), QStringLiteral("Final Solvent (B) Concentration (%)"));
        QCOMPARE(w->Label1->text(), QStringLiteral("Select Option"));
        QCOMPARE(w->cmdCalculate->text(), QStringLiteral("&Calculate"));
        QCOMPARE(w->cmdClear->text(), QStringLiteral("C&lear"));
        QCOMPARE(w->cmdClose->text(), QStringLiteral("Close"));
        QCOMPARE(w->palette().color(QPalette::Window), QColor(0, 255, 255));
    }

    void tabOrder()
    {
        frmSolution* w = openWindow();
        QVERIFY(w);
        const QList<QWidget*> order{w->SC,         w->FC,           w->SW,       w->FW,
                                    w->DW,         w->cmdCalculate, w->cmdClear, w->cmdClose,
                                    w->optSolvent, w->optSolute};
        w->SC->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), w->SC);
        // Real Tab keys walk the whole order; both option buttons are reached only while
        // each is the checked one, so the walk stops at the checked optSolvent.
        for (int i = 1; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        QWidget* next = w->optSolvent;
        next = next->nextInFocusChain();
        while (next && next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        QCOMPARE(next, w->optSolute);
    }

    // Types the given values into their boxes with the mouse and keys, selects the option by
    // clicking it, and presses Enter in the last box typed.
    void solvesFromTypedValues_data() { addSolvingRows(); }
    void solvesFromTypedValues()
    {
        QFETCH(int, option);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        frmSolution* w = openWindow();
        QVERIFY(w);
        QTest::mouseClick(option == kSolvent ? w->optSolvent : w->optSolute, Qt::LeftButton);
        QLineEdit* last = nullptr;
        for (int i = 0; i < 5; ++i) {
            if (before[i].isEmpty())
                continue;
            QLineEdit* box = boxOf(*w, i);
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClicks(box, before[i]);
            last = box;
        }
        QVERIFY(last);
        QTest::keyClick(last, Qt::Key_Return);
        QCOMPARE(texts(*w), after);
        QCOMPARE(QApplication::focusWidget(), last); // solving keeps the focus where it was
    }

    void enterWithoutARuleMovesTheFocus_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("enterIn");
        QTest::addColumn<QString>("focusAfter");
        QTest::newRow("SC and SW, Enter in SW")
            << QStringList{"90", "", "100", "", ""} << 2 << QStringLiteral("FW");
        QTest::newRow("three weights, Enter in DW")
            << QStringList{"", "", "100", "200", "100"} << 4 << QStringLiteral("cmdCalculate");
        QTest::newRow("nothing, Enter in SC")
            << QStringList{"", "", "", "", ""} << 0 << QStringLiteral("FC");
    }
    void enterWithoutARuleMovesTheFocus()
    {
        QFETCH(QStringList, before);
        QFETCH(int, enterIn);
        QFETCH(QString, focusAfter);
        frmSolution* w = openWindow();
        QVERIFY(w);
        for (int i = 0; i < 5; ++i) {
            QTest::mouseClick(boxOf(*w, i), Qt::LeftButton);
            QTest::keyClicks(boxOf(*w, i), before[i]);
        }
        QTest::mouseClick(boxOf(*w, enterIn), Qt::LeftButton);
        QTest::keyClick(boxOf(*w, enterIn), Qt::Key_Enter);
        QCOMPARE(texts(*w), before);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    }

    void clickingCalculateSolves()
    {
        frmSolution* w = openWindow();
        QVERIFY(w);
        QTest::keyClicks(w->SC, QStringLiteral("90"));
        QTest::keyClicks(w->SW, QStringLiteral("100"));
        QTest::keyClicks(w->DW, QStringLiteral("100"));
        QTest::mouseClick(w->cmdCalculate, Qt::LeftButton);
        QCOMPARE(texts(*w), (QStringList{"90", "95", "100", "200", "100"}));
        // Alt+C, the button's access key, does the same (a moment later) with the solute option.
        QTest::mouseClick(w->optSolute, Qt::LeftButton);
        w->FW->clear();
        w->FC->clear();
        w->SC->setText(QStringLiteral("20"));
        w->SC->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w->SC, Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(texts(*w), (QStringList{"20", "10", "100", "200", "100"}));
    }

    void optionsSwitchHeadingsAndKeepValues()
    {
        frmSolution* w = openWindow();
        QVERIFY(w);
        const QStringList values{"90", "95", "100", "200", "100"};
        for (int i = 0; i < 5; ++i)
            QTest::keyClicks(boxOf(*w, i), values[i]);

        QTest::mouseClick(w->optSolute, Qt::LeftButton);
        QVERIFY(w->optSolute->isChecked());
        QVERIFY(!w->optSolvent->isChecked());
        QCOMPARE(w->SC1->text(), QStringLiteral("Starting Solute (A) Concentration (%)"));
        QCOMPARE(w->FC1->text(), QStringLiteral("Final Solute (A) Concentration (%)"));
        QCOMPARE(texts(*w), values);

        QTest::mouseClick(w->optSolvent, Qt::LeftButton);
        QVERIFY(w->optSolvent->isChecked());
        QCOMPARE(w->SC1->text(), QStringLiteral("Starting Solvent (B) Concentration (%)"));
        QCOMPARE(w->FC1->text(), QStringLiteral("Final Solvent (B) Concentration (%)"));
        QCOMPARE(texts(*w), values);

        // The arrow keys move between the options as clicks do.
        w->optSolvent->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->optSolvent, Qt::Key_Down);
        QVERIFY(w->optSolute->isChecked());
        QCOMPARE(w->SC1->text(), QStringLiteral("Starting Solute (A) Concentration (%)"));
    }

    void clearEmptiesTheBoxesAndKeepsTheOption()
    {
        frmSolution* w = openWindow();
        QVERIFY(w);
        QTest::mouseClick(w->optSolute, Qt::LeftButton);
        const QStringList values{"20", "10", "100", "x", "y"};
        for (int i = 0; i < 5; ++i)
            QTest::keyClicks(boxOf(*w, i), values[i]);
        QTest::mouseClick(w->cmdClear, Qt::LeftButton);
        QCOMPARE(texts(*w), (QStringList{"", "", "", "", ""}));
        QVERIFY(w->optSolute->isChecked());
        QCOMPARE(w->SC1->text(), QStringLiteral("Starting Solute (A) Concentration (%)"));
        QCOMPARE(w->FC1->text(), QStringLiteral("Final Solute (A) Concentration (%)"));
    }

    void closeDestroysTheWindowAndKeepsNothing()
    {
        frmSolution* w = openWindow();
        QVERIFY(w);
        QTest::mouseClick(w->optSolute, Qt::LeftButton);
        QTest::keyClicks(w->SC, QStringLiteral("20"));
        QPointer<frmSolution> guard(w);
        QTest::mouseClick(w->cmdClose, Qt::LeftButton);
        QTRY_VERIFY(guard.isNull());
        const QByteArray before = m_data->bytes();
        frmSolution* again = openWindow();
        QVERIFY(again);
        QVERIFY(again->optSolvent->isChecked());
        QCOMPARE(again->SC->text(), QString());
        QCOMPARE(m_data->bytes(), before);
    }
};

QTEST_MAIN(TestSolution)
#include "tst_solution.moc"
