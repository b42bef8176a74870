#pragma once

#include <QByteArray>
#include <QTest>

#include <cmath>

// What every test shares about time and tools (the shell side is tests/support/session.sh).
namespace crvn::test
{

// How many times longer than on a quiet machine a wait may take: CRVN_TEST_TIME_SCALE, which
// CTest sets (larger for the sanitizer build), and 1 when it is not set or no positive number.
inline double timeScale()
{
    bool ok = false;
    const double scale = qEnvironmentVariable("CRVN_TEST_TIME_SCALE").toDouble(&ok);
    return ok && scale > 0 && std::isfinite(scale) ? scale : 1.0;
}

// A time limit given in milliseconds on a quiet machine, for this machine.
inline int scaledMs(int ms)
{
    return int(std::ceil(ms * timeScale()));
}

// True where every tool that tools/install-deps.sh installs must be present: under CI=true a
// test never skips for want of one.
inline bool toolsRequired()
{
    return qgetenv("CI") == "true";
}

} // namespace crvn::test

// Skips the test for want of a tool that tools/install-deps.sh installs, or fails it under
// CI=true.
#define CRVN_SKIP_WITHOUT_TOOL(reason)                                                             \
    do {                                                                                           \
        if (crvn::test::toolsRequired())                                                           \
            QFAIL(reason);                                                                         \
        QSKIP(reason);                                                                             \
    } while (false)
