#include "WriteHook.h"

#include <utility>

namespace crvn::writehook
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

int check(Write what)
{
    const Hook& hook = current();
    return hook ? hook(what) : 0;
}

} // namespace crvn::writehook
