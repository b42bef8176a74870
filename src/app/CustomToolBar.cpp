/*
 * Shows the dialog that renames the eight group buttons and hands each edit to the captionEdited
 * signal at once, so a button can show the new text live. The constructor builds the widgets, then
 * connects them, then fills the boxes from the captions it was given. Filling comes last, after
 * connecting, so the opening texts go through Text_Change like typed ones. OK turns the eight
 * texts into record changes and closes only once they are saved. Cancel sends every opening
 * caption again, which undoes the live edits.
 */
#include "CustomToolBar.h"
#include "ui/AccessibleNames.h"

#include "core/GroupCaptionRecords.h"
#include "ui/Saving.h"
#include "ui/WindowSupport.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace crvn;

namespace
{

constexpr int kWidth = 7635;
constexpr int kHeight = 3000;

constexpr Qt::WindowFlags kFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

QFont boldFont(double pointSize)
{
    return designFont(pointSize, true);
}

} // namespace

CustomToolBar::CustomToolBar(const QStringList& captions, DataFile& file)
    : QMdiSubWindow(nullptr), m_file(file), m_captionsAtOpening(captions)
{
    setObjectName(QStringLiteral("CustomToolBar"));
    setWindowTitle(QStringLiteral("Setup Group Button"));
    keepChildWindowFlags(*this, kFlags);
    setFixedSize(twips::size(kWidth, kHeight));
    buildControls();
    connectControls();
    Form_Load();
}

void CustomToolBar::buildControls()
{
    Form = new QWidget;
    Form->setObjectName(QStringLiteral("CustomToolBarForm"));
    Form->setFont(boldFont(8.25));
    setWidget(Form);

    Label1 = new QLabel(QStringLiteral("You may rename any of the group buttons"), Form);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips::rect(1080, 480, 5175, 375));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(boldFont(9.75));
    Label1->setAutoFillBackground(true);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 255));
    palette.setColor(QPalette::WindowText, QColor(0, 255, 0));
    Label1->setPalette(palette);

    // Boxes 1 to 4 form the upper row and 5 to 8 the lower one. For example, k = 6 gives column 1
    // and top 1560, so its left edge is 1080 + 1320 = 2400.
    for (int k = 1; k <= 8; ++k) {
        auto* text = new QLineEdit(Form);
        text->setObjectName(QStringLiteral("Text%1").arg(k));
        const int column = (k - 1) % 4;
        const int top = k <= 4 ? 1080 : 1560;
        text->setGeometry(twips::rect(1080 + 1320 * column, top, 1150, 285));
        crvn::nameInput(*text, QStringLiteral("Group %1 caption").arg(k));
        m_boxes[k - 1] = text;
    }
    Text1 = m_boxes[0];
    Text2 = m_boxes[1];
    Text3 = m_boxes[2];
    Text4 = m_boxes[3];
    Text5 = m_boxes[4];
    Text6 = m_boxes[5];
    Text7 = m_boxes[6];
    Text8 = m_boxes[7];

    Command2 = new QPushButton(QStringLiteral("Cancel"), Form);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twips::rect(2280, 2160, 1095, 375));
    Command1 = new QPushButton(QStringLiteral("OK"), Form);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips::rect(3840, 2160, 1095, 375));
    // Below the visible area: it only answers Enter.
    Command3 = new QPushButton(QStringLiteral("go to next cell"), Form);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(twips::rect(1080, 4560, 1815, 375));
    Command3->setFocusPolicy(Qt::NoFocus);

    // Tab runs through the boxes in number order, then OK, then Cancel, although Cancel sits left
    // of OK. Command3 is left out of the chain because it never takes focus.
    QWidget* previous = m_boxes[0];
    for (QWidget* next :
         {static_cast<QWidget*>(Text2), static_cast<QWidget*>(Text3), static_cast<QWidget*>(Text4),
          static_cast<QWidget*>(Text5), static_cast<QWidget*>(Text6), static_cast<QWidget*>(Text7),
          static_cast<QWidget*>(Text8), static_cast<QWidget*>(Command1),
          static_cast<QWidget*>(Command2)}) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

void CustomToolBar::connectControls()
{
    for (int k = 1; k <= 8; ++k)
        connect(box(k), &QLineEdit::textChanged, this, [this, k] { Text_Change(k); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    installDefaultButton(*this, *Command3);
}

void CustomToolBar::Form_Load()
{
    // value() gives an empty string when fewer than eight captions were passed, so the boxes
    // without a caption start blank.
    for (int k = 1; k <= 8; ++k)
        box(k)->setText(m_captionsAtOpening.value(k - 1));
}

void CustomToolBar::Text_Change(int k)
{
    emit captionEdited(k, box(k)->text());
}

void CustomToolBar::Command1_Click()
{
    std::array<QString, navigation::kGroupCount> captions;
    // The texts are read as they stand, untrimmed, in group order 1 to 8.
    for (int k = 1; k <= 8; ++k)
        captions[k - 1] = box(k)->text();
    const RecordChanges changes = navigation::groupCaptionChanges(captions);
    // The window stays open until the captions are on disk (or the user cancels them).
    if (saveRecords(window(), m_file, changes) == SaveOutcome::Saved)
        close();
}

void CustomToolBar::Command2_Click()
{
    // Every group is sent its opening caption, edited or not, so each button shows what it showed
    // before the window opened.
    for (int k = 1; k <= 8; ++k)
        emit captionEdited(k, m_captionsAtOpening.value(k - 1));
    close();
}

void CustomToolBar::Command3_Click()
{
    sendTab(*this);
}

void CustomToolBar::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    // Only the first show moves the window to the corner. Later shows leave it wherever the user
    // put it.
    if (!m_placed) {
        m_placed = true;
        move(0, 0);
    }
}
