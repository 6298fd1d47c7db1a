/*
 * Builds, edits, looks up and installs NSMenu objects for callers that address menus by numeric id
 * and items by position. Ids travel as item tags, so a menu put in the main menu bar can later be
 * found, replaced or deleted by its tag. CocoaGetMenuBar and CocoaGetMenu remember the menu they
 * loaded last, and ids without a nib are searched for in it, so the order of those calls matters.
 * Commands normally carry the dispatchMenuCommand: action; modal dialogs and contextual menus
 * switch the actions for a time.
 */
#include "framework/CocoaMenu.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSNib.h"
#include "Plinth/unistring.h"
#include "framework/CMacMenuBase.h"
#include "ContextualMenuDelegate.h"
#include "framework/MFAppDelegate.h"
#include "framework/TNXApplicationMenu.h"

#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPresenter.h"
#include "Plinth/CommandIds.h"

#include <cctype>
#include <map>

namespace {

// Holds a reference to the menu loaded last, so it stays alive for later searches by CocoaGetMenu
// after the caller has let go of its own.
NSRef<NSMenu>& LastLoadedMenu()
{
    static NSRef<NSMenu> menu;
    return menu;
}

MFAppDelegate* Delegate() { return NSApp ? NSDynamicCast<MFAppDelegate>(NSApp->delegate()) : nullptr; }

// Gives null for a null menu or a position out of range; the functions that work by position rely
// on this as their only bounds check.
NSMenuItem* ItemAt(NSMenu* menu, int position)
{
    if (!menu || position < 0 || position >= menu->numberOfItems())
        return nullptr;
    return menu->itemAtIndex(position);
}

// Items keep their place when inserted: NSMenu appends only, so the tail
// is taken off and put back.
void InsertAt(NSMenu* menu, NSRef<NSMenuItem> item, int position)
{
    // The tail is collected from the end, so it is stored backwards and put back in reverse.
    // Inserting X at 1 into A B C takes off C, then B, adds X, and then adds B and C to give A X B
    // C. The position must not be negative, as the loop could then never reach it; one past the
    // end simply appends.
    std::vector<NSRef<NSMenuItem>> tail;
    while (menu->numberOfItems() > position) {
        // This reference is taken before removeItem, so the item survives leaving the menu.
        NSRef<NSMenuItem> last(menu->itemAtIndex(menu->numberOfItems() - 1));
        menu->removeItem(last.get());
        tail.push_back(last);
    }
    menu->addItem(std::move(item));
    for (auto it = tail.rbegin(); it != tail.rend(); ++it)
        menu->addItem(*it);
}

// Makes a deep copy, with submenus copied recursively and each level built as a
// TNXApplicationMenu. Marks and targets are not carried over.
NSRef<NSMenu> CopyMenu(const NSMenu& source)
{
    NSRef<NSMenu> copy = NSMake<TNXApplicationMenu>(source.title());
    for (const auto& item : source.itemArray()) {
        NSRef<NSMenuItem> c = item->isSeparatorItem()
            ? NSMenuItem::separatorItem()
            : NSMake<NSMenuItem>(item->title(), item->action(), item->keyEquivalent());
        c->setTag(item->tag());
        c->setKeyEquivalentModifierMask(item->keyEquivalentModifierMask());
        c->setEnabled(item->isEnabled());
        if (item->submenu())
            c->setSubmenu(CopyMenu(*item->submenu()));
        copy->addItem(c);
    }
    return copy;
}

void InstallSelectors(NSMenu* menu)
{
    for (const auto& item : menu->itemArray()) {
        // With a null target AppKit looks for the action's receiver along the responder chain
        // instead of calling a fixed object.
        item->setTarget(nullptr);
        if (item->submenu())
            InstallSelectors(item->submenu());
        else if (!item->isSeparatorItem())
            item->setAction("dispatchMenuCommand:");
    }
}

}

NSRef<NSMenu> CocoaMenuCreateNewMenu(const std::string& title) { return NSMake<TNXApplicationMenu>(title); }

int CocoaMenuNumberOfItems(NSMenu* menu) { return menu ? int(menu->numberOfItems()) : 0; }

bool CocoaMenuInsertCommand(NSMenu* menu, const std::string& text, unsigned int id, int position)
{
    if (!menu)
        return false;
    // Positions are clamped rather than refused, which also keeps the rule of InsertAt: -3 becomes
    // 0, and 9 in a menu of four items becomes 4.
    if (position < 0)
        position = 0;
    if (position > menu->numberOfItems())
        position = int(menu->numberOfItems());
    NSRef<NSMenuItem> item = text == "-" ? NSMenuItem::separatorItem()
                                         : NSMake<NSMenuItem>(text, SEL("dispatchMenuCommand:"), std::string());
    // The id is read as a signed 32-bit number, so 0xFFFFFFFF becomes tag -1. The functions that
    // set actions by id convert the same way, and a lookup would miss such items otherwise.
    item->setTag(NSInteger(int32_t(id)));
    InsertAt(menu, item, position);
    return true;
}

bool CocoaMenuRemoveItem(NSMenu* menu, int position)
{
    NSMenuItem* item = ItemAt(menu, position);
    if (!item)
        return false;
    menu->removeItem(item);
    return true;
}

std::string CocoaMenuGetItemText(NSMenu* menu, int position)
{
    NSMenuItem* item = ItemAt(menu, position);
    if (!item)
        return {};
    // A separator reads back as "-", the same text that CocoaMenuInsertCommand turns into one.
    return item->isSeparatorItem() ? "-" : item->title();
}

bool CocoaMenuSetItemTitle(NSMenu* menu, int position, const std::string& text)
{
    NSMenuItem* item = ItemAt(menu, position);
    if (!item)
        return false;
    item->setTitle(text);
    return true;
}

bool CocoaMenuSetItemMark(NSMenu* menu, int position, int mark)
{
    NSMenuItem* item = ItemAt(menu, position);
    if (!item)
        return false;
    // Values other than kMarkNone and kMarkMixed show as a plain check mark.
    item->setState(mark == kMarkNone ? NSControlStateValueOff : mark == kMarkMixed ? NSControlStateValueMixed : NSControlStateValueOn);
    return true;
}

bool CocoaMenuSetItemEnabled(NSMenu* menu, int position, bool enabled)
{
    NSMenuItem* item = ItemAt(menu, position);
    if (!item)
        return false;
    // For this tag the delegate's validation replaces the caller's value; the caller's value
    // stands only when there is no delegate.
    if (item->tag() == 888) {
        if (MFAppDelegate* d = Delegate())
            enabled = d->validateMenuItem(*item);
    }
    item->setEnabled(enabled);
    return true;
}

bool CocoaMenuIsEnabled(NSMenu* menu, int position)
{
    NSMenuItem* item = ItemAt(menu, position);
    return item && item->isEnabled();
}

bool CocoaMenuIsSeparator(NSMenu* menu, int position)
{
    NSMenuItem* item = ItemAt(menu, position);
    return item && item->isSeparatorItem();
}

bool CocoaMenuAnyItemEnabled(NSMenu* menu)
{
    if (!menu)
        return false;
    for (const auto& item : menu->itemArray())
        if (item->isEnabled() && !item->isSeparatorItem())
            return true;
    return false;
}

bool CocoaMenuHasSubMenu(NSMenu* menu, int position)
{
    NSMenuItem* item = ItemAt(menu, position);
    return item && item->hasSubmenu();
}

int CocoaMenuGetMenuItemTag(NSMenu* menu, int position)
{
    NSMenuItem* item = ItemAt(menu, position);
    return item ? int(item->tag()) : -1;
}

void CocoaMenuSetTag(NSMenu* menu, int position, int tag)
{
    if (NSMenuItem* item = ItemAt(menu, position))
        item->setTag(tag);
}

// Packs modifiers as 1 for Shift, 2 for Option, 4 for Control and 8 for the absence of Command.
// The last bit is inverted, so Command alone gives 0 and no modifier at all gives 8.
unsigned int CocoaModifiersToNeutral(unsigned long mask, const std::string& key)
{
    unsigned int bits = 0;
    // A single capital letter implies Shift even without the flag: Command with "S" gives 1, with
    // "s" gives 0.
    bool upper = key.size() == 1 && std::isupper(static_cast<unsigned char>(key[0]));
    if ((mask & NSEventModifierFlagShift) || upper)
        bits |= 1;
    if (mask & NSEventModifierFlagOption)
        bits |= 2;
    if (mask & NSEventModifierFlagControl)
        bits |= 4;
    if (!(mask & NSEventModifierFlagCommand))
        bits |= 8;
    return bits;
}

// Reverses CocoaModifiersToNeutral: 9 gives Shift without Command. Shift that was implied by a
// capital letter comes back as an explicit flag.
unsigned long CocoaModifiersFromNeutral(unsigned int bits)
{
    unsigned long mask = 0;
    if (bits & 4)
        mask |= NSEventModifierFlagControl;
    if (bits & 1)
        mask |= NSEventModifierFlagShift;
    if (bits & 2)
        mask |= NSEventModifierFlagOption;
    if (!(bits & 8))
        mask |= NSEventModifierFlagCommand;
    return mask;
}

unsigned int CocoaMenuGetModifiers(NSMenu* menu, int position)
{
    NSMenuItem* item = ItemAt(menu, position);
    return item ? CocoaModifiersToNeutral(item->keyEquivalentModifierMask(), item->keyEquivalent()) : 0;
}

char16_t CocoaMenuGetKeyEquivalent(NSMenu* menu, int position)
{
    NSMenuItem* item = ItemAt(menu, position);
    if (!item || item->keyEquivalent().empty())
        return 0;
    Vireo::unistring key = Vireo::unistring::FromUTF8(item->keyEquivalent());
    // Only the first UTF-16 unit is returned.
    return key.empty() ? 0 : key[0];
}

NSMenu* CocoaGetMenuBar(short id)
{
    MFAppDelegate* d = Delegate();
    if (!d)
        return nullptr;
    NSMenu* bar = nullptr;
    switch (id) {
    case 1: bar = d->browseModeMenuBar(); break;
    case 1001: bar = d->layoutModeMenuBar(); break;
    case 1002: bar = d->findModeMenuBar(); break;
    case 1009: bar = d->minimumModeMenuBar(); break;
    case 1010: bar = d->scriptingWorkspaceMenuBar(); break;
    // An unknown id returns here and leaves the remembered menu as it was; so does a bar that
    // turns out null below.
    default: return nullptr;
    }
    if (bar)
        LastLoadedMenu() = NSRef<NSMenu>(bar);
    return bar;
}

std::string MapMenuIDToXIB(short id)
{
    static const std::map<short, const char*> kNibs = {
        { 23, "IDM_KEY" }, { 30, "IDM_TABLE_VALUE_LIST" }, { 31, "IDM_UNITS" },
        { 34, "IDM_OPEN_FILE_TYPE_RUNTIME" }, { 36, "IDM_EXPORT_FILE_TYPE" }, { 42, "IDM_RULERS" },
        { 43, "IDM_FIELD_TYPE" }, { 45, "IDM_CHAR_SET" }, { 51, "IDM_HELP" }, { 52, "IDM_SPACING_UNITS" },
        { 53, "IDM_SAVE_COPY" }, { 68, "IDM_EFFECTS" }, { 146, "IDM_SENDMAIL" }, { 150, "IDM_IMPORT_FILE_TYPE" }, { 155, "IDM_IMPORT_RECORDS" }, { 157, "IDM_MANAGE" },
        { 158, "IDM_IMPORT_FILE_TYPE_FOR_SCRIPTING" }, { 180, "IDM_WIDTH" },
        // The fill and line colour menus are the program's nib's own (palette and Other Colour).
        { 188, "IDM_LINE_STYLE" }, { 190, "IDM_PDF_SAVE_SET" },
        { 191, "IDM_PDF_SAVE_APPEARANCE" }, { 204, "IDM_LEADING_GROUP_FILL_COLOR" },
        { 205, "IDM_TRAILING_GROUP_FILL_COLOR" }, { 206, "IDM_GROUP_FILL_COLOR" },
        { 207, "IDM_ALTERNATE_FILL_COLOR" }, { 218, "IDM_GUIDE" }, { 231, "IDM_DEVICE_GUIDE" },
        { 1500, "IDM_REPLACE_OPTIONS" }, { 1670, "IDM_DESIGN_KEY" }, { 1671, "IDM_FIND_KEY" },
        { 1672, "IDM_MINIMUM_KEY" }, { 5046, "IDM_GRAMMER_TYPE" }, { 6009, "IDM_DEFINE_FIELD_TYPE" },
        { 6014, "IDM_DEFINE_RELATION_ALIGN1" }, { 6015, "IDM_DEFINE_RELATION_ALIGN2" },
        { 6016, "IDM_DEFINE_RELATION_ALIGN3" }, { 6017, "IDM_DEFINE_RELATION_ALIGN4" },
        { 6018, "IDM_DEFINE_RELATION_SELECTTABLES" }, { 10003, "IDM_BATTERY_SAVE" }, { 10004, "IDM_UNDERLINE" },
        { 10005, "IDM_CASE" }, { 10006, "IDM_VOICE_MENU" }, { 10010, "IDM_IMPORT_VIEW_BY" },
        { 10011, "IDM_FUNCTION_ORDER" }, { 10052, "IDM_SPECIFY_APPLE_EVENT" }, { 10200, "IDM_MODE_POPUP_RUNTIME" },
        { 14145, "IDM_PRIVILEGES_RECORDRESTRICTIONS" }, { 14146, "IDM_PRIVILEGES_LAYOUTRESTRICTIONS" },
        { 14147, "IDM_PRIVILEGES_VALUELISTRESTRICTIONS" }, { 14148, "IDM_PRIVILEGES_SCRIPTRESTRICTIONS" },
        { 14151, "IDM_PRIVILEGES_YES_LIMITED_NO" }, { 14152, "IDM_PRIVILEGES_YES_NO" },
        { 14153, "IDM_PRIVILEGES_ALL_LIMITED_NONE" }, { 20000, "IDR_DEBUG" },
    };
    auto it = kNibs.find(id);
    // An empty result tells CocoaGetMenu to search the remembered menu instead of loading a nib.
    return it == kNibs.end() ? std::string() : std::string(it->second);
}

// Searches depth first and returns the submenu of the first item whose tag matches. Items without
// a submenu are passed over, so a command that shares the number cannot be taken for a menu.
NSMenu* CocoaGetMenuFromID(NSMenu* menu, short id)
{
    if (!menu)
        return nullptr;
    for (const auto& item : menu->itemArray()) {
        if (!item->submenu())
            continue;
        if (item->tag() == id)
            return item->submenu();
        if (NSMenu* found = CocoaGetMenuFromID(item->submenu(), id))
            return found;
    }
    return nullptr;
}

NSRef<NSMenu> CocoaGetMenu(short id)
{
    // The help menu comes from the delegate, and this test comes before the nib table, which also
    // lists 51.
    if (id == 51) {
        MFAppDelegate* d = Delegate();
        return d ? NSRef<NSMenu>(d->helpMenu()) : nullptr;
    }
    std::string nib = MapMenuIDToXIB(id);
    if (!nib.empty()) {
        NSNibContents contents;
        // An id with a nib never falls back to the tag search, even when loading fails or the nib
        // holds no menu.
        if (!NSNib::loadNibNamed(nib, nullptr, contents, nullptr))
            return nullptr;
        for (const auto& object : contents.topLevelObjects) {
            if (auto* menu = NSDynamicCast<NSMenu>(object.get())) {
                // The copy becomes the menu that later ids without a nib are searched in,
                // replacing the one remembered before.
                LastLoadedMenu() = CopyMenu(*menu);
                return LastLoadedMenu();
            }
        }
        return nullptr;
    }
    // Yields null when nothing has been loaded yet or no submenu carries the id.
    return NSRef<NSMenu>(CocoaGetMenuFromID(LastLoadedMenu().get(), id));
}

namespace {

// The delegate's bars of the modes hold their menus until a bar shows them.
bool IsModeBar(const NSMenu* menu)
{
    MFAppDelegate* d = Delegate();
    if (!d || !menu)
        return false;
    // Bars are compared by identity; one the delegate does not have is null and cannot match, as
    // menu is not null here.
    for (const NSMenu* bar : { d->mainMenuBar(), d->browseModeMenuBar(), d->findModeMenuBar(), d->scriptingModeMenuBar(),
             d->minimumModeMenuBar(), d->layoutModeMenuBar(), d->scriptingWorkspaceMenuBar() })
        if (bar == menu)
            return true;
    return false;
}

}

bool IsApplicationMenu(short id, const std::string& title)
{
    // Id 1 is enough by itself, while 29900 counts only together with this exact title.
    return id == 1 || (id == 29900 && title == "\xEF\xA3\xBF");
}

// Either merges the menu's items into the application menu or hangs the whole menu in the main
// menu bar under a new item tagged with id.
void CocoaInsertMenu(NSMenu* menu, short id, short before)
{
    NSMenu* mainMenu = NSApp ? NSApp->mainMenu() : nullptr;
    if (!mainMenu || !menu)
        return;
    if (IsApplicationMenu(id, menu->title())) {
        NSMenu* appMenu = mainMenu->numberOfItems() ? mainMenu->itemAtIndex(0)->submenu() : nullptr;
        if (!appMenu)
            return;
        // Walking backwards while inserting at 0 keeps the order: for A B, B goes in first and
        // then A above it, both ahead of what was there. New items are made because the originals
        // stay in their own menu.
        for (int i = int(menu->numberOfItems()) - 1; i >= 0; --i) {
            NSMenuItem* source = menu->itemAtIndex(i);
            NSRef<NSMenuItem> c = source->isSeparatorItem()
                ? NSMenuItem::separatorItem()
                : NSMake<NSMenuItem>(source->title(), SEL("dispatchMenuCommand:"), source->keyEquivalent());
            c->setTag(source->tag());
            c->setKeyEquivalentModifierMask(source->keyEquivalentModifierMask());
            InsertAt(appMenu, c, 0);
        }
        return;
    }
    // By default the new menu goes just before the last one: with five menus the index is 4. An
    // empty bar gives -1, which is raised to 0 below.
    int index = int(mainMenu->numberOfItems()) - 1;
    if (before > 0) {
        // There is no early exit, so the last item with the tag decides the place.
        for (int i = 0; i < mainMenu->numberOfItems(); ++i)
            if (mainMenu->itemAtIndex(i)->tag() == before)
                index = i;
    }
    if (index < 0)
        index = 0;
    auto item = NSMake<NSMenuItem>(menu->title(), SEL(), std::string());
    // CocoaMenuDeleteMenu, GetApplicationHelpMenu and a later "before" argument find the menu by
    // this tag.
    item->setTag(id);
    InstallSelectors(menu);
    menu->setDelegate(Delegate());
    // A menu hangs in one place only. One held by a mode bar (never shown
    // itself) or by the main menu moves; one shown elsewhere is copied.
    NSRef<NSMenu> keep(menu);
    NSMenu* super = menu->supermenu();
    if (super && (super == mainMenu || IsModeBar(super))) {
        // The old holder must let go before the new item takes the menu; keep holds it in between,
        // when no item does.
        for (const auto& holder : super->itemArray())
            if (holder->submenu() == menu)
                holder->setSubmenu(nullptr);
    } else {
        keep = NSRef<NSMenu>(CopyMenuIfNeeded(menu, true));
    }
    item->setSubmenu(keep);
    InsertAt(mainMenu, item, index);
}

// Empties the bar but leaves its last item, and a first item that has a submenu. With five items
// it removes 3, 2 and 1, trims 0 and keeps 4.
void CocoaMenuClearMenuBar()
{
    CopiedMainMenuTracker::mainMenus().clear();
    DetachedMenuTracker::detachedMenus().clear();
    NSMenu* mainMenu = NSApp ? NSApp->mainMenu() : nullptr;
    if (!mainMenu)
        return;
    // Going backwards means a removal does not shift the items still to be visited.
    for (int i = int(mainMenu->numberOfItems()) - 2; i >= 0; --i) {
        NSMenuItem* item = mainMenu->itemAtIndex(i);
        NSMenu* sub = item->submenu();
        if (i == 0 && sub) {
            // Drops the entries above Preferences, which is where CocoaInsertMenu puts merged
            // items. If no entry has that tag, the submenu ends up empty.
            while (sub->numberOfItems() > 0 && sub->itemAtIndex(0)->tag() != cmd::kPreferences)
                sub->removeItem(sub->itemAtIndex(0));
            continue;
        }
        mainMenu->removeItem(item);
    }
}

bool CocoaMenuDeleteMenu(short id)
{
    NSMenu* mainMenu = NSApp ? NSApp->mainMenu() : nullptr;
    NSMenuItem* item = mainMenu ? mainMenu->itemWithTag(id) : nullptr;
    if (!item)
        return false;
    mainMenu->removeItem(item);
    return true;
}

NSMenu* GetApplicationHelpMenu()
{
    NSMenu* mainMenu = NSApp ? NSApp->mainMenu() : nullptr;
    // Found only while a menu tagged 51 hangs in the bar.
    NSMenuItem* item = mainMenu ? mainMenu->itemWithTag(51) : nullptr;
    return item ? item->submenu() : nullptr;
}

void CocoaMenuSetActionGeneralUsage(NSMenu* menu, unsigned int id)
{
    if (NSMenuItem* item = menu ? menu->itemWithTag(NSInteger(int32_t(id))) : nullptr)
        item->setAction("dispatchMenuCommand:");
}

// Points the standard editing commands at the usual AppKit selectors, so the focused control can
// answer them; other commands lose their action. CocoaMenuSetActionGeneralUsage gives an item its
// normal action again.
void CocoaMenuSetActionForModalDialog(NSMenu* menu, unsigned int id)
{
    NSMenuItem* item = menu ? menu->itemWithTag(NSInteger(int32_t(id))) : nullptr;
    if (!item)
        return;
    switch (id) {
    case cmd::kUndo:
        item->setAction("undo:");
        break;
    case cmd::kRedo:
        item->setAction("redo:");
        break;
    case cmd::kClear:
        item->setAction("clear:");
        break;
    case cmd::kCopy:
        item->setAction("copy:");
        break;
    case cmd::kCut:
        item->setAction("cut:");
        break;
    case cmd::kPaste:
        item->setAction("paste:");
        break;
    case cmd::kSelectAll:
        item->setAction("selectAll:");
        break;
    default: item->setAction(SEL()); break;
    }
}

// Run twice around a popup: with a delegate it sends the commands there, and with null it clears
// the targets and brings back the normal action. Submenus are handled recursively.
void SetupContextualMenu(NSMenu* menu, ContextualMenuDelegate* delegate)
{
    if (!menu)
        return;
    for (const auto& item : menu->itemArray()) {
        if (item->submenu()) {
            item->setAction(SEL());
            SetupContextualMenu(item->submenu(), delegate);
            continue;
        }
        if (item->isSeparatorItem())
            continue;
        item->setTarget(delegate);
        item->setAction(delegate ? SEL("dispatchContextualMenuCommand:") : SEL("dispatchMenuCommand:"));
    }
}

namespace {

// Matches only items that can be picked; an item that opens a submenu is searched through but
// never returned itself.
NSMenuItem* FindByTag(NSMenu* menu, NSInteger tag)
{
    for (const auto& item : menu->itemArray()) {
        if (item->submenu()) {
            if (NSMenuItem* found = FindByTag(item->submenu(), tag))
                return found;
        } else if (item->tag() == tag && !item->isSeparatorItem()) {
            return item.get();
        }
    }
    return nullptr;
}

}

int CocoaMenuContextualMenu(NSMenu* menu, int, NSWindow*, double, double, short, short)
{
    if (!menu)
        return 0;
    // The items point at this delegate while the menu is up, so it has to live until the second
    // SetupContextualMenu call has cleared their targets.
    auto delegate = NSMake<ContextualMenuDelegate>();
    SetupContextualMenu(menu, delegate.get());
    // On a desktop the user picks at the pointer; headless, the next
    // scripted answer names the chosen item's tag.
    std::optional<NSMenuItem*> shown;
    if (NSPresenter* presenter = NSPresenter::current())
        shown = presenter->popUpMenu(*menu, nullptr, {});
    NSMenuItem* item = nullptr;
    // A set value holding null means the presenter ran and nothing was picked, so no scripted
    // answer is used up. Only an unset value falls through to the answers.
    if (shown)
        item = *shown;
    else if (std::optional<NSModalAnswer> answer = NSModalAnswers::pop())
        item = FindByTag(menu, NSInteger(answer->response));
    // Runs the pick by sending its action straight to the delegate, whose lastCommandSelected
    // supplies the return value. Disabled items and those without a target are ignored.
    if (item && item->isEnabled() && item->target())
        item->target()->performSelector(item->action(), item);
    SetupContextualMenu(menu, nullptr);
    DetachedMenuTracker::detachedMenus().clear();
    return delegate->lastCommandSelected();
}
