#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The calculator program that the "Calculator" tool starts.
namespace crvn
{

// What became of a start of the calculator.
struct CalculatorStart {
    enum Outcome {
        Started,
        NotInstalled, // none of calculatorCandidates() is on the PATH
        NotStarted,   // program was found, but the system would not start it
    };
    Outcome outcome = NotInstalled;
    QString program;
};

// The calculator programs tried in order; the first one found on the PATH is started.
QStringList calculatorCandidates();
// The folders of the PATH that a program is looked up in: its absolute entries, in order. An
// empty or relative entry would name the current folder, which is no place to start programs from.
QStringList programSearchPath();
// The calculator program that StartCalculator would start, or empty when none is installed.
QString findCalculator();
// Starts the calculator detached, without a shell and with its output sent to the null device.
CalculatorStart StartCalculator();
// What the user is told of a start that did not happen; empty for a started calculator.
QString calculatorStartMessage(const CalculatorStart& start);
// Tells the user, in a message box, why no calculator was started.
void tellCalculatorStart(QWidget* parent, const CalculatorStart& start);

} // namespace crvn
