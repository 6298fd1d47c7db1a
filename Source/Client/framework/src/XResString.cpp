/*
 * Fetches a string by list and index from the default resource cacher; CleanupString is applied
 * only when cleanup is kXCleanupDisplay, and option matters only then.
 */
#include "framework/XResString.h"

#include "Stratum/DBResource.h"

void XGetResString(Vireo::unistring& out, int16_t list, int16_t index, int16_t cleanup, int option)
{
    out = Vireo::DBResourceCacher::sDefaultResourceCacher->GetResourceString(list, index, 1);
    if (cleanup == kXCleanupDisplay)
        out.CleanupString(option);
}

Vireo::unistring XGetResString(int16_t list, int16_t index, int16_t cleanup, int option)
{
    Vireo::unistring text;
    XGetResString(text, list, index, cleanup, option);
    return text;
}
