/*
 * Builds the About child window and keeps it in place. The constructor lays out a fixed-size white
 * client with labels and buttons and wires each button to its handler. The first show runs
 * Form_Load, which places the window by the frame's size and fills in the name and version. From
 * then on, resizes of the surrounding area move the window back inside it.
 */
#include "frmInfo.h"

#include "BuildDate.h"
#include "core/Product.h"
#include "store/DataFile.h"
#include "ui/Contrast.h"
#include "ui/DesktopActions.h"
#include "ui/Placement.h"
#include "ui/WindowSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

using namespace crvn;

namespace
{

QFont captionFont(qreal points, bool bold = true)
{
    return designFont(points, bold);
}

QLabel* titleLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(captionFont(18));
    label->setAlignment(Qt::AlignCenter);
    setMeaningfulText(*label, QPalette::WindowText, QColor(0, 128, 0));
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QFont& font)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(font);
    // Enter presses the button that has the focus.
    b->setAutoDefault(true);
    return b;
}

} // namespace

// Created without a parent, since the main window adds it to its area later; the data path is
// stored now, so the label shows the file that was open at construction.
frmInfo::frmInfo(QWidget* frame, const DataFile& file)
    : QMdiSubWindow(nullptr), m_frame(frame), m_dataPath(file.path())
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("About"));
    // Fixed single border with a close button only.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(twips::size(kAboutWidth, kAboutHeight));
    // Controls come first: connectControls uses the button pointers that buildControls fills, and
    // each of them is null before that.
    buildControls();
    connectControls();
}

void frmInfo::showEvent(QShowEvent* event)
{
    // The main window adds the window to its client area before showing it, and the area
    // places a new child by its own rule; the window's own place is set once, on first show.
    if (!m_loaded) {
        // Set before Form_Load runs, so later shows after a hide leave the window where the user
        // put it.
        m_loaded = true;
        Form_Load();
        // The client area it lives in shrinks when the main window is restored or made
        // smaller; the window then moves to stay reachable.
        if (QWidget* area = parentWidget())
            area->installEventFilter(this);
    }
    QMdiSubWindow::showEvent(event);
}

bool frmInfo::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the area itself count: keptInside gets the window's current geometry and the
    // area's new size and returns the point to move to. The event then goes on to the base class.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        move(keptInside(geometry(), static_cast<QResizeEvent*>(event)->size()));
    return QMdiSubWindow::eventFilter(watched, event);
}

void frmInfo::buildControls()
{
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("frmInfoClient"));
    client->setAutoFillBackground(true);
    setFixedBackground(*client, QPalette::Window, Qt::white);

    Label1 = titleLabel(client, "Label1", QString());
    Label2 = titleLabel(client, "Label2", QStringLiteral("Version and Date"));
    // Three lines, wrapped and selectable with the mouse, so the data file's path can be copied
    // out.
    Label3 = new QLabel(
        QStringLiteral("%1\n%2\nData file: %3").arg(kCopyrightLine, kLicenceNote, m_dataPath),
        client);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(captionFont(8.25, false));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setWordWrap(true);
    Label3->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Command6 =
        button(client, "Command6", QStringLiteral("E-mail: ") + kMailAddress, captionFont(9.75));
    Command3 = button(client, "Command3", QStringLiteral("Visit Our Web Site: ") + kWebAddress,
                      captionFont(12));
    Command6->setCursor(Qt::PointingHandCursor);
    Command3->setCursor(Qt::PointingHandCursor);
    Command5 = button(client, "Command5", QStringLiteral("More Info"), captionFont(12));
    Command2 = button(client, "Command2", QStringLiteral("&Disclaimer"), captionFont(12));
    Command1 = button(client, "Command1", QStringLiteral("&OK"), captionFont(12));

    // In twips, the two link buttons are 495 high across the full column width, and the three
    // bottom buttons are fixed at 1815 by 495.
    const int linkHeight = twips::toPixels(495);
    Command6->setFixedHeight(linkHeight);
    Command3->setFixedHeight(linkHeight);
    for (QPushButton* b : {Command5, Command2, Command1})
        b->setFixedSize(twips::size(1815, 495));

    auto* column = new QVBoxLayout(client);
    const int margin = twips::toPixels(300);
    column->setContentsMargins(margin, twips::toPixels(240), margin, twips::toPixels(300));
    column->setSpacing(0);
    column->addWidget(Label1);
    column->addWidget(Label2);
    column->addStretch(1);
    column->addWidget(Label3);
    column->addStretch(1);
    column->addWidget(Command6);
    column->addSpacing(twips::toPixels(180));
    column->addWidget(Command3);
    column->addStretch(3);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(Command5);
    row->addStretch();
    row->addWidget(Command2);
    row->addStretch();
    row->addWidget(Command1);
    column->addLayout(row);

    setWidget(client);
    // With OK focused and set to auto-default, Enter closes the window at once.
    Command1->setFocus();
}

void frmInfo::connectControls()
{
    connect(Command6, &QPushButton::clicked, this, &frmInfo::Command6_Click);
    connect(Command3, &QPushButton::clicked, this, &frmInfo::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &frmInfo::Command5_Click);
    connect(Command2, &QPushButton::clicked, this, &frmInfo::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frmInfo::Command1_Click);
}

void frmInfo::Form_Load()
{
    // Worked out in twips from the frame's size and this window's fixed size, then converted to
    // pixels.
    const QPoint topLeft = aboutWindowTopLeft(frameTwips(*m_frame), kAboutWidth, kAboutHeight);
    move(twips::point(topLeft.x(), topLeft.y()));
    Label1->setText(kApplicationTitle);
    // The version line is read from the running executable's path; with no result, the placeholder
    // text stays.
    if (const std::optional<QString> line = versionLine(programExecutablePath()))
        Label2->setText(*line);
}

void frmInfo::Command6_Click()
{
    OpenMailMessage();
}

void frmInfo::Command3_Click()
{
    OpenWebPage();
}

void frmInfo::Command5_Click()
{
    emit toolRequested(Tool::Readme);
}

void frmInfo::Command2_Click()
{
    ShowDisclaimer(window());
}

void frmInfo::Command1_Click()
{
    close();
}
