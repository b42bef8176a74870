// Every control a user can reach with Tab has a name that a screen reader can speak.

#include "app/MDIForm1.h"
#include "calculators/Percentage1.h"
#include "calculators/frmLoan.h"
#include "calculators/frmSolution.h"
#include "calculators/frmTemperature.h"
#include "clocks/frmWorldClock.h"
#include "converter/GeneralConverter.h"
#include "support/TestSupport.h"
#include "support/ToolRows.h"
#include "support/ToolWindows.h"
#include "ui/AccessibleNames.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace crvn;

namespace
{

QString spoken(QWidget* widget)
{
    // An editable combo box speaks its text as its name on Linux; its own name goes with it.
    if (qobject_cast<QComboBox*>(widget))
        return widget->accessibleName();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_main = test::shownMainWindow(m_data);
        QVERIFY(m_main);
    }
    void cleanup() { m_main.reset(); }

    void spokenNames_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("access key") << "C&lear"
                                    << "Clear";
        QTest::newRow("leading blank and key") << " &Celsius ('C)"
                                               << "Celsius ('C)";
        QTest::newRow("doubled ampersand") << "Salt && Pepper"
                                           << "Salt & Pepper";
        QTest::newRow("key at the end") << "Save&"
                                        << "Save";
        QTest::newRow("inner blanks") << "  Total   Weight "
                                      << "Total Weight";
        QTest::newRow("empty") << ""
                               << "";
    }
    void spokenNames()
    {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QCOMPARE(spokenName(caption), name);
    }

    // Walks the window's whole tab chain: each stop must have a name.
    void everyTabStopIsNamed_data()
    {
        test::addTopLevelToolRows();
        QTest::newRow("about") << Tool::About;
        QTest::newRow("group renaming") << Tool::GroupRenaming;
        QTest::newRow("finder") << Tool::Finder;
    }
    void everyTabStopIsNamed()
    {
        QFETCH(Tool, tool);
        QWidget* window = m_main->openTool(tool);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        int stops = 0;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window) || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
                continue;
            // The parts inside a composite control speak for it.
            if (qobject_cast<QComboBox*>(w->parentWidget()))
                continue;
            ++stops;
            QVERIFY2(!spoken(w).trimmed().isEmpty(), qPrintable(w->objectName()));
        }
        QVERIFY(stops > 0);
    }

    void inputsAreNamedByTheirHeadings()
    {
        auto* temperature = qobject_cast<frmTemperature*>(m_main->openTool(Tool::Temperature));
        QVERIFY(temperature);
        QCOMPARE(spoken(temperature->C), QStringLiteral("Celsius ('C)"));
        QCOMPARE(spoken(temperature->R), QStringLiteral("Rankine ('R)"));

        auto* loan = qobject_cast<frmLoan*>(m_main->openTool(Tool::Loan));
        QVERIFY(loan);
        QCOMPARE(spoken(loan->P), QStringLiteral("Amount of Loan ($)"));
        QCOMPARE(spoken(loan->M), QStringLiteral("Monthly Payment ($)"));

        auto* percentage = qobject_cast<Percentage1*>(m_main->openTool(Tool::Percentage));
        QVERIFY(percentage);
        QCOMPARE(spoken(percentage->w1[11]), QStringLiteral("Component 12 weight (pts)"));
        QCOMPARE(spoken(percentage->w), QStringLiteral("Total Weight"));

        auto* world = qobject_cast<frmWorldClock*>(m_main->openTool(Tool::WorldClock));
        QVERIFY(world);
        QCOMPARE(spoken(world->TimeZone[9]), QStringLiteral("Time zone 10"));
    }

    // The solution window's headings change with the option; the boxes' names follow them.
    void solutionNamesFollowTheOption()
    {
        auto* w = qobject_cast<frmSolution*>(m_main->openTool(Tool::Solution));
        QVERIFY(w);
        QCOMPARE(spoken(w->SC), QStringLiteral("Starting Solvent (B) Concentration (%)"));
        w->optSolute->click();
        QCOMPARE(spoken(w->SC), QStringLiteral("Starting Solute (A) Concentration (%)"));
        QCOMPARE(spoken(w->DW), QStringLiteral("Solvent (B) Needed to Dilute (parts)"));
    }

    // The sheet's boxes are named after the units that loading puts into their rows.
    void converterRowsAreNamedByTheirUnits()
    {
        test::TestDataFile data;
        data.setConverterTitle(13, QStringLiteral("Length"));
        data.setUnit(13, 0, QStringLiteral("1"), QStringLiteral("Meter"), QStringLiteral("1"));
        data.setUnit(13, 1, QStringLiteral("1"), QStringLiteral("Foot"), QStringLiteral("3.28084"));
        data.setConverterTitle(14, QStringLiteral("Mass"));
        data.setUnit(14, 0, QStringLiteral("1"), QStringLiteral("Kilogram"), QStringLiteral("1"));
        m_main = test::shownMainWindow(data);
        QVERIFY(m_main);
        m_main->groupButton(2)->click();
        m_main->slotButton(1)->click();
        GeneralConverter* sheet = m_main->converterSheet();
        QVERIFY(sheet);
        QCOMPARE(spoken(sheet->Conversn[0]), QStringLiteral("Meter"));
        QCOMPARE(spoken(sheet->Conversn[1]), QStringLiteral("Foot"));
        QCOMPARE(spoken(sheet->UnitFactor[1]), QStringLiteral("Foot factor"));
        QCOMPARE(spoken(sheet->Check1[1]), QStringLiteral("Show Foot"));
        QCOMPARE(spoken(sheet->UnitName[1]), QStringLiteral("Unit 2 name"));
        QCOMPARE(spoken(sheet->Conversn[2]), QStringLiteral("Unit 3"));
        // Another converter renames the rows; a row it leaves empty goes back to its number.
        m_main->slotButton(2)->click();
        QCOMPARE(spoken(sheet->Conversn[0]), QStringLiteral("Kilogram"));
        QCOMPARE(spoken(sheet->Conversn[1]), QStringLiteral("Unit 2"));
        QVERIFY(!spoken(sheet->Combo1).isEmpty());
    }

private:
    test::TestDataFile m_data;
    std::unique_ptr<MDIForm1> m_main;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
