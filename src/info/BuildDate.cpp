/*
 * Takes the build date from the last-modification time of the executable and adds it to the
 * version line and the read-me header. Both go through buildDate, so a missing file or an invalid
 * time drops the date in the same way: versionLine returns nothing, and readmeHeader keeps the
 * title and version.
 */
#include "BuildDate.h"

#include "core/Product.h"
#include "format/Format.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace crvn
{

QString programExecutablePath()
{
    // The name is fixed, not taken from the running process, so a binary under another name fails
    // isFile and gives no date.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Crvnw");
}

std::optional<QString> buildDate(const QString& executablePath)
{
    const QFileInfo file(executablePath);
    if (!file.isFile())
        return std::nullopt;
    const QDateTime modified = file.lastModified();
    if (!modified.isValid())
        return std::nullopt;
    return fmt::formatDate(modified, QStringLiteral("mmmm d, yyyy"));
}

std::optional<QString> versionLine(const QString& executablePath)
{
    const std::optional<QString> date = buildDate(executablePath);
    if (!date)
        return std::nullopt;
    return kVersionText + QStringLiteral(", (") + *date + QStringLiteral(")");
}

QString readmeHeader(const QString& executablePath)
{
    QString header = kApplicationTitle + QStringLiteral(", ") + kVersionText;
    if (const std::optional<QString> date = buildDate(executablePath))
        header += QStringLiteral(", (") + *date + QStringLiteral(")");
    return header;
}

} // namespace crvn
