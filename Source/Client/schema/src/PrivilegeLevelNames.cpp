/*
 * Turns access levels into display text from one string resource list, and sets a group of three
 * radio buttons from a level. The object level names share LevelName, and the default field name
 * falls back to the limited text of the row levels.
 */
#include "PrivilegeLevelNames.h"

#include "framework/XWndView.h"

#include "Stratum/DBResource.h"

namespace {

constexpr int16_t kStrings = 329;

Vireo::unistring Text(int16_t index) { return Vireo::DBResource::GetResourceString(kStrings, index); }

// Only the wording of level 2 differs between callers, so they pass its string index: 1634 for
// scripts, 1635 for the others.
Vireo::unistring LevelName(Vireo::DBAccessLevel level, int16_t viewOnly)
{
    switch (level) {
    case 3: return Text(1632);
    case 2: return Text(viewOnly);
    case 1: return Text(1636);
    default: return {};
    }
}

}

Vireo::unistring GetValuelistAccessLevelName(Vireo::DBAccessLevel level) { return LevelName(level, 1635); }
Vireo::unistring GetFieldAccessLevelName(Vireo::DBAccessLevel level) { return LevelName(level, 1635); }
Vireo::unistring GetLayoutAccessLevelName(Vireo::DBAccessLevel level) { return LevelName(level, 1635); }
Vireo::unistring GetScriptAccessLevelName(Vireo::DBAccessLevel level) { return LevelName(level, 1634); }

Vireo::unistring GetDBAccessRowLevelName(int32_t level)
{
    switch (level) {
    case Vireo::DBAccess::kNo: return Text(1650);
    case Vireo::DBAccess::kYes: return Text(1651);
    case Vireo::DBAccess::kLimited: return Text(1652);
    default: return {};
    }
}

Vireo::unistring GetDefaultFieldAccessLevelName(Vireo::DBAccessLevel level)
{
    if (level == 3)
        return Text(1653);
    if (level == 1)
        return Text(1654);
    return GetDBAccessRowLevelName(Vireo::DBAccess::kLimited);
}

void SelectAccessLevel(XWndView& view, Vireo::DBAccessLevel level, int first)
{
    if (level >= 1 && level <= 3) {
        // The buttons run from the highest level down: level 3 is offset 0, level 1 is offset 2.
        view.SetCtlRadioGroup(first, 3 - level);
        return;
    }
    // Any other level clears the checked button, if there is one.
    const int checked = view.GetCtlRadioGroup(first);
    if (checked >= 0)
        view.SetCtlCheck(first + checked, 0);
}
