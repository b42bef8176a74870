/*
 * Keeps one process-wide write hook; check returns 0, letting the write go ahead, while the hook
 * is empty.
 */
#include "WriteHook.h"

#include "core/ProcessHook.h"

#include <utility>

namespace crvn::writehook
{

void set(Hook hook)
{
    processHook<int(Write)>() = std::move(hook);
}

int check(Write what)
{
    const Hook& hook = processHook<int(Write)>();
    return hook ? hook(what) : 0;
}

} // namespace crvn::writehook
