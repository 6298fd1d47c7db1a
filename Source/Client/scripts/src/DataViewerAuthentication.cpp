#include "scripts/DataViewerAuthentication.h"

Vireo::unistring gDebugAuthUserName;
Vireo::unistringSecure gDebugAuthPassword;

void ClearDefaultAuthentication()
{
    gDebugAuthPassword.Wipe();
    gDebugAuthUserName.clear();
}
