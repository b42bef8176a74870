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
    // The quantity a Calculate solves for.
    enum class Unknown { Payment, Amount, Term, Rate };

    void buildControls();
    void connectControls();
    void Form_Load();

    // The solving branches; each stops at the first number it cannot get and says whether it
    // wrote an answer.
    bool solvePayment();
    bool solveAmount();
    bool solveTerm();
    bool solveRate();

    std::optional<double> termInMonths() const;
    void deselectOptions();
    // Frames each box whose text Calculate cannot read as a number.
    void markTextsThatAreNoNumbers();
    void showAsMoney(QLineEdit& box);

    QWidget* boxOf(Unknown unknown) const;
    QString textOf(const QWidget* box) const;
    void setTextOf(QWidget* box, const QString& text);
    // A box or an option changed by the user: the box is marked when it cannot become a number,
    // and an answer computed from it is emptied at once. A changed answer is the user's own.
    void inputChanged(QWidget* changed);

    // The box that the last Calculate filled, as long as nothing it was computed from has
    // changed; the next Calculate solves for it again rather than read it as given.
    std::optional<Unknown> m_answer;
    bool m_writing = false; // the window itself is writing into its boxes
};
