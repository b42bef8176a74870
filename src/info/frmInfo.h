#pragma once

#include "ui/Tool.h"

#include <QMdiSubWindow>
#include <QString>

class QLabel;
namespace crvn
{
class DataFile;
}
class QPushButton;

// The About window, a child window of the main frame: product name, version and build date, the
// copyright, the licence and the data file in use, the support e-mail address and web site, the
// read-me and the disclaimer.
class frmInfo : public QMdiSubWindow
{
    Q_OBJECT

public:
    // frame: the main window, which takes the window into its client area; the window places
    // itself by the frame's size. file: the open data file, whose path the window shows.
    frmInfo(QWidget* frame, const crvn::DataFile& file);

    QLabel* Label1 = nullptr;        // product name
    QLabel* Label2 = nullptr;        // version line
    QLabel* Label3 = nullptr;        // copyright, licence and the data file's path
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
    QString m_dataPath;
    bool m_loaded = false;
};
