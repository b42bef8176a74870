#include "frmWorldClock.h"

#include "app/MDIForm1.h"

frmWorldClock::frmWorldClock(MDIForm1& main) : QWidget(&main, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("frmWorldClock"));
    setWindowTitle(QStringLiteral("World Clock"));
}
