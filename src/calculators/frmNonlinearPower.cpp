#include "frmNonlinearPower.h"

#include "app/MDIForm1.h"

frmNonlinearPower::frmNonlinearPower(MDIForm1& main) : QWidget(&main, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("frmNonlinearPower"));
    setWindowTitle(QStringLiteral("Nonlinear Units"));
}
