#pragma once

#include "ui/Tool.h"

#include <QMdiSubWindow>

class QLabel;
class QPushButton;

// The About window, a child window of the main frame: product name, version and build date,
// the support e-mail address and web site, the read-me and the disclaimer.
class frmInfo : public QMdiSubWindow
{
    Q_OBJECT

public:
    // frame: the main window, which takes the window into its client area; the window places
    // itself by the frame's size.
    explicit frmInfo(QWidget* frame);

    QLabel* Label1 = nullptr;        // product name
    QLabel* Label2 = nullptr;        // version line
    QPushButton* Command6 = nullptr; // e-mail
    QPushButton* Command3 = nullptr; // web site
    QPushButton* Command5 = nullptr; // More Info
    QPushButton* Command2 = nullptr; // Disclaimer
    QPushButton* Command1 = nullptr; // OK

    void Form_Load();
    void Command6_Click();
    void Command3_Click();
    void Command5_Click();
    void Command2_Click();
    void Command1_Click();

signals:
    // "More Info" asks for the read-me window.
    void toolRequested(Tool tool);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectControls();

    QWidget* m_frame;
    bool m_loaded = false;
};
