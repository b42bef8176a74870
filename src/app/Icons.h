#pragma once

#include <QIcon>
#include <QString>

namespace crvn
{

// The toolbar's icon for a button key (or "Find" for the finder's entry), drawn
// by the program so that it stays crisp at any scale.
QIcon toolbarIcon(const QString& key);
// The program's own icon.
QIcon applicationIcon();

} // namespace crvn
