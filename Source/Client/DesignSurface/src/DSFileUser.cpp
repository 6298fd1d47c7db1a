/*
 * Tells whether a user counts as networked: a remote one does, a local one needs a network host,
 * sharing that is not switched off and some network access privilege.
 */
#include "DesignSurface/DSFileUser.h"

#include "Stratum/DBPrivileges.h"
#include "Stratum/HBEngine.h"

bool DSFileUser::IsCurrentlyPeerToPeerNetworked() const
{
    if (IsRemote())
        return true;
    if (!Vireo::HBEngine::sEngine.HasNetworkHost())
        return false;
    if (GetSharingFlags() & (kNotShared | kNoNetworkSharing))
        return false;
    return Vireo::DBPrivilegeExtensions(GetFile(), Vireo::DBPrivilegeExtensions::kNetworkAccess)
        .AnyPrivilegeSetInList();
}
