/*
 * Builds the percentage table window from twips geometry, gives it a tab order and its
 * connections, then fills it from the data file. Every edit of a weight box recalculates the whole
 * table through percentage::recalculate, which writes the hidden pattern box, the total box and
 * each share box. The constructor's order matters: the weight connections exist before Form_Load,
 * so loaded weights calculate, while the decimal choice is connected only after it. m_savedTable
 * holds tableTexts() as of opening or the last successful save; unsavedTable and closeEvent
 * compare the boxes against it to decide whether anything is unsaved.
 */
#include "Percentage1.h"
#include "ui/AccessibleNames.h"

#include "PercentageMath.h"
#include "PercentageRecords.h"
#include "core/Product.h"
#include "ui/Saving.h"
#include "ui/Twips.h"
#include "ui/WindowSupport.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextEdit>

using namespace crvn;

namespace
{

// The window's size in twips, handed to placeToolWindow; the two hidden controls sit 240 twips
// below kHeight, outside the window.
constexpr int kWidth = 7860;
constexpr int kHeight = 5760;

// Columns of one half of the table (twips); the right half stands kHalfOffset further right.
constexpr int kNameLeft = 120;
constexpr int kNameWidth = 1560;
constexpr int kWeightLeft = 1710;
constexpr int kWeightWidth = 1020;
constexpr int kShareLeft = 2760;
constexpr int kShareWidth = 1110;
constexpr int kHalfOffset = 3870;
constexpr int kHeadingTop = 780;
constexpr int kFirstRowTop = 1020;
constexpr int kRowStep = 315;
constexpr int kRowHeight = 285;
constexpr int kRowsPerHalf = 12;
// Top of the total box and the three buttons; the Total Weight caption sits 75 twips lower, so the
// middle of its 240-twip height (75 + 120 = 195) meets the middle of the 390-twip box.
constexpr int kBottomTop = 5010;

const QColor kLightGreen(192, 255, 192);
const QColor kLightYellow(255, 255, 192);
const QColor kGrey(224, 224, 224);
const QColor kBlue(0, 0, 255);

QFont baseFont()
{
    return designFont(8.25);
}

QFont boldFont()
{
    return designFont(9.75, true);
}

// Sets the background (Base) and text colour on a copy of the widget's palette; the text stays
// black unless a colour is given.
void setColors(QWidget* widget, const QColor& base, const QColor& text = QColor(0, 0, 0))
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    widget->setPalette(palette);
}

// A centred caption owned by the window through its parent; the geometry comes in pixels.
QLabel* heading(QWidget* parent, const char* name, const char* text, const QRect& geometry)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A box of one of the row arrays; arrayObjectName forms its object name from the array's name and
// the row index, so each of the 24 boxes of an array gets its own.
QLineEdit* arrayBox(QWidget* parent, const char* name, int index, const QRect& geometry)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(arrayObjectName(name, index));
    box->setGeometry(geometry);
    return box;
}

} // namespace

Percentage1::Percentage1(QWidget* parent, DataFile& file)
    : QWidget(parent, Qt::Window), m_file(file)
{
    setObjectName(QStringLiteral("Percentage1"));
    setWindowTitle(QStringLiteral("Form1"));
    // Replaces the flags given to QWidget: with CustomizeWindowHint only the title bar and the
    // close button listed after it are shown, no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(baseFont());
    buildControls();
    setTabOrderOfControls();
    connectControls();
    placeToolWindow(*this, kWidth, kHeight);
    Form_Load();
    // After the load, which calculates through the weights it sets.
    connect(Combo1, &QComboBox::currentTextChanged, this, &Percentage1::Combo1_Change);
    // Taken after the load, so a table just opened counts as saved and closing it asks nothing.
    m_savedTable = tableTexts();
    Text1[0]->setFocus();
}

void Percentage1::buildControls()
{
    UnitTitle = new QTextEdit(this);
    UnitTitle->setObjectName(QStringLiteral("UnitTitle"));
    UnitTitle->setGeometry(twips::rect(120, 120, 5880, 540));
    UnitTitle->setAcceptRichText(false);
    UnitTitle->setTabChangesFocus(true);
    UnitTitle->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    UnitTitle->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    UnitTitle->setFont(boldFont());
    setColors(UnitTitle, kLightGreen, kBlue);
    QTextOption centred = UnitTitle->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    UnitTitle->document()->setDefaultTextOption(centred);
    // Shown until Form_Load finds a stored heading.
    UnitTitle->setPlainText(QStringLiteral("Percentage\n"));

    Label4 = new QLabel(QStringLiteral("Decimal"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(twips::rect(6240, 120, 1500, 210));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(twips::rect(6240, 345, 1500, 315));
    Combo1->setEditable(true);
    // Typed choices are not added to the list; the list offers 0..10 decimals, while
    // patternForChoice also takes a typed 11..14.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    for (int d = 0; d <= 10; ++d)
        Combo1->addItem(QString::number(d));
    Combo1->setEditText(QStringLiteral("4"));

    const int left = 0;
    const int right = kHalfOffset;
    const QRect nameHead = twips::rect(kNameLeft, kHeadingTop, kNameWidth, 210);
    const QRect weightHead = twips::rect(kWeightLeft, kHeadingTop, kWeightWidth, 210);
    const QRect shareHead = twips::rect(kShareLeft, kHeadingTop, kShareWidth, 210);
    Label5 = heading(this, "Label5", "Components", nameHead);
    Label6 = heading(this, "Label6", "Weight (pts)", weightHead);
    Label7 = heading(this, "Label7", "Percentage", shareHead);
    // The right half's captions: the same rectangles moved kHalfOffset twips right, converted to
    // pixels because the rectangles already are.
    Label1 = heading(this, "Label1", "Components", nameHead.translated(twips::toPixels(right), 0));
    Label2 =
        heading(this, "Label2", "Weight (pts)", weightHead.translated(twips::toPixels(right), 0));
    Label3 = heading(this, "Label3", "Percentage", shareHead.translated(twips::toPixels(right), 0));

    for (int i = 0; i < kRows; ++i) {
        // Rows 0..11 fill the left half and 12..23 the right one, kRowStep apart: row 13 stands in
        // the right half at 1020 + 1 x 315 = 1335 twips from the top.
        const int x = i < kRowsPerHalf ? left : right;
        const int y = kFirstRowTop + (i % kRowsPerHalf) * kRowStep;
        Text1[i] =
            arrayBox(this, "Text1", i, twips::rect(x + kNameLeft, y, kNameWidth, kRowHeight));
        Text1[i]->setAlignment(Qt::AlignHCenter);
        // Default names, which a row keeps when its record cannot be read.
        Text1[i]->setText(QStringLiteral("Component #%1").arg(i + 1));
        setColors(Text1[i], kGrey);
        w1[i] = arrayBox(this, "w1", i, twips::rect(x + kWeightLeft, y, kWeightWidth, kRowHeight));
        c1[i] = arrayBox(this, "c1", i, twips::rect(x + kShareLeft, y, kShareWidth, kRowHeight));
        c1[i]->setAlignment(Qt::AlignRight);
        setColors(c1[i], kLightYellow);
        nameInput(*Text1[i], QStringLiteral("Component %1 name").arg(i + 1));
        nameInput(*w1[i], QStringLiteral("Component %1 weight (pts)").arg(i + 1));
        nameInput(*c1[i], QStringLiteral("Component %1 percentage").arg(i + 1));
    }

    Label8 = new QLabel(QStringLiteral("Total Weight"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setGeometry(twips::rect(120, kBottomTop + 75, 1110, 240));
    w = new QLineEdit(this);
    w->setObjectName(QStringLiteral("w"));
    w->setGeometry(twips::rect(1260, kBottomTop, 2010, 390));
    w->setFont(boldFont());
    setColors(w, kLightYellow);
    nameInput(*w, Label8->text());
    nameInput(*UnitTitle, QStringLiteral("Title"));
    nameInput(*Combo1, Label4->text());

    cmdClear = new QPushButton(QStringLiteral("Clear"), this);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    cmdClear->setGeometry(twips::rect(3990, kBottomTop, 1140, 390));
    Command2 = new QPushButton(QStringLiteral("Save"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twips::rect(5295, kBottomTop, 1140, 390));
    Command3 = new QPushButton(QStringLiteral("Close"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(twips::rect(6600, kBottomTop, 1140, 390));

    // Below the visible area: the Enter-as-Tab button and the box with the current pattern.
    // Hidden as well, so that Tab never lands on a control the user cannot see.
    Command1 = new QPushButton(QStringLiteral("Command1"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips::rect(120, kHeight + 240, 1140, 390));
    Command1->hide();
    DecimalPercent1 = new QLineEdit(QStringLiteral("Text2"), this);
    DecimalPercent1->setObjectName(QStringLiteral("DecimalPercent1"));
    DecimalPercent1->setGeometry(twips::rect(1500, kHeight + 240, 2400, 285));
    DecimalPercent1->hide();
}

void Percentage1::setTabOrderOfControls()
{
    QList<QWidget*> order;
    for (int i = 0; i < kRows; ++i)
        order << Text1[i] << w1[i];
    // All name and weight boxes come first, then the buttons and settings, and the share boxes and
    // the total last.
    order << cmdClear << Command1 << Combo1 << UnitTitle << DecimalPercent1 << Command2 << Command3;
    for (QLineEdit* box : c1)
        order << box;
    order << w;
    // Chains neighbours: each call puts order[i] right after order[i - 1].
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Percentage1::connectControls()
{
    for (int i = 0; i < kRows; ++i)
        connect(w1[i], &QLineEdit::textChanged, this, [this, i] { w1_Change(i); });
    connect(cmdClear, &QPushButton::clicked, this, &Percentage1::cmdClear_Click);
    connect(Command2, &QPushButton::clicked, this, &Percentage1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Percentage1::Command3_Click);
    connect(Command1, &QPushButton::clicked, this, &Percentage1::Command1_Click);
    // Enter now clicks Command1, whose click sends Tab, so Enter moves on to the next box.
    installDefaultButton(*this, *Command1);
    // The title is a QTextEdit, which would take Enter for itself; eventFilter hands plain Enter
    // back.
    UnitTitle->installEventFilter(this);
}

bool Percentage1::eventFilter(QObject* watched, QEvent* event)
{
    // In the title, Enter belongs to the default button as in every other box; Ctrl+Enter
    // breaks the title's line instead.
    if (watched == UnitTitle &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool control = key->modifiers() & Qt::ControlModifier;
        // Returning true keeps the title from seeing the override and claiming Enter for a line
        // break.
        if (enter && event->type() == QEvent::ShortcutOverride && !control) {
            key->ignore(); // lets the default button's shortcut have it
            return true;
        }
        // Ctrl+Enter becomes a line break at the cursor; returning true stops QTextEdit from
        // handling the key as well.
        if (enter && event->type() == QEvent::KeyPress && control) {
            UnitTitle->insertPlainText(QStringLiteral("\n"));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Percentage1::Form_Load()
{
    const percentage::StoredTable stored = percentage::readTable(m_file);
    // The heading is set before the weights, so the recalculations the weights cause use the
    // stored choice.
    if (const auto& heading = stored.heading) {
        UnitTitle->setPlainText(heading->title);
        // findText matches exactly; a stored text outside the list, such as "12" or an empty one,
        // selects nothing but still becomes the edit text below, and patternForChoice decides what
        // it means.
        if (const int item = Combo1->findText(heading->decimalChoice); item >= 0)
            Combo1->setCurrentIndex(item); // the list then opens at the stored choice
        Combo1->setEditText(heading->decimalChoice);
    }
    // Each weight that changes here recalculates, so the stored table ends up calculated.
    for (int i = 0; i < kRows; ++i) {
        // A row that could not be read keeps its default name and empty weight; a stored weight
        // equal to the box's text emits no change and so recalculates nothing.
        if (const auto& row = stored.rows[i]) {
            Text1[i]->setText(row->name);
            w1[i]->setText(row->weight);
        }
    }
}

// Reads all 24 weights and the choice as typed. Weights 1 and 3 with choice "2", for instance,
// give the total 4, the pattern "##,##0.00%" in the hidden box and the shares 0.25 and 0.75 formed
// in that pattern.
void Percentage1::recalculate()
{
    QStringList weights;
    for (QLineEdit* box : w1)
        weights << box->text();
    const percentage::Table table = percentage::recalculate(weights, Combo1->currentText());
    DecimalPercent1->setText(table.pattern);
    w->setText(table.total);
    for (int i = 0; i < kRows; ++i)
        c1[i]->setText(table.shares[i]);
}

void Percentage1::w1_Change(int index)
{
    // One weight changes every share, so the whole table is recalculated before the note for the
    // edited box is shown.
    recalculate();
    showBoxNote(*w1[index], numberNote(w1[index]->text()));
}

void Percentage1::Combo1_Change()
{
    // The shown shares are formed by the choice: a new one re-forms them at once.
    recalculate();
}

void Percentage1::cmdClear_Click()
{
    // Each weight that was not empty emits textChanged and recalculates; with a total of 0 every
    // share comes out empty. The total box is emptied last, after the recalculation that wrote
    // into it. Names, title and choice stay.
    for (QLineEdit* box : w1)
        box->setText(QString());
    w->setText(QString());
}

void Percentage1::Command2_Click()
{
    saveTable();
}

QStringList Percentage1::tableTexts() const
{
    // Only typed texts count, since the total and shares follow from them: 2 + 2 x 24 = 50 texts,
    // in an order that must stay fixed for the comparisons with m_savedTable.
    QStringList texts{UnitTitle->toPlainText(), Combo1->currentText()};
    for (int i = 0; i < kRows; ++i)
        texts << Text1[i]->text() << w1[i]->text();
    return texts;
}

bool Percentage1::saveTable()
{
    std::array<percentage::Row, kRows> rows;
    for (int i = 0; i < kRows; ++i)
        rows[i] = {Text1[i]->text(), w1[i]->text()};
    const RecordChanges changes =
        percentage::tableChanges({UnitTitle->toPlainText(), Combo1->currentText()}, rows);
    // On any outcome but Saved the snapshot stays, so the table still counts as unsaved.
    if (saveRecords(this, m_file, changes) != SaveOutcome::Saved)
        return false;
    m_savedTable = tableTexts();
    return true;
}

std::optional<recovery::PercentageTable> Percentage1::unsavedTable() const
{
    // Any of the 50 texts differing counts as unsaved; a change typed back to its saved text does
    // not.
    if (tableTexts() == m_savedTable)
        return std::nullopt;
    recovery::PercentageTable table;
    table.heading = {UnitTitle->toPlainText(), Combo1->currentText()};
    for (int i = 0; i < kRows; ++i)
        table.rows[i] = {Text1[i]->text(), w1[i]->text()};
    return table;
}

void Percentage1::restoreTable(const recovery::PercentageTable& table)
{
    // Unlike Form_Load, every row is set, empty ones included, and m_savedTable is left alone, so
    // the restored table stays unsaved until Save. The choice goes in first, so the weights
    // recalculate with it.
    UnitTitle->setPlainText(table.heading.title);
    if (const int choice = Combo1->findText(table.heading.decimalChoice); choice >= 0)
        Combo1->setCurrentIndex(choice);
    Combo1->setEditText(table.heading.decimalChoice);
    // Each weight that changes recalculates, as when the table is loaded.
    for (int i = 0; i < kRows; ++i) {
        Text1[i]->setText(table.rows[i].name);
        w1[i]->setText(table.rows[i].weight);
    }
}

void Percentage1::closeEvent(QCloseEvent* event)
{
    // Set by closeWithoutAsking: the close goes through whatever is unsaved.
    if (m_closeWithoutAsking) {
        event->accept();
        return;
    }
    // A second request while the question is up (the program's close, say) waits for its answer.
    if (m_asking) {
        event->ignore();
        return;
    }
    // Without a difference from the snapshot the close is accepted with no question.
    if (tableTexts() != m_savedTable) {
        // m_asking returns to false when this block is left, on each path out.
        const QScopedValueRollback asking(m_asking, true);
        QMessageBox box(QMessageBox::Question, kApplicationTitle,
                        QStringLiteral("Save the percentage table?"),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        const int answer = box.exec();
        // Cancel, Escape (mapped to Cancel) or a save that did not reach the disk keeps the window
        // open; Discard closes it and the typed rows are lost.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !saveTable())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void Percentage1::Command3_Click()
{
    // Goes through closeEvent, so unsaved rows are offered for saving first.
    close();
}

void Percentage1::Command1_Click()
{
    sendTab(*this);
}
