/*
 * Shows the time in a current zone and in ten further zones, each typed or picked in an editable
 * combo box and refreshed every second. The constructor builds the controls, hooks their focus
 * events and loads: stored texts go into the boxes, each text becomes a ZoneRule in m_current or
 * m_zones, and Timer1 starts. Leaving a box either puts back its earlier text and opens the format
 * window, or adopts the new rule. Closing writes every box's text to the data file.
 */
#include "frmWorldClock.h"
#include "ui/AccessibleNames.h"

#include "WorldClockRecords.h"
#include "frmTimeZoneFormat.h"

#include "core/WallClock.h"
#include "ui/Placement.h"
#include "ui/Saving.h"
#include "ui/WindowSupport.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace crvn;
using namespace crvn::clocks;

namespace
{

constexpr int kWidth = 9465;
constexpr int kHeight = 6315;

// Zone rows: zones 0..4 in the left column, 5..9 in the right one, each label under its box.
constexpr int kColumnLeft[2] = {120, 4800};
constexpr int kColumnWidth = 4545;
constexpr int kFirstRowTop = 1560;
constexpr int kRowPitch = 930;
constexpr int kBoxHeight = 360;
constexpr int kLabelGap = 30;
constexpr int kLabelHeight = 330;

QFont boldFont(double points)
{
    return designFont(points, true);
}

// The font is set before the list is filled: a font change on a filled box re-measures every
// entry of its list.
QComboBox* makeZoneBox(QWidget* parent, const QString& name, const QString& text, const QFont& font)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setFont(font);
    box->setEditable(true);
    // NoInsert keeps typed texts out of the drop-down list, so the list holds only the ready-made
    // zones of zoneList.
    box->setInsertPolicy(QComboBox::NoInsert);
    // Typed texts stay exactly as typed: no completion from the list.
    box->setCompleter(nullptr);
    box->setMaxVisibleItems(16);
    box->addItems(zoneList());
    // Set after the items are added, so the edit shows the given text rather than the first list
    // entry.
    box->setEditText(text);
    return box;
}

QLabel* makeTimeLabel(QWidget* parent, const QString& name, double points)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(boldFont(points));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    return label;
}

Qt::FocusReason focusReason(const QEvent* event)
{
    // This cast is valid only for FocusIn and FocusOut events; eventFilter checks the event type
    // before calling it.
    return static_cast<const QFocusEvent*>(event)->reason();
}

// A box's own drop-down list or context menu takes the focus for a moment without the box
// being left.
bool isPopupReason(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

} // namespace

frmWorldClock::frmWorldClock(QWidget* parent, DataFile& file)
    : QWidget(parent, Qt::Window), m_file(file)
{
    setObjectName(QStringLiteral("frmWorldClock"));
    setWindowTitle(QStringLiteral("World Clock"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    buildControls();
    connectControls();
    Form_Load();
}

void frmWorldClock::buildControls()
{
    setFixedSize(twips::size(kWidth, kHeight));

    Frame1 = new QGroupBox(QStringLiteral("Current Time Zone and Local Time"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFont(boldFont(12));
    Frame1->setGeometry(twips::rect(120, 60, 9225, 1380));

    CurrentTimeZone =
        makeZoneBox(Frame1, QStringLiteral("CurrentTimeZone"), initialCurrentZone(), boldFont(12));
    CurrentTimeZone->setGeometry(twips::rect(1200, 360, 6825, 450));
    crvn::nameInput(*CurrentTimeZone, QStringLiteral("Current time zone"));

    CurrentTime = makeTimeLabel(Frame1, QStringLiteral("CurrentTime"), 12);
    CurrentTime->setGeometry(twips::rect(1200, 870, 6825, 405));

    for (int i = 0; i < kZoneCount; ++i) {
        const int left = kColumnLeft[i / 5];
        // Box i sits in column i / 5 and row i % 5: box 7 has left 4800 and top 1560 + 2 × 930 =
        // 3420, and its label's top is 3420 + 360 + 30 = 3810.
        const int top = kFirstRowTop + kRowPitch * (i % 5);
        TimeZone[i] =
            makeZoneBox(this, QStringLiteral("TimeZone(%1)").arg(i), initialZone(i), boldFont(9));
        TimeZone[i]->setGeometry(twips::rect(left, top, kColumnWidth, kBoxHeight));
        crvn::nameInput(*TimeZone[i], QStringLiteral("Time zone %1").arg(i + 1));
        CustomTime[i] = makeTimeLabel(this, QStringLiteral("CustomTime(%1)").arg(i), 9.75);
        CustomTime[i]->setGeometry(
            twips::rect(left, top + kBoxHeight + kLabelGap, kColumnWidth, kLabelHeight));
    }

    // Tab runs through the current zone, then zones 0..9.
    QWidget::setTabOrder(CurrentTimeZone, TimeZone[0]);
    for (int i = 1; i < kZoneCount; ++i)
        QWidget::setTabOrder(TimeZone[i - 1], TimeZone[i]);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One tick a second. The timer is started only at the end of Form_Load, once every rule has
    // been taken.
    Timer1->setInterval(1000);
}

void frmWorldClock::connectControls()
{
    CurrentTimeZone->installEventFilter(this);
    for (auto* box : TimeZone)
        box->installEventFilter(this);
    connect(Timer1, &QTimer::timeout, this, &frmWorldClock::Timer1_Timer);
}

bool frmWorldClock::eventFilter(QObject* watched, QEvent* event)
{
    const bool focusIn = event->type() == QEvent::FocusIn;
    const bool focusOut = event->type() == QEvent::FocusOut;
    // The event type is tested first, so focusReason is called only on focus events. While the
    // window is closing, no zone is checked or restored.
    if (!(focusIn || focusOut) || m_closing || isPopupReason(focusReason(event)))
        return QWidget::eventFilter(watched, event);

    // The window losing activation does not leave the box; coming back to the box that had the
    // focus before is no new arrival either.
    const bool activation = focusReason(event) == Qt::ActiveWindowFocusReason;
    // Ignoring these keeps m_lastText as the text from the box's real arrival, so a rejected text
    // is restored to that.
    if (activation && (focusOut || watched == m_focusedBox))
        return QWidget::eventFilter(watched, event);
    if (focusIn)
        m_focusedBox = watched;

    if (watched == CurrentTimeZone) {
        focusIn ? CurrentTimeZone_GotFocus() : CurrentTimeZone_LostFocus();
    } else {
        for (int i = 0; i < kZoneCount; ++i) {
            if (watched == TimeZone[i]) {
                focusIn ? TimeZone_GotFocus(i) : TimeZone_LostFocus(i);
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmWorldClock::Form_Load()
{
    const QPoint topLeft = worldClockTopLeft(ownerTwips(*this), kWidth, kHeight);
    move(twips::point(topLeft.x(), topLeft.y()));

    // Unless the user stored a current zone, it is the desktop's own.
    const StoredZones stored = readZones(m_file);
    CurrentTimeZone->setEditText(
        startingCurrentZone(stored.current, desktopZoneText(wallclock::zone(), wallclock::now())));
    for (int i = 0; i < kZoneCount; ++i) {
        if (stored.zones[i])
            TimeZone[i]->setEditText(*stored.zones[i]);
    }

    // Rules are taken before the first showAllTimes, so the labels never show a time before their
    // zones have been read.
    takeCurrentZone();
    for (int i = 0; i < kZoneCount; ++i)
        takeZone(i);
    showAllTimes();
    Timer1->start();
}

void frmWorldClock::Timer1_Timer()
{
    showAllTimes();
}

void frmWorldClock::CurrentTimeZone_GotFocus()
{
    // The text on arrival, which is put back if the box is left holding a text that is not well
    // formed.
    m_lastText = CurrentTimeZone->currentText();
}

void frmWorldClock::TimeZone_GotFocus(int index)
{
    m_lastText = TimeZone.at(index)->currentText();
}

void frmWorldClock::TimeZone_LostFocus(int index)
{
    QComboBox* box = TimeZone.at(index);
    // Only this box's rule and label change; the other boxes keep updating with the timer.
    if (!isWellFormedZone(box->currentText())) {
        box->setEditText(m_lastText);
        openFormatWindow();
        return;
    }
    takeZone(index);
    showZoneTime(index);
}

void frmWorldClock::CurrentTimeZone_LostFocus()
{
    if (!isWellFormedZone(CurrentTimeZone->currentText())) {
        CurrentTimeZone->setEditText(m_lastText);
        openFormatWindow();
        return;
    }
    takeCurrentZone();
    // All the labels are redrawn at once instead of at the next tick.
    showAllTimes();
}

void frmWorldClock::closeEvent(QCloseEvent* event)
{
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

bool frmWorldClock::Form_Unload()
{
    // Set before the texts are read and saved, so focus changes during saving do not run the zone
    // checks.
    m_closing = true;
    std::array<QString, kZoneCount> zones;
    for (int i = 0; i < kZoneCount; ++i)
        zones[i] = TimeZone[i]->currentText();
    const RecordChanges changes = zoneChanges(CurrentTimeZone->currentText(), zones);
    // The window stays open while the user changes characters that cannot be stored.
    m_closing = saveRecords(this, m_file, changes) != SaveOutcome::Withdrawn;
    return m_closing;
}

void frmWorldClock::takeZone(int index)
{
    // A text that is not well formed gives no rule, and the rule already held is kept.
    if (const auto rule = zoneRule(TimeZone.at(index)->currentText(), wallclock::now()))
        m_zones.at(index) = *rule;
}

void frmWorldClock::takeCurrentZone()
{
    if (const auto rule = zoneRule(CurrentTimeZone->currentText(), wallclock::now()))
        m_current = *rule;
}

int frmWorldClock::shift(int index) const
{
    const QDateTime now = wallclock::now();
    // Both offsets are taken at the same instant: a zone at +60 against a current zone at -480
    // gives 540 minutes.
    return offsetMinutesAt(m_zones.at(index), now) - offsetMinutesAt(m_current, now);
}

void frmWorldClock::showZoneTime(int index)
{
    CustomTime.at(index)->setText(zoneTime(wallclock::now(), m_zones.at(index)));
}

void frmWorldClock::showAllTimes()
{
    const QDateTime now = wallclock::now();
    // A single now for every label, so all eleven labels show the same second.
    CurrentTime->setText(zoneTime(now, m_current));
    for (int i = 0; i < kZoneCount; ++i)
        CustomTime[i]->setText(zoneTime(now, m_zones[i]));
}

void frmWorldClock::openFormatWindow()
{
    // Only one format window exists at a time; a second bad text brings the open one forward.
    if (!m_formatWindow) {
        // The world clock's pixel position, turned into twips, places the format window through
        // zoneFormatTopLeft.
        const QPoint here(twips::fromPixels(x()), twips::fromPixels(y()));
        m_formatWindow = new frmTimeZoneFormat(*this, zoneFormatTopLeft(here));
        m_formatWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_formatWindow->show();
    m_formatWindow->raise();
    // Activating the format window takes the focus away with ActiveWindowFocusReason, which
    // eventFilter ignores, so the box is not checked a second time.
    m_formatWindow->activateWindow();
}
