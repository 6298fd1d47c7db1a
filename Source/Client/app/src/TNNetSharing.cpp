#include "app/TNNetSharing.h"

#include "app/CTNNovaApp.h"
#include "app/TNAppSession.h"
#include "framework/CocoaBridge.h"
#include "framework/XApp.h"
#include "framework/XRegistry.h"
#include "framework/XResString.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSession.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Stratum/StratumServices.h"

#include <vector>
#include "Stratum/DBError.h"

uint8_t gTNNetSharingFromRegistry = 0;

namespace {

const Vireo::unistring kSection(u"TNNetSharing");
const Vireo::unistring kKey(u"Enabled");
constexpr uint32_t kAccessSharing = 8;
constexpr int16_t kErrNetwork = 1627;
constexpr int16_t kErrGuestsStillConnected = 4660;
// The file user's flag: the accounts stay as they are in the backward-compatible mode.
constexpr uint32_t kKeepAccountsFlag = 0x80;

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
    auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
    TNAppSession* session = app ? app->GetSession() : nullptr;
    if (!session)
        return;
    // A copy of the list: a file closed meanwhile is not walked into.
    std::vector<Vireo::DBFileUserPtr> users;
    session->GetFileUserListCopy(users);
    for (const Vireo::DBFileUserPtr& user : users) {
        if (on)
            user->ClearSharingFlags(Vireo::DBFileUser::kNoNetworkSharing);
        else
            user->SetSharingFlags(Vireo::DBFileUser::kNoNetworkSharing);
    }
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

Vireo::DBError SetBackwardCompatibleMultiUserMode(Vireo::DBFileUser& fileUser, bool on, bool keepAccounts,
    SharingRequest request)
{
    if (!fileUser.HasAccess(kAccessSharing))
        return Vireo::DBError(9);
    if (on) {
        Vireo::RCNetworkStack::Initialize(nullptr, false);
        if (!Vireo::RCNetworkStack::IsInitialized())
            return Vireo::DBError(kErrNetwork);
        if (!IsTNNetSharingFromRegistryOn()) {
            if (request == SharingRequest::kScripted && !ConfirmScriptedSharingOn())
                return Vireo::DBError(Vireo::DBErr::kCancelled);
            WriteTNNetSharingToRegistry(true);
        }
    }
    // The network extension is edited in a savepoint: committed whole or not at all.
    Vireo::DBFile& file = fileUser.GetFile();
    if (Vireo::DBError begun = file.BeginSavepoint())
        return begun;
    Vireo::DBPrivilegeExtensions network(file, Vireo::DBPrivilegeExtensions::kNetworkAccess);
    Vireo::DBError error
        = network.SetSharingState(on ? Vireo::DBPrivilegeExtensions::kSharingOn : Vireo::DBPrivilegeExtensions::kSharingOff);
    if (on && keepAccounts)
        fileUser.SetSharingFlags(kKeepAccountsFlag);
    else
        fileUser.ClearSharingFlags(kKeepAccountsFlag);
    const bool guestsConnected = !on && !fileUser.GetGuests().empty();
    Vireo::DBError committed = file.EndSavepoint(!error);
    if (error)
        return error;
    if (committed)
        return committed;
    error = fileUser.SavePreferences();
    // The guests keep the file until they close it; the user is told.
    if (guestsConnected)
        fileUser.GetSession().ConfirmAction(Vireo::DBError(kErrGuestsStillConnected));
    return error;
}
