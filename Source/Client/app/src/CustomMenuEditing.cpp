/*
 * Helps the custom menu editors name, create and clean up menus and menu sets. Both unique-name
 * functions share one template, and creation uses it before adding a menu to the catalogue. The
 * name checks return small error codes that CMED_ShowNameError can present. All changes go
 * straight to the catalogues passed in, so a creation that is cancelled late has to be undone by
 * hand.
 */
#include "CustomMenuEditing.h"

#include "app/CSpecifyCommandDlog.h"
#include "app/TNCustomMenusDirector.h"
#include "app/TNEditCustomMenuDialog.h"
#include "dialogs/NamingHelpers.h"
#include "dialogs/TNError.h"
#include "framework/XKeyState.h"
#include "framework/XResString.h"

#include "Trellis/TNCustomMenuCatalog.h"
#include "Trellis/TNCustomMenuSetCatalog.h"

#include <algorithm>
#include <string>
#include "Stratum/DBError.h"

namespace {

constexpr int16_t kStrings = 329, kUntitled = 1493;
constexpr unsigned short kShiftKeyCode = 56;
constexpr int16_t kEmptyName = 11, kNameTaken = 12;

// Tries the plain name first and then numbers from 2, adding the number to the original name and
// not to the last candidate. With "Menu" and "Menu 2" in use the result is "Menu 3".
template <typename Used>
Vireo::unistring UniqueName(const Vireo::unistring& name, Used used)
{
    Vireo::unistring candidate = name;
    for (int n = 2; used(candidate); ++n)
        candidate = name + Vireo::unistring(u" ") + Vireo::unistring::FromUTF8(std::to_string(n));
    return candidate;
}

}

Vireo::unistring CMED_UniqueMenuName(const Vireo::TNCustomMenuCatalog& menus, const Vireo::unistring& name)
{
    // A new menu has no key yet, so 0 goes where CMED_CheckMenuName passes the key of the menu
    // being named.
    return UniqueName(name, [&](const Vireo::unistring& n) { return menus.IsNameUsed(n, 0); });
}

Vireo::unistring CMED_UniqueSetName(const Vireo::TNCustomMenuSetCatalog& sets, const Vireo::unistring& name)
{
    return UniqueName(name, [&](const Vireo::unistring& n) { return sets.IsNameUsed(n, 0); });
}

Vireo::Error CMED_CreateMenu(Vireo::TNCustomMenuCatalog& menus, Vireo::TNCustomMenuSetCatalog& sets, uint32_t& key)
{
    // With Shift held this stays -1, so the picker is skipped and the untitled menu is added and
    // returned without opening the editor.
    int base = -1;
    Vireo::TNCustomMenu menu;
    Vireo::unistring name = XGetResString(kStrings, kUntitled);
    const bool shift = XKeyState(kShiftKeyCode);
    if (!shift) {
        CSpecifyCommandDlog picker(base, false, &menus);
        if (picker.DoModal() != 1)
            return Vireo::Error(Vireo::DBErr::kCancelled);
    }
    if (base > 0) {
        if (TNCustomMenusDirector::IsMenuLocked(uint32_t(base)))
            TNCustomMenusDirector::InitializeStandardMenu(menu, uint32_t(base));
        else
            TNCustomMenusDirector::CopyStandardMenu(menu, uint32_t(base), menus);
        // A menu filled from a standard one brings its own name, which replaces the untitled text
        // before it is made unique.
        name = menu.name;
    } else {
        menu.title = name;
    }
    menu.name = CMED_UniqueMenuName(menus, name);
    if (Vireo::Error e = menus.AddMenu(menu, &key))
        return e;
    const bool locked = base < 0 || TNCustomMenusDirector::IsMenuLocked(uint32_t(base));
    if (locked)
        return {};
    // The editor finds the menu by key, so the menu must already be in the catalogue. That is why
    // a cancel has to delete it again and clear the key the caller would otherwise keep.
    TNEditCustomMenuDialog edit(sets, menus, key);
    if (edit.DoModal() != 1) {
        menus.DeleteMenu(key);
        key = 0;
        return Vireo::Error(Vireo::DBErr::kCancelled);
    }
    return {};
}

Vireo::Error CMED_CheckMenuName(const Vireo::TNCustomMenuCatalog& menus, Vireo::unistring& name, uint32_t key)
{
    // The caller's name is changed in place, so a name that cleaning reduces to nothing is
    // reported as empty, and the caller can show what was really tested.
    CleanName(name);
    if (name.empty())
        return Vireo::Error(kEmptyName);
    return menus.IsNameUsed(name, key) ? Vireo::Error(kNameTaken) : Vireo::Error();
}

Vireo::Error CMED_CheckSetName(const Vireo::TNCustomMenuSetCatalog& sets, Vireo::unistring& name, uint32_t key)
{
    CleanName(name);
    if (name.empty())
        return Vireo::Error(kEmptyName);
    return sets.IsNameUsed(name, key) ? Vireo::Error(kNameTaken) : Vireo::Error();
}

void CMED_ShowNameError(const Vireo::Error& error, const Vireo::unistring& name)
{
    // The parameter has to be set before the alert is raised, since the alert text takes it from
    // there.
    TNError::ErrorParamText(name);
    TNError::HandleError(error);
}

void CMED_DropMissingMenus(Vireo::TNCustomMenuCatalog& menus, Vireo::TNCustomMenuSetCatalog& sets)
{
    for (const auto& [key, menu] : menus.Menus()) {
        Vireo::TNCustomMenu copy = menu;
        const auto gone = std::remove_if(copy.items.begin(), copy.items.end(),
            [&](const Vireo::CustomMenuItem& item) { return item.IsSubmenu() && !menus.GetMenu(item.submenuKey); });
        // Only menus that lost an item are stored again. A menu that loses all its items stays in
        // the catalogue, empty.
        if (gone == copy.items.end())
            continue;
        copy.items.erase(gone, copy.items.end());
        menus.UpdateMenu(copy);
    }
    for (const auto& [key, set] : sets.MenuSets()) {
        Vireo::TNCustomMenuSet copy = set;
        // Order is kept: keys 3, 7, 9 with menu 7 gone become 3, 9. The size comparison below then
        // shows that the set must be stored.
        std::erase_if(copy.menuKeys, [&](uint32_t k) { return !menus.GetMenu(k); });
        if (copy.menuKeys.size() != set.menuKeys.size())
            sets.UpdateMenuSet(copy);
    }
}
