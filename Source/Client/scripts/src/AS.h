#pragma once

#include "Plinth/unistring.h"

// Runs a script text: 0, or the script's error number. No scripting host
// runs here: every text answers 3 and nothing runs.
int AS_ExecuteAppleScript(const Vireo::unistring& source);
