#pragma once

#include "Plinth/unistring.h"

namespace Vireo {

// A short description of how hard a new password is to guess, for the
// change-password dialog; information only. Empty for an empty password.
unistring EARPaswordQualityDescription(const unistring& password);

}
