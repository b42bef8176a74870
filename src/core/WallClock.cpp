/*
 * Gives the current time and the time zone from process-wide hooks when tests have set them, and
 * from the system otherwise; the time and the zone are replaced separately.
 */
#include "WallClock.h"

#include "core/ProcessHook.h"

#include <utility>

namespace crvn::wallclock
{

QDateTime now()
{
    const auto& source = processHook<QDateTime()>();
    return source ? source() : QDateTime::currentDateTime();
}

void setSource(std::function<QDateTime()> source)
{
    processHook<QDateTime()>() = std::move(source);
}

QTimeZone zone()
{
    const auto& source = processHook<QTimeZone()>();
    return source ? source() : QTimeZone::systemTimeZone();
}

void setZoneSource(std::function<QTimeZone()> source)
{
    processHook<QTimeZone()>() = std::move(source);
}

} // namespace crvn::wallclock
