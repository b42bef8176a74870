/*
 * Narrows the folders Qt loads plugins from to Qt's own plugin folder and the absolute, existing
 * folders named in QT_PLUGIN_PATH. keepLibraryPathsToQt gets Qt's computed list of library paths
 * and hands it to trustedLibraryPaths. That function builds the allowed set with allowedFolders
 * and keeps only the computed entries whose canonical path is in that set. Before the application
 * object exists, the computed list is taken while QT_PLUGIN_PATH briefly also names the program's
 * folder and the current folder, and the variable is then put back as it was.
 */
#include "PluginPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

namespace crvn
{

namespace
{

QString canonical(const QString& path)
{
    // canonicalPath is empty for a folder that does not exist, so a missing folder never joins the
    // allowed list and never matches an entry of it.
    return QDir(path).canonicalPath();
}

QStringList allowedFolders(const QString& qtPlugins, const QString& userPluginPath)
{
    QStringList allowed;
    if (const QString plugins = canonical(qtPlugins); !plugins.isEmpty())
        allowed << plugins;
    for (const QString& entry : userPluginPath.split(QDir::listSeparator())) {
        // An empty or relative entry is skipped rather than resolved against the current folder.
        if (entry.isEmpty() || QDir::isRelativePath(entry))
            continue;
        if (const QString folder = canonical(entry); !folder.isEmpty())
            allowed << folder;
    }
    return allowed;
}

QString qtPluginFolder()
{
    return QLibraryInfo::path(QLibraryInfo::PluginsPath);
}

QString userPluginPath()
{
    return qEnvironmentVariable("QT_PLUGIN_PATH");
}

} // namespace

QStringList trustedLibraryPaths(const QStringList& computed, const QString& qtPlugins,
                                const QString& userPluginPath)
{
    const QStringList allowed = allowedFolders(qtPlugins, userPluginPath);
    QStringList trusted;
    for (const QString& path : computed) {
        // The canonical forms are compared, but the path is kept as Qt gave it, in Qt's order,
        // with repeats dropped.
        if (allowed.contains(canonical(path)) && !trusted.contains(path))
            trusted << path;
    }
    return trusted;
}

void keepLibraryPathsToQt()
{
    if (QCoreApplication::instance()) {
        QCoreApplication::setLibraryPaths(trustedLibraryPaths(QCoreApplication::libraryPaths(),
                                                              qtPluginFolder(), userPluginPath()));
        return;
    }
    // Whether the variable was set is kept apart from its value, because a variable set to an
    // empty value must be restored as set, not removed.
    const bool wasSet = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
    const QByteArray userValue = qgetenv("QT_PLUGIN_PATH");
    // The program's own folder, as Qt will name it, and the current one.
    const QString programFolder =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
    QStringList shown{QString::fromLocal8Bit(userValue), programFolder, QDir::currentPath()};
    qputenv("QT_PLUGIN_PATH", shown.join(QDir::listSeparator()).toLocal8Bit());
    // Taken while the variable still names the folders to leave out, so that Qt's computed list
    // already holds them and the filter can take them away.
    const QStringList computed = QCoreApplication::libraryPaths();
    if (wasSet)
        qputenv("QT_PLUGIN_PATH", userValue);
    else
        qunsetenv("QT_PLUGIN_PATH");
    QCoreApplication::setLibraryPaths(
        trustedLibraryPaths(computed, qtPluginFolder(), userPluginPath()));
}

} // namespace crvn
