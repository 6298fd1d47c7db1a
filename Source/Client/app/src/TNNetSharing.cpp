#include "app/TNNetSharing.h"

#include "framework/CocoaBridge.h"
#include "framework/XApp.h"
#include "framework/XRegistry.h"
#include "framework/XResString.h"

#include "Stratum/DBFileUser.h"

uint8_t gTNNetSharingFromRegistry = 0;

namespace {

const Vireo::unistring kSection(u"TNNetSharing");
const Vireo::unistring kKey(u"Enabled");
constexpr uint32_t kAccessSharing = 8;

// Registries keep no data of their own: a stand-in reads the same domain.
XRegistry& Registry()
{
    if (XRegistry* registry = XGetAppRegistry())
        return *registry;
    static XRegistry standIn;
    return standIn;
}

// The user's consent before a script turns sharing on.
bool ConfirmScriptedSharingOn()
{
    // Cancel is the first, default button: an alert nobody answers declines.
    const Vireo::unistring cancel(u"Cancel");
    const Vireo::unistring turnOn(u"Turn On");
    const Vireo::unistring* titles[3] = { &cancel, nullptr, &turnOn };
    const Vireo::unistring message = XGetResString(329, 1020);
    return CocoaStandardAlert(0, XGetResString(329, 1021), message, nullptr, titles, nullptr, 3) == 3;
}

}

void WriteTNNetSharingToRegistry(bool on)
{
    Registry().Write(kSection, kKey, int32_t(on ? 1 : 0));
    gTNNetSharingFromRegistry = on ? 2 : 1;
}

void ReadTNNetSharingFromRegistry(bool& on)
{
    int32_t value = 0;
    Registry().Read(kSection, kKey, value, 0);
    on = value != 0;
}

bool IsTNNetSharingFromRegistryOn()
{
    if (gTNNetSharingFromRegistry != 0)
        return gTNNetSharingFromRegistry == 2;
    bool on = false;
    ReadTNNetSharingFromRegistry(on);
    gTNNetSharingFromRegistry = on ? 2 : 1;
    return on;
}

Vireo::DBError SetBackwardCompatibleMultiUserMode(Vireo::DBFileUser& fileUser, bool on, bool, SharingRequest request)
{
    if (!fileUser.HasAccess(kAccessSharing))
        return Vireo::DBError(9);
    if (on && !IsTNNetSharingFromRegistryOn()) {
        if (request == SharingRequest::kScripted && !ConfirmScriptedSharingOn())
            return Vireo::DBError(1);
        WriteTNNetSharingToRegistry(true);
    }
    return fileUser.SavePreferences();
}
