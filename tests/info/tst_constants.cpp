#include "app/MDIForm1.h"
#include "ui/WindowSupport.h"
#include "info/ConstantsTables.h"
#include "info/PhysicalConstants.h"
#include "support/TestSupport.h"
#include "ui/Placement.h"
#include "support/ToolWindows.h"

#include <QClipboard>
#include <QLabel>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

#include <cmath>

using namespace crvn;

namespace
{

// The tables as bytes (UTF-8), written out independently of the program's own table.
const char* const kLeftTable = "Atomic mass unit (kg)\t1.660531E-27\r\n"
                               "Avogardo's (1/kmole)\t6.022045E26\r\n"
                               "Bohr radius (m)\t\t5.2917706E-11\r\n"
                               "Boltzman's (J/K)\t\t1.380662E-23\r\n"
                               "Coulomb's const. (N\xC2\xB7m\xC2\xB2/C\xC2\xB2)\t9.0E+9\r\n"
                               "Electron rest mass (g)\t9.1093897E-28\r\n"
                               "Electronic charge (C)\t1.60217733E-19\r\n"
                               "e\t\t\t2.718281828459045\r\n"
                               "Earth mass (kg)\t\t5.974E24\r\n"
                               "Earth equat. radius (m)\t6.378E6\r\n"
                               "Earth mean radius (m)\t6.371E6\r\n"
                               "Earth polar radius (m)\t6.357E6\r\n"
                               "Earth orbital vel 300 km (m/s)\t7726\r\n"
                               "Electron rest mass (kg)\t9.109534E-31\r\n"
                               "Euler's\t\t\t0.577215664901532\r\n"
                               "Faraday's constant (C/mol)\t9.6464560E4\r\n"
                               "Fine Structure\t\t137.035963\r\n"
                               "Gas Constant (J/K mole)\t8.31441\r\n"
                               "Gas Volume (m^3/mole)\t2.241383E-2\r\n";

const char* const kRightTable = "Gravity (cm/sec^2)\t\t978.039\r\n"
                                "Gravity (Nt m^2/kg^2)\t6.6732E-11\r\n"
                                "Moon mean radius (m)\t1.738E6\r\n"
                                "Moon mass (kg)\t\t7.348E22\r\n"
                                "Neutron rest mass (kg)\t1.674920E-27\r\n"
                                "Permeability (henry/m)\t1.26E-6\r\n"
                                "Permitivity\t\t\t8.85E-12\r\n"
                                "Pi\t\t\t3.141592653589793\r\n"
                                "Plank's (J-sec)\t\t6.6260755E-34\r\n"
                                "Proton rest mass (g)\t\t1.672614E-24\r\n"
                                "Radius of moon (m)\t\t1.74E+6\r\n"
                                "Radius of earth (m)\t\t6.38E+6\r\n"
                                "Rydberg  (/meter)\t\t1.097373177E7\r\n"
                                "Solar (watts/m^2)\t\t1340\r\n"
                                "Speed of Light in Vac. (m/s)\t2.9979245620E8\r\n"
                                "Speed of Sound (m/sec)\t340.29205\r\n"
                                "Std Atmosphere (lb/in^2)\t14.70\r\n"
                                "Sun mass (kg)\t\t1.989E30\r\n"
                                "Triple Pt. of Water (K)\t273.16\r\n";

} // namespace

class TestConstants : public QObject
{
    Q_OBJECT

    test::TestDataFile m_data;
    std::unique_ptr<MDIForm1> m_main;
    PhysicalConstants* m_window = nullptr;

    QPlainTextEdit* box(const QString& name) const
    {
        return m_window->findChild<QPlainTextEdit*>(name);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void init()
    {
        m_main = test::shownMainWindow(m_data);
        QVERIFY(m_main);
        QTest::mouseClick(m_main->slotButton(18), Qt::LeftButton);
        m_window = qobject_cast<PhysicalConstants*>(m_main->toolWindow(Tool::Constants));
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup() { m_main.reset(); }

    void tablesAreExact()
    {
        QCOMPARE(leftConstantsTable().toUtf8(), QByteArray(kLeftTable));
        QCOMPARE(rightConstantsTable().toUtf8(), QByteArray(kRightTable));
        QCOMPARE(tabbedLines(leftConstantsTable()).size(), 19);
        QCOMPARE(tabbedLines(rightConstantsTable()).size(), 19);
        QCOMPARE(
            tabbedLines(rightConstantsTable()).at(12),
            (TabbedLine{QStringLiteral("Rydberg  (/meter)"), 2, QStringLiteral("1.097373177E7")}));
    }

    void windowShowsTheTables_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("table");
        QTest::newRow("left") << "Text1" << leftConstantsTable();
        QTest::newRow("right") << "Text2" << rightConstantsTable();
    }
    void windowShowsTheTables()
    {
        QFETCH(QString, name);
        QFETCH(QString, table);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Physical Constants"));
        QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Physical Constants"));
        QPlainTextEdit* text = box(name);
        QVERIFY(text);
        QCOMPARE(text->size(), twips::size(3800, 3855));
        // Each CR LF is one line break in the box.
        QString shown = text->toPlainText();
        shown.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        QCOMPARE(shown, table);
    }

    void valuesStandInOneColumnAndEveryLineShows_data() { windowShowsTheTables_data(); }
    void valuesStandInOneColumnAndEveryLineShows()
    {
        QFETCH(QString, name);
        QPlainTextEdit* text = box(name);
        auto* layout = qobject_cast<QPlainTextDocumentLayout*>(text->document()->documentLayout());
        QVERIFY(layout);
        QList<qreal> columns;
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
            layout->ensureBlockLayout(block);
            QCOMPARE(block.layout()->lineCount(), 1);
            const int valueStart = block.text().lastIndexOf(QLatin1Char('\t')) + 1;
            if (valueStart > 0)
                columns.append(block.layout()->lineAt(0).cursorToX(valueStart));
            // Every line, the empty one after the last line end included, lies inside the box.
            const QRect place = text->cursorRect(QTextCursor(block));
            QVERIFY2(place.top() >= 0 && place.bottom() < text->viewport()->height(),
                     qPrintable(block.text()));
            QVERIFY2(block.layout()->lineAt(0).naturalTextWidth() <= text->viewport()->width(),
                     qPrintable(block.text()));
        }
        QCOMPARE(columns.size(), 19);
        for (qreal x : columns)
            QVERIFY2(std::abs(x - columns.first()) < 0.5, qPrintable(QString::number(x)));
        QCOMPARE(text->verticalScrollBar()->maximum(), 0);
    }

    void readOnlyButSelectableAndCopyable()
    {
        QPlainTextEdit* text = box(QStringLiteral("Text1"));
        text->setFocus();
        QTest::keyClicks(text, QStringLiteral("xyz"));
        QTest::keyClick(text, Qt::Key_Backspace);
        QTest::keyClick(text, Qt::Key_Delete);
        QTest::keyClick(text, Qt::Key_Return);
        QString shown = text->toPlainText();
        shown.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        QCOMPARE(shown, leftConstantsTable());

        QApplication::clipboard()->clear();
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), text->toPlainText());

        // Part of a line, selected with the mouse.
        QPlainTextEdit* right = box(QStringLiteral("Text2"));
        QTextCursor cursor = right->textCursor();
        const QRect firstLine = right->cursorRect(cursor);
        QTest::mousePress(right->viewport(), Qt::LeftButton, {}, firstLine.center() + QPoint(1, 0));
        QTest::mouseMove(right->viewport(), firstLine.center() + QPoint(40, 0));
        QTest::mouseRelease(right->viewport(), Qt::LeftButton, {},
                            firstLine.center() + QPoint(40, 0));
        QVERIFY(right->textCursor().hasSelection());
        QVERIFY(
            QStringLiteral("Gravity (cm/sec^2)").startsWith(right->textCursor().selectedText()));
    }

    void placedAndSizedAsAToolWindow()
    {
        // Closed, it opens again from its slot in its place, and the toolbar brings it forward.
        QPointer<PhysicalConstants> opened = m_window;
        m_window->close();
        QTRY_VERIFY(!opened);
        test::verifyOpensOnceInPlace(*m_main, Tool::Constants, test::OpenedBy::SlotButton);
    }

    void tabColumnLinesUpEveryLabel_data()
    {
        QTest::addColumn<QList<qreal>>("widths");
        QTest::addColumn<QList<int>>("tabs");
        QTest::addColumn<int>("stop");
        QTest::newRow("three ranks") << QList<qreal>{5, 15, 25, 29} << QList<int>{3, 2, 1, 1} << 3;
        QTest::newRow("tight") << QList<qreal>{40, 51, 101, 103, 150} << QList<int>{3, 2, 2, 1, 1}
                               << 3;
        QTest::newRow("widest label before the first stop")
            << QList<qreal>{30, 50, 70} << QList<int>{2, 2, 1} << 2;
        QTest::newRow("all one tab") << QList<qreal>{10, 20} << QList<int>{1, 1} << 1;
        QTest::newRow("short label with fewer tabs cannot line up")
            << QList<qreal>{10, 20} << QList<int>{1, 2} << 0;
        QTest::newRow("no tabs") << QList<qreal>{10} << QList<int>{0} << 0;
    }
    void tabColumnLinesUpEveryLabel()
    {
        QFETCH(QList<qreal>, widths);
        QFETCH(QList<int>, tabs);
        QFETCH(int, stop);
        QList<LabelExtent> labels;
        for (qsizetype i = 0; i < widths.size(); ++i)
            labels.append({widths.at(i), tabs.at(i)});
        const std::optional<TabColumn> column = tabColumnFor(labels);
        if (stop == 0) {
            QVERIFY(!column);
            return;
        }
        QVERIFY(column);
        QCOMPARE(column->stop, stop);
        for (const LabelExtent& label : labels) {
            // A tab goes to the next stop strictly right of where it starts.
            const int reached = int(std::floor(label.width / column->distance)) + label.tabs;
            QCOMPARE(reached, stop);
        }
    }
};

QTEST_MAIN(TestConstants)
#include "tst_constants.moc"
