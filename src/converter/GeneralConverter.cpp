#include "GeneralConverter.h"

#include "converter/ConverterFiles.h"
#include "converter/ConverterRecords.h"
#include "converter/ConverterText.h"
#include "core/Product.h"
#include "ui/AccessibleNames.h"
#include "ui/Contrast.h"
#include "ui/Saving.h"
#include "ui/WindowSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>

#include <memory>

using namespace crvn;
using namespace crvn::converter;

namespace
{

// What a screen reader announces for a unit row: its value box by the unit's name, the other
// boxes of the row by what they hold for that unit. A row without a name goes by its number.
void nameUnitRow(QCheckBox& check, QLineEdit& name, QLineEdit& factor, QLineEdit& value, int row)
{
    const QString unit = name.text().trimmed();
    const QString spoken = unit.isEmpty() ? QStringLiteral("Unit %1").arg(row + 1) : unit;
    nameInput(value, spoken);
    nameInput(factor, spoken + QStringLiteral(" factor"));
    nameInput(name, QStringLiteral("Unit %1 name").arg(row + 1));
    nameInput(check, QStringLiteral("Show ") + spoken);
}

const QColor kRed(255, 0, 0);
const QColor kMagenta(255, 0, 255);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

QColor colourOf(Ink ink, const QColor& plain)
{
    switch (ink) {
    case Ink::Black:
        return kBlack;
    case Ink::Blue:
        return kBlue;
    case Ink::Red:
        return kRed;
    case Ink::Magenta:
        return kMagenta;
    case Ink::Plain:
        break;
    }
    return plain;
}

// Sets a box's text colour, made readable on the box's own background, leaving the palette alone
// when it already has it.
void setTextColour(QWidget* box, Ink ink, const QColor& plain)
{
    const QPalette& current = box->palette();
    const QColor colour =
        readableOn(colourOf(ink, plain), current.color(QPalette::Active, QPalette::Base));
    if (current.color(QPalette::Active, QPalette::Text) == colour &&
        current.color(QPalette::Inactive, QPalette::Text) == colour)
        return;
    QPalette palette = current;
    palette.setColor(QPalette::Text, colour);
    box->setPalette(palette);
}

void setTextIfChanged(QLineEdit* box, const QString& text)
{
    if (box->text() != text)
        box->setText(text);
}

// Marks a box as a value that is no number is marked, with a note of its own; an empty note
// lifts the mark.
void markBox(QLineEdit& box, const QString& note)
{
    showNumberText(box, note.isEmpty() ? fmt::NumberText::Number : fmt::NumberText::NotANumber);
    if (note.isEmpty())
        return;
    if (box.toolTip() != note)
        box.setToolTip(note);
    if (box.accessibleDescription() != note)
        box.setAccessibleDescription(note);
}

void setTabStop(QWidget* widget, bool tabStop)
{
    widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

template <typename Array> int indexIn(const Array& controls, const QObject* object)
{
    for (int i = 0; i < int(controls.size()); ++i) {
        if (controls[i] == object)
            return i;
    }
    return -1;
}

// Asks whether the converter's unsaved edits are to be saved: Save, Discard or Cancel.
QMessageBox::StandardButton askToSaveConverter(QWidget* parent, const QString& title)
{
    QMessageBox box(QMessageBox::Question, kApplicationTitle,
                    QStringLiteral("Save changes to the converter \"%1\"?").arg(title),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

GeneralConverter::GeneralConverter(QWidget* frame, DataFile& file, int converter)
    : QMdiSubWindow(nullptr), m_file(file)
{
    setObjectName(QStringLiteral("GeneralConverter"));
    setWindowTitle(QStringLiteral("General Converter"));
    keepChildWindowFlags(*this, Qt::SubWindow | Qt::FramelessWindowHint);
    // A click on a part of the sheet that takes no focus of its own (the scroll bar, the grey
    // panels, a label) leaves the keyboard focus in the box that has it.
    setFocusPolicy(Qt::NoFocus);

    buildControls();
    chainTabOrder();
    connectControls();

    const twips::Rect mainRect = frameTwips(*frame);
    movePanel(kPanelHomeTop);
    Relayout(mainRect.width, mainRect.height);

    m_sheet.load(converter, readTitle(m_file, converter), readUnitRecords(m_file, converter));
    showSheet();
}

void GeneralConverter::connectControls()
{
    connect(UnitTitle, &QLineEdit::textChanged, this, [this] { UnitTitle_Change(); });
    connect(UnitTitle, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { UnitTitle_ContextMenu(pos); });
    connect(ExportConverter, &QAction::triggered, this, [this] { ExportConverter_Click(); });
    connect(ImportConverter, &QAction::triggered, this, [this] { ImportConverter_Click(); });
    connect(Combo1, &QComboBox::editTextChanged, this, [this] { Combo1_Change(); });
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    connect(VScroll1, &QScrollBar::actionTriggered, this,
            [this](int action) { stepFromRows(action); });
    VScroll1->installEventFilter(this);
    for (int i = 0; i < kRows; ++i) {
        connect(UnitFactor[i], &QLineEdit::textChanged, this, [this, i] { UnitFactor_Change(i); });
        connect(UnitName[i], &QLineEdit::textChanged, this, [this, i] {
            UnitName_Change(i);
            nameUnitRow(*Check1[i], *UnitName[i], *UnitFactor[i], *Conversn[i], i);
        });
        connect(Conversn[i], &QLineEdit::textChanged, this, [this, i] { Conversn_Change(i); });
        connect(Check1[i], &QCheckBox::toggled, this, [this, i] { Check1_Click(i); });
        nameUnitRow(*Check1[i], *UnitName[i], *UnitFactor[i], *Conversn[i], i);
        Conversn[i]->installEventFilter(this);
        // A paste or drop has no key release: it converts at once.
        whenEditedWithoutKey(*Conversn[i], [this, i] {
            Conversn_KeyUp(i);
            m_valueGate.seen(*Conversn[i]);
        });
        UnitName[i]->installEventFilter(this);
        UnitFactor[i]->installEventFilter(this);
        Check1[i]->installEventFilter(this);
    }
    UnitTitle->installEventFilter(this);
    Picture1->installEventFilter(this);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    installDefaultButton(*this, *Command7);
}

// --- Scrolling ----------------------------------------------------------------------------

void GeneralConverter::VScroll1_Change()
{
    movePanel(panelTopForScroll(VScroll1->value(), m_layout.panelLimit));
}

// --- Showing the model --------------------------------------------------------------------

void GeneralConverter::showSheet()
{
    const QScopedValueRollback showing(m_showing, true);
    setTextIfChanged(UnitTitle, m_sheet.title());
    if (Combo1->currentText() != m_sheet.decimalChoice())
        Combo1->setEditText(m_sheet.decimalChoice());
    DecimalPoint1->setText(m_sheet.pattern());
    showMode();
    for (int r = 0; r < kRows; ++r)
        showRow(r);
}

void GeneralConverter::showMode()
{
    const bool configure = m_sheet.isConfiguring();
    Command1->setText(configure ? QStringLiteral("Finish Config.") : QStringLiteral("Configure"));
    ImportConverter->setEnabled(configure);
    if (m_shownMode == m_sheet.mode())
        return;
    m_shownMode = m_sheet.mode();
    setTabStop(UnitTitle, configure);
    UnitTitle->setReadOnly(!configure);
    for (int i = 0; i < kRows; ++i) {
        UnitName[i]->setReadOnly(!configure);
        UnitFactor[i]->setReadOnly(!configure);
        setTabStop(UnitName[i], configure);
        setTabStop(UnitFactor[i], configure);
        UnitFactor[i]->setVisible(configure);
        Conversn[i]->setVisible(!configure);
        Check1[i]->setVisible(configure);
    }
    for (QPushButton* b : {Command8, Command2, Command6, Command5})
        b->setEnabled(configure);
}

void GeneralConverter::showRow(int r)
{
    const SheetRow& row = m_sheet.row(r);
    setTextIfChanged(UnitName[r], row.name);
    setTextIfChanged(UnitFactor[r], row.factor);
    setTextIfChanged(Conversn[r], row.value);
    if (row.tooLarge)
        markBox(*Conversn[r], QStringLiteral("Too large for a number: ") + row.value);
    else
        showNumberText(*Conversn[r],
                       row.notANumber ? fmt::NumberText::NotANumber : fmt::NumberText::Number);
    markBox(*UnitFactor[r], row.factorRefused == FactorFault::None
                                ? QString()
                                : QStringLiteral("Not a number above 0: ") + row.factor);
    Check1[r]->setChecked(row.shown);
    setTabStop(Conversn[r], !m_sheet.isConfiguring() && m_sheet.isRowStop(r));
    // The name and factor boxes are grey on every desktop; the value box is the desktop's own.
    const QColor onGrey = plainTextOn(UnitName[r]->palette().color(QPalette::Base));
    setTextColour(UnitName[r], row.ink, onGrey);
    setTextColour(Conversn[r], row.ink, m_windowText);
    setTextColour(UnitFactor[r], row.factorInk, onGrey);
}

// --- Loading and converting ---------------------------------------------------------------

void GeneralConverter::LoadConverter(int converter)
{
    m_sheet.load(converter, readTitle(m_file, converter), readUnitRecords(m_file, converter));
    showSheet();
    movePanel(kPanelHomeTop);
    VScroll1->setValue(0);
}

void GeneralConverter::Conversn_KeyUp(int index)
{
    m_sheet.type(index, Conversn[index]->text());
    showSheet();
}

void GeneralConverter::Conversn_Change(int index)
{
    if (!m_showing)
        m_sheet.setValue(index, Conversn[index]->text());
}

void GeneralConverter::Combo1_Change()
{
    SelectDecimalFormat();
}

void GeneralConverter::Combo1_Click()
{
    SelectDecimalFormat();
}

void GeneralConverter::SelectDecimalFormat()
{
    if (m_showing)
        return;
    // The values on screen take the new form at once.
    m_sheet.setDecimalChoice(Combo1->currentText());
    showSheet();
}

// --- Focus --------------------------------------------------------------------------------

void GeneralConverter::Conversn_GotFocus(int index)
{
    Conversn[index]->selectAll();
    ensureRowVisible(index);
}

void GeneralConverter::UnitName_GotFocus(int index)
{
    UnitName[index]->selectAll();
    ensureRowVisible(index);
}

void GeneralConverter::UnitFactor_GotFocus(int index)
{
    UnitFactor[index]->selectAll();
    ensureRowVisible(index);
}

void GeneralConverter::focusUnit(int unit)
{
    const int row = m_sheet.rowOfUnit(unit, readUnitRecords(m_file, m_sheet.converter()));
    const bool configure = m_sheet.isConfiguring();
    QLineEdit* box = nullptr;
    if (row < 0)
        box = configure ? UnitTitle : Conversn[0];
    else
        box = configure ? UnitFactor[row] : Conversn[row];
    // Set before the focus moves: the box's own focus handling may come now or only when the
    // main window becomes active again.
    m_focusReason = Qt::OtherFocusReason;
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    if (row >= 0)
        ensureRowVisible(row);
}

void GeneralConverter::UnitTitle_GotFocus()
{
    UnitTitle->selectAll();
}

bool GeneralConverter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
        // A release that changed nothing (Tab, Enter as Tab, arrows, a modifier, or a key that
        // came up in the box the focus moved to) converts nothing.
        if (const int i = indexIn(Conversn, watched); i >= 0 && m_valueGate.changed(*Conversn[i])) {
            Conversn_KeyUp(i);
            m_valueGate.seen(*Conversn[i]);
        }
        break;
    case QEvent::FocusIn:
        m_focusReason = static_cast<QFocusEvent*>(event)->reason();
        if (watched == UnitTitle) {
            UnitTitle_GotFocus();
        } else if (const int i = indexIn(Conversn, watched); i >= 0) {
            m_valueGate.seen(*Conversn[i]);
            Conversn_GotFocus(i);
        } else if (const int n = indexIn(UnitName, watched); n >= 0) {
            UnitName_GotFocus(n);
        } else if (const int f = indexIn(UnitFactor, watched); f >= 0) {
            UnitFactor_GotFocus(f);
        } else if (const int c = indexIn(Check1, watched); c >= 0) {
            ensureRowVisible(c);
        }
        break;
    case QEvent::Wheel:
        // The mouse wheel over the rows scrolls them as the scroll bar does, from where they
        // stand.
        if (watched == Picture1 || watched == VScroll1)
            scrollValueToRows();
        if (watched == Picture1) {
            QApplication::sendEvent(VScroll1, event);
            return true;
        }
        break;
    default:
        break;
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

bool GeneralConverter::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab go round the stops of the sheet, rows and button bar included, and
    // never stop on the sheet itself.
    const QList<QWidget*> chain = tabChain();
    const auto isStop = [this](const QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() &&
               w->isVisibleTo(this);
    };
    int at = -1;
    for (const QWidget* w = QApplication::focusWidget(); w && w != this && at < 0;
         w = w->parentWidget())
        at = chain.indexOf(w);
    const int n = int(chain.size());
    for (int k = 1; k <= n; ++k) {
        const int i = at < 0 ? (next ? k - 1 : n - k) : (at + (next ? k : n - k)) % n;
        if (isStop(chain[i])) {
            chain[i]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void GeneralConverter::focusInEvent(QFocusEvent* event)
{
    QMdiSubWindow::focusInEvent(event);
    const QWidget* focused = QApplication::focusWidget();
    if (focused && focused != this && isAncestorOf(focused) && focused->isVisible())
        return;
    QWidget* first = m_sheet.isConfiguring() ? static_cast<QWidget*>(UnitTitle) : Conversn[0];
    first->setFocus(Qt::OtherFocusReason);
}

void GeneralConverter::mousePressEvent(QMouseEvent* event)
{
    // A click on a part of the sheet that takes no focus (a grey panel, a label) brings the sheet
    // in front of the other child windows; the focus goes back to the box of the sheet that had
    // it.
    QMdiSubWindow::mousePressEvent(event);
    if (QMdiArea* area = mdiArea(); area && area->activeSubWindow() != this)
        area->setActiveSubWindow(this);
}

// --- Configuring --------------------------------------------------------------------------

void GeneralConverter::Command1_Click()
{
    const UnitRecords stored = readUnitRecords(m_file, m_sheet.converter());
    if (!m_sheet.isConfiguring()) {
        m_sheet.configure(stored);
    } else {
        // Configure mode stays until the edits are on disk.
        if (!saveSheet())
            return;
        m_sheet.finish(readUnitRecords(m_file, m_sheet.converter()));
    }
    showSheet();
}

bool GeneralConverter::saveSheet()
{
    // A factor that no conversion can use is not stored: its box is marked and named.
    if (const auto refused = m_sheet.refuseUnusableFactors(); !refused.empty()) {
        showSheet();
        QMessageBox::warning(window(), kApplicationTitle, refusedFactorsMessage(refused));
        UnitFactor[refused.front().row]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (saveRecords(window(), m_file, m_sheet.changes()) != SaveOutcome::Saved)
        return false;
    m_sheet.saved();
    return true;
}

std::optional<recovery::SheetEdits> GeneralConverter::unsavedEdits() const
{
    const bool unsaved = m_sheet.hasUnsavedEdits() || m_sheet.isImported();
    if (!unsaved || holdsBlock(m_file, m_sheet.converter(), m_sheet.block()))
        return std::nullopt;
    return recovery::SheetEdits{m_sheet.converter(), m_sheet.text()};
}

void GeneralConverter::restoreEdits(const ConverterText& text)
{
    if (!m_sheet.isConfiguring())
        m_sheet.configure(readUnitRecords(m_file, m_sheet.converter()));
    m_sheet.import(text);
    showSheet();
}

bool GeneralConverter::offerToSaveEdits()
{
    if (m_closeWithoutAsking)
        return true;
    // A second request while the question is up waits for its answer.
    if (m_asking)
        return false;
    // Edits that the records already hold (saved, or typed back as they were) need no saving; an
    // import counts among the edits until it is saved.
    const bool unsaved = m_sheet.hasUnsavedEdits() || m_sheet.isImported();
    if (!unsaved || holdsBlock(m_file, m_sheet.converter(), m_sheet.block()))
        return true;
    const QPointer<GeneralConverter> alive(this);
    m_asking = true;
    const QMessageBox::StandardButton answer = askToSaveConverter(window(), m_sheet.title());
    if (!alive)
        return true;
    m_asking = false;
    switch (answer) {
    case QMessageBox::Save:
        return saveSheet();
    case QMessageBox::Discard:
        LoadConverter(m_sheet.converter());
        return true;
    default:
        return false;
    }
}

void GeneralConverter::Command2_Click()
{
    saveSheet();
}

void GeneralConverter::Command6_Click()
{
    m_sheet.clear();
    showSheet();
}

void GeneralConverter::Command5_Click()
{
    const int n = m_sheet.converter();
    m_sheet.cancel(readTitle(m_file, n), readUnitRecords(m_file, n));
    showSheet();
    sendTab(*this);
}

void GeneralConverter::Command8_Click()
{
    emit toolRequested(Tool::GroupRenaming);
}

void GeneralConverter::UnitTitle_ContextMenu(const QPoint& pos)
{
    const std::unique_ptr<QMenu> menu(UnitTitle->createStandardContextMenu());
    menu->addSeparator();
    menu->addAction(ExportConverter);
    menu->addAction(ImportConverter);
    menu->exec(UnitTitle->mapToGlobal(pos));
}

void GeneralConverter::ExportConverter_Click()
{
    // In configure mode the converter as the user sees it, unsaved edits included; otherwise as
    // stored, hidden units included.
    const auto converter = m_sheet.isConfiguring() ? std::optional(m_sheet.text())
                                                   : readConverterText(m_file, m_sheet.converter());
    if (converter)
        exportToFile(window(), *converter, m_file.nativePath());
}

void GeneralConverter::ImportConverter_Click()
{
    if (!m_sheet.isConfiguring())
        return;
    if (const auto converter = importFromFile(window()); converter && m_sheet.import(*converter))
        showSheet();
}

void GeneralConverter::Command7_Click()
{
    sendTab(*this);
}

void GeneralConverter::UnitName_Change(int index)
{
    if (!m_showing)
        m_sheet.setName(index, UnitName[index]->text());
}

void GeneralConverter::UnitFactor_Change(int index)
{
    if (m_showing)
        return;
    // Giving a unit a factor shows it.
    m_sheet.setFactor(index, UnitFactor[index]->text());
    showSheet();
}

void GeneralConverter::Check1_Click(int index)
{
    if (!m_showing)
        m_sheet.setShown(index, Check1[index]->isChecked());
}

void GeneralConverter::UnitTitle_Change()
{
    if (!m_showing)
        m_sheet.setTitle(UnitTitle->text());
    // The box may be too narrow for the whole title.
    UnitTitle->setToolTip(UnitTitle->text());
    // A screen reader names the sheet by its converter; the caption is never drawn.
    const QString title = UnitTitle->text().simplified();
    setAccessibleName(title.isEmpty() ? windowTitle() : title);
    emit titleEdited(UnitTitle->text());
}

// --- Showing and closing ------------------------------------------------------------------

void GeneralConverter::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    // The frame's placement of new child windows does not apply to the sheet.
    placeSheet();
}

void GeneralConverter::Command3_Click()
{
    close();
}

void GeneralConverter::Command4_Click()
{
    close();
}

void GeneralConverter::closeEvent(QCloseEvent* event)
{
    if (!offerToSaveEdits()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    emit closed();
}
