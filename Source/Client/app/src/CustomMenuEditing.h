#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <cstdint>

namespace Vireo {
class TNCustomMenuCatalog;
class TNCustomMenuSetCatalog;
}

// What the custom menu editors share.

// The name, else the name followed by a space and 2, 3 and so on, that
// no other member uses.
Vireo::unistring CMED_UniqueMenuName(const Vireo::TNCustomMenuCatalog& menus, const Vireo::unistring& name);
Vireo::unistring CMED_UniqueSetName(const Vireo::TNCustomMenuSetCatalog& sets, const Vireo::unistring& name);

// Makes a new custom menu in the catalogue: unless Shift is held the user
// picks an empty menu or a standard menu to start from, and a menu that is
// not a reference to a locked standard menu is edited at once. Error 1
// when the user cancelled (nothing is left in the catalogue).
Vireo::Error CMED_CreateMenu(Vireo::TNCustomMenuCatalog& menus, Vireo::TNCustomMenuSetCatalog& sets, uint32_t& key);

// Error 11 for an empty name, 12 for one another member has; the name is
// cleaned first.
Vireo::Error CMED_CheckMenuName(const Vireo::TNCustomMenuCatalog& menus, Vireo::unistring& name, uint32_t key);
Vireo::Error CMED_CheckSetName(const Vireo::TNCustomMenuSetCatalog& sets, Vireo::unistring& name, uint32_t key);
// Shows the name error with the name as its parameter.
void CMED_ShowNameError(const Vireo::Error& error, const Vireo::unistring& name);

// Takes out the references to menus the catalogue no longer has: set
// entries and submenu items. A file keeps no dangling reference.
void CMED_DropMissingMenus(Vireo::TNCustomMenuCatalog& menus, Vireo::TNCustomMenuSetCatalog& sets);
