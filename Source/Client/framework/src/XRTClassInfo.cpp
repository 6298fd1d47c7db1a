#include "framework/XRTClassInfo.h"

#include <cstring>
#include <list>

namespace {

// Made on first use by whichever operation runs first, so registrars of
// other files may run before this file's initialisers.
struct XRTStaticGlobals {
    std::list<XRTClassInfo*> m_classes;
};

XRTStaticGlobals& gXRTStaticGlobals()
{
    static XRTStaticGlobals globals;
    return globals;
}

}

XRTClassInit::XRTClassInit(XRTClassInfo* info)
{
    gXRTStaticGlobals().m_classes.push_back(info);
}

CMacRuntimeClass* XStrToClass(const char* className)
{
    if (!className)
        return nullptr;
    for (XRTClassInfo* info : gXRTStaticGlobals().m_classes) {
        if (info && info->m_pClass && std::strcmp(info->m_pClass->m_lpszClassName, className) == 0)
            return info->m_pClass;
    }
    return MacStrToClass(className);
}
