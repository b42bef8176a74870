#pragma once

#include "ZoneText.h"
#include "frmTimeZoneFormat.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

namespace crvn
{
class DataFile;
}
class QComboBox;
class QGroupBox;
class QLabel;
class QTimer;

// The world clock: the computer's own time in the current zone and the times of ten other zones,
// each given by a text "(GMT+HH:MM) name". A zone text takes effect when its box loses the focus;
// the eleven texts are kept in the data file and written when the window closes.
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
    // The current shift of zone 0..9 against the current zone, in minutes.
    std::int16_t shift(int index) const { return m_shift.at(index); }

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
    void recomputeShift(int index);
    void openFormatWindow();

    crvn::DataFile& m_file;
    std::array<std::int16_t, crvn::clocks::kZoneCount> m_shift{};
    QString m_lastText;
    QPointer<frmTimeZoneFormat> m_formatWindow;
    QObject* m_focusedBox = nullptr; // the box that last received the focus
    bool m_closing = false;
};
