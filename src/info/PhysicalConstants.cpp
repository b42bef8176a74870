/*
 * Builds the physical constants tool window, with a centred heading above two read-only text boxes
 * that sit side by side, one table in each. tableBox first sizes its box, then works out the font
 * and tab distance from the box's inner area, and only then sets the text. The constructor builds
 * the controls before Form_Load places the window.
 */
#include "PhysicalConstants.h"
#include "ui/AccessibleNames.h"

#include "ConstantsFace.h"
#include "ui/WindowSupport.h"

#include <QLabel>
#include <QPlainTextEdit>

using namespace crvn;

namespace
{

// Twips.
constexpr int kWidth = 7680;
constexpr int kHeight = 5250;
constexpr int kHeadingTop = 240;
constexpr int kTableTop = 840;
constexpr int kTableWidth = 3800;
constexpr int kTableHeight = 3855;
constexpr int kTableGap = 20;

QPlainTextEdit* tableBox(QWidget* parent, const char* name, const QString& table)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab moves focus out of the box instead of typing into it, so the keyboard can move between
    // the two tables.
    box->setTabChangesFocus(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The box is resized first, so the width and height read below for the fitting area are the
    // final ones.
    box->resize(twips::size(kTableWidth, kTableHeight));

    // The largest font at which the values stand in one column and every line shows.
    const qreal margins = 2 * (box->frameWidth() + box->document()->documentMargin());
    const QSizeF area(box->width() - margins, box->height() - margins);
    const QFont base = designFont(8);
    // When no size fits, the box keeps its default font and tab distance, and the values may not
    // line up.
    if (const std::optional<TableFace> face = tableFaceFor(table, base, area)) {
        box->setFont(face->font);
        box->setTabStopDistance(face->column.distance);
    }
    // The text keeps its line ends as paragraph breaks; it reads back with "\n" for each CR LF.
    box->setPlainText(table);
    return box;
}

} // namespace

PhysicalConstants::PhysicalConstants(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PhysicalConstants"));
    setWindowTitle(QStringLiteral("Physical Constants"));
    buildControls();
    Form_Load();
}

void PhysicalConstants::buildControls()
{
    Label1 = new QLabel(QStringLiteral("Physical Constants"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(designFont(18, true));
    Label1->setAlignment(Qt::AlignCenter);
    // adjustSize gives the label its real width, which the centring on the next line needs.
    Label1->adjustSize();
    Label1->move((twips::toPixels(kWidth) - Label1->width()) / 2, twips::toPixels(kHeadingTop));

    // Centres the two tables and the gap between them: (7680 - 2 * 3800 - 20) / 2 = 30 twips on
    // the left.
    const int left = (kWidth - 2 * kTableWidth - kTableGap) / 2;
    Text1 = tableBox(this, "Text1", leftConstantsTable());
    Text1->move(twips::point(left, kTableTop));
    Text2 = tableBox(this, "Text2", rightConstantsTable());
    crvn::nameInput(*Text1, QStringLiteral("Physical constants, first table"));
    crvn::nameInput(*Text2, QStringLiteral("Physical constants, second table"));
    // The second box starts one table width plus the gap to the right of the first.
    Text2->move(twips::point(left + kTableWidth + kTableGap, kTableTop));
}

void PhysicalConstants::Form_Load()
{
    placeToolWindow(*this, kWidth, kHeight);
}
