#include "frmNonlinearPower.h"
#include "ui/AccessibleNames.h"

#include "PowerMath.h"
#include "ui/Twips.h"
#include "ui/WindowSupport.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace crvn;

namespace
{

constexpr int kWidth = 4800;
constexpr int kHeight = 2610;

QFont baseFont()
{
    // The weight is stated, so that it is not taken from a bold frame around the control.
    return designFont(8.25, false);
}

} // namespace

frmNonlinearPower::frmNonlinearPower(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setUpCalculatorWindow(*this, QStringLiteral("frmNonlinearPower"),
                          QStringLiteral("Nonlinear Units"), baseFont());
    buildControls();
    connectControls();
    placeToolWindow(*this, kWidth, kHeight);
    dB->setFocus();
}

void frmNonlinearPower::buildControls()
{
    Frame2 = calculatorFrame(this, QStringLiteral("Frame2"), QStringLiteral("Power (dB-dBm)"),
                             twips::rect(120, 60, 4560, 1830));

    dB = new QLineEdit(Frame2);
    dB->setObjectName(QStringLiteral("dB"));
    dB->setGeometry(twips::rect(1800, 600, 2400, 315));
    dB->setFont(baseFont());
    // The box holds the linear power in milliwatts, and is headed so.
    Label1 = new QLabel(QStringLiteral("mW"), Frame2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips::rect(480, 645, 1200, 240));
    Label1->setFont(baseFont());

    dBm = new QLineEdit(Frame2);
    dBm->setObjectName(QStringLiteral("dBm"));
    dBm->setGeometry(twips::rect(1800, 1140, 2400, 315));
    dBm->setFont(baseFont());
    Label6 = new QLabel(QStringLiteral("dBm"), Frame2);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setGeometry(twips::rect(480, 1185, 1200, 240));
    Label6->setFont(baseFont());

    Command2 = new QPushButton(QStringLiteral("Clear"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twips::rect(840, 2040, 1335, 390));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twips::rect(2625, 2040, 1335, 390));

    nameInput(*dB, Label1->text());
    nameInput(*dBm, Label6->text());

    setTabOrder(dB, dBm);
    setTabOrder(dBm, cmdClose);
    setTabOrder(cmdClose, Command2);
}

void frmNonlinearPower::connectControls()
{
    dB->installEventFilter(this);
    dBm->installEventFilter(this);
    // A paste or drop has no key release: it converts at once.
    whenEditedWithoutKey(*dB, [this] { dB_KeyUp(); });
    whenEditedWithoutKey(*dBm, [this] { dBm_KeyUp(); });
    connect(Command2, &QPushButton::clicked, this, &frmNonlinearPower::Command2_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmNonlinearPower::cmdClose_Click);
}

bool frmNonlinearPower::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusIn)
        m_typed.seen(*box);
    // KeyUp: a key release that changed the box's text; a held key's repeats are one release.
    // Keys that only move (Tab, arrows, Home, End), modifiers, and the release of a Tab that
    // lands here after the focus moved change nothing and convert nothing.
    if (box && event->type() == QEvent::KeyRelease &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat() && m_typed.changed(*box)) {
        if (watched == dB)
            dB_KeyUp();
        else if (watched == dBm)
            dBm_KeyUp();
    }
    return QWidget::eventFilter(watched, event);
}

void frmNonlinearPower::dBm_KeyUp()
{
    dB->setText(power::linearTextFor(dBm->text()));
    showBoxNote(*dBm, numberNote(dBm->text()));
    showBoxNote(*dB, QString());
    m_typed.seen(*dB);
}

void frmNonlinearPower::dB_KeyUp()
{
    dBm->setText(power::decibelTextFor(dB->text()));
    showBoxNote(*dB, numberNote(dB->text()));
    showBoxNote(*dBm, QString());
    m_typed.seen(*dBm);
}

void frmNonlinearPower::Command2_Click()
{
    for (QLineEdit* box : {dB, dBm}) {
        box->clear();
        showBoxNote(*box, QString());
        m_typed.seen(*box);
    }
}

void frmNonlinearPower::cmdClose_Click()
{
    close();
}
