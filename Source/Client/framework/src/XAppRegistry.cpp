#include "framework/XAppRegistry.h"

#include "framework/XRegistry.h"

namespace {

XRegistry* gAppRegistry = nullptr;

}

XRegistry& XGetAppRegistry()
{
    if (gAppRegistry)
        return *gAppRegistry;
    static XRegistry standIn;
    return standIn;
}

void XSetAppRegistry(XRegistry* registry)
{
    gAppRegistry = registry;
}
