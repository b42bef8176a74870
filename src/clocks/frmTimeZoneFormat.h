#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Explains the form a zone text must take. Opened by the world clock when a typed zone text is
// not well formed; OK closes it, and the keys go back to the world clock.
class frmTimeZoneFormat : public QWidget
{
    Q_OBJECT

public:
    // A top-level window owned by the world clock; topLeftTwips is its place on the screen.
    frmTimeZoneFormat(QWidget& worldClock, const QPoint& topLeftTwips);

    void Command1_Click();

    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void connectControls();
};
