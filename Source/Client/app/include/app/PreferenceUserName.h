#pragma once

#include "Plinth/unistring.h"

struct GenPrefsType;

// The user name of the preferences when they ask for it, else the login
// account's full name; empty when the system has none.
Vireo::unistring GetPreferenceUserName(const GenPrefsType* prefs);
