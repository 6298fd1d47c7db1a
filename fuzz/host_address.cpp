// Host addresses and network paths from outside: typed addresses, the
// hosts' announcements and the favourites of the preferences.
#include "FuzzSupport.h"
#include "Plinth/UniversalPath.h"
#include "Stratum/RCNetAddress.h"

using namespace Vireo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;
    const unistring text = unistring::FromUTF8(tn::fuzz::Text(data, size));

    RCNetAddress address;
    if (address.SetAddress(text)) {
        RCNetAddress again;
        if (!again.SetAddress(address.GetAddressAndPortText()) || !(again == address))
            __builtin_trap();
    }
    UniversalPath path;
    if (path.SetUserEntryFormat(text)) {
        if (!path.IsValid())
            __builtin_trap();
        for (size_t i = 0; i < path.CountPathElements(); ++i)
            path.GetPathElement(i);
        path.GetLocationPart();
        path.GetRemainingPart();
    }
    return 0;
}
