/*
 * Builds and runs the dilution calculator. Five boxes hold the starting and final concentration
 * and the starting, final and dilution weight, and two options choose whether the concentrations
 * are of solvent or of solute. Calculate reads the boxes and blanks, in its copy, the ones it
 * filled last time. It then runs the first rule that applies from the table for the chosen option,
 * writes the results back and records the filled boxes in m_answers. Any later user edit of a box
 * or option reaches inputChanged, which empties those recorded answers except the edited control
 * itself. m_writing is raised while the window writes into its own boxes, so the textChanged
 * signals this causes are not taken for user edits.
 */
#include "frmSolution.h"

#include "format/Format.h"
#include "ui/Contrast.h"
#include "ui/Twips.h"
#include "ui/WindowSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

#include <algorithm>

using crvn::solution::Box;
using crvn::solution::ConcentrationOf;

namespace
{

// The window's outer size, handed to placeToolWindow in Form_Load.
constexpr int kWidth = 6450;
constexpr int kHeight = 3360;

// The five rows, top to bottom: heading on the left, box on the right.
constexpr int kRowTop = 780;
// Row n starts at kRowTop + n * kRowStep, so the fifth row (DW) starts at 780 + 4 * 405 = 2400 and
// ends at 2715, above the buttons at 2835.
constexpr int kRowStep = 405;
constexpr int kHeadingLeft = 240;
constexpr int kHeadingWidth = 3720;
constexpr int kBoxLeft = 4080;
constexpr int kBoxWidth = 2040;
constexpr int kBoxHeight = 315;

constexpr int kButtonTop = 2835;
constexpr int kButtonWidth = 1455;
constexpr int kButtonHeight = 375;

const QColor kCyan(0, 255, 255);
const QColor kLightYellow(255, 255, 192);
const QColor kWhite(255, 255, 255);

// Any value other than Solvent gets the solute wording, and so does finalHeading below.
QString startingHeading(ConcentrationOf given)
{
    return given == ConcentrationOf::Solvent
               ? QStringLiteral("Starting Solvent (B) Concentration (%)")
               : QStringLiteral("Starting Solute (A) Concentration (%)");
}

QString finalHeading(ConcentrationOf given)
{
    return given == ConcentrationOf::Solvent ? QStringLiteral("Final Solvent (B) Concentration (%)")
                                             : QStringLiteral("Final Solute (A) Concentration (%)");
}

// The widget is created as a child of parent, so Qt deletes it with the window.
template <typename T> T* named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A fixed background, with the plain text that reads on it.
void fill(QWidget& widget, QPalette::ColorRole role, const QColor& colour)
{
    // A plain child widget paints no Window background unless auto-fill is on, while a line edit
    // paints its own Base, so only the Window role needs the extra call.
    crvn::setFixedBackground(widget, role, colour);
    if (role == QPalette::Window)
        widget.setAutoFillBackground(true);
}

} // namespace

// buildControls must run first: the connections need the widgets, and Form_Load checks optSolvent
// and writes the headings.
frmSolution::frmSolution(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmSolution"));
    setWindowTitle(QStringLiteral("Solution Calculation"));
    // The flags replace the defaults. Without a maximize hint the window offers no maximize
    // button, which keeps its fixed layout whole.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    buildControls();
    connectControls();
    Form_Load();
}

void frmSolution::buildControls()
{
    setFont(crvn::designFont(8.25));
    fill(*this, QPalette::Window, kCyan);

    Label1 = named<QLabel>(this, "Label1");
    Label1->setText(QStringLiteral("Select Option"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(crvn::twips::rect(kHeadingLeft, 195, 1455, 300));
    fill(*Label1, QPalette::Window, kLightYellow);

    optSolvent = named<QRadioButton>(this, "optSolvent");
    optSolvent->setText(QStringLiteral("Given Solvent (B) Concentration"));
    optSolvent->setGeometry(crvn::twips::rect(1920, 105, 3720, 285));
    optSolute = named<QRadioButton>(this, "optSolute");
    optSolute->setText(QStringLiteral("Given Solute (A) Concentration"));
    optSolute->setGeometry(crvn::twips::rect(1920, 405, 3720, 285));

    // The references bind to the member pointers themselves, so assigning row.heading and row.box
    // in the loop fills the members. Only SC, FC and SW get the white background.
    struct Row {
        QLabel*& heading;
        const char* headingName;
        QLineEdit*& box;
        const char* boxName;
        bool white;
    };
    const Row rows[] = {
        {SC1, "SC1", SC, "SC", true},  {FC1, "FC1", FC, "FC", true},  {SW1, "SW1", SW, "SW", true},
        {FW1, "FW1", FW, "FW", false}, {DW1, "DW1", DW, "DW", false},
    };
    int top = kRowTop;
    for (const Row& row : rows) {
        row.heading = named<QLabel>(this, row.headingName);
        row.heading->setGeometry(crvn::twips::rect(kHeadingLeft, top, kHeadingWidth, kBoxHeight));
        row.heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        row.box = named<QLineEdit>(this, row.boxName);
        row.box->setGeometry(crvn::twips::rect(kBoxLeft, top, kBoxWidth, kBoxHeight));
        if (row.white)
            fill(*row.box, QPalette::Base, kWhite);
        top += kRowStep;
    }
    // The weight headings never change. SC1 and FC1 are written by showHeadingsFor instead, since
    // their words follow the chosen option.
    SW1->setText(QStringLiteral("Starting Solution Weight (parts)"));
    FW1->setText(QStringLiteral("Final Solution Weight (parts)"));
    DW1->setText(QStringLiteral("Solvent (B) Needed to Dilute (parts)"));
    for (const Row& row : rows)
        row.heading->setBuddy(row.box); // the box is announced by its heading

    cmdClose = named<QPushButton>(this, "cmdClose");
    cmdClose->setText(QStringLiteral("Close"));
    cmdClear = named<QPushButton>(this, "cmdClear");
    cmdClear->setText(QStringLiteral("C&lear"));
    cmdCalculate = named<QPushButton>(this, "cmdCalculate");
    cmdCalculate->setText(QStringLiteral("&Calculate"));
    // The buttons are right-aligned to the boxes' right edge, 4080 + 2040 = 6120. Calculate then
    // starts at 4665, Clear at 6120 - 2910 - 270 = 2940 and Close at 6120 - 4365 - 540 = 1215,
    // leaving gaps of 270 between them.
    const int buttonsRight = kBoxLeft + kBoxWidth;
    cmdCalculate->setGeometry(
        crvn::twips::rect(buttonsRight - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight));
    cmdClear->setGeometry(crvn::twips::rect(buttonsRight - 2 * kButtonWidth - 270, kButtonTop,
                                            kButtonWidth, kButtonHeight));
    cmdClose->setGeometry(crvn::twips::rect(buttonsRight - 3 * kButtonWidth - 540, kButtonTop,
                                            kButtonWidth, kButtonHeight));

    // Each widget is linked to the one after it: the boxes top to bottom, then the buttons, then
    // the options.
    QWidget* const tabOrder[] = {SC,           FC,       SW,       FW,         DW,
                                 cmdCalculate, cmdClear, cmdClose, optSolvent, optSolute};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void frmSolution::connectControls()
{
    // Each option is connected here and again to inputChanged further down. Qt calls slots in
    // connection order, so the headings change before the answers are emptied.
    connect(optSolvent, &QRadioButton::clicked, this, &frmSolution::optSolvent_Click);
    connect(optSolute, &QRadioButton::clicked, this, &frmSolution::optSolute_Click);
    connect(cmdCalculate, &QPushButton::clicked, this, &frmSolution::cmdCalculate_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmSolution::cmdClear_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmSolution::cmdClose_Click);
    // No answer outlives what it was computed from.
    for (QLineEdit* box : {SC, FC, SW, FW, DW})
        connect(box, &QLineEdit::textChanged, this, [this, box] { inputChanged(box); });
    for (QRadioButton* option : {optSolvent, optSolute})
        connect(option, &QRadioButton::clicked, this, [this, option] { inputChanged(option); });
    crvn::installDefaultButton(*this, *cmdCalculate);
}

// setChecked does not emit clicked, so the headings for the default option are set directly here.
void frmSolution::Form_Load()
{
    optSolvent->setChecked(true);
    showHeadingsFor(ConcentrationOf::Solvent);
    crvn::placeToolWindow(*this, kWidth, kHeight);
    SC->setFocus(); // the window opens ready for the first value
}

void frmSolution::showHeadingsFor(ConcentrationOf given)
{
    SC1->setText(startingHeading(given));
    FC1->setText(finalHeading(given));
}

// A click on an already checked radio button leaves it checked, so the current state is read
// rather than assumed.
void frmSolution::optSolvent_Click()
{
    showHeadingsFor(optSolvent->isChecked() ? ConcentrationOf::Solvent : ConcentrationOf::Solute);
}

void frmSolution::optSolute_Click()
{
    showHeadingsFor(optSolute->isChecked() ? ConcentrationOf::Solute : ConcentrationOf::Solvent);
}

crvn::solution::Boxes frmSolution::readBoxes() const
{
    crvn::solution::Boxes boxes;
    boxes[Box::SC] = SC->text();
    boxes[Box::FC] = FC->text();
    boxes[Box::SW] = SW->text();
    boxes[Box::FW] = FW->text();
    boxes[Box::DW] = DW->text();
    return boxes;
}

// The array is indexed by the Box's numeric value, so its order must follow the Box enumeration
// used by readBoxes and writeBoxes.
QLineEdit* frmSolution::boxOf(Box box) const
{
    QLineEdit* const boxes[] = {SC, FC, SW, FW, DW};
    return boxes[std::size_t(box)];
}

void frmSolution::inputChanged(QWidget* changed)
{
    if (m_writing)
        return;
    // Options are not line edits: only a changed box gets a note on whether its text can become a
    // number.
    if (auto* box = qobject_cast<QLineEdit*>(changed))
        crvn::showBoxNote(*box, crvn::numberNote(box->text()));
    emptyAnswersBut(changed);
}

// The kept control keeps its text but is still removed from m_answers with the rest. An answer the
// user has edited therefore counts as a given from then on.
void frmSolution::emptyAnswersBut(const QWidget* kept)
{
    // Clearing a box emits textChanged. Without the raised flag that would re-enter inputChanged
    // for each answer. The rollback restores the previous value when the function returns.
    const QScopedValueRollback writing(m_writing, true);
    for (const Box answer : std::as_const(m_answers)) {
        QLineEdit* box = boxOf(answer);
        if (box == kept)
            continue;
        box->clear();
        crvn::showBoxNote(*box, QString());
    }
    m_answers.clear();
}

// A box whose text already matches is left untouched, so setText does not move its cursor or drop
// its selection.
void frmSolution::writeBoxes(const crvn::solution::Boxes& boxes)
{
    const QScopedValueRollback writing(m_writing, true);
    const std::pair<QLineEdit*, Box> targets[] = {
        {SC, Box::SC}, {FC, Box::FC}, {SW, Box::SW}, {FW, Box::FW}, {DW, Box::DW}};
    for (const auto& [box, which] : targets) {
        if (box->text() != boxes[which])
            box->setText(boxes[which]);
    }
}

void frmSolution::cmdCalculate_Click()
{
    const ConcentrationOf given =
        optSolvent->isChecked() ? ConcentrationOf::Solvent : ConcentrationOf::Solute;
    // Answers of the last Calculate still standing are solved for again, never read as given.
    crvn::solution::Boxes boxes = readBoxes();
    // Only the copy is blanked. The boxes keep showing the old answers until writeBoxes replaces
    // them. For example, after a run that filled FW and DW, pressing Calculate again solves for FW
    // and DW from SC, FC and SW once more.
    for (const Box answer : std::as_const(m_answers))
        boxes[answer].clear();
    markTextsThatAreNoNumbers();
    const crvn::solution::RuleTable& rules = crvn::solution::rulesFor(given);
    const auto rule = crvn::solution::firstApplicableRule(rules, boxes);
    // With no applicable rule, the old answers no longer match the entries, so they are emptied
    // before crvn::sendTab is called.
    if (!rule) {
        emptyAnswersBut(nullptr);
        crvn::sendTab(*this);
        return;
    }
    crvn::solution::runRule(rules[*rule], boxes);
    writeBoxes(boxes);
    // Only rule targets that received a non-empty result are recorded as answers. Every target's
    // note is cleared, since its text is now computed.
    m_answers.clear();
    for (const crvn::solution::Step& step : rules[*rule].steps) {
        if (!boxes[step.target].isEmpty())
            m_answers.append(step.target);
        crvn::showBoxNote(*boxOf(step.target), QString());
    }
}

void frmSolution::markTextsThatAreNoNumbers()
{
    for (QLineEdit* box : {SC, FC, SW, FW, DW}) {
        // Boxes filled by the last Calculate are skipped: their texts are the window's own output,
        // not givens.
        const bool answer = std::any_of(m_answers.cbegin(), m_answers.cend(),
                                        [&](Box b) { return boxOf(b) == box; });
        if (!answer)
            crvn::showBoxNote(*box, crvn::givenNote(box->text()));
    }
}

void frmSolution::cmdClear_Click()
{
    {
        const QScopedValueRollback writing(m_writing, true);
        SC->clear();
        SW->clear();
        FC->clear();
        FW->clear();
        DW->clear();
    }
    m_answers.clear();
    for (QLineEdit* box : {SC, FC, SW, FW, DW})
        crvn::showBoxNote(*box, QString());
}

void frmSolution::cmdClose_Click()
{
    close();
}
