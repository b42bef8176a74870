/*
 * Shows the read-me as its own top-level window: a grey header line over a monospaced, read-only
 * text box. The constructor builds the controls and then calls Form_Load directly, which places
 * the window and fills both boxes. Every later resize goes through Form_Resize, which holds the
 * width fixed and stretches the text box below the header to the window's height.
 */
#include "frmReadme.h"
#include "ui/AccessibleNames.h"

#include "BuildDate.h"
#include "ReadmeText.h"
#include "ui/Contrast.h"
#include "ui/Placement.h"
#include "ui/WindowSupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>

using namespace crvn;

namespace
{

// Twips: the header line's place and the text box's top.
constexpr int kHeaderTop = 60;
// The header spans 60 to 420 twips from the top, and the text box starts at 480, which leaves a
// 60-twip gap between them.
constexpr int kHeaderHeight = 360;
constexpr int kTextTop = 480;

} // namespace

// With CustomizeWindowHint, only the hints listed here are shown: a title, the system menu and a
// close button.
frmReadme::frmReadme(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmReadme"));
    setWindowTitle(QStringLiteral("Corvane 2002 Information"));
    buildControls();
    Form_Load();
}

void frmReadme::buildControls()
{
    // The width is fixed, so that the window manager offers to change the height only.
    setFixedWidth(twips::toPixels(kReadmeWidth));
    setMinimumHeight(0);

    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Text2->setAlignment(Qt::AlignCenter);
    Text2->setFont(designFont(9.75, true));
    setFixedBackground(*Text2, QPalette::Base, QColor(192, 192, 192));
    // Inset by kHeaderTop on the left, right and top, so the header is 120 twips narrower than the
    // window.
    Text2->setGeometry(
        twips::rect(kHeaderTop, kHeaderTop, kReadmeWidth - 2 * kHeaderTop, kHeaderHeight));

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text1->setTabChangesFocus(true);
    crvn::nameInput(*Text1, QStringLiteral("Read-me text"));
    crvn::nameInput(*Text2, QStringLiteral("Read-me heading"));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont fixed(QStringLiteral("Liberation Mono"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    fixed.setPointSize(12);
    Text1->setFont(fixed);
    // Zero height here; Form_Resize later gives it whatever height the window leaves below
    // kTextTop.
    Text1->setGeometry(twips::rect(0, kTextTop, kReadmeWidth, 0));
    // The documentation takes the focus, so that the keys scroll it at once.
    Text1->setFocus();
}

void frmReadme::Form_Load()
{
    const QPoint topLeft = readmeTopLeft(ownerTwips(*this), kReadmeWidth, kReadmeInitialHeight);
    move(twips::point(topLeft.x(), topLeft.y()));
    // Sets the initial height; the resize event this brings lays out the text box through
    // Form_Resize.
    resize(twips::size(kReadmeWidth, kReadmeInitialHeight));
    Text2->setText(readmeHeader(programExecutablePath()));
    Text1->setPlainText(readmeText());
}

void frmReadme::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmReadme::Form_Resize()
{
    const int widthPx = twips::toPixels(kReadmeWidth);
    if (width() != widthPx) {
        // Springs back to its width; the resize this causes places the text box.
        resize(widthPx, height());
        return;
    }
    const int textHeight = readmeTextHeight(twips::fromPixels(height()));
    Text1->setGeometry(0, twips::toPixels(kTextTop), widthPx, twips::toPixels(textHeight));
}
