#include "frmLoan.h"

#include "app/MDIForm1.h"

frmLoan::frmLoan(MDIForm1& main) : QWidget(&main, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("frmLoan"));
    setWindowTitle(QStringLiteral("Loan Calculator"));
}
