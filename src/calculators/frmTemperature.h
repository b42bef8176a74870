#pragma once

#include "TemperatureMath.h"
#include "ui/WindowSupport.h"

#include <QWidget>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The temperature converter: a key released in one of the four boxes (Celsius, Fahrenheit,
// Kelvin, Rankine) that changed the box's text fills the other three. It keeps nothing between
// openings.
class frmTemperature : public QWidget
{
    Q_OBJECT

public:
    explicit frmTemperature(QWidget* parent);

    // Puts the focus, its text selected, in the box of a scale: the finder opens the window for
    // the scale that was asked for.
    void focusScale(crvn::temperature::Scale scale);

    QGroupBox* Frame1 = nullptr;
    QFrame* Picture1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* C1 = nullptr;
    QLabel* F1 = nullptr;
    QLabel* K1 = nullptr;
    QLabel* R1 = nullptr;
    QLineEdit* C = nullptr;
    QLineEdit* F = nullptr;
    QLineEdit* K = nullptr;
    QLineEdit* R = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdClose = nullptr;

    void C_KeyUp();
    void F_KeyUp();
    void K_KeyUp();
    void R_KeyUp();
    void Command1_Click();
    void cmdClose_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectControls();
    void convertFrom(crvn::temperature::Scale edited);
    // The note of the edited box: no number, too large, or below absolute zero.
    static QString noteFor(crvn::temperature::Scale scale, const QString& text);

    crvn::TextChangeGate m_typed; // whether a key release changed a box's text
};
