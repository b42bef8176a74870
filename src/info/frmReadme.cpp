#include "frmReadme.h"

#include "app/MDIForm1.h"

frmReadme::frmReadme(MDIForm1& main) : QWidget(&main, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("frmReadme"));
    setWindowTitle(QStringLiteral("Corvane 2002 Information"));
}
