#pragma once

#include "calculators/PercentageMath.h"
#include "core/Recovery.h"

#include <QStringList>
#include <QWidget>

#include <array>

namespace crvn
{
class DataFile;
}
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

// The percentage (composition) calculator: 24 named components with weights in parts; every
// change of a weight shows the total and each component's share of it. The table (title, decimal
// choice, names and weights) is loaded from the data file at opening and written back by Save.
class Percentage1 : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRows = crvn::percentage::kRowCount;

    Percentage1(QWidget* parent, crvn::DataFile& file);

    QTextEdit* UnitTitle = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    std::array<QLineEdit*, kRows> Text1{};
    std::array<QLineEdit*, kRows> w1{};
    std::array<QLineEdit*, kRows> c1{};
    QLabel* Label8 = nullptr;
    QLineEdit* w = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command1 = nullptr;
    QLineEdit* DecimalPercent1 = nullptr;

    void w1_Change(int index);
    void Combo1_Change();
    void cmdClear_Click();
    void Command2_Click();
    void Command3_Click();
    void Command1_Click();

    // The table as the question at closing would offer to save it, or nothing when it holds no
    // rows typed since it was opened or last saved.
    std::optional<crvn::recovery::PercentageTable> unsavedTable() const;
    // Puts a kept table into the boxes, as if typed: unsaved until Save.
    void restoreTable(const crvn::recovery::PercentageTable& table);
    // From now on a close asks nothing: the program is ending and has kept the rows elsewhere.
    void closeWithoutAsking() { m_closeWithoutAsking = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Rows typed since the table was opened or last saved are offered for saving first.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void setTabOrderOfControls();
    void connectControls();
    void Form_Load();
    void recalculate();
    // What Save writes: the title, the decimal choice, then each row's name and weight.
    QStringList tableTexts() const;
    // Writes records 2..26; false when they did not reach the disk (the user has been told).
    bool saveTable();

    crvn::DataFile& m_file;
    QStringList m_savedTable; // as the records hold it
    bool m_asking = false;    // the question about unsaved rows is up
    bool m_closeWithoutAsking = false;
};
