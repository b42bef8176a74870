#include "GeneralConverter.h"

#include "app/MDIForm1.h"

#include <QPushButton>

GeneralConverter::GeneralConverter(MDIForm1& main) : QMdiSubWindow(nullptr), m_main(main)
{
    setObjectName(QStringLiteral("GeneralConverter"));
    setWindowTitle(QStringLiteral("General Converter"));
    m_main.ActiveOrNot->setEnabled(false);
}

void GeneralConverter::LoadConverter() {}

void GeneralConverter::Relayout(int, int) {}
