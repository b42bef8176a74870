#pragma once

#include <QMdiSubWindow>

class QLabel;

// How to add a converter of one's own: pops up over an empty slot button and goes away as soon
// as the pointer moves over its free surface.
class frmNewUnit : public QMdiSubWindow
{
    Q_OBJECT

public:
    // parent: the main window, in whose client area the window places itself.
    explicit frmNewUnit(QWidget* parent);

    void Form_MouseMove();

    QWidget* Form = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();

    QPoint m_place;
    bool m_placed = false;
};
