#pragma once

#include <QString>

#include <optional>

// The version and build date that the About and read-me windows show.
namespace crvn
{

// The program's own executable in the program's directory; its last-modification date is the
// build date.
QString programExecutablePath();

// The file's last-modification date in the pattern "mmmm d, yyyy", the desktop's own long date
// without the weekday ("August 4, 2001", "4. August 2001" on a German desktop), or nothing when
// there is no such file.
std::optional<QString> buildDate(const QString& executablePath);

// "Version 4.00, (August 4, 2001)", or nothing when the build date cannot be read.
std::optional<QString> versionLine(const QString& executablePath);

// The read-me window's header: "Corvane 2002, Version 4.00, (August 4, 2001)"; without the
// date part ("Corvane 2002, Version 4.00") when the build date cannot be read.
QString readmeHeader(const QString& executablePath);

} // namespace crvn
