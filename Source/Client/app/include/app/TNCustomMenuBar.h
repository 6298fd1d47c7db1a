#pragma once

#include "framework/XMenuBar.h"

#include "AppKit/NSMenu.h"

#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "Trellis/TNCustomMenuCatalog.h"
#include "Trellis/TNCustomMenuSetCatalog.h"
#include "Plinth/CommandIds.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>

class TNDocWindow;

// The menu bar of a window that shows a custom menu set: native menus
// built from the set's menus, custom command ids for the items with their
// own actions, and the mapping between those ids and the program's.
class TNCustomMenuBar : public XMenuBar {
public:
    static constexpr short kFirstMenuID = 29900, kLastMenuID = 29999;

    static bool IsCustomID(uint32_t id) { return id >= cmd::kFirstCustomMenuProxy && id <= cmd::kLastCustomMenuProxy; }

    // A bar for the window's menu set, registered with the other bars;
    // empty until CreateCustomMenuBar.
    static TNCustomMenuBar* Create(TNDocWindow* window, int mode);

    void Destroy() override;
    // Forgets the set and the window; the bar looks stale from then on.
    void DisconnectMenuBar();
    // Builds and installs the menus; the first error of a menu that could
    // not be built (the others are still built).
    Vireo::Error CreateCustomMenuBar();

    bool HasMenuSet() const { return m_set.has_value(); }
    uint32_t GetMenuSetKey() const { return m_set ? m_set->key : 0; }
    uint32_t GetLayoutKey() const { return m_layoutKey; }
    void ForgetLayoutKey() { m_layoutKey = 0; }
    int GetMode() const { return m_mode; }
    // The window the bar was made for; null once it is closed.
    TNDocWindow* GetWindow() const;

    // Performs the custom item of the id; false when the bar has none.
    bool AppHandleCommand(TNDocWindow* window, uint32_t& id);
    uint32_t MapCustomIDToRealID(uint32_t id) const;
    uint32_t MapRealIDToCustomID(uint32_t id) const;
    bool IsCommandPresentInMenuBar(uint32_t cmd, bool* enabled, bool* customised) const;
    // The set's own text for the command of the id; false, with id the
    // program's command, where the standard text is to be shown.
    bool GetCustomCommandString(uint32_t& id, Vireo::unistring& text, bool cleanup, bool cutAtTab) const;
    // The mode pop-up of the bar's window, made on first use for the mode:
    // the other modes' items only where the bar holds their commands.
    NSMenu* GetModeMenu(int16_t mode);
    // The bar's menu of the id when it is a top-level menu.
    CMacMenu* GetOnlyIfTopLevelMenu(short menuID) const;
    // Enters every command of the standard menu (null: the bar's menu of
    // the id) and the groups the id stands for into the command map.
    void NoteStandardCommands(short menuID, const CMacMenu* menu);

protected:
    ~TNCustomMenuBar() override = default;

private:
    TNCustomMenuBar(TNDocWindow* window, int mode);

    Vireo::Error CreateCustomMenu(const Vireo::TNCustomMenu& menu, XMenu*& out);
    void AppendItem(XMenu& out, const Vireo::TNCustomMenu& menu, size_t index, Vireo::Error& result);
    uint32_t ModeMask() const;

    struct MenuItemEntry {
        uint32_t menuKey = 0;
        size_t itemIndex = 0;
        uint32_t scriptKey = 0;
    };

    uint32_t m_windowID = 0;
    std::optional<Vireo::TNCustomMenuSet> m_set;
    Vireo::TNCustomMenuCatalog m_menus;
    int m_mode = 0;
    uint32_t m_layoutKey = 0;
    short m_nextMenuID = kFirstMenuID;
    uint32_t m_nextCustomID = cmd::kFirstCustomMenuProxy;
    std::map<uint32_t, MenuItemEntry> m_itemMap;
    // Every command id placed in the bar, to the standard command it
    // stands for (0: none).
    std::map<uint32_t, uint32_t> m_commandMap;
    // A standard menu id to the menu made for it; a standard command to
    // the custom id of the item that carries its own action.
    std::map<uint32_t, uint32_t> m_reverseMap;
    bool m_applicationTitleSet = false;
    // The commands of dynamic titles placed under an item's own title.
    std::set<uint32_t> m_ownTitles;
    NSRef<NSMenu> m_modeMenu;
    // The window's record while the bar is built: titles and conditions
    // are evaluated on it.
    Vireo::MenuRecordContext m_record;
};
