#include "StartUpSteps.h"

#include <utility>

namespace crvn::startupsteps
{

namespace
{

Hook& current()
{
    static Hook hook;
    return hook;
}

} // namespace

void set(Hook hook)
{
    current() = std::move(hook);
}

void reached(Step step)
{
    if (const Hook& hook = current())
        hook(step);
}

} // namespace crvn::startupsteps
