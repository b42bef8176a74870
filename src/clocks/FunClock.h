#pragma once

#include "ui/Tool.h"

#include <QWidget>

namespace crvn
{
class DataFile;
}
class QDateTime;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The personal clock: one person's name, birthday and birth time, and every second how long
// that person has been alive, or how long until the moment when it lies ahead. The three
// entries are kept in the data file, written when the window closes.
class FunClock : public QWidget
{
    Q_OBJECT

public:
    FunClock(QWidget* parent, crvn::DataFile& file);

    // Handlers.
    void Form_Load();
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();
    void cmdClose_Click();
    // Saves the entries; false when the user goes back to change them.
    bool Form_Unload();

    QLabel* Label5 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtDate = nullptr;
    QLineEdit* txtTime = nullptr;
    QLabel* lblHowOld = nullptr;
    QLabel* lblToday = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblHour = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* lblMinutes = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* lblSeconds = nullptr;
    QLabel* Picture2 = nullptr;
    QLabel* Picture3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdClose = nullptr;
    QTimer* Timer1 = nullptr;

signals:
    // The "World Clock" button asks for the world clock.
    void toolRequested(Tool tool);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void connectControls();
    void entryChanged();
    void showFigures(const QDateTime& now);
    bool saveEntries();

    crvn::DataFile& m_file;
};
