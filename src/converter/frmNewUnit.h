#pragma once

#include <QMdiSubWindow>

class QLabel;

// How to add a converter of one's own: pops up over an empty slot button and goes away as soon
// as the pointer moves over its free surface.
class frmNewUnit : public QMdiSubWindow
{
    Q_OBJECT

public:
    // frame: the main window, which takes the window into its client area; the window places
    // itself by the frame's size.
    explicit frmNewUnit(QWidget* frame);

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

    QWidget* m_frame;
    QPoint m_place;
    bool m_placed = false;
};
