#pragma once

#include <QWidget>

class MDIForm1;

// Placeholder: the window's controls and handlers are still to be built.
class Percentage1 : public QWidget
{
    Q_OBJECT

public:
    explicit Percentage1(MDIForm1& main);

private:
    MDIForm1& m_main;
};
