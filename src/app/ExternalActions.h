#pragma once

#include <QString>
#include <QStringList>

// The calculator program that the "Calculator" tool starts.
namespace crvn
{

// The calculator programs tried in order; the first one found on the PATH is started.
QStringList calculatorCandidates();
// The calculator program that StartCalculator would start, or empty when none is installed.
QString findCalculator();
// Starts the calculator detached, without a shell and with its output sent to the null device.
// Does nothing when no calculator is installed.
void StartCalculator();

} // namespace crvn
