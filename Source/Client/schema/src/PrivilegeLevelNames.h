#pragma once

#include "Plinth/unistring.h"
#include "Stratum/DBPrivileges.h"

class XWndView;

// The names of access levels in the privilege-set access lists; an
// unknown level has an empty name.
Vireo::unistring GetValuelistAccessLevelName(Vireo::DBAccessLevel level);
Vireo::unistring GetFieldAccessLevelName(Vireo::DBAccessLevel level);
Vireo::unistring GetLayoutAccessLevelName(Vireo::DBAccessLevel level);
Vireo::unistring GetScriptAccessLevelName(Vireo::DBAccessLevel level);
// Yes, no or limited.
Vireo::unistring GetDBAccessRowLevelName(int32_t level);
// All, none, or limited for any other level.
Vireo::unistring GetDefaultFieldAccessLevelName(Vireo::DBAccessLevel level);

// Checks the button of a level in the radio group of three from first
// (first is level 3); no button for any other level.
void SelectAccessLevel(XWndView& view, Vireo::DBAccessLevel level, int first);
