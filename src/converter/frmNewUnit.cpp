/*
 * Builds the help window that appears over an empty slot button: a fixed-size MDI child holding
 * three boxed, blue, word-wrapped labels. The constructor builds the widgets, hooks the form's
 * mouse moves and places the window from the frame's size, and the first show applies that place
 * once more. Any mouse move over the form's free surface closes the window, while the labels stop
 * moves over them from reaching the form.
 */
#include "frmNewUnit.h"

#include "ui/Contrast.h"
#include "ui/Placement.h"
#include "ui/WindowSupport.h"

#include <QEvent>
#include <QLabel>

using namespace crvn;

namespace
{

// Window size in twips; twips::size converts it for setFixedSize, and Form_Load passes it to
// newUnitHelpTopLeft to place the window.
constexpr int kWidth = 6600;
constexpr int kHeight = 4545;

// CustomizeWindowHint turns off Qt's default decorations, so only a title bar with the system menu
// and a close button appear, and no minimize or maximize buttons.
constexpr Qt::WindowFlags kFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace

// The window has no parent here; the frame is kept only so Form_Load can read its size.
frmNewUnit::frmNewUnit(QWidget* frame) : QMdiSubWindow(nullptr), m_frame(frame)
{
    setObjectName(QStringLiteral("frmNewUnit"));
    setWindowTitle(QStringLiteral("How to Add a New Conversion Unit"));
    keepChildWindowFlags(*this, kFlags);
    setFixedSize(twips::size(kWidth, kHeight));

    Form = new QWidget;
    Form->setObjectName(QStringLiteral("frmNewUnitForm"));
    // Mouse tracking makes the form get MouseMove events without a button held, which lets merely
    // passing the pointer over it close the window.
    Form->setMouseTracking(true);
    setWidget(Form);

    const QFont font = designFont(12, true);
    const struct {
        const char* name;
        int top;
        QString text;
    } labels[] = {
        {"Label1", 360,
         QStringLiteral("To add your own unit converter, just click on any of these blank "
                        "buttons, then on the \"Configure\" button.")},
        {"Label2", 1680,
         QStringLiteral("You may add more than 120 of your own unit converters, each containing "
                        "up to 49 units.")},
        {"Label3", 3000,
         QStringLiteral("You may add, modify or hide any units in more than 25 of the original "
                        "unit converters.")},
    };
    // Lets the loop fill Label1..Label3 in the order of the table above.
    QLabel** members[] = {&Label1, &Label2, &Label3};
    for (int k = 0; k < 3; ++k) {
        auto* label = new QLabel(labels[k].text, Form);
        label->setObjectName(QLatin1String(labels[k].name));
        // Every box is 600 twips from the left and 5415 by 975 twips; the tops step by 1320, so
        // 345 twips separate each box from the next.
        label->setGeometry(twips::rect(600, labels[k].top, 5415, 975));
        label->setFrameShape(QFrame::Box);
        label->setWordWrap(true);
        label->setFont(font);
        setMeaningfulText(*label, QPalette::WindowText, QColor(0, 0, 255));
        // The pointer resting over a label keeps the window open.
        label->setAttribute(Qt::WA_NoMousePropagation);
        *members[k] = label;
    }
    // The filter sees the form's own events, so the window reacts to moves over the form without
    // subclassing it.
    Form->installEventFilter(this);
    // Runs after setFixedSize, since the placement depends on kWidth and kHeight.
    Form_Load();
}

void frmNewUnit::Form_Load()
{
    // The top-left comes back in twips and is turned into pixels before moving; it is also stored
    // for showEvent.
    const QPoint topLeft = newUnitHelpTopLeft(frameTwips(*m_frame), kWidth, kHeight);
    m_place = twips::point(topLeft.x(), topLeft.y());
    move(m_place);
}

void frmNewUnit::Form_MouseMove()
{
    close();
}

bool frmNewUnit::eventFilter(QObject* watched, QEvent* event)
{
    // The event still goes on to the base filter after the window has closed.
    if (watched == Form && event->type() == QEvent::MouseMove)
        Form_MouseMove();
    return QMdiSubWindow::eventFilter(watched, event);
}

void frmNewUnit::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    // Only the first show moves the window to the stored place; later shows leave it where it is.
    if (!m_placed) {
        m_placed = true;
        move(m_place);
    }
}
