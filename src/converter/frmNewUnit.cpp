#include "frmNewUnit.h"

#include "app/MDIForm1.h"

frmNewUnit::frmNewUnit(MDIForm1& main) : QMdiSubWindow(nullptr), m_main(main)
{
    setObjectName(QStringLiteral("frmNewUnit"));
    setWindowTitle(QStringLiteral("How to Add a New Conversion Unit"));
}
