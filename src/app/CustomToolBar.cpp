#include "CustomToolBar.h"

#include "app/MDIForm1.h"

CustomToolBar::CustomToolBar(MDIForm1& main) : QMdiSubWindow(nullptr), m_main(main)
{
    setObjectName(QStringLiteral("CustomToolBar"));
    setWindowTitle(QStringLiteral("Setup Group Button"));
}
