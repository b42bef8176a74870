#pragma once

#include <QMdiSubWindow>
#include <QStringList>

#include <array>

class MDIForm1;
class QLabel;
class QLineEdit;
class QPushButton;

// Renaming of the eight group buttons: one box per button, each keystroke shown on the button at
// once; OK stores the captions, Cancel puts the old ones back.
class CustomToolBar : public QMdiSubWindow
{
    Q_OBJECT

public:
    // Opening: places the window at the client area's top left corner, fills the boxes from the
    // group buttons and remembers their captions.
    explicit CustomToolBar(MDIForm1& main);

    // Handlers.
    void Text_Change(int box); // box 1..8
    void Command1_Click();     // "OK"
    void Command2_Click();     // "Cancel"
    void Command3_Click();     // "go to next cell"

    QWidget* Form = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLineEdit* Text7 = nullptr;
    QLineEdit* Text8 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void connectControls();
    void Form_Load();
    QLineEdit* box(int k) const { return m_boxes.at(k - 1); }

    MDIForm1& m_main;
    std::array<QLineEdit*, 8> m_boxes{};
    QStringList m_captionsAtOpening;
    bool m_placed = false;
};
