#pragma once

#include <QDateTime>

#include <functional>

// The one source of the current local time. Tests replace it to fix "now".
namespace crvn::wallclock
{

QDateTime now();

// Replaces the time source; an empty function restores the system clock.
void setSource(std::function<QDateTime()> source);

} // namespace crvn::wallclock
