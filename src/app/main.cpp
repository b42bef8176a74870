#include "app/Application.h"
#include "store/DataFile.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    crvn::prepareEnvironment();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane 2002"));
    return crvn::runProgram(crvn::DataFile::defaultNativePath());
}
