#pragma once

#include "app/MDIForm1.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Tool)

namespace crvn::test
{

// Adds a "tool" column and one row for each separate top-level tool window.
void addTopLevelToolRows();

} // namespace crvn::test
