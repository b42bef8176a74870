#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <functional>

// The one source of the current time and of the desktop's time zone. Tests replace them to fix
// "now" and the zone.
namespace crvn::wallclock
{

QDateTime now();

// Replaces the time source; an empty function restores the system clock.
void setSource(std::function<QDateTime()> source);

// The desktop's own time zone (the system's, which TZ sets).
QTimeZone zone();

// Replaces the zone source; an empty function restores the system's zone.
void setZoneSource(std::function<QTimeZone()> source);

} // namespace crvn::wallclock
