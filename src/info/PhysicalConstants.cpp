#include "PhysicalConstants.h"

#include "app/MDIForm1.h"

PhysicalConstants::PhysicalConstants(MDIForm1& main) : QWidget(&main, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("PhysicalConstants"));
    setWindowTitle(QStringLiteral("Physical Constants"));
}
