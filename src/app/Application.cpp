#include "Application.h"

#include "Icons.h"
#include "MDIForm1.h"
#include "core/Product.h"
#include "store/ShippedEditions.h"
#include "ui/Saving.h"

#include <QApplication>
#include <QFont>
#include <QMessageBox>

namespace crvn
{

StartUp startUp(const QString& dataPath)
{
    auto file = std::make_unique<DataFile>();
    const DataFile::OpenResult opened = file->open(dataPath);
    switch (opened.status) {
    case DataFile::OpenStatus::Ok:
        // Built-in converters the user never changed are brought up to this edition before
        // anything reads them.
        upgradeBuiltInConverters(*file);
        if (file->isReadOnly())
            tellReadOnly(nullptr, *file);
        return {std::make_unique<MDIForm1>(std::move(file)), 0};
    case DataFile::OpenStatus::Missing:
    case DataFile::OpenStatus::WrongMagic:
        QMessageBox::information(nullptr, kApplicationTitle, kDataFileMissingMessage);
        return {nullptr, 1};
    case DataFile::OpenStatus::Locked:
        QMessageBox::critical(
            nullptr, kApplicationTitle,
            QStringLiteral("%1\n\nAnother copy of the program is using this data file.")
                .arg(dataPath));
        return {nullptr, 2};
    case DataFile::OpenStatus::OpenFailed:
        QMessageBox::critical(nullptr, kApplicationTitle,
                              QStringLiteral("%1\n\n%2").arg(dataPath, opened.errorText));
        return {nullptr, 2};
    }
    return {nullptr, 1};
}

void substituteClassicFonts()
{
    // The window designs name the classic Windows faces; Liberation Sans has the same metrics, so
    // every caption keeps the width it was laid out for.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

int runProgram(const QString& dataPath)
{
    substituteClassicFonts();
    QApplication::setWindowIcon(applicationIcon());
    StartUp started = startUp(dataPath);
    if (!started.window)
        return started.exitCode;
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(started.window.get(), &MDIForm1::closed, qApp, &QApplication::quit,
                     Qt::QueuedConnection);
    started.window->show();
    return QApplication::exec();
}

} // namespace crvn
