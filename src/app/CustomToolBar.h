#pragma once

#include <QMdiSubWindow>
#include <QStringList>

#include <array>

namespace crvn
{
class DataFile;
}
class QLabel;
class QLineEdit;
class QPushButton;

// Renaming of the eight group buttons: one box per button, each keystroke shown on the button at
// once; OK stores the captions, Cancel puts the old ones back.
class CustomToolBar : public QMdiSubWindow
{
    Q_OBJECT

public:
    // Opening: fills the boxes with the group buttons' captions and remembers them; the window
    // places itself at the top left corner of the client area that takes it in.
    CustomToolBar(const QStringList& captions, crvn::DataFile& file);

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

signals:
    // A group button's caption (group 1..8) is to show this text now.
    void captionEdited(int group, const QString& caption);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void connectControls();
    void Form_Load();
    QLineEdit* box(int k) const { return m_boxes.at(k - 1); }

    crvn::DataFile& m_file;
    std::array<QLineEdit*, 8> m_boxes{};
    QStringList m_captionsAtOpening;
    bool m_placed = false;
};
