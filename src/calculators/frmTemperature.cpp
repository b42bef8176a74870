#include "frmTemperature.h"

#include "app/MDIForm1.h"

frmTemperature::frmTemperature(MDIForm1& main) : QWidget(&main, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("frmTemperature"));
    setWindowTitle(QStringLiteral("Temperature"));
}
