#pragma once

#include <QWidget>

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The loan calculator: of the amount, the yearly rate, the term and the monthly payment, three
// given ones fill in the fourth: the payment, the amount and the term by formula, the rate by a
// stepwise search.
class frmLoan : public QWidget
{
    Q_OBJECT

public:
    explicit frmLoan(QWidget* parent);

    QLabel* Label5 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* P = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* R = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* OptionYear = nullptr;
    QRadioButton* OptionMonth = nullptr;
    QPlainTextEdit* Y = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* M = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;

    void P_LostFocus();
    void M_LostFocus();
    void OptionYear_Click();
    void OptionMonth_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectControls();
    void Form_Load();

    // The solving branches; each stops at the first number it cannot get.
    void solvePayment();
    void solveAmount();
    void solveTerm();
    void solveRate();

    std::optional<double> termInMonths() const;
    void deselectOptions();
    // Frames each amount, rate and payment box whose text Calculate cannot read as a number.
    void markTextsThatAreNoNumbers();
    void showAsMoney(QLineEdit& box);
};
