#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Actions handed to the desktop, and the disclaimer.
namespace crvn
{

inline const QString kApplicationTitle = QStringLiteral("Corvane 2002");
inline const QString kWebAddress = QStringLiteral("https://www.corvane.example/");
inline const QString kMailAddress = QStringLiteral("support@corvane.example");

// The calculator programs tried in order; the first one found on the PATH is started.
QStringList calculatorCandidates();
// The calculator program that StartCalculator would start, or empty when none is installed.
QString findCalculator();
// Starts the calculator detached, without a shell and with its output sent to the null device.
// Does nothing when no calculator is installed.
void StartCalculator();

// Opens an address with the desktop's default program (browser, mail program); failures are
// ignored.
void openWithDesktop(const QString& address);

QString disclaimerText();
// The disclaimer in a message box titled with the application's title; waits for OK.
void ShowDisclaimer(QWidget* parent);

} // namespace crvn
