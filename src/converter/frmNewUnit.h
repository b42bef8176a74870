#pragma once

#include <QMdiSubWindow>

class MDIForm1;

// Placeholder: the window's controls and handlers are still to be built.
class frmNewUnit : public QMdiSubWindow
{
    Q_OBJECT

public:
    explicit frmNewUnit(MDIForm1& main);

private:
    MDIForm1& m_main;
};
