#pragma once

#include <functional>

namespace Vireo {

// The process-wide hook the library calls for remote (mobile) clients; the
// desktop program installs an empty one.
using MobileFunction = std::function<void()>;

void InstallMobileFunction(MobileFunction fn);
void UninstallMobileFunction();
bool IsMobileFunctionInstalled();
// Calls the installed hook, if any.
void CallMobileFunction();

}
