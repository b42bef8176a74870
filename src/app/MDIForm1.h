#pragma once

#include "calculators/TemperatureMath.h"
#include "core/Recovery.h"
#include "store/DataFile.h"
#include "ui/Tool.h"
#include "ui/Twips.h"

#include <QMargins>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <map>
#include <memory>
#include <optional>

class QLabel;
class QMdiArea;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolBar;
class QStatusBar;
class GeneralConverter;

// The main window: a frame whose client area holds the converter sheet and a few small child
// windows, with the toolbar, the group buttons and the slot buttons that open converters and
// tools. It owns the open data file for the whole run.
class MDIForm1 : public QWidget
{
    Q_OBJECT

public:
    // Takes a data file that opened and passed its magic check; restores the placement, loads
    // the group captions and selects group 1. Nothing is shown and nothing is written.
    explicit MDIForm1(std::unique_ptr<crvn::DataFile> dataFile, QWidget* parent = nullptr);
    ~MDIForm1() override;

    crvn::DataFile& dataFile() { return *m_dataFile; }

    int groupNumber() const { return m_groupNumber; }
    int converterNumber() const { return m_converterNumber; }

    // Position and outer size in twips, as the layout rules use them.
    crvn::twips::Rect twipsGeometry() const;
    void setTwipsGeometry(const crvn::twips::Rect& r);
    // The place and size the window returns to when it is minimised or maximised; what shutdown
    // stores.
    crvn::twips::Rect restorableGeometry() const;

    QPushButton* slotButton(int slot) const { return m_slotButtons.at(slot - 1); }
    QPushButton* groupButton(int group) const { return m_groupButtons.at(group - 1); }
    QMdiArea* mdiArea() const { return m_mdiArea; }

    // Shows the window of a tool, creating it on first use (by its row of the tool table) and
    // bringing it to the front otherwise; starts the calculator for Tool::Calculator. Returns
    // the window, or null.
    QWidget* openTool(Tool tool);
    // The tool's open window, or null.
    QWidget* toolWindow(Tool tool) const;

    // The converter sheet, created (and filled once) on first show.
    GeneralConverter* showConverterSheet();
    GeneralConverter* converterSheet() const;

    // Handlers.
    void SelectGroup(int group);
    void SlotButton_Click(int slot);
    void SlotButton_MouseMove(int slot);
    void Toolbar1_ButtonClick(const QString& key);
    void EnableAllSlots();
    void EnableAllGroups();
    // The converter sheet's title changed: the slot that opens its converter shows it.
    void UnitTitle_Edited(const QString& title);
    // The converter sheet closed.
    void GeneralConverter_Closed();
    // The group renaming changed a caption (group 1..8).
    void CustomToolBar_CaptionEdited(int group, const QString& caption);
    // The finder chose a converter's title (unit -1) or unit: its group is selected and its slot
    // clicked, and the sheet puts the focus on the unit.
    void FindUnit_ConverterRequested(int converter, int unit);
    // The finder chose a temperature scale: the Temperature tool opens with that scale's box
    // ready.
    void FindUnit_TemperatureRequested(crvn::temperature::Scale scale);

    // What the windows would ask about at closing: the converter sheet's configure-mode edits or
    // import not yet saved, the percentage table's rows.
    crvn::recovery::Recovery unsavedEdits() const;
    // Puts kept edits back as unsaved ones: the sheet opens their converter in configure mode,
    // the percentage table opens with its rows.
    void restoreEdits(const crvn::recovery::Recovery& recovery);
    // Told to end (SIGTERM, SIGHUP): what a question would have offered to save goes into the
    // recovery file beside the data file, a question or dialog already up is cancelled, and the
    // window closes as its close box does but without asking. Should a window still hold the
    // program a few seconds later, the event loops end all the same.
    void endWithoutQuestions();

    // The eight group buttons' captions, left to right.
    QStringList groupCaptions() const;

    // Whether no converter sheet is open; the resize rules re-lay the sheet only while one is.
    bool isSheetClosed() const { return m_sheetClosed; }
    // Shows the sheet-closed mark: enabled while no converter sheet is open. Nothing reads it.
    QPushButton* ActiveOrNot = nullptr;

    QWidget* Picture1 = nullptr; // group button strip
    QWidget* Picture2 = nullptr; // slot button panel
    QWidget* Picture3 = nullptr; // toolbar strip
    QToolBar* Toolbar1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    QPushButton* FindEntry = nullptr; // opens the finder, below the last slot

    QPushButton* Command26 = nullptr; // groups 1..8, left to right
    QPushButton* Command27 = nullptr;
    QPushButton* Command28 = nullptr;
    QPushButton* Command29 = nullptr;
    QPushButton* Command32 = nullptr;
    QPushButton* Command30 = nullptr;
    QPushButton* Command31 = nullptr;
    QPushButton* Command20 = nullptr;

signals:
    // Emitted once every other window has closed and the window closes for good, before
    // shutdown writes the placement and closes the data file.
    void closing();
    // Emitted when shutdown has written the placement and closed the data file.
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setSheetClosed(bool closed);
    void buildControls();
    void connectControls();
    void MDIForm_Load();
    void MDIForm_Resize();
    void MDIForm_Unload();
    void openConverter(int converter, int disabledSlot);
    // A slot button's caption, and the name a screen reader speaks for an empty one.
    void showSlotCaption(int slot, const QString& caption);
    // Puts the keyboard focus into the next (step 1) or previous (step -1) part of the window:
    // the slot panel, the group buttons, the toolbar and the open child window, in this order.
    void focusNextPane(int step);
    // Activates the next (step 1) or previous (step -1) child window and gives it the focus.
    void focusNextChildWindow(int step);
    // Fits the window into its screen's available area and notes where that put it.
    void fitIntoScreen();
    // Once after the window showed: fits it again when the window manager has put a frame of
    // another width round it.
    void fitIntoScreenAgain();
    // The open tool windows that stand on their own, beside the main window.
    QList<QWidget*> topLevelTools() const;
    // Before the sheet shows another converter or the group changes: the sheet's unsaved edits
    // are saved or given up. False when they stay (the user cancelled).
    bool sheetMayChange();
    // Closes every other open window through its own close, as its close box does: the clocks
    // store their entries, a window with unsaved edits asks. False when one of them stays open.
    bool closeOtherWindows();
    QWidget* createToolWindow(Tool tool);

    std::unique_ptr<crvn::DataFile> m_dataFile;
    crvn::WindowPlacementRecord m_placementAtStart;
    // Where start-up put the window, and where fitting it into the screen moved it: while it
    // stands there, shutdown stores the first.
    crvn::twips::Rect m_placementAsRestored;
    std::optional<crvn::twips::Rect> m_placementAsFitted;
    QMargins m_frameAsFitted;
    bool m_framePending = false; // fitted once more when the window manager gives it its frame
    bool m_fitting = false;
    int m_groupNumber = 1;
    int m_converterNumber = 0;
    bool m_shutDown = false;
    bool m_closing = false; // the other windows are being closed
    bool m_endingWithoutQuestions = false;

    std::array<QPushButton*, 21> m_slotButtons{};
    std::array<QPushButton*, 8> m_groupButtons{};
    QMdiArea* m_mdiArea = nullptr;
    QScrollArea* m_slotPanelArea = nullptr;
    QWidget* m_central = nullptr;
    QLabel* m_statusTime = nullptr;
    QTimer* m_statusTimer = nullptr;
    QPointer<GeneralConverter> m_sheet;
    bool m_sheetClosed = true;
    std::map<Tool, QPointer<QWidget>> m_tools;
};
