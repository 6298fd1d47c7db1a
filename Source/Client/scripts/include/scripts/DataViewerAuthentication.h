#pragma once

#include "Plinth/unistring.h"
#include "Plinth/unistringSecure.h"

// The account the data viewer's access rules try besides the file's own;
// nothing in this program sets it.
extern Vireo::unistring gDebugAuthUserName;
extern Vireo::unistringSecure gDebugAuthPassword;

// Forgets the account; the password is wiped.
void ClearDefaultAuthentication();
