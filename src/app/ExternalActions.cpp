#include "ExternalActions.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace crvn
{

QStringList calculatorCandidates()
{
    return {QStringLiteral("gnome-calculator"),
            QStringLiteral("kcalc"),
            QStringLiteral("galculator"),
            QStringLiteral("qalculate-gtk"),
            QStringLiteral("qalculate-qt"),
            QStringLiteral("mate-calc"),
            QStringLiteral("xcalc")};
}

QString findCalculator()
{
    for (const QString& name : calculatorCandidates()) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

void StartCalculator()
{
    const QString program = findCalculator();
    if (program.isEmpty())
        return;
    QProcess process;
    process.setProgram(program);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.startDetached();
}

void openWithDesktop(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address));
}

QString disclaimerText()
{
    return QStringLiteral(
        "Corvane 2002 is supplied \"as is\", without warranties of any kind, express or "
        "implied, including the warranties of merchantability and fitness for a particular "
        "purpose.\n\n"
        "Check every result that matters before you rely on it. In no event shall the authors "
        "be liable for any damages whatsoever, direct or indirect, arising from the use of, or "
        "the inability to use, this software.");
}

void ShowDisclaimer(QWidget* parent)
{
    QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, disclaimerText(), QMessageBox::Ok,
                    parent);
    box.setObjectName(QStringLiteral("Disclaimer"));
    box.exec();
}

} // namespace crvn
