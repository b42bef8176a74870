#pragma once

#include <QMdiSubWindow>

class MDIForm1;

// Placeholder: the window's controls and handlers are still to be built.
class CustomToolBar : public QMdiSubWindow
{
    Q_OBJECT

public:
    explicit CustomToolBar(MDIForm1& main);

private:
    MDIForm1& m_main;
};
