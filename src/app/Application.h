#pragma once

#include <QString>

#include <memory>

class MDIForm1;

namespace crvn
{

inline const QString kDataFileMissingMessage =
    QStringLiteral("The Data File Is Missing, Please Reinstall The Program!!!");

struct StartUp {
    std::unique_ptr<MDIForm1> window; // null when the program must end
    int exitCode = 0;
};

// Opens and checks the data file at path, brings the built-in converters that the user never
// changed up to this edition (upgradeBuiltInConverters), and builds the main window on it. When
// the file is missing or of the wrong kind, or cannot be opened, shows the message and returns
// no window with a non-zero exit code; no file is created or changed then.
StartUp startUp(const QString& dataPath);

// Maps the classic Windows font families to the metric-compatible free ones.
void substituteClassicFonts();

// The whole program: start-up, the main window shown, the event loop until it closes.
int runProgram(const QString& dataPath);

} // namespace crvn
