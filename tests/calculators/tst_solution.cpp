/*
 * Tests the Solution Calculation tool window through a shown main window, using real mouse clicks
 * and keys. init gives each test a fresh data file and main window, and cleanup drops both. The
 * helpers open the active Solution tool and reach its five boxes by index, in the order SC, FC,
 * SW, FW, DW. The solving rows come from addSolvingRows, the same rows the window-free rules test
 * checks. Here those rows are checked by typing and pressing Enter.
 */
#include "SolutionRows.h"
#include "app/MDIForm1.h"
#include "calculators/frmSolution.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "support/ToolWindows.h"
#include "ui/Placement.h"
#include "ui/WindowSupport.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

using namespace crvn;
using test::addSolvingRows;
using test::kSolvent;

class TestSolution : public QObject
{
    Q_OBJECT

private:
    // The data file the main window is built over; closeDestroysTheWindowAndKeepsNothing compares
    // its bytes to show that closing and reopening writes nothing.
    std::unique_ptr<test::TestDataFile> m_data;
    std::unique_ptr<MDIForm1> m_main;

    frmSolution* openWindow() { return test::openActiveTool<frmSolution>(*m_main, Tool::Solution); }

    // Index 0 to 4 follows the same order as texts(), so index 2 is SW and index 4 is DW; any
    // other index reads past the array.
    QLineEdit* boxOf(frmSolution& w, int index)
    {
        QLineEdit* const boxes[] = {w.SC, w.FC, w.SW, w.FW, w.DW};
        return boxes[index];
    }

    QStringList texts(frmSolution& w)
    {
        // Kept in boxOf order so that a data row's QStringList compares box by box.
        return {w.SC->text(), w.FC->text(), w.SW->text(), w.FW->text(), w.DW->text()};
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void init()
    {
        // Reset before every test because calculateMarksTextsThatAreNoNumbers switches the default
        // to de_DE, and the other tests type English numbers such as "90".
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_data = std::make_unique<test::TestDataFile>();
        m_main = test::shownMainWindow(*m_data);
        QVERIFY(m_main);
    }

    void cleanup()
    {
        // The main window goes first because it was built from m_data.
        m_main.reset();
        m_data.reset();
    }

    void closedItOpensAgainFromTheToolbar()
    {
        auto* fromSlot = qobject_cast<frmSolution*>(
            test::openToolBy(*m_main, Tool::Solution, test::OpenedBy::SlotButton));
        QVERIFY(fromSlot);
        QCOMPARE(fromSlot->windowTitle(), QStringLiteral("Solution Calculation"));

        // Closed, the toolbar opens a fresh one.
        QTest::mouseClick(fromSlot->cmdClose, Qt::LeftButton);
        // Polled, because the closed window leaves the tool table only after events are processed.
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
        // Starting from SC, eight Tab presses reach order[1] through order[8], ending on
        // optSolvent.
        w->SC->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), w->SC);
        // Real Tab keys walk the whole order; both option buttons are reached only while
        // each is the checked one, so the walk stops at the checked optSolvent.
        for (int i = 1; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        // Tab stops at the checked option, so the focus chain is walked by hand, skipping NoFocus
        // widgets, to show optSolute still follows.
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
        // The option is chosen first so that the rule set and headings match the row before
        // anything is typed.
        QTest::mouseClick(option == kSolvent ? w->optSolvent : w->optSolute, Qt::LeftButton);
        QLineEdit* last = nullptr;
        // Empty entries in a row are not typed, which leaves those boxes empty for the rule to
        // fill; Enter goes to the last box that was typed.
        for (int i = 0; i < 5; ++i) {
            if (before[i].isEmpty())
                continue;
            QLineEdit* box = boxOf(*w, i);
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClicks(box, before[i]);
            last = box;
        }
        // Every solving row must give at least one value, or there is no box to press Enter in.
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
        // Where no rule applies, Enter leaves every text as it was and moves focus one step along
        // the tab order: SW to FW, DW to cmdCalculate, and SC to FC.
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
            // Each box is clicked even when its text is empty; keyClicks with an empty string
            // types nothing.
            QTest::mouseClick(boxOf(*w, i), Qt::LeftButton);
            QTest::keyClicks(boxOf(*w, i), before[i]);
        }
        QTest::mouseClick(boxOf(*w, enterIn), Qt::LeftButton);
        // This uses the keypad Enter key, while solvesFromTypedValues uses Return.
        QTest::keyClick(boxOf(*w, enterIn), Qt::Key_Enter);
        QCOMPARE(texts(*w), before);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    }

    void clickingCalculateSolves()
    {
        frmSolution* w = openWindow();
        QVERIFY(w);
        // With the solvent option, FW = SW + DW = 200 and FC = (90 × 100 + 100 × 100) / 200 = 95,
        // since the added weight DW is counted at 100% solvent.
        QTest::keyClicks(w->SC, QStringLiteral("90"));
        QTest::keyClicks(w->SW, QStringLiteral("100"));
        QTest::keyClicks(w->DW, QStringLiteral("100"));
        QTest::mouseClick(w->cmdCalculate, Qt::LeftButton);
        QCOMPARE(texts(*w), (QStringList{"90", "95", "100", "200", "100"}));
        // Alt+C, the button's access key, does the same (a moment later) with the solute option.
        QTest::mouseClick(w->optSolute, Qt::LeftButton);
        // FW and FC are cleared so that the earlier answers are not read as given. The solute
        // option then gives FC = 20 × 100 / 200 = 10.
        w->FW->clear();
        w->FC->clear();
        w->SC->setText(QStringLiteral("20"));
        w->SC->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w->SC, Qt::Key_C, Qt::AltModifier);
        // Polled, because the access key acts after the key event is processed.
        QTRY_COMPARE(texts(*w), (QStringList{"20", "10", "100", "200", "100"}));
    }

    // Calculate frames a box that is no number in the desktop's form (a German desktop reading
    // an English grouping, letters) and computes nothing from it; the frame stays while the box
    // cannot become a number and goes when it holds one.
    void calculateMarksTextsThatAreNoNumbers_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::newRow("en_US letters") << "en_US"
                                       << "abc";
        QTest::newRow("de_DE English grouping") << "de_DE"
                                                << "1,000.5";
    }
    void calculateMarksTextsThatAreNoNumbers()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        // The default locale is set before the window opens, so the window parses the typed text
        // in that locale.
        QLocale::setDefault(QLocale(locale));
        frmSolution* w = openWindow();
        QVERIFY(w);
        QTest::keyClicks(w->SC, typed);
        QTest::keyClicks(w->SW, QStringLiteral("100"));
        QTest::keyClicks(w->DW, QStringLiteral("100"));
        QTest::mouseClick(w->cmdCalculate, Qt::LeftButton);
        // FC stays empty because no rule computes from an unreadable SC.
        QCOMPARE(w->FC->text(), QString());
        QVERIFY2(w->SC->toolTip() ==
                     QStringLiteral("Not a number in this desktop's format: ") + typed,
                 qPrintable(w->SC->toolTip()));
        QVERIFY(w->SW->toolTip().isEmpty());
        // Backspace leaves "ab" or "1,000.", which are still not numbers, so the tooltip is still
        // there.
        QTest::keyClick(w->SC, Qt::Key_Backspace);
        QVERIFY(w->SC->toolTip().startsWith(QStringLiteral("Not a number")));
        // Once SC holds 90, both the tooltip and the style-sheet frame are gone.
        QVERIFY(test::typeInto(w->SC, QStringLiteral("90")));
        QVERIFY(w->SC->toolTip().isEmpty());
        QVERIFY(w->SC->styleSheet().isEmpty());
    }

    void optionsSwitchHeadingsAndKeepValues()
    {
        frmSolution* w = openWindow();
        QVERIFY(w);
        // A solved, consistent set of values; switching the option must neither recompute nor
        // clear it.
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
        // With optSolvent focused, Down checks the next radio button in the group, which changes
        // the headings just as a click does.
        QTest::keyClick(w->optSolvent, Qt::Key_Down);
        QVERIFY(w->optSolute->isChecked());
        QCOMPARE(w->SC1->text(), QStringLiteral("Starting Solute (A) Concentration (%)"));
    }

    void clearEmptiesTheBoxesAndKeepsTheOption()
    {
        frmSolution* w = openWindow();
        QVERIFY(w);
        QTest::mouseClick(w->optSolute, Qt::LeftButton);
        // The "x" and "y" entries show that Clear empties boxes whether or not they hold numbers.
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
        // The QPointer becomes null only when the widget is deleted, so the check tells
        // destruction apart from hiding.
        QPointer<frmSolution> guard(w);
        QTest::mouseClick(w->cmdClose, Qt::LeftButton);
        QTRY_VERIFY(guard.isNull());
        // The bytes are taken after the close. A fresh window starts with the solvent option and
        // an empty SC, so no entered value was kept.
        const QByteArray before = m_data->bytes();
        frmSolution* again = openWindow();
        QVERIFY(again);
        QVERIFY(again->optSolvent->isChecked());
        QCOMPARE(again->SC->text(), QString());
        QCOMPARE(m_data->bytes(), before);
    }
};

// QTEST_MAIN supplies main() and the application object; the moc include is needed because
// TestSolution declares Q_OBJECT in this .cpp file.
QTEST_MAIN(TestSolution)
#include "tst_solution.moc"
