/*
 * Builds a fixed-size grey window of four centred caption labels and an OK button, all placed in
 * twips, that explains how a zone text must be written. OK closes it, and closing hands activation
 * back to the world clock.
 */
#include "frmTimeZoneFormat.h"

#include "ui/Contrast.h"
#include "ui/Twips.h"
#include "ui/WindowSupport.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace
{

constexpr int kWidth = 7680;
constexpr int kHeight = 3330;

QFont captionFont()
{
    return crvn::designFont(12, true);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QColor& colour,
                  const QRect& twipsRect)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(captionFont());
    label->setAlignment(Qt::AlignCenter);
    crvn::setMeaningfulText(*label, QPalette::WindowText, colour);
    // The rectangle is given in twips and is converted by twips::rect before it is applied.
    label->setGeometry(
        crvn::twips::rect(twipsRect.x(), twipsRect.y(), twipsRect.width(), twipsRect.height()));
    return label;
}

} // namespace

frmTimeZoneFormat::frmTimeZoneFormat(QWidget& worldClock, const QPoint& topLeftTwips)
    : QWidget(&worldClock, Qt::Window)
{
    setObjectName(QStringLiteral("frmTimeZoneFormat"));
    setWindowTitle(QStringLiteral("Time Zone Format"));
    // Replaces the flags given to the base constructor, leaving only a title and a close button,
    // with no minimise or maximise hint.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    crvn::keepAboveOwner(*this);
    setFixedSize(crvn::twips::size(kWidth, kHeight));
    move(crvn::twips::point(topLeftTwips.x(), topLeftTwips.y()));
    buildControls();
    connectControls();
}

void frmTimeZoneFormat::buildControls()
{
    const QColor blue(0, 0, 255);
    const QColor red(255, 0, 0);
    // Without auto-fill, the palette's Window colour would not be painted behind the labels.
    setAutoFillBackground(true);
    crvn::setFixedBackground(*this, QPalette::Window, QColor(192, 192, 192));

    Label1 = makeLabel(this, "Label1", QStringLiteral("The Following Proper Time Zone Format:"),
                       blue, QRect(120, 120, 7320, 360));
    Label3 = makeLabel(this, "Label3", QStringLiteral("(GMT-HH:MM) or (GMT+HH:MM)"), red,
                       QRect(120, 540, 7320, 360));
    Label4 =
        makeLabel(this, "Label4", QStringLiteral("Must Be Ued Before any Region/Country/City Name"),
                  blue, QRect(120, 960, 7320, 360));
    Label2 = makeLabel(this, "Label2",
                       QStringLiteral("(GMT-HH:MM) Any names for Region/Country/City or "
                                      "(GMT+HH:MM) Any names for Region/Country/City"),
                       blue, QRect(120, 1440, 7320, 900));
    // Label2's text is longer than the label is wide, so it wraps inside the taller box.
    Label2->setWordWrap(true);
    Label2->setFrameShape(QFrame::Box);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(crvn::twips::rect(3120, 2520, 1440, 495));
    crvn::installDefaultButton(*this, *Command1);
}

void frmTimeZoneFormat::connectControls()
{
    connect(Command1, &QPushButton::clicked, this, &frmTimeZoneFormat::Command1_Click);
}

void frmTimeZoneFormat::Command1_Click()
{
    close();
}

void frmTimeZoneFormat::closeEvent(QCloseEvent* event)
{
    // The world clock opened this window over itself; when it goes, the keyboard returns there
    // instead of being left with no window at all.
    if (isActiveWindow() && parentWidget())
        parentWidget()->activateWindow();
    // The close is never refused.
    event->accept();
}
