#pragma once

#include "SolutionRules.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The solution dilution calculator: of the starting and final concentrations and the starting,
// final and added weights, three given ones fill in the other two. The concentrations are shares
// of solvent B or of solute A, as the option buttons choose.
class frmSolution : public QWidget
{
    Q_OBJECT

public:
    explicit frmSolution(QWidget* parent);

    QLabel* Label1 = nullptr;
    QRadioButton* optSolvent = nullptr;
    QRadioButton* optSolute = nullptr;
    QLabel* SC1 = nullptr;
    QLineEdit* SC = nullptr;
    QLabel* FC1 = nullptr;
    QLineEdit* FC = nullptr;
    QLabel* SW1 = nullptr;
    QLineEdit* SW = nullptr;
    QLabel* FW1 = nullptr;
    QLineEdit* FW = nullptr;
    QLabel* DW1 = nullptr;
    QLineEdit* DW = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdCalculate = nullptr;

    void optSolvent_Click();
    void optSolute_Click();
    void cmdCalculate_Click();
    void cmdClear_Click();
    void cmdClose_Click();

private:
    void buildControls();
    void connectControls();
    void Form_Load();
    void showHeadingsFor(crvn::solution::ConcentrationOf given);
    crvn::solution::Boxes readBoxes() const;
    void writeBoxes(const crvn::solution::Boxes& boxes);
    // Frames each box whose text Calculate reads as a given but cannot read as a number.
    void markTextsThatAreNoNumbers();
    QLineEdit* boxOf(crvn::solution::Box box) const;
    // A box or an option changed by the user: the box is marked when it cannot become a number,
    // and the answers computed from it are emptied at once. A changed answer is the user's own.
    void inputChanged(QWidget* changed);
    void emptyAnswersBut(const QWidget* kept);

    // The boxes that the last Calculate filled, as long as nothing they were computed from has
    // changed; the next Calculate never reads them as given.
    QList<crvn::solution::Box> m_answers;
    bool m_writing = false; // the window itself is writing into its boxes
};
