#include "GeneralConverter.h"

#include "converter/ConverterRecords.h"
#include "converter/ConverterText.h"
#include "core/Product.h"
#include "format/Format.h"
#include "store/WholeFiles.h"
#include "ui/AccessibleNames.h"
#include "ui/Saving.h"
#include "ui/WindowSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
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
const QColor kGrey(192, 192, 192);
const QColor kBoxGrey(224, 224, 224);
const QColor kTitleGreen(128, 255, 128);

constexpr int kCheckLeft = 60;
constexpr int kCheckSize = 255;
constexpr int kNameLeft = 330;
constexpr int kNameWidth = 3500;
constexpr int kValueLeft = 3840;
constexpr int kValueWidth = 3600;
constexpr int kPanelWidth = 7815;
constexpr int kBarWidth = 7780;
constexpr int kScrollLeft = 7490;
constexpr int kScrollWidth = 300;

QFont sheetFont(double pointSize)
{
    return designFont(pointSize, true);
}

void setBackground(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void fillPanel(QWidget* panel, const QColor& colour)
{
    panel->setAutoFillBackground(true);
    setBackground(panel, QPalette::Window, colour);
}

// Sets a box's text colour, leaving the palette alone when it already has it.
void setTextColour(QWidget* box, const QColor& colour)
{
    const QPalette& current = box->palette();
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

// Converter files: the folder the last one was chosen in, for the next dialog.
QString& converterFolder()
{
    static QString folder = QDir::homePath();
    return folder;
}

const QString kConverterFilter = QStringLiteral("Converter text (*.txt)");

// A file name made of the title: characters that a file name cannot hold on common systems
// become "_".
QString fileNameOfTitle(const QString& title)
{
    QString name = title.trimmed();
    for (QChar& c : name) {
        if (c < QLatin1Char(' ') || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    return (name.isEmpty() ? QStringLiteral("Converter") : name) + QStringLiteral(".txt");
}

void warn(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, kApplicationTitle, text);
}

// Asks for a file and writes the converter's text into it; every failure is reported.
void exportToFile(QWidget* parent, const ConverterText& converter, const QByteArray& dataFilePath)
{
    const ExportedText exported = exportConverterText(converter);
    if (!exported.faults.empty()) {
        warn(parent, QStringLiteral("The converter \"%1\" cannot be exported as it stands; "
                                    "correct this first:\n\n%2")
                         .arg(converter.title, faultReport(exported.faults)));
        return;
    }
    const QString path = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Export Converter"),
        QDir(converterFolder()).filePath(fileNameOfTitle(converter.title)), kConverterFilter);
    if (path.isEmpty())
        return;
    converterFolder() = QFileInfo(path).absolutePath();
    if (const FileResult written =
            writeWholeFile(QFile::encodeName(path), exported.text, dataFilePath);
        !written.ok) {
        warn(parent, QStringLiteral("The converter could not be written to\n%1\n\n%2")
                         .arg(QDir::toNativeSeparators(path), written.error));
    }
}

// Asks for a file and reads a converter from it; nothing when the user cancels or the file
// cannot be read or holds faults (the user has been told, every fault with its line).
std::optional<ConverterText> importFromFile(QWidget* parent)
{
    const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("Import Converter"),
                                                      converterFolder(), kConverterFilter);
    if (path.isEmpty())
        return std::nullopt;
    converterFolder() = QFileInfo(path).absolutePath();
    // One byte over the limit is enough to refuse a file that is far too large.
    const FileResult read = readWholeFile(QFile::encodeName(path), kTextSizeLimit + 1);
    if (!read.ok) {
        warn(parent, QStringLiteral("The file\n%1\ncannot be read:\n\n%2")
                         .arg(QDir::toNativeSeparators(path), read.error));
        return std::nullopt;
    }
    ParsedConverter parsed = parseConverterText(read.bytes);
    if (!parsed.converter) {
        warn(parent, QStringLiteral("Nothing was imported from\n%1\n\n%2")
                         .arg(QDir::toNativeSeparators(path), faultReport(parsed.faults)));
    }
    return std::move(parsed.converter);
}

} // namespace

GeneralConverter::GeneralConverter(QWidget* frame, DataFile& file, int converter)
    : QMdiSubWindow(nullptr), m_file(file), m_converter(converter)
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

    fillTitle(m_converter);
    fillUnits(m_converter);
}

void GeneralConverter::buildControls()
{
    Form = new QWidget;
    Form->setObjectName(QStringLiteral("GeneralConverterForm"));
    Form->setFont(sheetFont(8.25));
    setWidget(Form);

    // Beneath the rows panel.
    Command7 = new QPushButton(QStringLiteral("Command7"), Form);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setGeometry(twips::rect(4320, 1000, 1695, 375));
    Command7->setFocusPolicy(Qt::NoFocus);

    DecimalPoint1 = new QLineEdit(Form);
    DecimalPoint1->setObjectName(QStringLiteral("DecimalPoint1"));
    DecimalPoint1->setGeometry(twips::rect(4200, 7800, 1695, 285));
    DecimalPoint1->hide();

    // The rows panel and its 49 rows.
    Picture1 = new QWidget(Form);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    fillPanel(Picture1, kGrey);
    Picture1->setGeometry(twips::rect(30, kPanelHomeTop, kPanelWidth, kPanelHeight));
    for (int i = 0; i < kRows; ++i) {
        const int top = kRowHeight * i;

        auto* check = new QCheckBox(QStringLiteral("Check1"), Picture1);
        check->setObjectName(arrayObjectName("Check1", i));
        check->setGeometry(twips::rect(kCheckLeft, top, kCheckSize, kCheckSize));
        check->hide();
        Check1[i] = check;

        auto* name = new QLineEdit(Picture1);
        name->setObjectName(arrayObjectName("UnitName", i));
        name->setGeometry(twips::rect(kNameLeft, top, kNameWidth, kRowHeight));
        name->setReadOnly(true);
        setBackground(name, QPalette::Base, kBoxGrey);
        setTabStop(name, false);
        UnitName[i] = name;

        auto* factor = new QLineEdit(Picture1);
        factor->setObjectName(arrayObjectName("UnitFactor", i));
        factor->setGeometry(twips::rect(kValueLeft, top, kValueWidth, kRowHeight));
        factor->setReadOnly(true);
        setBackground(factor, QPalette::Base, kBoxGrey);
        setTabStop(factor, false);
        factor->hide();
        UnitFactor[i] = factor;

        auto* value = new QLineEdit(Picture1);
        value->setObjectName(arrayObjectName("Conversn", i));
        value->setGeometry(twips::rect(kValueLeft, top, kValueWidth, kRowHeight));
        setTabStop(value, true);
        Conversn[i] = value;

        selectAllOnMouseFocus(*name);
        selectAllOnMouseFocus(*factor);
        selectAllOnMouseFocus(*value);
    }
    m_windowText = Conversn[0]->palette().color(QPalette::Active, QPalette::Text);

    // The title row.
    Picture5 = new QWidget(Form);
    Picture5->setObjectName(QStringLiteral("Picture5"));
    fillPanel(Picture5, kGrey);
    Picture5->setGeometry(twips::rect(0, 0, 330, 375));

    UnitTitle = new QLineEdit(QStringLiteral("Unit Title"), Form);
    UnitTitle->setObjectName(QStringLiteral("UnitTitle"));
    nameInput(*UnitTitle, QStringLiteral("Converter title"));
    UnitTitle->setGeometry(twips::rect(330, 0, 5325, 360));
    UnitTitle->setReadOnly(true);
    UnitTitle->setAlignment(Qt::AlignCenter);
    UnitTitle->setFont(sheetFont(9.75));
    {
        QPalette palette = UnitTitle->palette();
        palette.setColor(QPalette::Base, kTitleGreen);
        palette.setColor(QPalette::Text, kBlue);
        UnitTitle->setPalette(palette);
    }
    setTabStop(UnitTitle, false);
    selectAllOnMouseFocus(*UnitTitle);
    // The title's menu is the box's own (Cut, Copy, Paste...) followed by the converter file
    // actions.
    UnitTitle->setContextMenuPolicy(Qt::CustomContextMenu);

    // Export and import, from the title's menu or by their keys anywhere on the sheet.
    ExportConverter = new QAction(QStringLiteral("Export Converter…"), this);
    ExportConverter->setObjectName(QStringLiteral("ExportConverter"));
    ExportConverter->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    ImportConverter = new QAction(QStringLiteral("Import Converter…"), this);
    ImportConverter->setObjectName(QStringLiteral("ImportConverter"));
    ImportConverter->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    ImportConverter->setEnabled(false);
    for (QAction* action : {ExportConverter, ImportConverter}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }

    Picture4 = new QWidget(Form);
    Picture4->setObjectName(QStringLiteral("Picture4"));
    Picture4->setAutoFillBackground(true);
    Picture4->setGeometry(twips::rect(5640, 0, 1815, 360));
    Label1 = new QLabel(QStringLiteral("Decimal"), Picture4);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips::rect(0, 40, 795, 255));
    Combo1 = new QComboBox(Picture4);
    nameInput(*Combo1, Label1->text());
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(twips::rect(720, 0, 1050, 315));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setCompleter(nullptr);
    Combo1->addItems(decimalChoices());
    Combo1->setMaxVisibleItems(decimalChoices().size());
    Combo1->setEditText(QStringLiteral("Default"));

    Command4 = new QPushButton(QStringLiteral("X"), Form);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setGeometry(twips::rect(7490, 30, 300, 300));

    VScroll1 = new QScrollBar(Qt::Vertical, Form);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(twips::rect(kScrollLeft, kScrollTop, kScrollWidth, 5535));
    VScroll1->setRange(0, kScrollMax);
    VScroll1->setSingleStep(kScrollLineStep);
    VScroll1->setPageStep(kScrollPageStep);
    VScroll1->setTracking(false);

    // The button bar.
    Picture2 = new QWidget(Form);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setAutoFillBackground(true);
    Picture2->setGeometry(twips::rect(0, 5925, kBarWidth, kButtonBarHeight));
    auto button = [this](const char* name, const QString& caption, int x, int width) {
        auto* b = new QPushButton(caption, Picture2);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(twips::rect(x, 75, width, 300));
        return b;
    };
    Command1 = button("Command1", QStringLiteral("Configure"), 120, 1455);
    Command8 = button("Command8", QStringLiteral("Button"), 1680, 1095);
    Command2 = button("Command2", QStringLiteral("Save"), 2880, 1095);
    Command6 = button("Command6", QStringLiteral("Clear"), 4080, 1095);
    Command5 = button("Command5", QStringLiteral("Cancel"), 5280, 1095);
    Command3 = button("Command3", QStringLiteral("Close"), 6480, 1095);
    for (QPushButton* b : {Command8, Command2, Command6, Command5})
        b->setEnabled(false);

    Picture3 = new QWidget(Form);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setAutoFillBackground(true);
    Picture3->setGeometry(twips::rect(0, 6450, kBarWidth, kStripHeight));
}

void GeneralConverter::chainTabOrder()
{
    const QList<QWidget*> chain = tabChain();
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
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
            nameUnitRow(*Check1[i], *UnitName[i], *UnitFactor[i], *Conversn[i], i);
        });
        nameUnitRow(*Check1[i], *UnitName[i], *UnitFactor[i], *Conversn[i], i);
        Conversn[i]->installEventFilter(this);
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

// --- Layout -------------------------------------------------------------------------------

void GeneralConverter::Relayout(int mainWidth, int mainHeight)
{
    applyLayout(sheetLayout(mainWidth, mainHeight));
}

void GeneralConverter::applyLayout(const SheetLayout& layout)
{
    m_layout = layout;
    VScroll1->setGeometry(
        twips::rect(kScrollLeft, kScrollTop, kScrollWidth, std::max(layout.scrollHeight, 0)));
    Picture2->move(twips::point(0, layout.buttonBarTop));
    // The strip reaches down to the sheet's bottom edge, so that no part of the rows panel
    // shows below it.
    Picture3->setGeometry(
        twips::rect(0, layout.stripTop, kBarWidth,
                    std::max(kStripHeight, layout.sheetHeight - layout.stripTop)));
    placeSheet();
    movePanel(panelTopAfterResize(m_panelTop, layout.panelLimit));
}

void GeneralConverter::placeSheet()
{
    setGeometry(twips::rect(m_layout.sheetLeft, 0, kSheetWidth, m_layout.sheetHeight));
}

void GeneralConverter::movePanel(int top)
{
    m_panelTop = top;
    Picture1->move(twips::point(0, top));
}

void GeneralConverter::VScroll1_Change()
{
    movePanel(panelTopForScroll(VScroll1->value(), m_layout.panelLimit));
}

void GeneralConverter::stepFromRows(int action)
{
    // Once the rows stand at their limit the bar's value may lie further on; a click on an arrow
    // or on the track moves the rows one line or one page from where they stand.
    int step = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        step = kScrollLineStep;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        step = -kScrollLineStep;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        step = kScrollPageStep;
        break;
    case QAbstractSlider::SliderPageStepSub:
        step = -kScrollPageStep;
        break;
    default:
        return;
    }
    VScroll1->setSliderPosition(scrollValueAfterStep(m_panelTop, step));
}

void GeneralConverter::scrollValueToRows()
{
    const int value = scrollValueOfPanel(m_panelTop);
    if (VScroll1->value() > value)
        VScroll1->setValue(value);
}

void GeneralConverter::ensureRowVisible(int row)
{
    // A click reaches only a row in sight, and a window coming back to the front leaves the
    // rows where the user scrolled them.
    if (m_focusReason != Qt::TabFocusReason && m_focusReason != Qt::BacktabFocusReason &&
        m_focusReason != Qt::OtherFocusReason)
        return;
    VScroll1->setValue(
        scrollValueShowingRow(row, m_panelTop, VScroll1->value(), m_layout.buttonBarTop));
}

// --- Loading ------------------------------------------------------------------------------

void GeneralConverter::LoadConverter(int converter)
{
    m_converter = converter;
    m_blankRows.fill(false);
    m_imported = false;
    fillTitle(converter);
    fillUnits(converter);
    movePanel(kPanelHomeTop);
    VScroll1->setValue(0);
    if (m_configureMode)
        takeConfigurationAsStart();
}

void GeneralConverter::fillTitle(int converter)
{
    const auto title = readTitle(m_file, converter);
    if (!title)
        return;
    UnitTitle->setText(title->name.trimmed());
    Combo1->setEditText(title->value.trimmed());
}

void GeneralConverter::fillUnits(int converter)
{
    // Every row ends as the loader leaves it: the unit it shows, or empty. Each box is set once
    // to its final text, so rows that keep their contents cost nothing.
    const UnitRecords units = readUnitRecords(m_file, converter);
    std::array<ShownFlag, kRows> flags;
    for (int i = 0; i < kRows; ++i) {
        if (units[i])
            flags[i] = readShownFlag(units[i]->flag);
    }
    const auto rows = rowsOfUnits(flags, m_configureMode);

    std::array<int, kRows> unitOfRow;
    unitOfRow.fill(-1);
    for (int i = 0; i < kRows; ++i) {
        if (rows[i] >= 0)
            unitOfRow[rows[i]] = i;
    }

    forgetFactorsOfOtherLocale();
    m_filling = true;
    for (int r = 0; r < kRows; ++r) {
        const int i = unitOfRow[r];
        QString name;
        QString factor;
        bool checked = false;
        if (i >= 0) {
            name = units[i]->name.trimmed();
            factor = units[i]->value.trimmed();
            checked = checkOfFlag(flags[i]).value_or(!factor.isEmpty());
        }
        setTextIfChanged(UnitName[r], name);
        setTextIfChanged(UnitFactor[r], factor);
        setTextIfChanged(Conversn[r], QString());
        Check1[r]->setChecked(checked);
        QColor colour = m_windowText;
        if (i >= 0) {
            const auto& value = factorOfRow(r);
            if (value && *value == 1)
                colour = kRed;
            else if (factor.isEmpty())
                colour = kMagenta;
        }
        setTextColour(Conversn[r], colour);
        setTextColour(UnitName[r], colour);
        setTextColour(UnitFactor[r], colour);
    }
    m_filling = false;
}

int GeneralConverter::refillShownUnits(int converter, bool setChecks)
{
    const UnitRecords units = readUnitRecords(m_file, converter);
    int leftOut = 0;
    for (int i = 0; i < kRows; ++i) {
        const auto& unit = units[i];
        if (!unit)
            continue;
        const ShownFlag flag = readShownFlag(unit->flag);
        if (unitLeftOut(flag, false)) {
            ++leftOut;
            continue;
        }
        const int r = i - leftOut;
        UnitName[r]->setText(unit->name.trimmed());
        UnitFactor[r]->setText(unit->value.trimmed());
        if (setChecks) {
            if (const auto checked = checkOfFlag(flag))
                Check1[r]->setChecked(*checked);
        }
    }
    return leftOut;
}

void GeneralConverter::emptyLastRows(int leftOut)
{
    for (int r = kRows - leftOut; r < kRows; ++r) {
        UnitName[r]->clear();
        UnitFactor[r]->clear();
        Conversn[r]->clear();
    }
}

// --- Conversion ---------------------------------------------------------------------------

void GeneralConverter::forgetFactorsOfOtherLocale()
{
    if (const QLocale locale; locale != m_factorLocale) {
        m_factorLocale = locale;
        for (CachedFactor& cached : m_factors)
            cached.valid = false;
    }
}

const std::optional<double>& GeneralConverter::factorOfRow(int row)
{
    CachedFactor& cached = m_factors[row];
    const QString text = UnitFactor[row]->text();
    if (!cached.valid || cached.text != text) {
        cached.value = fmt::toStoredNumber(text);
        cached.text = text;
        cached.valid = true;
    }
    return cached.value;
}

void GeneralConverter::Conversn_KeyUp(int index)
{
    forgetFactorsOfOtherLocale();
    const auto typed = fmt::toNumber(Conversn[index]->text());
    const std::optional<double> editedFactor = factorOfRow(index);
    const QString pattern = DecimalPoint1->text();
    const bool convertible = typed && editedFactor && *editedFactor != 0;

    for (int i = 0; i < kRows; ++i) {
        QLineEdit* value = Conversn[i];
        if (UnitFactor[i]->text().isEmpty() && !value->text().isEmpty())
            value->clear();

        const std::optional<double>& factor = factorOfRow(i);
        const bool base = factor && *factor == 1;
        const QColor& colour = base ? kRed : (i == index ? kBlue : kBlack);
        setTextColour(value, colour);
        setTextColour(UnitName[i], colour);
        if (base)
            setTextColour(UnitFactor[i], kRed);

        if (i == index || !factor || !convertible)
            continue;
        // A result that is no finite number cannot be shown: the row is emptied rather than
        // left showing the value of an earlier text.
        const auto result = convertedValue(*factor, *typed, *editedFactor);
        setTextIfChanged(value, result ? fmt::formatNumber(*result, pattern) : QString());
    }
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
    DecimalPoint1->setText(decimalPattern(Combo1->currentText()));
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
    int row = -1;
    if (unit >= 0 && unit < kRows) {
        const UnitRecords units = readUnitRecords(m_file, m_converter);
        std::array<ShownFlag, kRows> flags;
        for (int i = 0; i < kRows; ++i) {
            if (units[i])
                flags[i] = readShownFlag(units[i]->flag);
        }
        row = rowsOfUnits(flags, m_configureMode)[unit];
    }
    QLineEdit* box = nullptr;
    if (row < 0)
        box = m_configureMode ? UnitTitle : Conversn[0];
    else
        box = m_configureMode ? UnitFactor[row] : Conversn[row];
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

QList<QWidget*> GeneralConverter::tabChain() const
{
    // Row by row (check box, name, factor, value), then the button bar, then the title row.
    QList<QWidget*> chain;
    chain.reserve(4 * kRows + 9);
    for (int i = 0; i < kRows; ++i)
        chain << Check1[i] << UnitName[i] << UnitFactor[i] << Conversn[i];
    chain << Command1 << Command8 << Command2 << Command6 << Command5 << Command3 << UnitTitle
          << Combo1 << Command4;
    return chain;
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
    QWidget* first = m_configureMode ? static_cast<QWidget*>(UnitTitle) : Conversn[0];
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

void GeneralConverter::setConfigureControls(bool configure)
{
    m_configureMode = configure;
    m_blankRows.fill(false);
    m_imported = false;
    ImportConverter->setEnabled(configure);
    setTabStop(UnitTitle, configure);
    UnitTitle->setReadOnly(!configure);
    for (int i = 0; i < kRows; ++i) {
        UnitName[i]->setReadOnly(!configure);
        UnitFactor[i]->setReadOnly(!configure);
        setTabStop(UnitName[i], configure);
        setTabStop(UnitFactor[i], configure);
        setTabStop(Conversn[i], !configure);
        UnitFactor[i]->setVisible(configure);
        Conversn[i]->setVisible(!configure);
        Check1[i]->setVisible(configure);
    }
    for (QPushButton* b : {Command8, Command2, Command6, Command5})
        b->setEnabled(configure);
}

void GeneralConverter::Command1_Click()
{
    const int n = m_converter;
    if (Command1->text() == QLatin1String("Configure")) {
        Command1->setText(QStringLiteral("Finish Config."));
        setConfigureControls(true);
        const UnitRecords units = readUnitRecords(m_file, n);
        for (int i = 0; i < kRows; ++i) {
            const auto& unit = units[i];
            if (!unit)
                continue;
            UnitName[i]->setText(unit->name.trimmed());
            UnitFactor[i]->setText(unit->value.trimmed());
            if (const auto checked = checkOfFlag(readShownFlag(unit->flag)))
                Check1[i]->setChecked(*checked);
        }
        takeConfigurationAsStart();
        return;
    }
    // Configure mode stays until the edits are on disk.
    if (!saveOnScreen())
        return;
    Command1->setText(QStringLiteral("Configure"));
    setConfigureControls(false);
    emptyLastRows(refillShownUnits(n, false));
}

std::vector<UnitRecord> GeneralConverter::unitsOnScreen() const
{
    std::vector<UnitRecord> units;
    units.reserve(kBlockRecords);
    units.push_back(titleRecord(UnitTitle->text(), Combo1->currentText()));
    for (int i = 0; i < kRows; ++i) {
        const bool checked = Check1[i]->isChecked();
        const QString name = UnitName[i]->text();
        const QString factor = UnitFactor[i]->text();
        if (m_blankRows[i] && !checked && name.isEmpty() && factor.isEmpty())
            units.push_back(UnitRecord{});
        else
            units.push_back(unitRecord(checked, name, factor));
    }
    return units;
}

std::vector<RawRecord> GeneralConverter::recordsOnScreen() const
{
    std::vector<RawRecord> records;
    records.reserve(kBlockRecords);
    for (const UnitRecord& unit : unitsOnScreen())
        records.push_back(encode(unit));
    return records;
}

bool GeneralConverter::saveOnScreen()
{
    const std::vector<UnitRecord> units = unitsOnScreen();
    if (saveRecords(window(), m_file, blockChanges(m_converter, units)) != SaveOutcome::Saved)
        return false;
    // Edits go on from what is stored now.
    m_configurationAtStart = recordsOnScreen();
    return true;
}

void GeneralConverter::takeConfigurationAsStart()
{
    m_configurationAtStart = recordsOnScreen();
}

bool GeneralConverter::offerToSaveEdits()
{
    // Unsaved edits: the converter on screen is neither what it was when configuring began (or
    // was last saved) nor what its records hold.
    if (!m_configureMode)
        return true;
    if (recordsOnScreen() == m_configurationAtStart ||
        holdsBlock(m_file, m_converter, unitsOnScreen()))
        return true;
    const QPointer<GeneralConverter> alive(this);
    const QMessageBox::StandardButton answer = askToSaveConverter(window(), UnitTitle->text());
    if (!alive)
        return true;
    switch (answer) {
    case QMessageBox::Save:
        return saveOnScreen();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void GeneralConverter::Command2_Click()
{
    saveOnScreen();
}

void GeneralConverter::Command6_Click()
{
    m_blankRows.fill(false);
    for (int i = 0; i < kRows; ++i) {
        UnitName[i]->clear();
        UnitFactor[i]->clear();
        Check1[i]->setChecked(false);
    }
    UnitTitle->clear();
}

void GeneralConverter::Command5_Click()
{
    if (m_imported)
        fillTitle(m_converter);
    emptyLastRows(refillShownUnits(m_converter, true));
    Command1->setText(QStringLiteral("Configure"));
    setConfigureControls(false);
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
    const auto converter = m_configureMode ? std::optional(textOfBlock(unitsOnScreen()))
                                           : readConverterText(m_file, m_converter);
    if (converter)
        exportToFile(window(), *converter, m_file.nativePath());
}

void GeneralConverter::ImportConverter_Click()
{
    if (!m_configureMode)
        return;
    if (const auto converter = importFromFile(window()))
        fillFromText(*converter);
}

void GeneralConverter::fillFromText(const ConverterText& converter)
{
    UnitTitle->setText(converter.title);
    Combo1->setEditText(converter.decimalChoice);
    const int count = int(converter.units.size());
    for (int i = 0; i < kRows; ++i) {
        const ConverterText::Unit unit = i < count ? converter.units[i] : ConverterText::Unit{};
        UnitName[i]->setText(unit.name);
        UnitFactor[i]->setText(unit.factor);
        // After the factor, whose change checks the box: the file's flag decides.
        Check1[i]->setChecked(unit.shown);
        m_blankRows[i] = i >= count;
    }
    m_imported = true;
}

void GeneralConverter::Command7_Click()
{
    sendTab(*this);
}

void GeneralConverter::UnitFactor_Change(int index)
{
    if (!m_filling)
        Check1[index]->setChecked(true);
}

void GeneralConverter::UnitTitle_Change()
{
    // The box may be too narrow for the whole title.
    UnitTitle->setToolTip(UnitTitle->text());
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
    QMdiSubWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    emit closed();
}
