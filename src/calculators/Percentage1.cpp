#include "Percentage1.h"

#include "app/MDIForm1.h"

Percentage1::Percentage1(MDIForm1& main) : QWidget(&main, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("Percentage1"));
    setWindowTitle(QStringLiteral("Form1"));
}
