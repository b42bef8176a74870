#pragma once

#include "ZoneText.h"
#include "frmTimeZoneFormat.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

namespace crvn
{
class DataFile;
}
class QComboBox;
class QGroupBox;
class QLabel;
class QTimer;

// The world clock: the time now in the current zone (at first the desktop's own) and in ten other
// zones, each given by a text "(GMT+HH:MM) name". A ready-made text tells its place's time,
// daylight saving included; a typed one the fixed offset it says. A zone text takes effect when
// its box loses the focus; the eleven texts are kept in the data file and written when the
// window closes.
class frmWorldClock : public QWidget
{
    Q_OBJECT

public:
    frmWorldClock(QWidget* parent, crvn::DataFile& file);

    // Handlers.
    void Form_Load();
    void Timer1_Timer();
    void CurrentTimeZone_GotFocus();
    void CurrentTimeZone_LostFocus();
    void TimeZone_GotFocus(int index);
    void TimeZone_LostFocus(int index);
    // Saves the zones; false when the user goes back to change them.
    bool Form_Unload();

    // The format help window while it is open, or null.
    frmTimeZoneFormat* formatWindow() const { return m_formatWindow; }
    // How far zone 0..9's clock stands from the current zone's now, in minutes.
    int shift(int index) const;

    QGroupBox* Frame1 = nullptr;
    QComboBox* CurrentTimeZone = nullptr;
    QLabel* CurrentTime = nullptr;
    std::array<QComboBox*, crvn::clocks::kZoneCount> TimeZone{};
    std::array<QLabel*, crvn::clocks::kZoneCount> CustomTime{};
    QTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectControls();
    void showZoneTime(int index);
    void showAllTimes();
    void takeZone(int index);
    void takeCurrentZone();
    void openFormatWindow();

    crvn::DataFile& m_file;
    // The rules the labels show, taken when a box is left with a well-formed text.
    crvn::clocks::ZoneRule m_current;
    std::array<crvn::clocks::ZoneRule, crvn::clocks::kZoneCount> m_zones{};
    QString m_lastText;
    QPointer<frmTimeZoneFormat> m_formatWindow;
    QObject* m_focusedBox = nullptr; // the box that last received the focus
    bool m_closing = false;
};
