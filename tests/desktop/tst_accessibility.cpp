// Every control a user can reach with Tab has a name that a screen reader can speak.

#include "app/MDIForm1.h"
#include "app/ToolTable.h"
#include "calculators/Percentage1.h"
#include "calculators/frmLoan.h"
#include "calculators/frmSolution.h"
#include "calculators/frmTemperature.h"
#include "clocks/frmWorldClock.h"
#include "converter/FindUnit.h"
#include "converter/GeneralConverter.h"
#include "support/RealInput.h"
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
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace crvn;

namespace
{

QString spoken(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The roles a user acts on; each of them must have a name to be spoken.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::ScrollBar:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::SpinBox:
    case QAccessible::ButtonMenu:
        return true;
    default:
        return false;
    }
}

// The controls of a window's accessibility tree that a screen reader presents (the invisible
// ones it leaves out), each as "name (role)" or "<no name> (role) objectName" when unnamed.
void walk(QAccessibleInterface* node, QStringList& unnamed, QStringList& shown, int depth = 0)
{
    if (!node || depth > 30 || node->state().invisible)
        return;
    // The scroll bars of a scrolled box are its parts, which it speaks for.
    if (QObject* object = node->object();
        object && object->parent() &&
        object->parent()->objectName().startsWith(QLatin1String("qt_scrollarea_")))
        return;
    const QString name = node->text(QAccessible::Name);
    if (isControl(node->role())) {
        QObject* object = node->object();
        const QString objectName = object ? object->objectName() : QString();
        shown << name;
        if (name.trimmed().isEmpty())
            unnamed << QStringLiteral("<no name> (role %1) %2 in %3")
                           .arg(int(node->role()))
                           .arg(objectName, object && object->parent()
                                                ? object->parent()->objectName()
                                                : QString());
    }
    // The rows of a list speak their own text; the walk stops at the list.
    if (node->role() == QAccessible::List || node->role() == QAccessible::Table)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), unnamed, shown, depth + 1);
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

    // Each window is a dialog or a frame to a screen reader, named by its title; a plain
    // widget would be a "filler" that a screen reader does not present as a window.
    void windowsHaveAWindowRole_data()
    {
        QTest::addColumn<Tool>("tool");
        QTest::addColumn<int>("role");
        for (const ToolRow& row : toolTable()) {
            if (const test::ToolOpening& opening = test::toolOpening(row.tool);
                opening.size.isValid() && !opening.childWindow)
                QTest::addRow("tool %d", int(row.tool)) << row.tool << int(QAccessible::Dialog);
        }
        QTest::newRow("main window") << Tool::Calculator << int(QAccessible::Window);
    }
    void windowsHaveAWindowRole()
    {
        QFETCH(Tool, tool);
        QFETCH(int, role);
        QWidget* window = tool == Tool::Calculator ? m_main.get() : m_main->openTool(tool);
        QVERIFY(window);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window);
        QVERIFY(iface);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), window->windowTitle());
        QVERIFY(!window->windowTitle().isEmpty());
    }

    // A walk of each window's accessibility tree: every control it presents has a name, none
    // is named by its design name or a mere "X", and the sheet's hidden Enter button is left out.
    void everyPresentedControlIsNamed_data()
    {
        QTest::addColumn<Tool>("tool");
        for (const ToolRow& row : toolTable()) {
            if (test::toolOpening(row.tool).size.isValid())
                QTest::addRow("tool %d", int(row.tool)) << row.tool;
        }
        QTest::newRow("main window with the sheet") << Tool::Calculator;
    }
    void everyPresentedControlIsNamed()
    {
        QFETCH(Tool, tool);
        test::TestDataFile data;
        data.setConverterTitle(13, QStringLiteral("Length"));
        data.setUnit(13, 0, QStringLiteral("1"), QStringLiteral("Meter"), QStringLiteral("1"));
        m_main = test::shownMainWindow(data);
        QVERIFY(m_main);
        QWidget* window = m_main.get();
        if (tool == Tool::Calculator) {
            test::realClick(m_main->groupButton(2));
            test::realClick(m_main->slotButton(1));
            QVERIFY(m_main->converterSheet());
        } else {
            window = m_main->openTool(tool)->window();
        }
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QStringList unnamed;
        QStringList shown;
        walk(QAccessible::queryAccessibleInterface(window), unnamed, shown);
        QVERIFY(!shown.isEmpty());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        for (const QString& name : shown) {
            QVERIFY2(name.size() > 1, qPrintable(name));
            QVERIFY2(!QRegularExpression(QStringLiteral("^Command\\d+$")).match(name).hasMatch(),
                     qPrintable(name));
        }
    }

    // The controls whose names the tree walk cannot judge: each is named for what it does.
    void controlsAreNamedByTheirMeaning()
    {
        test::TestDataFile data;
        data.setConverterTitle(13, QStringLiteral("Length"));
        data.setUnit(13, 0, QStringLiteral("1"), QStringLiteral("Meter"), QStringLiteral("1"));
        m_main = test::shownMainWindow(data);
        QVERIFY(m_main);
        const auto toolbarName = [this](const char* key) {
            auto* action = m_main->Toolbar1->findChild<QAction*>(QLatin1String(key));
            return action ? spoken(m_main->Toolbar1->widgetForAction(action)) : QString();
        };
        QCOMPARE(toolbarName("MyClock"), QStringLiteral("My Fun Clock"));
        QCOMPARE(toolbarName("WorldClock"), QStringLiteral("World Clock"));
        QCOMPARE(toolbarName("dB"), QStringLiteral("dB-dBm"));
        QCOMPARE(toolbarName("Mass"), QStringLiteral("Mass, Weight"));

        test::realClick(m_main->groupButton(2));
        test::realClick(m_main->slotButton(1));
        GeneralConverter* sheet = m_main->converterSheet();
        QVERIFY(sheet);
        QCOMPARE(spoken(sheet), QStringLiteral("Length"));
        QCOMPARE(spoken(sheet->Command4), QStringLiteral("Close converter"));
        QCOMPARE(spoken(sheet->VScroll1), QStringLiteral("Scroll the units"));
        QCOMPARE(spoken(sheet->Combo1), QStringLiteral("Decimal"));
        QVERIFY(QAccessible::queryAccessibleInterface(sheet->Command7)->state().invisible);
        // The sheet's name follows the title as it is typed in configure mode.
        test::realClick(sheet->Command1);
        QVERIFY(test::typeInto(sheet->UnitTitle, QStringLiteral("Lengths")));
        QCOMPARE(spoken(sheet), QStringLiteral("Lengths"));

        auto* finder = qobject_cast<FindUnit*>(m_main->openTool(Tool::Finder));
        QVERIFY(finder);
        const auto clear = finder->FindText->findChildren<QToolButton*>();
        QVERIFY(!clear.isEmpty());
        for (QToolButton* button : clear)
            QCOMPARE(spoken(button), QStringLiteral("Clear"));
    }

    // A list with nothing found says so to a screen reader, on the box that holds the focus.
    void anEmptyFinderListIsAnnounced()
    {
        auto* finder = qobject_cast<FindUnit*>(m_main->openTool(Tool::Finder));
        QVERIFY(finder);
        QVERIFY(test::makeActive(finder));
        QVERIFY(test::realKeyClicks(QStringLiteral("zorkmid")));
        const QString nothing = QStringLiteral("No unit matches \"zorkmid\"");
        QCOMPARE(
            QAccessible::queryAccessibleInterface(finder->FindText)->text(QAccessible::Description),
            nothing);
        QCOMPARE(finder->FindResults->accessibleDescription(), nothing);
        // A match takes the announcement back.
        QVERIFY(test::realKeyClick(Qt::Key_A, Qt::ControlModifier));
        QVERIFY(test::realKeyClicks(QStringLiteral("loan")));
        QVERIFY(finder->FindText->accessibleDescription().isEmpty());
    }

private:
    test::TestDataFile m_data;
    std::unique_ptr<MDIForm1> m_main;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
