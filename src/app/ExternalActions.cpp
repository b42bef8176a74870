/*
 * Looks for a calculator program under a fixed list of names, only in the absolute folders named
 * in PATH, and starts the first one found as a detached process. The outcome comes back as a
 * CalculatorStart, which calculatorStartMessage turns into text; tellCalculatorStart shows that
 * text only when the calculator did not start.
 */
#include "ExternalActions.h"

#include "core/Product.h"

#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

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

QStringList programSearchPath()
{
    QStringList folders;
    const QString path = qEnvironmentVariable("PATH");
    // Relative entries such as "." are dropped, so nothing is found relative to the current
    // directory.
    for (const QString& entry : path.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(entry))
            folders << entry;
    }
    return folders;
}

QString findCalculator()
{
    const QStringList folders = programSearchPath();
    // Given no folders, findExecutable would search the whole PATH after all.
    if (folders.isEmpty())
        return {};
    // The first name in list order that exists in any of the folders wins, even when a later name
    // also exists.
    for (const QString& name : calculatorCandidates()) {
        const QString path = QStandardPaths::findExecutable(name, folders);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

CalculatorStart StartCalculator()
{
    const QString program = findCalculator();
    if (program.isEmpty())
        return {CalculatorStart::NotInstalled, {}};
    QProcess process;
    process.setProgram(program);
    // All three streams go to the null device, so the calculator neither reads from nor writes to
    // this program's terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // A detached start does not wait for the calculator. It fails only when the process cannot be
    // launched, and the path is kept for the message.
    if (!process.startDetached())
        return {CalculatorStart::NotStarted, program};
    return {CalculatorStart::Started, program};
}

QString calculatorStartMessage(const CalculatorStart& start)
{
    switch (start.outcome) {
    case CalculatorStart::Started:
        return {};
    case CalculatorStart::NotInstalled:
        return QStringLiteral("No calculator program is installed. Looked on the PATH for: %1.")
            .arg(calculatorCandidates().join(QStringLiteral(", ")));
    case CalculatorStart::NotStarted:
        return QStringLiteral("The calculator program %1 could not be started.")
            .arg(QDir::toNativeSeparators(start.program));
    }
    // Reached only when the outcome holds a value outside the three cases.
    return {};
}

void tellCalculatorStart(QWidget* parent, const CalculatorStart& start)
{
    const QString text = calculatorStartMessage(start);
    if (!text.isEmpty())
        QMessageBox::information(parent, kApplicationTitle, text);
}

} // namespace crvn
