#pragma once

#include <QString>
#include <QStringList>

namespace crvn
{

// Where Qt may load code from: its own plugin folder and the absolute folders the user named in
// QT_PLUGIN_PATH, never the program's folder (a portable copy may lie in a folder others can
// write) nor the current folder.

// The folders of `computed` (Qt's list, in its order) that may stay: `qtPlugins` and the
// absolute entries of `userPluginPath` (QT_PLUGIN_PATH as the user set it), compared as
// canonical paths. An empty or relative entry of the user's is dropped: it names a folder by
// the current one.
QStringList trustedLibraryPaths(const QStringList& computed, const QString& qtPlugins,
                                const QString& userPluginPath);

// Sets Qt's library paths to the trusted ones; called before the application object exists.
// Qt adds the program's folder when that object is made, unless the list it replays then already
// left that folder out: so the folders to leave out are first shown to Qt through QT_PLUGIN_PATH
// and then taken away, and the variable is put back as it was. Called again once the object
// exists, it takes away whatever a later Qt would have added all the same.
void keepLibraryPathsToQt();

} // namespace crvn
