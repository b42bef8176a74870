/*
 * Builds the sheet's widgets once, in twips, inside Form, which the sub-window takes as its
 * widget, then lays them out for the main window and moves the rows panel under a fixed scroll
 * bar. Relayout turns the main window's size into a SheetLayout; applyLayout keeps it in m_layout
 * before placeSheet and ensureRowVisible read it. m_panelTop is the rows' position, shared by
 * movePanel, the scroll-bar steps, scrollValueToRows and ensureRowVisible. tabChain gives the Tab
 * order that chainTabOrder sets, so both must list the same controls.
 */
#include "GeneralConverter.h"

#include "ui/AccessibleNames.h"
#include "ui/Contrast.h"
#include "ui/WindowSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

// The sheet's controls: how they are made, chained for Tab, laid out for the main window's size
// and scrolled. Which of them are editable, shown and tab stops is the mode's (showMode).

using namespace crvn;
using namespace crvn::converter;

namespace
{

// Background of the rows panel and title row; the name and factor boxes take kBoxGrey, while the
// value boxes keep the style's own base colour.
const QColor kGrey(192, 192, 192);
const QColor kBoxGrey(224, 224, 224);
const QColor kTitleGreen(128, 255, 128);
const QColor kTitleText(0, 0, 255);

// Row columns in twips: check box 60 to 315, name box 330 to 3830, then a 10-twip gap before the
// value column at 3840, which ends at 7440, 50 twips left of the scroll bar at 7490.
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

// Without auto-fill a child widget paints no background of its own, so the colour set for the
// Window role would never show.
void fillPanel(QWidget* panel, const QColor& colour)
{
    panel->setAutoFillBackground(true);
    setFixedBackground(*panel, QPalette::Window, colour);
}

} // namespace

void GeneralConverter::buildControls()
{
    Form = new QWidget;
    Form->setObjectName(QStringLiteral("GeneralConverterForm"));
    Form->setFont(sheetFont(8.25));
    // The sub-window owns Form from here on, so every control made below with Form or one of its
    // panels as parent is deleted along with the sheet.
    setWidget(Form);

    // Beneath the rows panel.
    Command7 = new QPushButton(QStringLiteral("Command7"), Form);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setGeometry(twips::rect(4320, 1000, 1695, 375));
    // NoFocus keeps it out of Tab and off any click's focus.
    Command7->setFocusPolicy(Qt::NoFocus);
    // Enter clicks it through a shortcut; hidden, a screen reader does not offer it as a control.
    Command7->hide();

    DecimalPoint1 = new QLineEdit(Form);
    DecimalPoint1->setObjectName(QStringLiteral("DecimalPoint1"));
    DecimalPoint1->setGeometry(twips::rect(4200, 7800, 1695, 285));
    DecimalPoint1->hide();

    // The rows panel and its 49 rows.
    Picture1 = new QWidget(Form);
    // Made before the title row, button bar and strip, the rows panel lies beneath those siblings,
    // so rows scrolled up or down pass behind them.
    Picture1->setObjectName(QStringLiteral("Picture1"));
    fillPanel(Picture1, kGrey);
    Picture1->setGeometry(twips::rect(30, kPanelHomeTop, kPanelWidth, kPanelHeight));
    for (int i = 0; i < kRows; ++i) {
        // In the panel's own coordinates: row i starts i row heights down, so moving Picture1
        // scrolls all 49 rows at once.
        const int top = kRowHeight * i;

        auto* check = new QCheckBox(QStringLiteral("Check1"), Picture1);
        check->setObjectName(arrayObjectName("Check1", i));
        check->setGeometry(twips::rect(kCheckLeft, top, kCheckSize, kCheckSize));
        Check1[i] = check;

        auto* name = new QLineEdit(Picture1);
        name->setObjectName(arrayObjectName("UnitName", i));
        name->setGeometry(twips::rect(kNameLeft, top, kNameWidth, kRowHeight));
        setFixedBackground(*name, QPalette::Base, kBoxGrey);
        UnitName[i] = name;

        auto* factor = new QLineEdit(Picture1);
        factor->setObjectName(arrayObjectName("UnitFactor", i));
        // The factor box takes exactly the value box's place; showMode decides which of the two
        // shows.
        factor->setGeometry(twips::rect(kValueLeft, top, kValueWidth, kRowHeight));
        setFixedBackground(*factor, QPalette::Base, kBoxGrey);
        UnitFactor[i] = factor;

        auto* value = new QLineEdit(Picture1);
        value->setObjectName(arrayObjectName("Conversn", i));
        value->setGeometry(twips::rect(kValueLeft, top, kValueWidth, kRowHeight));
        Conversn[i] = value;

        selectAllOnMouseFocus(*name);
        selectAllOnMouseFocus(*factor);
        selectAllOnMouseFocus(*value);
    }
    // Read from a value box just made, before any palette of its own is set, so this is the
    // style's default active text colour.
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
    UnitTitle->setAlignment(Qt::AlignCenter);
    UnitTitle->setFont(sheetFont(9.75));
    {
        // The title's palette is copied and changed in two roles only, so every other colour still
        // comes from the style.
        QPalette palette = UnitTitle->palette();
        palette.setColor(QPalette::Base, kTitleGreen);
        palette.setColor(QPalette::Text, kTitleText);
        UnitTitle->setPalette(palette);
    }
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
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(twips::rect(720, 0, 1050, 315));
    Combo1->setEditable(true);
    nameInput(*Combo1, Label1->text());
    // NoInsert keeps typed text from being added to the list, and with no completer typing is
    // never completed to a listed choice.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setCompleter(nullptr);
    Combo1->addItems(decimalChoices());
    // As many visible items as choices, so the list opens whole, with no scroll bar.
    Combo1->setMaxVisibleItems(decimalChoices().size());
    Combo1->setEditText(QStringLiteral("Default"));

    Command4 = new QPushButton(QStringLiteral("X"), Form);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setGeometry(twips::rect(7490, 30, 300, 300));
    Command4->setAccessibleName(QStringLiteral("Close converter"));

    VScroll1 = new QScrollBar(Qt::Vertical, Form);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(twips::rect(kScrollLeft, kScrollTop, kScrollWidth, 5535));
    VScroll1->setRange(0, kScrollMax);
    VScroll1->setSingleStep(kScrollLineStep);
    VScroll1->setPageStep(kScrollPageStep);
    // Without tracking, a drag changes the value once, on release, not at each step of the thumb.
    VScroll1->setTracking(false);
    VScroll1->setAccessibleName(QStringLiteral("Scroll the units"));

    // The button bar.
    Picture2 = new QWidget(Form);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setAutoFillBackground(true);
    Picture2->setGeometry(twips::rect(0, 5925, kBarWidth, kButtonBarHeight));
    // Each button is 300 twips tall and 75 below the bar's top; with the widths and lefts given,
    // the buttons stand 105 twips apart and the last ends at 7575, inside the 7780-twip bar.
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

    Picture3 = new QWidget(Form);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setAutoFillBackground(true);
    Picture3->setGeometry(twips::rect(0, 6450, kBarWidth, kStripHeight));
}

void GeneralConverter::chainTabOrder()
{
    const QList<QWidget*> chain = tabChain();
    // Pairwise links: with 49 rows the chain holds 4 × 49 + 9 = 205 widgets and takes 204 calls.
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

QList<QWidget*> GeneralConverter::tabChain() const
{
    // Row by row (check box, name, factor, value), then the button bar, then the title row.
    QList<QWidget*> chain;
    // The 9 stops after the rows: six bar buttons, the title, the decimal box and X.
    chain.reserve(4 * kRows + 9);
    for (int i = 0; i < kRows; ++i)
        chain << Check1[i] << UnitName[i] << UnitFactor[i] << Conversn[i];
    chain << Command1 << Command8 << Command2 << Command6 << Command5 << Command3 << UnitTitle
          << Combo1 << Command4;
    return chain;
}

void GeneralConverter::Relayout(int mainWidth, int mainHeight)
{
    applyLayout(sheetLayout(mainWidth, mainHeight));
}

void GeneralConverter::applyLayout(const SheetLayout& layout)
{
    // Stored first: placeSheet and later ensureRowVisible read the layout from m_layout.
    m_layout = layout;
    VScroll1->setGeometry(
        twips::rect(kScrollLeft, kScrollTop, kScrollWidth, std::max(layout.scrollHeight, 0)));
    Picture2->move(twips::point(0, layout.buttonBarTop));
    // The strip reaches down to the sheet's bottom edge, so that no part of the rows panel
    // shows below it.
    Picture3->setGeometry(
        twips::rect(0, layout.stripTop, kBarWidth,
                    std::max(kStripHeight, layout.sheetHeight - layout.stripTop)));
    // The panel's top is passed through panelTopAfterResize with the new layout's limit, so a
    // resize can move the rows that the user had scrolled.
    placeSheet();
    movePanel(panelTopAfterResize(m_panelTop, layout.panelLimit));
}

void GeneralConverter::placeSheet()
{
    // Always at the top of the main window's client area, at the layout's left, with the sheet's
    // fixed width and only its height following the window.
    setGeometry(twips::rect(m_layout.sheetLeft, 0, kSheetWidth, m_layout.sheetHeight));
}

void GeneralConverter::movePanel(int top)
{
    // Kept in twips, the unit that the scroll helpers and panelTopTwips work in.
    m_panelTop = top;
    Picture1->move(twips::point(0, top));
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
    // Any other action, such as a drag or a move to either end, leaves the bar's position as the
    // bar set it.
    default:
        return;
    }
    VScroll1->setSliderPosition(scrollValueAfterStep(m_panelTop, step));
}

void GeneralConverter::scrollValueToRows()
{
    // Only pulls the bar back: with the panel at, say, a value of 300, a bar at 500 goes to 300,
    // while a bar at 200 stays.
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
    // The row is checked against the panel's current top, the bar's value and the button bar's
    // top, which is where the visible rows end.
    VScroll1->setValue(
        scrollValueShowingRow(row, m_panelTop, VScroll1->value(), m_layout.buttonBarTop));
}
