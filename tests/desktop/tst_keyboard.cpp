// Walks through the calculators and the clocks with the keyboard alone: the tool is opened from
// its slot button with the space bar, and from there only Tab, Shift+Tab, Enter, the space bar
// and Alt access keys are used. F6 and Ctrl+Tab go round the parts of the main window, and
// Ctrl+F finds a unit from every window.

#include "app/MDIForm1.h"
#include "calculators/Percentage1.h"
#include "calculators/frmLoan.h"
#include "calculators/frmNonlinearPower.h"
#include "calculators/frmSolution.h"
#include "calculators/frmTemperature.h"
#include "clocks/FunClock.h"
#include "clocks/frmTimeZoneFormat.h"
#include "clocks/frmWorldClock.h"
#include "converter/FindUnit.h"
#include "converter/GeneralConverter.h"
#include "store/Records.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "support/ToolRows.h"
#include "support/ToolWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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

QWidget* focused()
{
    return QApplication::focusWidget();
}

// Presses Tab until the control has the focus; false when it is not in the tab order.
bool tabTo(QWidget* control)
{
    for (int i = 0; i < 16 && focused() != control; ++i) {
        if (!focused())
            return false;
        if (!test::realKeyClick(Qt::Key_Tab))
            return false;
    }
    return focused() == control;
}

// Replaces the focused box's text: select all, then type.
bool retype(const QString& text)
{
    return test::realKeyClick(Qt::Key_A, Qt::ControlModifier) && test::realKeyClicks(text);
}

// The tab stop that holds the focus: an editable combo box for the box inside it.
QWidget* focusedStop()
{
    QWidget* widget = focused();
    if (widget && qobject_cast<QComboBox*>(widget->parentWidget()))
        return widget->parentWidget();
    return widget;
}

QString nameOf(const QWidget* widget)
{
    return widget ? widget->objectName() : QStringLiteral("(no focus)");
}

// From the stop that has the focus, Tab pressed once per stop visits every stop in the given
// order and comes back to the first; Shift+Tab then goes the same way backwards. Keys are
// pressed and released as a real keyboard does.
void walkRoundBothWays(const QList<QWidget*>& stops)
{
    const qsizetype start = stops.indexOf(focusedStop());
    QVERIFY2(start >= 0, qPrintable(nameOf(focusedStop())));
    const qsizetype n = stops.size();
    for (qsizetype k = 1; k <= n; ++k) {
        QVERIFY(test::realKeyClick(Qt::Key_Tab));
        QCOMPARE(nameOf(focusedStop()), nameOf(stops[(start + k) % n]));
    }
    for (qsizetype k = 1; k <= n; ++k) {
        QVERIFY(test::realKeyClick(Qt::Key_Tab, Qt::ShiftModifier));
        QCOMPARE(nameOf(focusedStop()), nameOf(stops[((start - k) % n + n) % n]));
    }
}

// The texts of every box of a window, by name.
QMap<QString, QString> boxTexts(const QWidget* window)
{
    QMap<QString, QString> texts;
    for (const QLineEdit* box : window->findChildren<QLineEdit*>())
        texts.insert(box->objectName(), box->text());
    for (const QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>())
        texts.insert(box->objectName(), box->toPlainText());
    return texts;
}

} // namespace

class TestKeyboard : public QObject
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

    void temperature()
    {
        auto* w = qobject_cast<frmTemperature*>(openFromSlot(13, Tool::Temperature));
        QVERIFY(w);
        QCOMPARE(focused(), w->C);
        QVERIFY(test::realKeyClicks(QStringLiteral("100")));
        QCOMPARE(w->F->text(), QStringLiteral("212"));
        QCOMPARE(w->R->text(), QStringLiteral("671.67"));
        QVERIFY(test::realKeyClick(Qt::Key_Tab));
        QCOMPARE(focused(), w->F);
        // Alt+K jumps to the Kelvin box and selects its text, so typing replaces it.
        QVERIFY(test::realKeyClick(Qt::Key_K, Qt::AltModifier));
        QCOMPARE(focused(), w->K);
        QVERIFY(test::realKeyClicks(QStringLiteral("0")));
        QCOMPARE(w->C->text(), QStringLiteral("-273.15"));
        QVERIFY(test::realKeyClick(Qt::Key_F, Qt::AltModifier));
        QCOMPARE(focused(), w->F);
        QVERIFY(test::realKeyClicks(QStringLiteral("-40")));
        QCOMPARE(w->C->text(), QStringLiteral("-40"));
        // R, then Close, then Clear; the space bar presses Clear.
        QVERIFY(test::realKeyClick(Qt::Key_Tab));
        QVERIFY(test::realKeyClick(Qt::Key_Tab));
        QCOMPARE(focused(), w->R);
        QVERIFY(test::realKeyClick(Qt::Key_Tab));
        QCOMPARE(focused(), w->cmdClose);
        QVERIFY(test::realKeyClick(Qt::Key_Tab));
        QCOMPARE(focused(), w->Command1);
        QVERIFY(test::realKeyClick(Qt::Key_Space));
        QCOMPARE(w->C->text(), QString());
        QCOMPARE(w->F->text(), QString());
        QVERIFY(test::realKeyClick(Qt::Key_Backtab));
        QCOMPARE(focused(), w->cmdClose);
        closeWithSpace(Tool::Temperature);
    }

    void decibels()
    {
        auto* w = qobject_cast<frmNonlinearPower*>(openFromSlot(14, Tool::DbDbm));
        QVERIFY(w);
        QCOMPARE(focused(), w->dB);
        QVERIFY(test::realKeyClicks(QStringLiteral("1000")));
        QCOMPARE(w->dBm->text(), QStringLiteral("30"));
        QVERIFY(test::realKeyClick(Qt::Key_Tab));
        QCOMPARE(focused(), w->dBm);
        QVERIFY(retype(QStringLiteral("0")));
        QCOMPARE(w->dB->text(), QStringLiteral("1"));
        QVERIFY(test::realKeyClick(Qt::Key_Tab));
        QCOMPARE(focused(), w->cmdClose);
        QVERIFY(test::realKeyClick(Qt::Key_Tab));
        QCOMPARE(focused(), w->Command2);
        QVERIFY(test::realKeyClick(Qt::Key_Space));
        QCOMPARE(w->dB->text(), QString());
        QVERIFY(test::realKeyClick(Qt::Key_Backtab));
        closeWithSpace(Tool::DbDbm);
    }

    void percentage()
    {
        auto* w = qobject_cast<Percentage1*>(openFromSlot(15, Tool::Percentage));
        QVERIFY(w);
        QCOMPARE(focused(), w->Text1[0]);
        QVERIFY(retype(QStringLiteral("Copper")));
        // Enter moves from a name to its weight and on to the next name.
        QVERIFY(test::realKeyClick(Qt::Key_Return));
        QCOMPARE(focused(), w->w1[0]);
        QVERIFY(test::realKeyClicks(QStringLiteral("3")));
        QVERIFY(test::realKeyClick(Qt::Key_Return));
        QCOMPARE(focused(), w->Text1[1]);
        QVERIFY(retype(QStringLiteral("Tin")));
        QVERIFY(test::realKeyClick(Qt::Key_Enter, Qt::KeypadModifier));
        QCOMPARE(focused(), w->w1[1]);
        QVERIFY(test::realKeyClicks(QStringLiteral("1")));
        QCOMPARE(w->w->text(), QStringLiteral("4"));
        QCOMPARE(w->c1[0]->text(), QStringLiteral("75.00%"));
        QCOMPARE(w->c1[1]->text(), QStringLiteral("25.00%"));
        QVERIFY(test::realKeyClick(Qt::Key_Backtab));
        QCOMPARE(focused(), w->Text1[1]);
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("Copper"));
    }

    void solution()
    {
        auto* w = qobject_cast<frmSolution*>(openFromSlot(16, Tool::Solution));
        QVERIFY(w);
        QCOMPARE(focused(), w->SC);
        QVERIFY(test::realKeyClicks(QStringLiteral("90")));
        // Too few values: Enter only moves on, as Tab does.
        QVERIFY(test::realKeyClick(Qt::Key_Return));
        QCOMPARE(focused(), w->FC);
        QVERIFY(test::realKeyClicks(QStringLiteral("95")));
        QVERIFY(test::realKeyClick(Qt::Key_Tab));
        QCOMPARE(focused(), w->SW);
        QVERIFY(test::realKeyClicks(QStringLiteral("100")));
        QVERIFY(test::realKeyClick(Qt::Key_Return));
        QCOMPARE(w->FW->text(), QStringLiteral("200"));
        QCOMPARE(w->DW->text(), QStringLiteral("100"));
        // Alt+L clears.
        // An access key presses its button visibly, so the click comes a moment later.
        QVERIFY(test::realKeyClick(Qt::Key_L, Qt::AltModifier));
        QTRY_COMPARE(w->SC->text(), QString());
        QCOMPARE(w->FW->text(), QString());
        // The options are reached with Tab after the buttons, the arrow keys choose between them.
        QVERIFY(tabTo(w->optSolvent));
        QVERIFY(test::realKeyClick(Qt::Key_Down));
        QVERIFY(w->optSolute->isChecked());
        QCOMPARE(w->SC1->text(), QStringLiteral("Starting Solute (A) Concentration (%)"));
    }

    void loan()
    {
        auto* w = qobject_cast<frmLoan*>(openFromSlot(17, Tool::Loan));
        QVERIFY(w);
        QCOMPARE(focused(), w->P);
        QVERIFY(test::realKeyClicks(QStringLiteral("10000")));
        // One value: Enter moves on and the amount shows as money.
        QVERIFY(test::realKeyClick(Qt::Key_Return));
        QCOMPARE(focused(), w->R);
        QCOMPARE(w->P->text(), QStringLiteral("$10,000.00"));
        QVERIFY(test::realKeyClicks(QStringLiteral("5")));
        // The term's options come before its box; the arrow keys choose, Tab goes on.
        QVERIFY(test::realKeyClick(Qt::Key_Tab));
        QCOMPARE(focused(), w->OptionYear);
        QVERIFY(test::realKeyClick(Qt::Key_Tab));
        QCOMPARE(focused(), w->Y);
        QVERIFY(test::realKeyClicks(QStringLiteral("1")));
        // Three values: Enter in the term computes the payment and moves on to it.
        QVERIFY(test::realKeyClick(Qt::Key_Return));
        QCOMPARE(w->M->text(), QStringLiteral("$856.07"));
        QCOMPARE(focused(), w->M);
        // Alt+L clears, Alt+E closes.
        QVERIFY(test::realKeyClick(Qt::Key_L, Qt::AltModifier));
        QTRY_COMPARE(w->P->text(), QString());
        QCOMPARE(w->M->text(), QString());
        QPointer<QWidget> window = w;
        QVERIFY(test::realKeyClick(Qt::Key_E, Qt::AltModifier));
        QTRY_VERIFY(!window);
    }

    // Every tool opens with the focus in its first entry box, ready for typing.
    void toolsOpenWithTheFocusInTheirFirstBox_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<Tool>("tool");
        QTest::addColumn<QString>("box");
        QTest::newRow("temperature") << 13 << Tool::Temperature << "C";
        QTest::newRow("dB-dBm") << 14 << Tool::DbDbm << "dB";
        QTest::newRow("percentage") << 15 << Tool::Percentage << "Text1(0)";
        QTest::newRow("solution") << 16 << Tool::Solution << "SC";
        QTest::newRow("loan") << 17 << Tool::Loan << "P";
        QTest::newRow("personal clock") << 20 << Tool::FunClock << "txtName";
    }
    void toolsOpenWithTheFocusInTheirFirstBox()
    {
        QFETCH(int, slot);
        QFETCH(Tool, tool);
        QFETCH(QString, box);
        QWidget* window = openFromSlot(slot, tool);
        QVERIFY(window);
        QVERIFY(focused());
        QCOMPARE(focused()->window(), window);
        QCOMPARE(focused()->objectName(), box);
        QVERIFY(qobject_cast<QLineEdit*>(focused()));
    }

    // Both clocks with the keyboard alone: from the personal clock to the world clock and
    // round every stop of each, by Tab and by Shift+Tab, with no stop that keeps the focus.
    void clocks()
    {
        auto* personal = qobject_cast<FunClock*>(openFromSlot(20, Tool::FunClock));
        QVERIFY(personal);
        walkRoundBothWays({personal->txtName, personal->txtDate, personal->txtTime,
                           personal->Command1, personal->Command2, personal->cmdClose});
        if (QTest::currentTestFailed())
            return;

        // The World Clock button, pressed with the space bar, opens the world clock.
        while (focused() != personal->Command2)
            QVERIFY(test::realKeyClick(Qt::Key_Tab));
        QVERIFY(test::realKeyClick(Qt::Key_Space));
        auto* world = qobject_cast<frmWorldClock*>(m_main->toolWindow(Tool::WorldClock));
        QVERIFY(world);
        QTRY_COMPARE(QApplication::activeWindow(), world);
        QList<QWidget*> zones{world->CurrentTimeZone};
        for (QComboBox* zone : world->TimeZone)
            zones << zone;
        walkRoundBothWays(zones);
        if (QTest::currentTestFailed())
            return;

        // A zone typed wrongly brings up the format window; its OK, pressed with the space bar,
        // leads back to the world clock, where the walk goes on from the box that was left.
        while (focusedStop() != world->TimeZone[4])
            QVERIFY(test::realKeyClick(Qt::Key_Tab));
        const QString before = world->TimeZone[4]->currentText();
        QVERIFY(test::realKeyClick(Qt::Key_A, Qt::ControlModifier));
        QVERIFY(test::realKeyClicks(QStringLiteral("GMT")));
        QVERIFY(test::realKeyClick(Qt::Key_Tab));
        QPointer<frmTimeZoneFormat> format = world->formatWindow();
        QVERIFY(format);
        QTRY_COMPARE(QApplication::activeWindow(), format.data());
        QCOMPARE(focused(), format->Command1);
        QVERIFY(test::realKeyClick(Qt::Key_Space));
        QTRY_VERIFY(!format);
        QTRY_COMPARE(QApplication::activeWindow(), world);
        QCOMPARE(world->TimeZone[4]->currentText(), before);
        walkRoundBothWays(zones);
        if (QTest::currentTestFailed())
            return;

        // The world clock is closed by its title bar's close box; back in the personal clock,
        // Alt+E closes it.
        world->close();
        personal->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), personal);
        QPointer<QWidget> personalWindow = personal;
        QVERIFY(test::realKeyClick(Qt::Key_E, Qt::AltModifier));
        QTRY_VERIFY(!personalWindow);
    }

    void converterSheet()
    {
        // Keys as a keyboard sends them: each release lands where its press left the focus.
        const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            return test::realKeyClick(k, m);
        };
        const auto backtab = [&key] { return key(Qt::Key_Tab, Qt::ShiftModifier); };
        m_data.setConverterTitle(7, QStringLiteral("Mass"), QStringLiteral("0"));
        m_data.setUnit(7, 0, QStringLiteral("1"), QStringLiteral("kilogram"), QStringLiteral("1"));
        m_data.setUnit(7, 1, QStringLiteral("1"), QStringLiteral("gram"), QStringLiteral("1000"));
        m_data.setUnit(7, 2, QStringLiteral("1"), QStringLiteral("tonne"), QStringLiteral("0.001"));
        QPushButton* slot = m_main->slotButton(7);
        slot->setFocus(Qt::TabFocusReason);
        QCOMPARE(focused(), slot);
        QVERIFY(key(Qt::Key_Space));
        GeneralConverter* sheet = m_main->converterSheet();
        QVERIFY(sheet);
        QCOMPARE(focused(), sheet->Conversn[0]);

        // Normal mode: typing converts, moving on converts nothing, Shift+Tab leaves the first
        // value box for the title row and Tab comes back.
        QVERIFY(test::realKeyClicks(QStringLiteral("1")));
        QCOMPARE(sheet->Conversn[1]->text(), QStringLiteral("1,000"));
        QVERIFY(key(Qt::Key_Tab));
        QVERIFY(key(Qt::Key_Return));
        QCOMPARE(focused(), sheet->Conversn[2]);
        QCOMPARE(sheet->Conversn[0]->text(), QStringLiteral("1"));
        QCOMPARE(sheet->Conversn[2]->text(), QStringLiteral("0"));
        QVERIFY(backtab() && backtab());
        QCOMPARE(focused(), sheet->Conversn[0]);
        QVERIFY(backtab());
        QCOMPARE(focused(), sheet->Command4);
        QVERIFY(key(Qt::Key_Tab));
        QCOMPARE(focused(), sheet->Conversn[0]);
        QVERIFY(backtab() && backtab());
        QCOMPARE(focused(), sheet->Combo1);
        QVERIFY(backtab());
        QCOMPARE(focused(), sheet->Command3);
        QVERIFY(backtab());
        QCOMPARE(focused(), sheet->Command1);
        QCOMPARE(sheet->Conversn[1]->text(), QStringLiteral("1,000"));

        // Configure mode: from the button bar through the title row into the rows and back.
        QVERIFY(key(Qt::Key_Space));
        QVERIFY(sheet->isConfigureMode());
        QCOMPARE(focused(), sheet->Command1);
        for (QWidget* next : QList<QWidget*>{sheet->Command8, sheet->Command2, sheet->Command6,
                                             sheet->Command5, sheet->Command3, sheet->UnitTitle}) {
            QVERIFY(key(Qt::Key_Tab));
            QCOMPARE(focused(), next);
        }
        QVERIFY(test::realKeyClicks(QStringLiteral("Weight")));
        QCOMPARE(m_main->slotButton(7)->text(), QStringLiteral("Weight"));
        QVERIFY(key(Qt::Key_Return));
        QCOMPARE(focused(), sheet->Combo1);
        QVERIFY(key(Qt::Key_Tab));
        QCOMPARE(focused(), sheet->Command4);
        QVERIFY(key(Qt::Key_Tab));
        QCOMPARE(focused(), sheet->Check1[0]);
        QVERIFY(key(Qt::Key_Tab));
        QCOMPARE(focused(), sheet->UnitName[0]);
        QVERIFY(test::realKeyClicks(QStringLiteral("kg")));
        QVERIFY(key(Qt::Key_Return));
        QCOMPARE(focused(), sheet->UnitFactor[0]);
        QVERIFY(key(Qt::Key_Tab));
        QCOMPARE(focused(), sheet->Check1[1]);
        // The space bar hides the gram, Shift+Tab goes back over the rows to the title row.
        QVERIFY(key(Qt::Key_Space));
        QVERIFY(!sheet->Check1[1]->isChecked());
        for (QWidget* previous :
             QList<QWidget*>{sheet->UnitFactor[0], sheet->UnitName[0], sheet->Check1[0],
                             sheet->Command4, sheet->Combo1, sheet->UnitTitle, sheet->Command3,
                             sheet->Command5, sheet->Command6, sheet->Command2}) {
            QVERIFY(backtab());
            QCOMPARE(focused(), previous);
        }
        // Save with the space bar, then Finish Config.
        QVERIFY(key(Qt::Key_Space));
        QCOMPARE(m_data.record(rec::kConverterTitle(7)).mid(2, 6), QByteArray("Weight"));
        QCOMPARE(m_data.record(rec::kConverterUnit(7, 0)).left(4), QByteArray("1 kg"));
        QCOMPARE(m_data.record(rec::kConverterUnit(7, 1)).left(6), QByteArray("0 gram"));
        QVERIFY(backtab() && backtab());
        QCOMPARE(focused(), sheet->Command1);
        QVERIFY(key(Qt::Key_Space));
        QVERIFY(!sheet->isConfigureMode());
        QCOMPARE(sheet->UnitName[1]->text(), QStringLiteral("tonne"));
        QVERIFY(key(Qt::Key_Tab));
        QCOMPARE(focused(), sheet->Command3);
    }

    // The main window starts with the keyboard at its first slot; F6 and Ctrl+Tab go on to the
    // group buttons, the toolbar and the open sheet, Shift with them back, each part where the
    // keyboard last was in it or else at its first control that takes Tab.
    void partsOfTheMainWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("forward");
        QTest::newRow("F6") << int(Qt::Key_F6) << int(Qt::NoModifier) << true;
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << true;
        QTest::newRow("Shift+F6") << int(Qt::Key_F6) << int(Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+Shift+Tab")
            << int(Qt::Key_Tab) << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
    }
    void partsOfTheMainWindow()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, forward);
        const auto press = [&] {
            return test::realKeyClick(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        };
        QCOMPARE(nameOf(focused()), nameOf(m_main->slotButton(1)));
        QWidget* area = toolbarButton("Area");
        QVERIFY(area);

        // Without a sheet: the slots, the groups (Unit 1 is the disabled one), the toolbar.
        QList<QWidget*> parts{m_main->slotButton(1), m_main->groupButton(2), area};
        walkParts(parts, press, forward);
        if (QTest::currentTestFailed())
            return;

        // The first slot opens its converter and stays disabled; the sheet joins the round with
        // the focus in its first value box, and the slot panel now starts at the second slot.
        m_data.setConverterTitle(1, QStringLiteral("Area"), QStringLiteral("0"));
        m_data.setUnit(1, 0, QStringLiteral("1"), QStringLiteral("m2"), QStringLiteral("1"));
        QVERIFY(test::realKeyClick(Qt::Key_Space));
        GeneralConverter* sheet = m_main->converterSheet();
        QVERIFY(sheet);
        QCOMPARE(focused(), sheet->Conversn[0]);
        parts = {sheet->Conversn[0], m_main->slotButton(2), m_main->groupButton(2), area};
        walkParts(parts, press, forward);
    }

    // The toolbar is reached with F6 and walked with the arrow keys; the space bar presses it.
    void toolbarByKeyboard()
    {
        QVERIFY(test::realKeyClick(Qt::Key_F6));
        QVERIFY(test::realKeyClick(Qt::Key_F6));
        QCOMPARE(focused(), toolbarButton("Area"));
        QVERIFY(test::realKeyClick(Qt::Key_Right));
        QCOMPARE(focused(), toolbarButton("Density"));
        QVERIFY(test::realKeyClick(Qt::Key_Space));
        QVERIFY(m_main->converterSheet());
        QCOMPARE(m_main->converterNumber(), 2);
    }

    // Ctrl+F6 goes from one child window of the main window to the next, Ctrl+Shift+F6 back.
    void childWindowsByCtrlF6()
    {
        QVERIFY(test::realKeyClick(Qt::Key_Space));
        GeneralConverter* sheet = m_main->converterSheet();
        QVERIFY(sheet);
        m_main->slotButton(21)->setFocus(Qt::TabFocusReason);
        QVERIFY(test::realKeyClick(Qt::Key_Space));
        QWidget* about = m_main->toolWindow(Tool::About);
        QVERIFY(about);
        QTRY_VERIFY(about->isAncestorOf(focused()));
        QVERIFY(test::realKeyClick(Qt::Key_F6, Qt::ControlModifier));
        QVERIFY(sheet->isAncestorOf(focused()));
        QVERIFY(test::realKeyClick(Qt::Key_F6, Qt::ControlModifier));
        QVERIFY(about->isAncestorOf(focused()));
        QVERIFY(test::realKeyClick(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier));
        QVERIFY(sheet->isAncestorOf(focused()));
    }

    // In normal mode Tab passes over the rows below the last unit, which show nothing; in
    // configure mode every row is a stop, for a unit to be added.
    void sheetTabStops_data()
    {
        QTest::addColumn<bool>("configure");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("to");
        QTest::newRow("normal: from the last unit to the buttons")
            << false << "Conversn(2)" << true << "Command1";
        QTest::newRow("normal: from the buttons back to the last unit")
            << false << "Command1" << false << "Conversn(2)";
        QTest::newRow("configure: from the last unit into the empty row")
            << true << "UnitFactor(2)" << true << "Check1(3)";
        QTest::newRow("configure: from the buttons back to the last row")
            << true << "Command1" << false << "UnitFactor(48)";
    }
    void sheetTabStops()
    {
        QFETCH(bool, configure);
        QFETCH(QString, from);
        QFETCH(bool, forward);
        m_data.setConverterTitle(7, QStringLiteral("Mass"), QStringLiteral("0"));
        m_data.setUnit(7, 0, QStringLiteral("1"), QStringLiteral("kilogram"), QStringLiteral("1"));
        m_data.setUnit(7, 1, QStringLiteral("1"), QStringLiteral("gram"), QStringLiteral("1000"));
        m_data.setUnit(7, 2, QStringLiteral("1"), QStringLiteral("tonne"), QStringLiteral("0.001"));
        m_main->slotButton(7)->setFocus(Qt::TabFocusReason);
        QVERIFY(test::realKeyClick(Qt::Key_Space));
        GeneralConverter* sheet = m_main->converterSheet();
        QVERIFY(sheet);
        if (configure) {
            test::realClick(sheet->Command1);
            QVERIFY(sheet->isConfigureMode());
        }
        auto* start = sheet->findChild<QWidget*>(from);
        QVERIFY(start);
        start->setFocus(Qt::TabFocusReason);
        QCOMPARE(focused(), start);
        QVERIFY(test::realKeyClick(Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier));
        QTEST(nameOf(focused()), "to");
    }

    // Ctrl+F opens the finder from every window, and what is typed next goes into the finder,
    // not into the box that had the focus.
    void findFromEveryWindow_data()
    {
        test::addTopLevelToolRows();
        QTest::newRow("About, inside the main window") << Tool::About;
    }
    void findFromEveryWindow()
    {
        QFETCH(Tool, tool);
        QWidget* window = m_main->openTool(tool);
        QVERIFY(test::makeActive(window));
        QVERIFY(focused());
        QCOMPARE(focused()->window(), window->window());
        const QMap<QString, QString> before = boxTexts(window);
        QVERIFY(test::realKeyClick(Qt::Key_F, Qt::ControlModifier));
        auto* finder = qobject_cast<FindUnit*>(m_main->toolWindow(Tool::Finder));
        QVERIFY(finder);
        QTRY_COMPARE(QApplication::activeWindow(), finder);
        QVERIFY(test::realKeyClicks(QStringLiteral("psi")));
        QCOMPARE(finder->FindText->text(), QStringLiteral("psi"));
        QCOMPARE(boxTexts(window), before);
    }

private:
    QWidget* toolbarButton(const char* key) const
    {
        auto* action = m_main->Toolbar1->findChild<QAction*>(QString::fromLatin1(key));
        return action ? m_main->Toolbar1->widgetForAction(action) : nullptr;
    }

    // From parts[0], which has the focus, the key goes round the parts once, forward or back.
    template <typename Press>
    void walkParts(const QList<QWidget*>& parts, const Press& press, bool forward)
    {
        QCOMPARE(nameOf(focused()), nameOf(parts[0]));
        const qsizetype n = parts.size();
        for (qsizetype k = 1; k <= n; ++k) {
            QVERIFY(press());
            const qsizetype i = forward ? k % n : (n - k % n) % n;
            QCOMPARE(nameOf(focused()), nameOf(parts[i]));
        }
    }

    // Tabs to a slot button of the main window and presses it with the space bar.
    QWidget* openFromSlot(int slot, Tool tool)
    {
        QPushButton* button = m_main->slotButton(slot);
        button->setFocus(Qt::TabFocusReason);
        if (focused() != button)
            return nullptr;
        if (!test::realKeyClick(Qt::Key_Space))
            return nullptr;
        QWidget* window = m_main->toolWindow(tool);
        return test::makeActive(window) ? window : nullptr;
    }

    // Presses the focused Close button with the space bar and checks the window is gone.
    void closeWithSpace(Tool tool)
    {
        QPointer<QWidget> window = m_main->toolWindow(tool);
        QVERIFY(window);
        QVERIFY(test::realKeyClick(Qt::Key_Space));
        QTRY_VERIFY(!window);
    }

    test::TestDataFile m_data;
    std::unique_ptr<MDIForm1> m_main;
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
