#include "frmSolution.h"

#include "app/MDIForm1.h"

frmSolution::frmSolution(MDIForm1& main) : QWidget(&main, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("frmSolution"));
    setWindowTitle(QStringLiteral("Solution Calculation"));
}
