#pragma once

#include "converter/ConverterMath.h"
#include "converter/ConverterSheet.h"
#include "core/Recovery.h"
#include "ui/Tool.h"
#include "ui/WindowSupport.h"

#include <QColor>
#include <QMdiSubWindow>
#include <QPoint>

#include <array>
#include <optional>

namespace crvn
{
class DataFile;
}
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// The converter sheet: one borderless child window of the main frame in which every
// table-driven converter is shown, converted, configured and saved. Opening another converter
// refills the same sheet. What it shows lives in its model, crvn::converter::ConverterSheet: the
// handlers read a control, tell the model and show the model again.
class GeneralConverter : public QMdiSubWindow
{
    Q_OBJECT

public:
    static constexpr int kRows = crvn::converter::kRowCount;

    // Creation: lays out the sheet for the size of the main window (frame), which takes it into
    // its client area, and fills it once from the converter's block.
    GeneralConverter(QWidget* frame, crvn::DataFile& file, int converter);

    // Fills the sheet from the converter's block; the sheet shows that converter from now on.
    void LoadConverter(int converter);
    int converterNumber() const { return m_sheet.converter(); }
    // Re-lays the sheet for the main window's size (twips), as the main window's resize rules do.
    void Relayout(int mainWidth, int mainHeight);

    // Puts the focus, its text selected, in the box of the row that shows a unit (0..48), the
    // row scrolled into sight: its value box, or in configure mode its factor box. A unit the
    // sheet leaves out, or -1, gets the box the sheet itself would give the focus first.
    void focusUnit(int unit);

    bool isConfigureMode() const { return m_sheet.isConfiguring(); }
    // What the sheet holds: the main window may ask it, say, whether configure mode holds
    // unsaved edits or an import before it reloads or closes the sheet.
    const crvn::converter::ConverterSheet& model() const { return m_sheet; }
    // The rows panel's top in twips (the sheet's own coordinates).
    int panelTopTwips() const { return m_panelTop; }

    // Before the sheet closes or another converter replaces what it shows: in configure mode
    // with edits or an import that the records do not hold, asks whether to save them. Save
    // stores them; Discard puts the stored converter back on the sheet (and its title on its
    // slot). False when the user cancels, or the save did not reach the disk.
    bool offerToSaveEdits();
    // What that question would offer to save, or nothing: the converter as the sheet shows it in
    // configure mode.
    std::optional<crvn::recovery::SheetEdits> unsavedEdits() const;
    // Puts kept edits back on the sheet, which shows their converter: configure mode, the edits
    // unsaved as an import's are, until Save, "Finish Config." or Cancel.
    void restoreEdits(const crvn::converter::ConverterText& text);
    // From now on a close asks nothing and keeps nothing: the program is ending and has kept the
    // edits elsewhere.
    void closeWithoutAsking() { m_closeWithoutAsking = true; }

    // Handlers.
    void Conversn_KeyUp(int index);
    void Conversn_Change(int index);
    void Conversn_GotFocus(int index);
    void UnitName_Change(int index);
    void UnitName_GotFocus(int index);
    void UnitFactor_GotFocus(int index);
    void UnitFactor_Change(int index);
    void Check1_Click(int index);
    void UnitTitle_GotFocus();
    void UnitTitle_Change();
    void Combo1_Change();
    void Combo1_Click();
    void VScroll1_Change();
    void Command1_Click(); // "Configure" / "Finish Config."
    void Command2_Click(); // "Save"
    void Command3_Click(); // "Close"
    void Command4_Click(); // "X"
    void Command5_Click(); // "Cancel"
    void Command6_Click(); // "Clear"
    void Command7_Click(); // Enter as Tab
    void Command8_Click(); // "Button"
    void UnitTitle_ContextMenu(const QPoint& pos);
    void ExportConverter_Click(); // "Export Converter…"
    void ImportConverter_Click(); // "Import Converter…", configure mode only

    // Controls.
    QWidget* Form = nullptr; // the client area holding every control
    QWidget* Picture5 = nullptr;
    QLineEdit* UnitTitle = nullptr;
    QWidget* Picture4 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command4 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QWidget* Picture1 = nullptr; // rows panel
    QWidget* Picture2 = nullptr; // button bar
    QPushButton* Command1 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command3 = nullptr;
    QWidget* Picture3 = nullptr; // strip below the button bar
    QPushButton* Command7 = nullptr;
    QLineEdit* DecimalPoint1 = nullptr;
    std::array<QCheckBox*, kRows> Check1{};
    std::array<QLineEdit*, kRows> UnitName{};
    std::array<QLineEdit*, kRows> UnitFactor{};
    std::array<QLineEdit*, kRows> Conversn{};
    QAction* ExportConverter = nullptr;
    QAction* ImportConverter = nullptr;

signals:
    // The title box changed: the main window shows the title on the converter's slot.
    void titleEdited(const QString& title);
    // The sheet closed.
    void closed();
    // "Button" asks for the group renaming.
    void toolRequested(Tool tool);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void connectControls();
    void chainTabOrder();
    void applyLayout(const crvn::converter::SheetLayout& layout);
    void placeSheet();
    void movePanel(int top);
    void ensureRowVisible(int row);
    void stepFromRows(int action);
    void scrollValueToRows();
    // The controls Tab and Shift+Tab go through, in order; each stop counts only while it
    // takes the focus by Tab, shows and is enabled.
    QList<QWidget*> tabChain() const;

    // The one way the model reaches the screen: every control shows what the model holds.
    void showSheet();
    void showMode();
    void showRow(int r);
    // Saves the converter on screen; false when it is not on disk (the user has been told).
    bool saveSheet();
    void SelectDecimalFormat();

    crvn::DataFile& m_file;
    crvn::converter::ConverterSheet m_sheet;
    std::optional<crvn::converter::ConverterSheet::Mode> m_shownMode; // none before the first show
    bool m_showing = false; // the controls are being set from the model, not by the user
    bool m_asking = false;  // the question about unsaved edits is up
    bool m_closeWithoutAsking = false;
    int m_panelTop = crvn::converter::kPanelHomeTop;
    Qt::FocusReason m_focusReason = Qt::OtherFocusReason;
    crvn::TextChangeGate m_valueGate; // a value box converts only when a key changed its text
    crvn::converter::SheetLayout m_layout;
    QColor m_windowText;
};
