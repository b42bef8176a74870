#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>

// What every benchmark program does first.
namespace crvn::bench
{

// Windows are drawn off screen unless the caller chose a platform; call before the application
// object exists.
inline void drawOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The count given as the first argument, or the fallback.
inline int countFromArguments(int argc, char** argv, int fallback)
{
    return argc > 1 ? std::max(1, std::atoi(argv[1])) : fallback;
}

} // namespace crvn::bench
