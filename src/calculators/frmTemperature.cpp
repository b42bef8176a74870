/*
 * Builds the temperature converter and converts as the user types. An event filter on the four
 * boxes turns a non-repeating key release that changed a box's text, as judged by m_typed, into
 * that box's KeyUp handler. Pastes and drops reach the same handlers through whenEditedWithoutKey.
 * Each handler passes its scale to convertFrom, which sends all four texts through
 * temperature::convertFrom, writes back the other boxes that differ and notes only the edited box.
 * It then marks every box's text as seen, so the window's own writes are never taken for typing.
 */
#include "frmTemperature.h"
#include "ui/AccessibleNames.h"

#include "ui/Contrast.h"
#include "ui/Twips.h"
#include "ui/WindowSupport.h"

#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace crvn;

namespace
{

constexpr int kWidth = 4800;
constexpr int kHeight = 4230;

QFont baseFont()
{
    // The weight is stated, so that it is not taken from a bold frame around the control.
    return designFont(8.25, false);
}

// Creates one static formula caption inside the reminder panel, coloured blue through
// setMeaningfulText.
QLabel* formulaLabel(QWidget* parent, const char* name, const char* text, const QRect& geometry)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    setMeaningfulText(*label, QPalette::WindowText, QColor(0, 0, 255));
    return label;
}

} // namespace

frmTemperature::frmTemperature(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setUpCalculatorWindow(*this, QStringLiteral("frmTemperature"), QStringLiteral("Temperature"),
                          baseFont());
    buildControls();
    connectControls();
    placeToolWindow(*this, kWidth, kHeight);
    C->setFocus();
}

// The array is indexed by the Scale's numeric value, so its order must follow the Scale
// enumeration. Selecting all lets the first keystroke replace the old value.
void frmTemperature::focusScale(crvn::temperature::Scale scale)
{
    QLineEdit* const boxes[] = {C, F, K, R};
    QLineEdit* box = boxes[int(scale)];
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

void frmTemperature::buildControls()
{
    Frame1 = calculatorFrame(this, QStringLiteral("Frame1"), QStringLiteral("Temperature"),
                             twips::rect(120, 60, 4560, 3480));

    // The formula reminder, two rows of two.
    Picture1 = new QFrame(Frame1);
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Sunken);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twips::rect(240, 480, 4080, 690));
    Picture1->setFont(baseFont());
    Label2 = formulaLabel(Picture1, "Label2", "F=C*9/5+32", twips::rect(120, 90, 1860, 225));
    Label4 = formulaLabel(Picture1, "Label4", "C=(F-32)*5/9", twips::rect(2160, 90, 1860, 225));
    Label3 = formulaLabel(Picture1, "Label3", "K=C+273.15", twips::rect(120, 375, 1860, 225));
    Label5 = formulaLabel(Picture1, "Label5", "R=F+459.67", twips::rect(2160, 375, 1860, 225));

    // One row per scale: heading on the left, box on the right.
    struct Row {
        QLabel*& heading;
        const char* headingName;
        const char* caption;
        QLineEdit*& box;
        const char* boxName;
    };
    const Row rows[] = {
        {C1, "C1", " &Celsius ('C)", C, "C"},
        {F1, "F1", " &Fahrenheit ('F)", F, "F"},
        {K1, "K1", " &Kelvin ('K)", K, "K"},
        {R1, "R1", " Rankine ('R)", R, "R"},
    };
    // Rows are 480 apart from 1380, so Rankine's box starts at 2820 and ends at 3135, inside the
    // frame. Each heading sits 45 lower so its text lines up with the box.
    int y = 1380;
    for (const Row& row : rows) {
        row.box = new QLineEdit(Frame1);
        row.box->setObjectName(QString::fromLatin1(row.boxName));
        row.box->setGeometry(twips::rect(2400, y, 1920, 315));
        row.box->setFont(baseFont());
        row.heading = new QLabel(QString::fromLatin1(row.caption), Frame1);
        row.heading->setObjectName(QString::fromLatin1(row.headingName));
        row.heading->setGeometry(twips::rect(240, y + 45, 2040, 240));
        row.heading->setFont(baseFont());
        nameInput(*row.box, row.heading->text());
        // Rankine's caption has no '&', so it gets no buddy and its box has no access key.
        if (row.heading->text().contains(QLatin1Char('&')))
            row.heading->setBuddy(row.box); // the access key moves to the box
        y += 480;
    }

    Command1 = new QPushButton(QStringLiteral("Clear"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips::rect(840, 3660, 1335, 390));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twips::rect(2625, 3660, 1335, 390));

    // The chain runs through the boxes, then Close, then Clear, even though Clear lies to the left
    // of Close.
    setTabOrder(C, F);
    setTabOrder(F, K);
    setTabOrder(K, R);
    setTabOrder(R, cmdClose);
    setTabOrder(cmdClose, Command1);
}

void frmTemperature::connectControls()
{
    for (QLineEdit* box : {C, F, K, R})
        box->installEventFilter(this);
    // A paste or drop has no key release: it converts at once.
    whenEditedWithoutKey(*C, [this] { C_KeyUp(); });
    whenEditedWithoutKey(*F, [this] { F_KeyUp(); });
    whenEditedWithoutKey(*K, [this] { K_KeyUp(); });
    whenEditedWithoutKey(*R, [this] { R_KeyUp(); });
    connect(Command1, &QPushButton::clicked, this, &frmTemperature::Command1_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmTemperature::cmdClose_Click);
}

bool frmTemperature::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    // On focus-in the box's current text is recorded as seen. A later key release then converts
    // only if it changed that text.
    if (box && event->type() == QEvent::FocusIn)
        m_typed.seen(*box);
    // KeyUp: a key release that changed the box's text; a held key's repeats are one release.
    // Keys that only move (Tab, arrows, Home, End), modifiers, and the release of a Tab that
    // lands here after the focus moved change nothing and convert nothing.
    if (box && event->type() == QEvent::KeyRelease &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat() && m_typed.changed(*box)) {
        if (watched == C)
            C_KeyUp();
        else if (watched == F)
            F_KeyUp();
        else if (watched == K)
            K_KeyUp();
        else if (watched == R)
            R_KeyUp();
    }
    // The event is always passed on, so the box still receives every key and focus event.
    return QWidget::eventFilter(watched, event);
}

void frmTemperature::convertFrom(temperature::Scale edited)
{
    const temperature::Texts before{C->text(), F->text(), K->text(), R->text()};
    const temperature::Texts after = temperature::convertFrom(edited, before);
    QLineEdit* const boxes[] = {C, F, K, R};
    for (int i = 0; i < 4; ++i) {
        // The edited box is never rewritten, so its cursor stays where the user is typing. Other
        // boxes are set only when their text differs.
        if (i != int(edited) && after[i] != before[i])
            boxes[i]->setText(after[i]);
        showBoxNote(*boxes[i], i == int(edited) ? noteFor(edited, before[i]) : QString());
        // Recording every box after the writes makes the next key release compare against the text
        // now shown, not the text before conversion.
        m_typed.seen(*boxes[i]);
    }
}

QString frmTemperature::noteFor(temperature::Scale scale, const QString& text)
{
    const auto value = fmt::toNumber(text);
    // For a parsed number that belowAbsoluteZero flags for this scale, that note is used. Anything
    // else gets numberNote's verdict.
    if (value && temperature::belowAbsoluteZero(scale, *value))
        return QStringLiteral("Below absolute zero: ") + text;
    return numberNote(text);
}

void frmTemperature::C_KeyUp()
{
    convertFrom(temperature::Scale::Celsius);
}

void frmTemperature::F_KeyUp()
{
    convertFrom(temperature::Scale::Fahrenheit);
}

void frmTemperature::K_KeyUp()
{
    convertFrom(temperature::Scale::Kelvin);
}

void frmTemperature::R_KeyUp()
{
    convertFrom(temperature::Scale::Rankine);
}

void frmTemperature::Command1_Click()
{
    // After clearing, each empty box is recorded as seen, so a later key that leaves a box empty
    // converts nothing.
    for (QLineEdit* box : {C, F, K, R}) {
        box->clear();
        showBoxNote(*box, QString());
        m_typed.seen(*box);
    }
}

void frmTemperature::cmdClose_Click()
{
    close();
}
