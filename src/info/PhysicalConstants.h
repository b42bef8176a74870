#pragma once

#include <QWidget>

class MDIForm1;

// Placeholder: the window's controls and handlers are still to be built.
class PhysicalConstants : public QWidget
{
    Q_OBJECT

public:
    explicit PhysicalConstants(MDIForm1& main);

private:
    MDIForm1& m_main;
};
