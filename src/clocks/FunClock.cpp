/*
 * Builds the personal clock window. It has name, birthday and birth-time entries that are read
 * from and saved to the data file, an age or countdown headline, a span text, hour, minute and
 * second totals, and two stacked faces. Form_Load fills the entries from readPersonalClock, draws
 * once and starts the one-second Timer1. Each tick, and each edit of the date or time entry, calls
 * showFigures with the current wall-clock time. Closing goes through closeEvent to saveEntries,
 * and the window stays open when saveRecords reports Withdrawn.
 */
#include "FunClock.h"
#include "ui/AccessibleNames.h"

#include "ClockFaces.h"
#include "ClockSpan.h"
#include "FunClockRecords.h"

#include "core/WallClock.h"
#include "format/Format.h"
#include "ui/Contrast.h"
#include "ui/Saving.h"
#include "ui/WindowSupport.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace crvn;

namespace
{

constexpr int kWidth = 7425;
constexpr int kHeight = 4665;

QFont textFont(double points, bool bold)
{
    return designFont(points, bold);
}

// twipsRect is in twips and is converted to pixels by twips::rect. makeEntry and makeButton below
// do the same.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& twipsRect)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(textFont(8.25, false));
    label->setGeometry(
        twips::rect(twipsRect.x(), twipsRect.y(), twipsRect.width(), twipsRect.height()));
    return label;
}

QLabel* makeTotal(QWidget* parent, const char* name, const QRect& twipsRect)
{
    // Starts empty; showFigures writes the grouped total.
    QLabel* label = makeLabel(parent, name, {}, twipsRect);
    label->setFont(textFont(9.75, true));
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setIndent(4);
    return label;
}

QLineEdit* makeEntry(QWidget* parent, const char* name, const QRect& twipsRect)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFont(textFont(12, true));
    edit->setAlignment(Qt::AlignCenter);
    edit->setGeometry(
        twips::rect(twipsRect.x(), twipsRect.y(), twipsRect.width(), twipsRect.height()));
    return edit;
}

QLabel* makePicture(QWidget* parent, const char* name, const QPixmap& face, const QRect& twipsRect)
{
    QLabel* picture = makeLabel(parent, name, {}, twipsRect);
    picture->setPixmap(face);
    picture->setAlignment(Qt::AlignCenter);
    return picture;
}

// A box whose text cannot become a date or time wears the mark of a value box that is no number,
// with its own words.
void showDateText(QLineEdit& box, fmt::DateText kind, const QString& what)
{
    // Only an unreadable text is marked, and only then are the tooltip and accessible description
    // set to the explanation.
    const bool mark = kind == fmt::DateText::NotADate;
    showNumberText(box, mark ? fmt::NumberText::NotANumber : fmt::NumberText::Number);
    if (!mark)
        return;
    const QString note =
        QStringLiteral("Not a %1 in this desktop's format: ").arg(what) + box.text();
    box.setToolTip(note);
    box.setAccessibleDescription(note);
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& twipsRect)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(textFont(8.25, false));
    button->setGeometry(
        twips::rect(twipsRect.x(), twipsRect.y(), twipsRect.width(), twipsRect.height()));
    return button;
}

} // namespace

FunClock::FunClock(QWidget* parent, DataFile& file) : QWidget(parent, Qt::Window), m_file(file)
{
    setObjectName(QStringLiteral("FunClock"));
    setWindowTitle(QStringLiteral("Personal Clock"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    buildControls();
    connectControls();
    Form_Load();
}

void FunClock::buildControls()
{
    Label5 = makeLabel(this, "Label5", QStringLiteral("Name"), {120, 120, 3060, 255});
    Label1 = makeLabel(this, "Label1", QStringLiteral("Birthday Year/Month/Day"),
                       {3300, 120, 2040, 255});
    Label3 = makeLabel(this, "Label3", QStringLiteral("Birth Time H:M:S"), {5460, 120, 1845, 255});
    for (QLabel* heading : {Label5, Label1, Label3})
        heading->setAlignment(Qt::AlignCenter);

    txtName = makeEntry(this, "txtName", {120, 390, 3060, 435});
    txtDate = makeEntry(this, "txtDate", {3300, 390, 2040, 435});
    txtTime = makeEntry(this, "txtTime", {5460, 390, 1845, 435});
    crvn::nameInput(*txtName, Label5->text());
    crvn::nameInput(*txtDate, Label1->text());
    crvn::nameInput(*txtTime, Label3->text());

    lblHowOld = makeLabel(this, "lblHowOld", {}, {120, 960, 7185, 330});
    lblHowOld->setFont(textFont(9.75, true));
    lblHowOld->setAlignment(Qt::AlignCenter);
    crvn::setMeaningfulText(*lblHowOld, QPalette::WindowText, QColor(0, 0, 255));

    lblToday = makeLabel(this, "lblToday", {}, {120, 1320, 7185, 600});
    lblToday->setFont(textFont(9.75, true));
    lblToday->setFrameShape(QFrame::Box);
    lblToday->setAlignment(Qt::AlignCenter);
    lblToday->setWordWrap(true);

    Label4 = makeLabel(this, "Label4", QStringLiteral("In Hours"), {600, 2085, 1320, 285});
    lblHour = makeTotal(this, "lblHour", {2040, 2040, 3000, 345});
    Label7 = makeLabel(this, "Label7", QStringLiteral("In Minutes"), {600, 2520, 1320, 285});
    lblMinutes = makeTotal(this, "lblMinutes", {2040, 2475, 3000, 345});
    Label8 = makeLabel(this, "Label8", QStringLiteral("In Seconds"), {600, 2955, 1320, 285});
    lblSeconds = makeTotal(this, "lblSeconds", {2040, 2910, 3000, 345});

    // The open-mouthed face lies exactly over the smiling one and is shown on alternate ticks.
    Picture3 = makePicture(this, "Picture3", clocks::smilingFace(), {5700, 2295, 480, 480});
    Picture2 = makePicture(this, "Picture2", clocks::openMouthFace(), {5700, 2295, 480, 480});
    // Raised above Picture3, so hiding Picture2 reveals the smile underneath.
    Picture2->raise();

    Command1 = makeButton(this, "Command1", QStringLiteral("Clea&r"), {720, 3600, 1575, 495});
    Command2 = makeButton(this, "Command2", QStringLiteral("World Clock"), {2925, 3600, 1575, 495});
    cmdClose = makeButton(this, "cmdClose", QStringLiteral("Clos&e"), {5130, 3600, 1575, 495});

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
}

void FunClock::connectControls()
{
    connect(Timer1, &QTimer::timeout, this, &FunClock::Timer1_Timer);
    // The name is not connected: it plays no part in the figures.
    connect(txtDate, &QLineEdit::textChanged, this, &FunClock::entryChanged);
    connect(txtTime, &QLineEdit::textChanged, this, &FunClock::entryChanged);
    connect(Command1, &QPushButton::clicked, this, &FunClock::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FunClock::Command2_Click);
    connect(cmdClose, &QPushButton::clicked, this, &FunClock::cmdClose_Click);
}

void FunClock::Form_Load()
{
    placeToolWindow(*this, kWidth, kHeight);
    if (const auto stored = clocks::readPersonalClock(m_file)) {
        txtName->setText(stored->name);
        txtDate->setText(stored->date);
        txtTime->setText(stored->time);
    }
    // One tick runs at once, so the labels are filled before the first second passes.
    Timer1_Timer();
    Timer1->start(1000);
}

void FunClock::Timer1_Timer()
{
    const QDateTime now = wallclock::now();
    showFigures(now);
    // Toggling visibility each tick swaps the faces once per second.
    Picture2->setHidden(!Picture2->isHidden());
    setWindowTitle(clocks::clockTitle(now));
}

void FunClock::entryChanged()
{
    showDateText(*txtDate, fmt::readDateText(txtDate->text()), QStringLiteral("date"));
    showDateText(*txtTime, fmt::readDateText(txtTime->text()), QStringLiteral("time"));
    showFigures(wallclock::now());
}

// The figures of the birth moment the entries give, or none: an age or a countdown never
// stays beside entries that no longer give it.
void FunClock::showFigures(const QDateTime& now)
{
    clocks::ClockFigures figures;
    // When birthMoment fails, the default figures hold empty strings, so every result label is
    // blanked.
    if (const auto birth = clocks::birthMoment(txtDate->text(), txtTime->text()))
        figures = clocks::clockFigures(*birth, now);
    lblHowOld->setText(figures.headline);
    lblToday->setText(figures.span);
    lblHour->setText(figures.hours);
    lblMinutes->setText(figures.minutes);
    lblSeconds->setText(figures.seconds);
}

void FunClock::Command1_Click()
{
    // Clearing the date and time emits textChanged, which goes through entryChanged and blanks the
    // figures.
    for (QLineEdit* entry : {txtName, txtDate, txtTime})
        entry->clear();
}

void FunClock::Command2_Click()
{
    emit toolRequested(Tool::WorldClock);
}

void FunClock::cmdClose_Click()
{
    close(); // closing saves the entries
}

void FunClock::closeEvent(QCloseEvent* event)
{
    // A false result from Form_Unload ignores the close, so the window stays open.
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

bool FunClock::Form_Unload()
{
    return saveEntries();
}

bool FunClock::saveEntries()
{
    // The three entry texts are turned into record changes by personalClockChanges before
    // saveRecords writes them.
    const RecordChanges changes =
        clocks::personalClockChanges({txtName->text(), txtDate->text(), txtTime->text()});
    // The window stays open while the user changes characters that cannot be stored.
    return saveRecords(this, m_file, changes) != SaveOutcome::Withdrawn;
}
