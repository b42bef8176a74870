#pragma once

#include <functional>

namespace crvn
{

// The one function of a given signature that tests and benchmarks set for the whole process, to
// watch or steer the program (the store's writes, the steps of start-up, the clock's time). It
// is empty until one is set; the program itself sets none.
template <typename Signature> std::function<Signature>& processHook()
{
    static std::function<Signature> hook;
    return hook;
}

} // namespace crvn
