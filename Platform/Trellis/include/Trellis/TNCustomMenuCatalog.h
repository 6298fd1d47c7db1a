#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "Trellis/TNScript.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Vireo {

class DBFileUser;

// The record menu texts and conditions are evaluated on: the window's
// file, its layout's table occurrence and its current record (0: none).
struct MenuRecordContext {
    DBFileUser* user = nullptr;
    uint64_t contextAlias = 0;
    uint64_t row = 0;
};

// One item of a custom menu: a separator, a submenu, or a command that may
// carry an action of its own (a script it performs).
struct CustomMenuItem {
    enum Flag : uint32_t {
        kSeparator = 0x80000000u,
        kSubmenu = 0x40000000u,
        kCopiedStandard = 0x40,
        kWindows = 0x20,
        kMac = 0x10,
        kOwnAction = 8,
        kOwnTitle = 1,
    };
    // Shortcut modifiers.
    enum Modifier : uint8_t { kShift = 1, kOption = 2, kCommand = 4, kControl = 8 };

    uint32_t flags = kMac | kWindows;
    unistring title;
    uint32_t commandID = 0;
    // The script its action performs; 0 for none.
    uint32_t scriptKey = 0;
    // The single step its action runs in place of a script; id 0 for none.
    TNScriptStep step;
    // The custom menu a submenu item shows.
    uint32_t submenuKey = 0;
    char16_t shortcutKey = 0;
    uint8_t shortcutModifiers = 0;
    // Formulas: the title when the item has its own title (empty: the
    // title text), and the condition under which it is shown (empty: always).
    unistring nameCalc;
    unistring installCalc;

    bool IsSeparator() const { return flags & kSeparator; }
    bool IsSubmenu() const { return flags & kSubmenu; }
    bool HasOwnAction() const { return flags & kOwnAction; }
    bool HasOwnTitle() const { return flags & kOwnTitle; }
    // Its own title, else the title its command has by default.
    unistring GetName() const;
    // Its name on a record: an own title's formula evaluated there (a
    // formula that fails gives the title text), else GetName().
    unistring GetName(const MenuRecordContext& record) const;
    // False when the condition is false or fails on the record.
    bool GetInstallResult(const MenuRecordContext& record) const;
    // The condition becomes the platform test of the item's platform flags.
    void SetInstallCalculation_Platforms();
    friend bool operator==(const CustomMenuItem&, const CustomMenuItem&) = default;
};

// A custom menu: its items, or (flag kStandardMenu) a stand-in for the
// program's own menu of its base id.
struct TNCustomMenu {
    enum Flag : uint32_t { kMac = 2, kWindows = 4, kBrowse = 8, kFind = 16, kPreview = 32, kStandardMenu = 0x40 };
    static constexpr uint32_t kAllModes = kBrowse | kFind | kPreview;

    uint32_t key = 0;
    unistring name;
    unistring title;
    uint32_t baseMenuID = 0;
    uint32_t flags = kMac | kWindows | kAllModes;
    std::vector<CustomMenuItem> items;
    unistring comment;
    // Formulas: the title (empty: the title text) and the condition under
    // which the menu is shown (empty: always).
    unistring titleCalc;
    unistring installCalc;

    bool IsStandardMenu() const { return flags & kStandardMenu; }
    // The title on a record: the title formula's result when it has one and
    // it evaluates, else the title text.
    unistring GetTitle(const MenuRecordContext& record) const;
    bool GetInstallResult(const MenuRecordContext& record) const;
    // The condition becomes the platform test of the menu's platform flags.
    void SetInstallCalculation_Platforms();
    // Whether a command item of the menu has the command; ownAction tells
    // whether the first such item performs an action of its own.
    bool DoesCommandExist(uint32_t cmd, bool& ownAction) const;
    friend bool operator==(const TNCustomMenu&, const TNCustomMenu&) = default;

    // The title, shortcut and home menu every command has by default; the
    // program registers them once at start.
    struct CommandDefaults {
        uint32_t id = 0;
        unistring title;
        char16_t key = 0;
        uint8_t modifiers = 0;
        uint32_t menuID = 0;
    };
    static void AddCommandDefaults(uint32_t id, const unistring& title, char16_t key, uint8_t modifiers, uint32_t menuID);
    static const CommandDefaults* GetCommandDefaults(uint32_t id);
    // Every entry, by id.
    static const std::map<uint32_t, CommandDefaults>& AllCommandDefaults();
    static void ClearCommandDefaults();
};

// A condition that holds on the desktop platforms named: this client's
// (Get ( SystemPlatform ) = 1) and the other one (2); none never holds.
unistring PlatformInstallCalculation(bool thisPlatform, bool otherPlatform);

// Whether a menu formula parses in the context occurrence; the parser's
// error otherwise. An empty formula is valid.
Error CheckMenuFormula(const unistring& formula, DBFileUser& user, uint64_t contextAlias);

// A title as its edit field shows it: its formula, else its text as a
// text constant.
unistring MenuTitleText(const unistring& title, const unistring& calc);
// Reads a title edit field: a text constant, or text that is no formula
// (without a file every text is plain), is a plain title and the formula
// is cleared; any other formula is kept, the title text left as it was.
void ReadMenuTitleText(const unistring& text, DBFileUser* user, unistring& title, unistring& calc);

class TNCustomMenuCatalog {
public:
    // A key of 0 gets a new one; a name in use is error 13.
    Error AddMenu(TNCustomMenu menu, uint32_t* outKey = nullptr);
    const TNCustomMenu* GetMenu(uint32_t key) const;
    const TNCustomMenu* FindMenuByName(const unistring& name) const;
    // The menu that stands for a base menu id; 0 when none.
    uint32_t GetKeyByBaseMenuID(uint32_t baseMenuID) const;
    bool DeleteMenu(uint32_t key) { return m_menus.erase(key) != 0; }
    // Stores the menu of an existing key; error 12 when another menu has
    // its name, 115 when the key is unknown.
    Error UpdateMenu(const TNCustomMenu& menu);
    bool IsNameUsed(const unistring& name, uint32_t exceptKey) const;
    const std::map<uint32_t, TNCustomMenu>& Menus() const { return m_menus; }
    friend bool operator==(const TNCustomMenuCatalog&, const TNCustomMenuCatalog&) = default;

private:
    std::map<uint32_t, TNCustomMenu> m_menus;
    uint32_t m_nextKey = 1;
};

}
