/*
 * Stores the process-wide start-up hook and calls it for each step reached; when no hook is set,
 * reached does nothing.
 */
#include "StartUpSteps.h"

#include "core/ProcessHook.h"

#include <utility>

namespace crvn::startupsteps
{

void set(Hook hook)
{
    processHook<void(Step)>() = std::move(hook);
}

void reached(Step step)
{
    if (const Hook& hook = processHook<void(Step)>())
        hook(step);
}

} // namespace crvn::startupsteps
