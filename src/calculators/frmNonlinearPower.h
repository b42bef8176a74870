#pragma once

#include "ui/WindowSupport.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The dB/dBm converter: a key released in one of its two boxes that changed the box's text fills
// the other. The box named dB, headed "mW", holds the linear power in milliwatts, the one headed
// "dBm" its decibel value. It keeps nothing between openings.
class frmNonlinearPower : public QWidget
{
    Q_OBJECT

public:
    explicit frmNonlinearPower(QWidget* parent);

    QGroupBox* Frame2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* dB = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* dBm = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdClose = nullptr;

    void dB_KeyUp();
    void dBm_KeyUp();
    void Command2_Click();
    void cmdClose_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectControls();

    crvn::TextChangeGate m_typed; // whether a key release changed a box's text
};
