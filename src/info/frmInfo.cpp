#include "frmInfo.h"

#include "app/MDIForm1.h"

frmInfo::frmInfo(MDIForm1& main) : QMdiSubWindow(nullptr), m_main(main)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("About"));
}
