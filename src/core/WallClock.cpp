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

} // namespace crvn::wallclock
