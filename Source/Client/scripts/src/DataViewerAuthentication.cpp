/*
 * Keeps the one debug account of the process together with the file it was given for, so that it
 * counts for no other file.
 */
#include "scripts/DataViewerAuthentication.h"

Vireo::unistring gDebugAuthUserName;
Vireo::unistringSecure gDebugAuthPassword;

namespace {

// Compared only: every file that closes clears it first.
const Vireo::TNFileUser* gDebugAuthFile = nullptr;

}

void SetDebugAuthentication(const Vireo::unistring& account, const Vireo::TNFileUser* file)
{
    gDebugAuthUserName = account;
    // An empty account also drops the file, leaving nothing to match.
    gDebugAuthFile = account.empty() ? nullptr : file;
}

bool IsDebugAuthenticatedFor(const Vireo::TNFileUser* file)
{
    return file && !gDebugAuthUserName.empty() && gDebugAuthFile == file;
}

void ClearDefaultAuthentication()
{
    gDebugAuthPassword.Wipe();
    gDebugAuthUserName.clear();
    gDebugAuthFile = nullptr;
}
