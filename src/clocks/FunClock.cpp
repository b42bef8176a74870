#include "FunClock.h"

#include "app/MDIForm1.h"

FunClock::FunClock(MDIForm1& main) : QWidget(&main, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("FunClock"));
    setWindowTitle(QStringLiteral("Personal Clock"));
}
