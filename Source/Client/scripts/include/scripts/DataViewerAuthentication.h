#pragma once

#include "Plinth/unistring.h"
#include "Plinth/unistringSecure.h"

namespace Vireo {
class TNFileUser;
}

// The account with full access the data viewer's lock button was given,
// besides the file's own. Its password is checked when it is given and
// not kept: the password string stays empty.
extern Vireo::unistring gDebugAuthUserName;
extern Vireo::unistringSecure gDebugAuthPassword;

// The account was confirmed with full access to file.
void SetDebugAuthentication(const Vireo::unistring& account, const Vireo::TNFileUser* file);
bool IsDebugAuthenticatedFor(const Vireo::TNFileUser* file);
// Forgets the account; the password is wiped.
void ClearDefaultAuthentication();
