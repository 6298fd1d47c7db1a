/*
 * Holds one process-wide callback, with a mutex around its installing, removing, testing and
 * copying.
 */
#include "Trellis/MobileFunction.h"

#include <mutex>

namespace Vireo {

namespace {
std::mutex gLock;
MobileFunction& Hook()
{
    static MobileFunction hook;
    return hook;
}
}

void InstallMobileFunction(MobileFunction fn)
{
    std::lock_guard lock(gLock);
    Hook() = std::move(fn);
}

void UninstallMobileFunction()
{
    std::lock_guard lock(gLock);
    Hook() = nullptr;
}

bool IsMobileFunctionInstalled()
{
    std::lock_guard lock(gLock);
    return static_cast<bool>(Hook());
}

void CallMobileFunction()
{
    // The call runs on a copy after the lock is released, so the callback may itself install or
    // uninstall without deadlock.
    MobileFunction fn;
    {
        std::lock_guard lock(gLock);
        fn = Hook();
    }
    if (fn)
        fn();
}

}
