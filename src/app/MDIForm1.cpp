#include "MDIForm1.h"

#include "Icons.h"
#include "MainWindowRecords.h"
#include "ToolTable.h"
#include "calculators/Percentage1.h"
#include "calculators/frmTemperature.h"
#include "converter/ConverterRecords.h"
#include "converter/GeneralConverter.h"
#include "core/GroupCaptionRecords.h"
#include "core/Navigation.h"
#include "core/Product.h"
#include "core/WallClock.h"
#include "ui/AccessibleNames.h"
#include "ui/CaptionButton.h"
#include "ui/Contrast.h"
#include "ui/DesktopActions.h"
#include "ui/Placement.h"
#include "ui/WindowSupport.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>

using namespace crvn;
using namespace crvn::navigation;

namespace
{

// Where the keyboard goes in a part of the window: where it was last, or else the first control
// that Tab stops at.
QWidget* focusTargetIn(QWidget& pane)
{
    const auto takesFocus = [&pane](const QWidget* w) {
        return w && w != &pane && pane.isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(&pane) &&
               w->focusPolicy() != Qt::NoFocus;
    };
    if (QWidget* last = pane.focusWidget(); takesFocus(last))
        return last;
    QWidget* w = pane.nextInFocusChain();
    for (int i = 0; i < 1000 && w != &pane; ++i, w = w->nextInFocusChain()) {
        if (takesFocus(w) && (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

// Shows a window in the state it had before it was minimised. Shown afresh, it is mapped in its
// normal state whoever minimised it.
void showRestored(QWidget& window)
{
    if (window.isMinimized()) {
        window.hide();
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    }
    window.show();
}

// Slot buttons by slot number, top to bottom.
constexpr std::array<int, 21> kSlotButtonNumbers = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                    12, 15, 21, 14, 13, 16, 19, 18, 17, 23};

const std::array<const char*, 8> kGroupButtonNames = {"Command26", "Command27", "Command28",
                                                      "Command29", "Command32", "Command30",
                                                      "Command31", "Command20"};
const std::array<const char*, 8> kGroupCaptions = {"Unit 1",   "Unit 2",   "Custom 1", "Custom 2",
                                                   "Custom 3", "Recipe 1", "Recipe 2", "Recipe 3"};

// How long a program told to end waits for its windows to close before it ends all the same.
constexpr int kEndingGraceMs = 3000;

// Twips of the fixed strips.
constexpr int kToolStripHeight = 375;
constexpr int kGroupStripHeight = 345;
constexpr int kSlotPanelWidth = 1650;
constexpr int kStatusBarTop = 0;
// The finder's entry: below the last slot button, as wide and high as a slot button.
constexpr int kFindEntryTop = 21 * 300 + 90;

} // namespace

MDIForm1::MDIForm1(std::unique_ptr<DataFile> dataFile, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dataFile(std::move(dataFile))
{
    setObjectName(QStringLiteral("MDIForm1"));
    installAccessibleRoles();
    setWindowTitle(kApplicationTitle);
    buildControls();
    connectControls();
    MDIForm_Load();
}

MDIForm1::~MDIForm1() = default;

void MDIForm1::buildControls()
{
    // The client area fills the window; the resize rules lay out everything in it.
    m_central = new QWidget(this);
    setMinimumSize(twips::size(kLeastWidth, kLeastHeight));

    Picture3 = new QWidget(m_central);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setAutoFillBackground(true);
    setFixedBackground(*Picture3, QPalette::Window, QColor(192, 192, 192));
    // The strip's one text, the clock, in the face of every caption of the window, at about the
    // size of the desktop's font: the desktop's own face would be loaded for it alone.
    Picture3->setFont(designFont(9));

    Toolbar1 = new QToolBar(Picture3);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setGeometry(twips::rect(0, 0, 8445, 390));
    Toolbar1->setIconSize(QSize(18, 18));
    Toolbar1->setMovable(false);
    for (const ToolbarKey& b : toolbarKeys()) {
        if (!b.key) {
            Toolbar1->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(b.key);
        QAction* action = Toolbar1->addAction(crvn::toolbarIcon(key), key);
        action->setObjectName(key);
        action->setToolTip(QString::fromLatin1(b.tooltip));
        connect(action, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        // 23 buttons and two separators share the toolbar's fixed width. The keyboard reaches
        // them by Tab and the arrow keys, as the toolbar part of the window (F6).
        if (QWidget* button = Toolbar1->widgetForAction(action)) {
            button->setFixedSize(22, 22);
            button->setFocusPolicy(Qt::TabFocus);
            // A screen reader names the button as the tooltip does, not by its key.
            button->setAccessibleName(action->toolTip());
        }
    }

    StatusBar1 = new QStatusBar(Picture3);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    m_statusTime = new QLabel(StatusBar1);
    m_statusTime->setObjectName(QStringLiteral("StatusBar1Time"));
    m_statusTime->setAlignment(Qt::AlignCenter);
    StatusBar1->addPermanentWidget(m_statusTime, 1);
    m_statusTimer = new QTimer(this);
    m_statusTimer->setInterval(1000);
    auto updateClock = [this] {
        m_statusTime->setText(fmt::formatClockTime(wallclock::now().time()));
    };
    connect(m_statusTimer, &QTimer::timeout, this, updateClock);
    updateClock();
    m_statusTimer->start();

    Picture1 = new QWidget(m_central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->setBackgroundRole(QPalette::Base);
    const QFont groupFont = designFont(8.25, true);
    for (int g = 1; g <= 8; ++g) {
        auto* button = new CaptionButton(QString::fromLatin1(kGroupCaptions[g - 1]), Picture1);
        button->setObjectName(QString::fromLatin1(kGroupButtonNames[g - 1]));
        button->setFont(groupFont);
        button->setFocusPolicy(Qt::TabFocus);
        m_groupButtons[g - 1] = button;
    }
    Command26 = m_groupButtons[0];
    Command27 = m_groupButtons[1];
    Command28 = m_groupButtons[2];
    Command29 = m_groupButtons[3];
    Command32 = m_groupButtons[4];
    Command30 = m_groupButtons[5];
    Command31 = m_groupButtons[6];
    Command20 = m_groupButtons[7];
    Command26->setEnabled(false);

    // The slot panel scrolls where the screen leaves the window too low for it.
    m_slotPanelArea = new QScrollArea(m_central);
    m_slotPanelArea->setObjectName(QStringLiteral("SlotPanelArea"));
    m_slotPanelArea->setFrameShape(QFrame::NoFrame);
    m_slotPanelArea->setFocusPolicy(Qt::NoFocus);
    m_slotPanelArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Picture2 = new QWidget;
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFont(designFont(9));
    ActiveOrNot = new QPushButton(QStringLiteral("ActiveOrNot"), Picture2);
    ActiveOrNot->setObjectName(QStringLiteral("ActiveOrNot"));
    ActiveOrNot->setGeometry(twips::rect(240, 5640, 1095, 375));
    ActiveOrNot->setFocusPolicy(Qt::NoFocus);
    ActiveOrNot->hide(); // only its enabled state matters
    for (int s = 1; s <= kSlotCount; ++s) {
        auto* button = new CaptionButton(Picture2);
        button->setObjectName(QStringLiteral("Command%1").arg(kSlotButtonNumbers[s - 1]));
        button->setGeometry(twips::rect(0, 300 * (s - 1), 1575, 300));
        button->setMouseTracking(true);
        button->installEventFilter(this);
        button->setFocusPolicy(Qt::TabFocus);
        m_slotButtons[s - 1] = button;
    }
    // The finder's entry, in the free part of the slot panel below the last slot.
    FindEntry = new QPushButton(QStringLiteral("Find a Unit\u2026"), Picture2);
    FindEntry->setObjectName(QStringLiteral("FindEntry"));
    FindEntry->setIcon(crvn::toolbarIcon(QStringLiteral("Find")));
    FindEntry->setIconSize(QSize(14, 14));
    FindEntry->setFocusPolicy(Qt::TabFocus);
    FindEntry->setToolTip(
        QStringLiteral("Find a unit, a converter or a tool by its name (Ctrl+F)"));
    FindEntry->setGeometry(twips::rect(0, kFindEntryTop, 1575, 300));
    m_slotPanelArea->setWidget(Picture2);

    m_mdiArea = new QMdiArea(m_central);
    m_mdiArea->setObjectName(QStringLiteral("MdiClient"));
    m_mdiArea->setBackground(QBrush(Qt::white));

    // Tab goes down the slots to the finder's entry, then along the group buttons and the toolbar.
    QList<QWidget*> tabOrder(m_slotButtons.begin(), m_slotButtons.end());
    tabOrder << FindEntry;
    tabOrder.append(QList<QWidget*>(m_groupButtons.begin(), m_groupButtons.end()));
    for (QAction* action : Toolbar1->actions()) {
        if (QWidget* button = Toolbar1->widgetForAction(action);
            button && button->focusPolicy() != Qt::NoFocus)
            tabOrder << button;
    }
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void MDIForm1::connectControls()
{
    for (int g = 1; g <= 8; ++g)
        connect(m_groupButtons[g - 1], &QPushButton::clicked, this, [this, g] { SelectGroup(g); });
    for (int s = 1; s <= kSlotCount; ++s)
        connect(m_slotButtons[s - 1], &QPushButton::clicked, this,
                [this, s] { SlotButton_Click(s); });
    connect(FindEntry, &QPushButton::clicked, this, [this] { openTool(Tool::Finder); });
    // Ctrl+F finds a unit wherever the focus is in the program, the sheet's and the tools' boxes
    // included.
    auto* find = new QAction(this);
    find->setObjectName(QStringLiteral("FindAction"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    find->setShortcutContext(Qt::ApplicationShortcut);
    addAction(find);
    connect(find, &QAction::triggered, this, [this] { openTool(Tool::Finder); });

    // F6 and Ctrl+Tab go on to the next part of the window, Shift with them back; Ctrl+F6 goes on
    // to the next child window.
    const auto addKeys = [this](const char* name, QList<QKeySequence> keys, auto handler) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, handler);
    };
    addKeys("NextPaneAction", {Qt::Key_F6, Qt::CTRL | Qt::Key_Tab}, [this] { focusNextPane(1); });
    addKeys("PreviousPaneAction", {Qt::SHIFT | Qt::Key_F6, Qt::CTRL | Qt::SHIFT | Qt::Key_Tab},
            [this] { focusNextPane(-1); });
    addKeys("NextChildWindowAction", {Qt::CTRL | Qt::Key_F6}, [this] { focusNextChildWindow(1); });
    addKeys("PreviousChildWindowAction", {Qt::CTRL | Qt::SHIFT | Qt::Key_F6},
            [this] { focusNextChildWindow(-1); });
}

twips::Rect MDIForm1::twipsGeometry() const
{
    return frameTwips(*this);
}

twips::Rect MDIForm1::restorableGeometry() const
{
    if (!isMinimized() && !isMaximized() && !isFullScreen())
        return twipsGeometry();
    // Minimised or maximised: the place and size the window comes back to.
    const QRect normal = normalGeometry();
    return {twips::fromPixels(normal.x()), twips::fromPixels(normal.y()),
            twips::fromPixels(normal.width()), twips::fromPixels(normal.height())};
}

void MDIForm1::setTwipsGeometry(const twips::Rect& r)
{
    move(twips::point(r.left, r.top));
    resize(twips::size(r.width, r.height));
}

void MDIForm1::MDIForm_Load()
{
    // The first size the window takes: the designed one, until the stored one replaces it.
    setTwipsGeometry({kInitialLeft, kInitialTop, kInitialWidth, kInitialHeight});

    if (const auto stored = mainwindow::readPlacement(*m_dataFile)) {
        m_placementAtStart = *stored;
        int screenWidth = 15360;
        int screenHeight = 11520;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            screenWidth = twips::fromPixels(screen->geometry().width());
            screenHeight = twips::fromPixels(screen->geometry().height());
        }
        setTwipsGeometry(restoredPlacement(*stored, screenWidth, screenHeight));
    } else {
        m_placementAtStart = mainwindow::blankPlacement();
    }

    const GroupCaptions captions = readGroupCaptions(*m_dataFile);
    for (int g = 1; g <= kGroupCount; ++g) {
        if (captions[g - 1])
            m_groupButtons[g - 1]->setText(*captions[g - 1]);
    }
    SelectGroup(1);
    MDIForm_Resize();
    m_placementAsRestored = twipsGeometry();
    // The keyboard starts at the first slot.
    m_slotButtons[0]->setFocus(Qt::OtherFocusReason);
}

void MDIForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    MDIForm_Resize();
    fitIntoScreenAgain();
}

void MDIForm1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    fitIntoScreenAgain();
}

void MDIForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    fitIntoScreen();
    m_framePending = true;
}

// The window manager frames the window after it is shown, and may report no frame or a frame of
// nothing on the way (openbox does while it reparents): the window is fitted again once the frame
// it reports is a real one of other widths.
void MDIForm1::fitIntoScreenAgain()
{
    if (m_framePending && !m_fitting && isVisible() && isFrameKnown(frameGeometry(), geometry()) &&
        frameMargins(*this) != m_frameAsFitted) {
        m_framePending = false;
        fitIntoScreen();
    }
}

void MDIForm1::fitIntoScreen()
{
    const QScopedValueRollback fitting(m_fitting, true);
    crvn::fitIntoScreen(*this);
    m_frameAsFitted = frameMargins(*this);
    const twips::Rect fitted = twipsGeometry();
    if (fitted == m_placementAsRestored)
        m_placementAsFitted.reset();
    else
        m_placementAsFitted = fitted;
}

void MDIForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A window is mapped, and framed, before it is active.
    if (event->type() == QEvent::ActivationChange)
        fitIntoScreenAgain();
    if (event->type() != QEvent::WindowStateChange)
        return;
    // The tools go and come back with the program.
    const bool wasMinimized =
        static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
    if (isMinimized() && !wasMinimized) {
        for (QWidget* tool : topLevelTools())
            tool->showMinimized();
    } else if (!isMinimized() && wasMinimized) {
        for (QWidget* tool : topLevelTools())
            showRestored(*tool);
    }
}

void MDIForm1::MDIForm_Resize()
{
    if (!m_central)
        return;
    twips::Rect r = twipsGeometry();
    // The least size; less only on a screen too small for it.
    const int leastWidth = twips::fromPixels(minimumWidth());
    const int leastHeight = twips::fromPixels(minimumHeight());
    if (r.width < leastWidth || r.height < leastHeight) {
        // Springs back to the least size; the resize this causes lays out again.
        resize(twips::size(std::max(r.width, leastWidth), std::max(r.height, leastHeight)));
        return;
    }

    m_central->setGeometry(rect());
    const int widthPx = m_central->width();
    const int heightPx = m_central->height();
    Picture3->setGeometry(0, 0, widthPx, twips::toPixels(kToolStripHeight));
    Picture1->setGeometry(0, twips::toPixels(kToolStripHeight), widthPx,
                          twips::toPixels(kGroupStripHeight));
    const int stripsPx = twips::toPixels(kToolStripHeight + kGroupStripHeight);
    const int slotPanelPx = heightPx - stripsPx;
    m_slotPanelArea->setGeometry(0, stripsPx, twips::toPixels(kSlotPanelWidth), slotPanelPx);
    Picture2->resize(twips::toPixels(kSlotPanelWidth),
                     std::max(slotPanelPx, twips::toPixels(kFindEntryTop + 300)));
    m_mdiArea->setGeometry(twips::toPixels(kSlotPanelWidth), stripsPx,
                           widthPx - twips::toPixels(kSlotPanelWidth), heightPx - stripsPx);

    const int w = groupButtonWidth(r.width);
    for (int k = 0; k < 8; ++k)
        m_groupButtons[k]->setGeometry(twips::rect(k * w, 0, w, 300));
    StatusBar1->setGeometry(twips::rect(statusBarLeft(r.width), kStatusBarTop, 975, 330));

    if (m_sheetClosed)
        return;
    if (m_sheet)
        m_sheet->Relayout(r.width, r.height);
}

void MDIForm1::SelectGroup(int group)
{
    if (!sheetMayChange())
        return;
    m_groupNumber = group;
    EnableAllSlots();
    EnableAllGroups();
    m_groupButtons[group - 1]->setEnabled(false);

    if (group == 1) {
        for (int s = 1; s < kFirstToolSlot; ++s) {
            if (const auto title = converter::readTitle(*m_dataFile, s))
                showSlotCaption(s, title->name.trimmed());
        }
        for (int s = kFirstToolSlot; s <= kSlotCount; ++s)
            showSlotCaption(s, toolNameOfSlot(s));
        return;
    }
    for (int s = 1; s <= kSlotCount; ++s) {
        const int converter = converterNumberOfSlot(group, s);
        if (const auto title = converter::readTitle(*m_dataFile, converter))
            showSlotCaption(s, title->name.trimmed());
    }
}

void MDIForm1::showSlotCaption(int slot, const QString& caption)
{
    QPushButton* button = m_slotButtons[slot - 1];
    button->setText(caption);
    // An empty slot shows no caption, but a screen reader still names it.
    button->setAccessibleName(caption.isEmpty() ? QStringLiteral("Empty slot %1").arg(slot)
                                                : QString());
}

void MDIForm1::SlotButton_Click(int slot)
{
    if (const ToolRow* row = toolRowOfSlot(slot);
        row && m_slotButtons[slot - 1]->text() == toolNameOfSlot(slot)) {
        openTool(row->tool);
        return;
    }
    openConverter(converterNumberOfSlot(m_groupNumber, slot), slot);
}

void MDIForm1::SlotButton_MouseMove(int slot)
{
    if (m_slotButtons[slot - 1]->text().isEmpty())
        openTool(Tool::NewUnitHelp);
}

void MDIForm1::Toolbar1_ButtonClick(const QString& key)
{
    if (const int converter = converterNumberOfToolbarKey(key)) {
        openConverter(converter, 0);
        return;
    }
    if (const ToolRow* row = toolRowOfToolbarKey(key)) {
        openTool(row->tool);
        return;
    }
    if (key == QLatin1String("Disclaimer"))
        ShowDisclaimer(this);
}

void MDIForm1::openConverter(int converter, int disabledSlot)
{
    if (!sheetMayChange())
        return;
    m_converterNumber = converter;
    GeneralConverter* sheet = showConverterSheet();
    EnableAllSlots();
    if (disabledSlot > 0)
        m_slotButtons[disabledSlot - 1]->setEnabled(false);
    sheet->LoadConverter(converter);
    sheet->setFocus();
}

bool MDIForm1::sheetMayChange()
{
    return !m_sheet || m_sheet->offerToSaveEdits();
}

void MDIForm1::EnableAllSlots()
{
    for (QPushButton* button : m_slotButtons)
        button->setEnabled(true);
}

void MDIForm1::EnableAllGroups()
{
    for (QPushButton* button : m_groupButtons)
        button->setEnabled(true);
}

void MDIForm1::UnitTitle_Edited(const QString& title)
{
    const int slot = slotOfConverter(m_groupNumber, m_converterNumber);
    // Only a slot that opens this converter bears its title; in group 1 the slots past 12 are
    // tools, whatever converter happens to be open.
    if (slot < 1 || slot > kSlotCount ||
        converterNumberOfSlot(m_groupNumber, slot) != m_converterNumber)
        return;
    showSlotCaption(slot, title);
}

void MDIForm1::CustomToolBar_CaptionEdited(int group, const QString& caption)
{
    if (group >= 1 && group <= navigation::kGroupCount)
        m_groupButtons[group - 1]->setText(caption);
}

void MDIForm1::FindUnit_ConverterRequested(int converter, int unit)
{
    if (converter < 1 || converter > kConverterCount || !sheetMayChange())
        return;
    const int group = groupOfConverter(converter);
    SelectGroup(group);
    SlotButton_Click(slotOfConverter(group, converter));
    activateWindow();
    if (m_sheet)
        m_sheet->focusUnit(unit);
}

void MDIForm1::FindUnit_TemperatureRequested(temperature::Scale scale)
{
    if (auto* window = qobject_cast<frmTemperature*>(openTool(Tool::Temperature)))
        window->focusScale(scale);
}

QStringList MDIForm1::groupCaptions() const
{
    QStringList captions;
    for (const QPushButton* button : m_groupButtons)
        captions.append(button->text());
    return captions;
}

void MDIForm1::GeneralConverter_Closed()
{
    EnableAllSlots();
    setSheetClosed(true);
}

void MDIForm1::setSheetClosed(bool closed)
{
    m_sheetClosed = closed;
    ActiveOrNot->setEnabled(closed);
}

GeneralConverter* MDIForm1::showConverterSheet()
{
    if (!m_sheet) {
        m_sheet = new GeneralConverter(this, *m_dataFile, m_converterNumber);
        m_sheet->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_sheet, &GeneralConverter::titleEdited, this, &MDIForm1::UnitTitle_Edited);
        connect(m_sheet, &GeneralConverter::closed, this, &MDIForm1::GeneralConverter_Closed);
        connect(m_sheet, &GeneralConverter::toolRequested, this, &MDIForm1::openTool);
        setSheetClosed(false);
        m_mdiArea->addSubWindow(m_sheet);
    }
    m_sheet->show();
    m_sheet->raise();
    return m_sheet;
}

GeneralConverter* MDIForm1::converterSheet() const
{
    return m_sheet;
}

QWidget* MDIForm1::createToolWindow(Tool tool)
{
    QWidget* window = toolRow(tool).open(*this);
    if (!window)
        return nullptr;
    // A tool that is no child window stands on its own beside the main window: minimised, it
    // takes no other window with it.
    if (auto* child = qobject_cast<QMdiSubWindow*>(window))
        m_mdiArea->addSubWindow(child);
    else
        keepInsideScreen(*window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

QWidget* MDIForm1::openTool(Tool tool)
{
    QPointer<QWidget>& instance = m_tools[tool];
    if (!instance)
        instance = createToolWindow(tool);
    if (!instance)
        return nullptr;
    // A minimised tool comes back as well.
    showRestored(*instance);
    instance->raise();
    instance->activateWindow();
    return instance;
}

QList<QWidget*> MDIForm1::topLevelTools() const
{
    QList<QWidget*> tools;
    for (const auto& [tool, window] : m_tools) {
        if (window && window->isWindow() && window->isVisible())
            tools.append(window);
    }
    return tools;
}

void MDIForm1::focusNextPane(int step)
{
    QList<QWidget*> panes{Picture2, Picture1, Toolbar1};
    if (QMdiSubWindow* child = m_mdiArea->currentSubWindow())
        panes.append(child);
    const QWidget* focus = QApplication::focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < panes.size() && at < 0; ++i) {
        if (focus && panes[i]->isAncestorOf(focus))
            at = i;
    }
    const qsizetype n = panes.size();
    for (qsizetype k = 1; k <= n; ++k) {
        QWidget* pane = panes[((at < 0 ? 0 : at) + step * k % n + n) % n];
        if (QWidget* target = focusTargetIn(*pane)) {
            if (auto* child = qobject_cast<QMdiSubWindow*>(pane))
                m_mdiArea->setActiveSubWindow(child);
            target->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void MDIForm1::focusNextChildWindow(int step)
{
    if (step > 0)
        m_mdiArea->activateNextSubWindow();
    else
        m_mdiArea->activatePreviousSubWindow();
    if (QMdiSubWindow* child = m_mdiArea->currentSubWindow()) {
        if (QWidget* target = focusTargetIn(*child))
            target->setFocus(Qt::TabFocusReason);
    }
}

QWidget* MDIForm1::toolWindow(Tool tool) const
{
    const auto it = m_tools.find(tool);
    return it == m_tools.end() ? nullptr : it->second.data();
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        for (int s = 1; s <= kSlotCount; ++s) {
            if (watched == m_slotButtons[s - 1]) {
                SlotButton_MouseMove(s);
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MDIForm1::closeEvent(QCloseEvent* event)
{
    // The other windows close first, each as its own close box closes it, while the data file
    // is still open; a Cancel in any of their questions keeps the program open.
    if (!m_shutDown && !closeOtherWindows()) {
        event->ignore();
        return;
    }
    MDIForm_Unload();
    event->accept();
}

bool MDIForm1::closeOtherWindows()
{
    // A close asked for while a question is up (a second click) waits for its answer; one that
    // asks nothing (the program told to end) goes on.
    if (m_closing && !m_endingWithoutQuestions)
        return false;
    const QScopedValueRollback closing(m_closing, true);
    // The windows that may ask come first, so that a Cancel leaves every window as it was.
    QList<QPointer<QWidget>> windows{m_sheet.data(), toolWindow(Tool::Percentage)};
    for (const auto& [tool, window] : m_tools)
        windows.append(window);
    for (const QPointer<QWidget>& window : windows) {
        if (window && !window->close())
            return false;
    }
    return true;
}

recovery::Recovery MDIForm1::unsavedEdits() const
{
    recovery::Recovery edits;
    if (m_sheet)
        edits.sheet = m_sheet->unsavedEdits();
    if (const auto* table = qobject_cast<const Percentage1*>(toolWindow(Tool::Percentage)))
        edits.percentage = table->unsavedTable();
    return edits;
}

void MDIForm1::restoreEdits(const recovery::Recovery& recovery)
{
    if (const auto& sheet = recovery.sheet) {
        const int group = groupOfConverter(sheet->converter);
        SelectGroup(group);
        SlotButton_Click(slotOfConverter(group, sheet->converter));
        if (m_sheet && m_sheet->converterNumber() == sheet->converter)
            m_sheet->restoreEdits(sheet->text);
    }
    if (const auto& table = recovery.percentage) {
        if (auto* window = qobject_cast<Percentage1*>(openTool(Tool::Percentage)))
            window->restoreTable(*table);
    }
}

void MDIForm1::endWithoutQuestions()
{
    if (m_shutDown || m_endingWithoutQuestions)
        return;
    m_endingWithoutQuestions = true;
    if (const recovery::Recovery edits = unsavedEdits(); !edits.isEmpty()) {
        const recovery::FileOutcome kept = recovery::write(m_dataFile->nativePath(), edits);
        if (!kept.ok)
            qWarning("The unsaved edits could not be kept beside %s: %s",
                     m_dataFile->nativePath().constData(), qPrintable(kept.error));
    }
    if (m_sheet)
        m_sheet->closeWithoutAsking();
    if (auto* table = qobject_cast<Percentage1*>(toolWindow(Tool::Percentage)))
        table->closeWithoutAsking();
    // A menu closes; a question or a file dialog that is up is cancelled, so that its own event
    // loop returns.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialog->reject();
    }
    QTimer::singleShot(0, this, [this] { close(); });
    // A window that still holds the program (a message of a failed save, say) does not keep it
    // running.
    QTimer::singleShot(kEndingGraceMs, this, [this] {
        if (!m_shutDown)
            QCoreApplication::exit(0);
    });
}

void MDIForm1::MDIForm_Unload()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    emit closing();

    twips::Rect r = restorableGeometry();
    // Moved into the screen and left there, the window keeps the place the user gave it.
    if (m_placementAsFitted && r == *m_placementAsFitted)
        r = m_placementAsRestored;
    const WindowPlacementRecord placement = mainwindow::closingPlacement(
        m_placementAtStart, r.left, r.top, r.width, r.height,
        platformReportsWindowPositions() ? mainwindow::Position::Known
                                         : mainwindow::Position::Unknown);
    // Silent: the window's own placement is no user data worth a message at shutdown.
    m_dataFile->save(mainwindow::placementChanges(placement));
    m_dataFile->close();
    emit closed();
}
