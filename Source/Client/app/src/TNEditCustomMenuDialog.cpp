/*
 * Edits one custom menu on a private copy, m_menu, and hands it to the catalog in OnOK once its
 * name and formulas pass. MenuMenuItemsListData shows the items of that same copy in the list, and
 * its remembered index marks the one item whose values the lower controls hold. Text typed into an
 * item's fields reaches the item through SaveCurrentItem, so that has to run before
 * LoadMenuItemCtrls fills the controls for another row. Formulas are checked against the file of
 * the front document window, which may be absent.
 */
#include "app/TNEditCustomMenuDialog.h"

#include "app/CSpecifyCommandDlog.h"
#include "CSpecifyCustomMenuDialog.h"
#include "app/CSpecifyShortCutDialog.h"
#include "app/CTNNovaApp.h"
#include "CustomMenuEditing.h"
#include "app/MenuState.h"
#include "app/ShortcutKeys.h"
#include "app/TNCustomMenusDirector.h"
#include "dialogs/TNError.h"
#include "dialogs/TNSortFieldListPicker.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XResString.h"
#include "scripts/SCRIPTS.h"

#include "AppKit/NSPopUpButton.h"
#include "Trellis/ScriptStep.h"
#include "Trellis/TNCustomMenuSetCatalog.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <string>

namespace {

using Item = Vireo::CustomMenuItem;

constexpr int16_t kStrings = 329, kAlerts = 129;
constexpr int16_t kUnknownName = 154, kNoStep = 562, kNone = 1504, kSubmenuMark = 1505, kDefaultTitleLabel = 1513,
                  kUntitled = 1493;
// These are the ids given to InsertColumn and tested again in GetItemText, not positions; the
// columns stand at positions 0 and 1.
constexpr int kNameColumn = 2, kShortcutColumn = 1000;
constexpr int kReorderImage = 0, kNoImage = -2;
constexpr int kPopupChanged = 1;
constexpr size_t kNameLimit = 100;

const char16_t kSeparatorText[] = u"\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014";

Vireo::unistring Stripped(Vireo::unistring text)
{
    MENU::StripTabAmpersand(text, true, true);
    return text;
}

// The separator test comes first, so an item that answers yes to both tests counts as a separator.
// The result is also used as an index into the kind popup, so the enum values and the popup's
// titles have to keep the same order.
int16_t KindOf(const Item& item)
{
    if (item.IsSeparator())
        return TNEditCustomMenuDialog::kSeparator;
    return item.IsSubmenu() ? TNEditCustomMenuDialog::kSubmenu : TNEditCustomMenuDialog::kCommand;
}

// The item's own step as a script line, else the name of the script its
// action performs, from the front window's file.
Vireo::unistring ActionText(const Item& item)
{
    if (!item.HasOwnAction())
        return {};
    if (item.step.id != 0)
        return Vireo::ScriptStep::GetDisplayString(item.step, false);
    Vireo::TNWindowModel* window = CTNNovaApp::ContextDocumentWindow();
    // An item with an action of its own never gets an empty text here: without a window or a
    // script key, or when the script is not found, the kNoStep string is returned.
    if (!window || !item.scriptKey)
        return XGetResString(kAlerts, kNoStep);
    const auto script = window->GetFileUser().GetScriptCatalog().GetScript(item.scriptKey);
    return script ? script->GetName() : XGetResString(kAlerts, kNoStep);
}

}

// Shared by all instances of the dialog, so the command picker opens in the sort order it was last
// left in, even if that picker was cancelled.
bool TNEditCustomMenuDialog::mLastCommandSortAscending = true;

MenuMenuItemsListData::MenuMenuItemsListData(Vireo::TNCustomMenu& menu) : m_menu(menu) {}

// Has to run after items are added or removed. The count is set before the notice goes out, so a
// dependent that reacts to it finds the new number of rows.
void MenuMenuItemsListData::RebuildList()
{
    SetItemCount(int(m_menu.items.size()));
    NotifyDependents(kListRowsRebuilt);
    RedrawAllItems();
}

// Each stage has its fallback: command 0 gives the none text, a command without defaults gives the
// unknown-name text, and a title that is empty after stripping gives the none text again.
Vireo::unistring MenuMenuItemsListData::GetCommandDisplayName(uint32_t command)
{
    if (command == 0)
        return XGetResString(kStrings, kNone);
    const auto* defaults = Vireo::TNCustomMenu::GetCommandDefaults(command);
    Vireo::unistring name = defaults ? defaults->title : XGetResString(kAlerts, kUnknownName);
    CSpecifyCommandDlog::ReplaceCommandNameWithDisambiguation(int(command), name);
    name = Stripped(name);
    return name.empty() ? XGetResString(kStrings, kNone) : name;
}

Vireo::unistring MenuMenuItemsListData::GetItemDisplayName(const Item& item)
{
    Vireo::unistring name = Stripped(TNCustomMenusDirector::GetMenuItemName(item));
    // Only an item without a title of its own gets the unknown-name text. An own title that is
    // empty stays empty, so the row shows what the user entered.
    if (name.empty() && !item.IsSeparator() && !item.HasOwnTitle())
        name = XGetResString(kAlerts, kUnknownName);
    return name;
}

// The list passes false for noneText and leaves the cell blank, while the dialog's shortcut field
// passes true and spells out that there is none. A shortcutKey of 0 means no shortcut, whatever
// the modifiers hold.
Vireo::unistring MenuMenuItemsListData::GetItemDisplayShortcut(const Item& item, bool noneText)
{
    Vireo::unistring text;
    if (!item.IsSeparator() && !item.IsSubmenu() && item.shortcutKey != 0)
        GetShortcutString(item.shortcutModifiers, item.shortcutKey, text);
    if (text.empty() && noneText)
        text = XGetResString(kStrings, kNone);
    return text;
}

Vireo::unistring MenuMenuItemsListData::GetItemText(int row, int column) const
{
    // A list that still asks with an old row number after items were deleted gets empty text
    // instead of a read past the end of the vector.
    if (row < 0 || size_t(row) >= m_menu.items.size())
        return {};
    const Item& item = m_menu.items[size_t(row)];
    if (column == 0 || column == kNameColumn)
        return item.IsSeparator() ? Vireo::unistring(kSeparatorText) : GetItemDisplayName(item);
    if (column == kShortcutColumn) {
        if (item.IsSubmenu())
            return XGetResString(kStrings, kSubmenuMark);
        return item.IsSeparator() ? Vireo::unistring() : GetItemDisplayShortcut(item, false);
    }
    return {};
}

int MenuMenuItemsListData::GetItemImage(int, int column) const
{
    return column == kNameColumn ? kReorderImage : kNoImage;
}

bool MenuMenuItemsListData::MoveItem(int from, int to)
{
    const int count = int(m_menu.items.size());
    if (from < 0 || to < 0 || from >= count || to >= count)
        return false;
    // The remembered index follows its item, so SaveCurrentItem goes on writing the control text
    // to the right one. Moving row 1 to 3 turns a remembered 2 into 1, because that row slides up;
    // moving 3 to 1 turns it into 3. A remembered 0 or 4 stays in both cases, and so does -1.
    if (m_remembered == from)
        m_remembered = to;
    else if (from < to && m_remembered > from && m_remembered <= to)
        --m_remembered;
    else if (to < from && m_remembered >= to && m_remembered < from)
        ++m_remembered;
    // The item is copied before the erase destroys it. Inserting after the erase makes to the
    // item's final index in both directions: with A B C D, moving 0 to 2 gives B C A D.
    const Item moved = m_menu.items[size_t(from)];
    m_menu.items.erase(m_menu.items.begin() + from);
    m_menu.items.insert(m_menu.items.begin() + to, moved);
    return XListDataSpec::MoveItem(from, to);
}

// The command check box and the command button share one handler, which tells them apart by the
// check state alone. The name, comment and title fields have no entry, since their text is read
// when it is needed.
MAC_BEGIN_MESSAGE_MAP(TNEditCustomMenuDialog, CTNDialog)
MAC_ON_COMMAND(TNEditCustomMenuDialog::kDefaultTitle, OnMenuTitleRadio)
MAC_ON_COMMAND(TNEditCustomMenuDialog::kOwnTitle, OnMenuTitleRadio)
MAC_ON_COMMAND(TNEditCustomMenuDialog::kBrowse, WriteMenuModeFlags)
MAC_ON_COMMAND(TNEditCustomMenuDialog::kFind, WriteMenuModeFlags)
MAC_ON_COMMAND(TNEditCustomMenuDialog::kPreview, WriteMenuModeFlags)
MAC_ON_LIST_SELCHANGE(TNEditCustomMenuDialog::kItems, OnMenuItemSelectionChange)
MAC_ON_COMMAND(TNEditCustomMenuDialog::kCreateItem, OnCreateMenuItemButton)
MAC_ON_COMMAND(TNEditCustomMenuDialog::kDuplicateItem, OnDuplicateMenuItemButton)
MAC_ON_COMMAND(TNEditCustomMenuDialog::kDeleteItem, OnDeleteMenuItemButton)
MAC_ON_CONTROL(kPopupChanged, TNEditCustomMenuDialog::kKindPopup, OnMenuItemTypePopupChange)
MAC_ON_COMMAND(TNEditCustomMenuDialog::kItemOwnTitle, OnMenuItemTitleCheckBox)
MAC_ON_COMMAND(TNEditCustomMenuDialog::kCommandCheck, OnMenuItemCommandChoice)
MAC_ON_COMMAND(TNEditCustomMenuDialog::kCommandButton, OnMenuItemCommandChoice)
MAC_ON_COMMAND(TNEditCustomMenuDialog::kActionCheck, OnMenuActionCheckBox)
MAC_ON_COMMAND(TNEditCustomMenuDialog::kShortcutCheck, OnMenuShortcutCheckBox)
MAC_ON_COMMAND(TNEditCustomMenuDialog::kShortcutButton, OnMenuShortcutButton)
MAC_ON_COMMAND(TNEditCustomMenuDialog::kSubmenuButton, OnMenuItemSubmenuChoice)
MAC_ON_COMMAND(TNEditCustomMenuDialog::kTitleSpecify, OnButtonMenuTitleSpecify)
MAC_ON_COMMAND(TNEditCustomMenuDialog::kItemTitleSpecify, OnButtonItemTitleSpecify)
MAC_ON_COMMAND(TNEditCustomMenuDialog::kInstallSpecify, OnButtonInstallSpecify)
MAC_ON_COMMAND(TNEditCustomMenuDialog::kItemInstallSpecify, OnButtonItemInstallSpecify)
MAC_END_MESSAGE_MAP()

TNEditCustomMenuDialog::TNEditCustomMenuDialog(
    Vireo::TNCustomMenuSetCatalog& sets, Vireo::TNCustomMenuCatalog& menus, uint32_t menuKey)
    : CTNDialog(kTemplate), m_sets(sets), m_menus(menus)
{
    // An unknown key leaves m_menu as it was default-constructed, and DoModal then refuses to run.
    // The list data is bound to m_menu itself, so edits made through either one are seen by the
    // other.
    if (const Vireo::TNCustomMenu* menu = menus.GetMenu(menuKey))
        m_menu = *menu;
    m_listData = std::make_unique<MenuMenuItemsListData>(m_menu);
    SetParamText(Vireo::unistring::FromUTF8(std::to_string(CountUsedByMenuSets(sets, menus, menuKey))));
}

TNEditCustomMenuDialog::~TNEditCustomMenuDialog()
{
    // The list control is detached from both sides before m_listData goes away with the members,
    // so the control is not left pointing at freed data.
    if (CMacListCtrl* list = List()) {
        m_listData->RemoveListCtrl(list);
        list->SetListData(nullptr);
    }
}

int TNEditCustomMenuDialog::CountUsedByMenuSets(
    const Vireo::TNCustomMenuSetCatalog& sets, const Vireo::TNCustomMenuCatalog& menus, uint32_t menuKey)
{
    int count = 0;
    for (const auto& [key, set] : sets.MenuSets()) {
        for (uint32_t k : set.menuKeys) {
            if (k == menuKey) {
                ++count;
                break;
            }
            const Vireo::TNCustomMenu* menu = menus.GetMenu(k);
            if (menu && std::any_of(menu->items.begin(), menu->items.end(),
                            [&](const Item& item) { return item.IsSubmenu() && item.submenuKey == menuKey; }))
                ++count;
        }
    }
    return count;
}

CMacListCtrl* TNEditCustomMenuDialog::List() const { return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kItems)); }

long TNEditCustomMenuDialog::DoModal()
{
    // The result 2 differs from the 1 that this code takes as acceptance from its own pickers. The
    // list control has to be added before the base class runs the dialog, because OnInitDialog
    // looks it up and fills it.
    if (!m_menus.GetMenu(m_menu.key) || !AddCtlDynamic(kItems, MAC_RUNTIME_CLASS(CMacListCtrl)))
        return 2;
    return CTNDialog::DoModal();
}

// A menu with no base menu, or with one whose title is unknown or empty after stripping, falls
// back to the untitled text.
Vireo::unistring TNEditCustomMenuDialog::DefaultTitle() const
{
    const auto* defaults = m_menu.baseMenuID ? Vireo::TNCustomMenu::GetCommandDefaults(m_menu.baseMenuID) : nullptr;
    Vireo::unistring name = defaults ? Stripped(defaults->title) : Vireo::unistring();
    return name.empty() ? XGetResString(kStrings, kUntitled) : name;
}

bool TNEditCustomMenuDialog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    SetCtlText(kName, m_menu.name);
    SetCtlText(kComment, m_menu.comment);
    Vireo::unistring label = Stripped(XGetResString(kStrings, kDefaultTitleLabel));
    const auto* defaults = m_menu.baseMenuID ? Vireo::TNCustomMenu::GetCommandDefaults(m_menu.baseMenuID) : nullptr;
    label += Vireo::unistring(u"\u201C")
        + (defaults ? Stripped(defaults->title) : XGetResString(kStrings, kNone)) + Vireo::unistring(u"\u201D");
    SetCtlText(kDefaultTitle, label);
    // The menu's own title is a formula (a plain title shows as a text
    // constant); it is used when the menu has no base menu or the user
    // chose it.
    const bool own = m_menu.baseMenuID == 0 || !m_menu.titleCalc.empty() || m_menu.title != DefaultTitle();
    SetCtlRadioGroup(kDefaultTitle, own ? 1 : 0);
    // MenuTitleText joins the title and its formula into one field text, and ReadMenuTitleText
    // splits that text again on saving. The two have to be used as a pair.
    SetCtlText(kTitle, Vireo::MenuTitleText(m_menu.title.empty() ? DefaultTitle() : m_menu.title, m_menu.titleCalc));
    SetCtlText(kInstall, m_menu.installCalc);
    if (auto* popup = NSDynamicCast<NSPopUpButton>(GetCocoaControl(kKindPopup, "NSPopUpButton"))) {
        // The titles are added in the order of kCommand, kSubmenu and kSeparator, because the
        // popup's index is converted straight to a kind and back.
        popup->removeAllItems();
        for (const char* title : { "Command", "Submenu", "Separator" })
            popup->addItemWithTitle(title);
    }
    if (CMacListCtrl* list = List()) {
        if (CMacImageList* images = TNSortFieldListPicker::ReorderImages())
            list->SetImageList(images);
        list->EnableReorder(1, 2, CMacListCtrl::kReorderByInsert, 0);
        list->InsertColumn(0, {}, kListAlignLeft, 150, kNameColumn, 0);
        list->InsertColumn(1, {}, kListAlignLeft, 50, kShortcutColumn, 0);
        list->SetFillerColumn(1);
        // The list is attached before the rebuild, so the rebuild's notice reaches it and the
        // first rows appear.
        m_listData->AddListCtrl(list);
        m_listData->RebuildList();
    }
    // The item controls are loaded first because enabling them reads their check boxes. AbleItems
    // also reads the title radio group, which therefore has to be set by now.
    LoadMenuItemCtrls();
    AbleItems();
    SetCtlFocus(kName);
    return result;
}

std::vector<int> TNEditCustomMenuDialog::SelectedRows() const
{
    std::vector<int> rows;
    const CMacListCtrl* list = List();
    // Without a list the loop never starts, so the step expression cannot touch the null pointer.
    // Callers take front() as the lowest row and back() as the highest, and so depend on ascending
    // order.
    for (long row = list ? list->GetNextSelection(-1) : -1; row >= 0; row = list->GetNextSelection(row))
        rows.push_back(int(row));
    return rows;
}

void TNEditCustomMenuDialog::SelectRows(int first, int count)
{
    CMacListCtrl* list = List();
    if (!list)
        return;
    // While the flag is set, OnMenuItemSelectionChange returns at once, so the intermediate
    // selections neither save nor load anything. The controls are loaded once at the end without
    // saving, so callers that want typed text kept call SaveCurrentItem first.
    m_ignoreSelection = true;
    list->SelectNone();
    for (int i = 0; i < count; ++i)
        list->SelectItem(first + i, 1, i == 0 ? 0 : 1, 1);
    m_ignoreSelection = false;
    LoadMenuItemCtrls();
}

// The result points into the items vector, so it must not be used after an insert or erase. It is
// null when no single row is selected, since the remembered index is then -1.
Vireo::CustomMenuItem* TNEditCustomMenuDialog::CurrentItem()
{
    const int index = m_listData->GetRememberedIndex();
    return index >= 0 && size_t(index) < m_menu.items.size() ? &m_menu.items[size_t(index)] : nullptr;
}

Vireo::TNFileUser* TNEditCustomMenuDialog::File() const
{
    Vireo::TNWindowModel* window = CTNNovaApp::ContextDocumentWindow();
    return window ? &window->GetFileUser() : nullptr;
}

void TNEditCustomMenuDialog::SaveCurrentItem()
{
    Item* item = CurrentItem();
    if (!item)
        return;
    // For a separator the condition field is blanked by SetMenuItemControls, so reading it back
    // would wipe the stored formula.
    if (!item->IsSeparator())
        GetCtlText(kItemInstall, item->installCalc);
    // Without an own title the field only displays the name from GetName. Storing it would turn a
    // displayed default into data of the item.
    if (!item->HasOwnTitle())
        return;
    Vireo::unistring text;
    GetCtlText(kItemTitle, text);
    Vireo::ReadMenuTitleText(text, File(), item->title, item->nameCalc);
}

bool TNEditCustomMenuDialog::CheckCondition(short control, const Vireo::unistring& formula)
{
    Vireo::TNFileUser* file = File();
    // With no document window there is no file to check against, and the formula is accepted as it
    // stands.
    Vireo::Error error = file ? Vireo::CheckMenuFormula(formula, *file, 0) : Vireo::Error();
    if (!error)
        return true;
    SetCtlFocus(control);
    HiliteErrorText(*this, control, TNError(error));
    TNError shown(error);
    TNError::HandleFieldDefinitionError(shown, {}, {}, false);
    return false;
}

// Checks the menu's own condition first, then the items in order, and stops at the first failure.
// The text in the controls is stored before the loop, so an edit to the current item that is not
// yet saved is checked too.
bool TNEditCustomMenuDialog::ValidateInstallConditions()
{
    Vireo::unistring menuCondition;
    GetCtlText(kInstall, menuCondition);
    if (!CheckCondition(kInstall, menuCondition))
        return false;
    m_menu.installCalc = menuCondition;
    SaveCurrentItem();
    for (size_t i = 0; i < m_menu.items.size(); ++i) {
        if (m_menu.items[i].installCalc.empty())
            continue;
        Vireo::TNFileUser* file = File();
        if (!file || !Vireo::CheckMenuFormula(m_menu.items[i].installCalc, *file, 0))
            continue;
        // The row is selected first so that its formula is loaded into the condition field;
        // CheckCondition then runs again to put the focus and the error mark there. If the third
        // of five items fails, row 2 is selected and the last two are not looked at.
        SelectRows(int(i), 1);
        return CheckCondition(kItemInstall, m_menu.items[i].installCalc);
    }
    return true;
}

void TNEditCustomMenuDialog::OnMenuItemSelectionChange()
{
    if (m_ignoreSelection)
        return;
    // At this point the list shows the new selection, but the remembered index still names the old
    // item and the controls still hold its text. Loading first would lose that text, and the old
    // row is redrawn because its title may have changed.
    SaveCurrentItem();
    if (const int index = m_listData->GetRememberedIndex(); index >= 0)
        m_listData->RedrawItems(index, index);
    LoadMenuItemCtrls();
}

void TNEditCustomMenuDialog::LoadMenuItemCtrls()
{
    const std::vector<int> rows = SelectedRows();
    // Only a single selected row can be edited. With none or several, the index becomes -1, which
    // makes SaveCurrentItem do nothing, and m_kind takes a value that hides the item controls.
    if (rows.size() == 1 && size_t(rows[0]) < m_menu.items.size()) {
        m_listData->SetRememberedIndex(rows[0]);
        m_kind = KindOf(m_menu.items[size_t(rows[0])]);
        SetMenuItemControls(m_menu.items[size_t(rows[0])]);
    } else {
        m_listData->SetRememberedIndex(-1);
        m_kind = kNone;
    }
    AbleMenuItemCtrls();
}

void TNEditCustomMenuDialog::SetMenuItemControls(const Item& item)
{
    if (auto* popup = NSDynamicCast<NSPopUpButton>(GetCocoaControl(kKindPopup, "NSPopUpButton")))
        popup->selectItemAtIndex(KindOf(item));
    // The texts that belong to one kind are cleared first, because only those of the item's own
    // kind are filled in below. Otherwise a field could keep the text of the item shown before.
    SetCtlText(kCommandName, {});
    SetCtlText(kActionText, {});
    SetCtlText(kShortcutText, {});
    SetCtlText(kSubmenuName, {});
    if (KindOf(item) == kCommand) {
        SetCtlCheck(kCommandCheck, item.commandID != 0);
        if (item.commandID)
            SetCtlText(kCommandName, MenuMenuItemsListData::GetCommandDisplayName(item.commandID));
        SetCtlText(kActionText, ActionText(item));
        SetCtlText(kShortcutText, MenuMenuItemsListData::GetItemDisplayShortcut(item, true));
    } else if (KindOf(item) == kSubmenu) {
        const Vireo::TNCustomMenu* sub = m_menus.GetMenu(item.submenuKey);
        SetCtlText(kSubmenuName, sub && !sub->name.empty() ? sub->name : XGetResString(kStrings, kNone));
    }
    if (KindOf(item) == kSeparator)
        SetCtlText(kItemTitle, {});
    else if (item.HasOwnTitle())
        SetCtlText(kItemTitle, Vireo::MenuTitleText(item.title, item.nameCalc));
    else
        SetCtlText(kItemTitle, item.GetName());
    SetCtlText(kItemInstall, KindOf(item) == kSeparator ? Vireo::unistring() : item.installCalc);
    SetCtlCheck(kItemOwnTitle, item.HasOwnTitle());
    SetCtlCheck(kShortcutCheck, item.shortcutKey != 0);
    SetCtlCheck(kActionCheck, item.HasOwnAction());
}

// Several controls are enabled by the state of a check box rather than by the item, so
// SetMenuItemControls has to set the boxes before this runs. The command button goes by commandID
// instead, as the box may be ticked while no command has been chosen yet.
void TNEditCustomMenuDialog::AbleMenuItemCtrls()
{
    const size_t count = m_menu.items.size();
    const bool selected = !SelectedRows().empty();
    SetCtlEnable(kCreateItem, count < kMaxItems);
    SetCtlEnable(kDuplicateItem, count < kMaxItems && selected);
    SetCtlEnable(kDeleteItem, selected);
    const bool any = m_kind != kNone, command = m_kind == kCommand, submenu = m_kind == kSubmenu;
    ShowCtl(kNoItemText, !any, 0);
    for (short id : { kItemLabel, kKindPopup, kKindLabel })
        ShowCtl(id, any, 0);
    for (short id : { kItemTitleLabel, kItemOwnTitle, kItemTitle, kItemTitleSpecify })
        ShowCtl(id, command || submenu, 0);
    SetCtlEnable(kItemTitle, GetCtlCheck(kItemOwnTitle) != 0);
    SetCtlEnable(kItemTitleSpecify, GetCtlCheck(kItemOwnTitle) != 0);
    for (short id : { kItemInstallLabel, kItemInstall, kItemInstallSpecify })
        ShowCtl(id, command || submenu, 0);
    for (short id : { kCommandCheck, kCommandButton, kCommandName, kActionLabel, kActionCheck, kActionButton,
             kActionText, kShortcutCheck, kShortcutButton, kShortcutText })
        ShowCtl(id, command, 0);
    const Item* item = CurrentItem();
    const bool hasCommand = item && item->commandID != 0;
    SetCtlEnable(kCommandButton, hasCommand);
    SetCtlEnable(kCommandName, hasCommand);
    SetCtlEnable(kShortcutButton, GetCtlCheck(kShortcutCheck) != 0);
    SetCtlEnable(kShortcutText, GetCtlCheck(kShortcutCheck) != 0);
    // No script step editor here: an action can be taken away, not set.
    SetCtlEnable(kActionCheck, item && item->HasOwnAction());
    SetCtlEnable(kActionButton, 0);
    SetCtlEnable(kActionText, GetCtlCheck(kActionCheck) != 0);
    ShowCtl(kSubmenuButton, submenu, 0);
    ShowCtl(kSubmenuName, submenu, 0);
}

void TNEditCustomMenuDialog::AbleItems()
{
    // Base menus 1 and 51 always carry the kMac flag. WriteMenuModeFlags changes just its three
    // mode bits, so the flag survives until the menu is stored.
    if (m_menu.baseMenuID == 1 || m_menu.baseMenuID == 51)
        m_menu.flags |= Vireo::TNCustomMenu::kMac;
    SetCtlEnable(kDefaultTitle, m_menu.baseMenuID != 0);
    SetCtlEnable(kTitle, GetCtlRadioGroup(kDefaultTitle) == 1);
    SetCtlEnable(kTitleSpecify, GetCtlRadioGroup(kDefaultTitle) == 1);
    // The mode boxes are set from m_menu.flags each time this runs. A click therefore has to be
    // written to the flags at once, or the next call would undo it.
    SetCtlCheck(kBrowse, (m_menu.flags & Vireo::TNCustomMenu::kBrowse) != 0);
    SetCtlCheck(kFind, (m_menu.flags & Vireo::TNCustomMenu::kFind) != 0);
    SetCtlCheck(kPreview, (m_menu.flags & Vireo::TNCustomMenu::kPreview) != 0);
    // A stand-in for the program's own menu is not edited here.
    SetCtlEnable(1, !m_menu.IsStandardMenu());
    AbleMenuItemCtrls();
}

void TNEditCustomMenuDialog::OnMenuTitleRadio()
{
    // Choosing the default title puts it in the title field, replacing what was typed there.
    // Switching back to an own title then starts from the default text.
    if (GetCtlRadioGroup(kDefaultTitle) == 0)
        SetCtlText(kTitle, Vireo::MenuTitleText(DefaultTitle(), {}));
    AbleItems();
}

void TNEditCustomMenuDialog::WriteMenuModeFlags()
{
    const std::pair<short, uint32_t> modes[] = { { kBrowse, Vireo::TNCustomMenu::kBrowse },
        { kFind, Vireo::TNCustomMenu::kFind }, { kPreview, Vireo::TNCustomMenu::kPreview } };
    for (const auto& [id, flag] : modes) {
        if (GetCtlCheck(id))
            m_menu.flags |= flag;
        else
            m_menu.flags &= ~flag;
    }
}

void TNEditCustomMenuDialog::OnCreateMenuItemButton()
{
    if (m_menu.items.size() >= kMaxItems)
        return;
    SaveCurrentItem();
    SetCtlFocus(kItems);
    const std::vector<int> rows = SelectedRows();
    // The new item goes right after the first selected row, or to the end when nothing is
    // selected. With rows 2 and 4 selected it becomes row 3.
    const int position = rows.empty() ? int(m_menu.items.size()) : rows.front() + 1;
    m_menu.items.insert(m_menu.items.begin() + position, Item {});
    // The old index may now name a different item. Forgetting it keeps a selection notice during
    // the rebuild from storing the old control text in the wrong one.
    m_listData->SetRememberedIndex(-1);
    m_listData->RebuildList();
    SelectRows(position, 1);
}

void TNEditCustomMenuDialog::OnDuplicateMenuItemButton()
{
    const std::vector<int> rows = SelectedRows();
    // All or nothing: if the copies of the whole selection would exceed kMaxItems, none is made.
    if (rows.empty() || m_menu.items.size() + rows.size() > kMaxItems)
        return;
    SaveCurrentItem();
    // Copies go after the last selected row, so the row numbers still to be read do not shift.
    // With rows 1 and 3 selected, the copies land at 4 and 5 in the same order, and both are
    // selected afterwards.
    const int after = rows.back() + 1;
    int made = 0;
    for (int row : rows) {
        const Item copy = m_menu.items[size_t(row)];
        m_menu.items.insert(m_menu.items.begin() + after + made, copy);
        ++made;
    }
    m_listData->SetRememberedIndex(-1);
    m_listData->RebuildList();
    SelectRows(after, made);
}

void TNEditCustomMenuDialog::OnDeleteMenuItemButton()
{
    std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    SetCtlFocus(kItems);
    // The current item may be about to go, so its control text is dropped rather than saved.
    m_listData->SetRememberedIndex(-1);
    // Erasing from the highest row down keeps the lower row numbers valid.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        m_menu.items.erase(m_menu.items.begin() + *it);
    m_listData->RebuildList();
    if (m_menu.items.empty()) {
        SelectRows(0, 0);
        SetCtlFocus(kName);
        return;
    }
    // Selects the row before the first deleted one, held within the list. Deleting rows 2 and 4 of
    // six selects row 1; deleting row 0 of three selects the new row 0.
    SelectRows(std::min(std::max(rows.front() - 1, 0), int(m_menu.items.size()) - 1), 1);
}

void TNEditCustomMenuDialog::OnMenuItemTypePopupChange()
{
    Item* item = CurrentItem();
    auto* popup = NSDynamicCast<NSPopUpButton>(GetCocoaControl(kKindPopup, "NSPopUpButton"));
    if (!item || !popup)
        return;
    const int16_t kind = int16_t(popup->indexOfSelectedItem());
    // Picking the same kind again changes nothing, so it cannot clear the item's data. The range
    // test also turns away -1, which the popup gives when it has no selection.
    if (kind == m_kind || kind < kCommand || kind > kSeparator)
        return;
    item->flags &= ~(Item::kSeparator | Item::kSubmenu);
    // Command, shortcut and action belong to commands alone, so they are cleared along with the
    // kind. The submenu key is likewise dropped unless the item becomes a submenu.
    if (kind != kCommand) {
        item->flags |= kind == kSubmenu ? Item::kSubmenu : Item::kSeparator;
        item->commandID = 0;
        item->shortcutKey = 0;
        item->shortcutModifiers = 0;
        item->scriptKey = 0;
        item->step = {};
        item->flags &= ~uint32_t(Item::kOwnAction);
    }
    if (kind != kSubmenu)
        item->submenuKey = 0;
    m_kind = kind;
    SetMenuItemControls(*item);
    AbleMenuItemCtrls();
    RedrawSelectedRow();
}

void TNEditCustomMenuDialog::RedrawSelectedRow()
{
    if (const int index = m_listData->GetRememberedIndex(); index >= 0)
        m_listData->RedrawItems(index, index);
}

void TNEditCustomMenuDialog::OnMenuItemTitleCheckBox()
{
    Item* item = CurrentItem();
    if (!item)
        return;
    if (GetCtlCheck(kItemOwnTitle)) {
        // The name is taken while the item still has no own title, so the new title starts out as
        // the text shown until now.
        item->title = item->GetName();
        item->nameCalc.clear();
        item->flags |= Item::kOwnTitle;
        SetCtlText(kItemTitle, Vireo::MenuTitleText(item->title, {}));
        SetCtlFocus(kItemTitle);
    } else {
        item->flags &= ~uint32_t(Item::kOwnTitle);
        item->nameCalc.clear();
        SetCtlText(kItemTitle, item->GetName());
    }
    RedrawSelectedRow();
    AbleItems();
}

void TNEditCustomMenuDialog::OnMenuItemCommandChoice()
{
    Item* item = CurrentItem();
    if (!item)
        return;
    if (!GetCtlCheck(kCommandCheck)) {
        item->commandID = 0;
    } else {
        // The -1 marks that there is no command yet, and the test for a value above 0 keeps it out
        // of commandID. A cancelled picker leaves the item as it was.
        int command = item->commandID ? int(item->commandID) : -1;
        CSpecifyCommandDlog picker(command, true, nullptr);
        picker.SetSortAscending(mLastCommandSortAscending);
        if (picker.DoModal() == 1 && command > 0)
            item->commandID = uint32_t(command);
        mLastCommandSortAscending = picker.GetSortAscending();
    }
    // Typed title and condition text is stored before the reload replaces it. The reload also
    // unticks the command box if the picker was cancelled for an item without a command.
    SaveCurrentItem();
    LoadMenuItemCtrls();
    RedrawSelectedRow();
}

void TNEditCustomMenuDialog::OnMenuActionCheckBox()
{
    Item* item = CurrentItem();
    if (item && !GetCtlCheck(kActionCheck)) {
        // Flag, script key and step go together, so that no part of the old action stays behind in
        // the item.
        item->flags &= ~uint32_t(Item::kOwnAction);
        item->scriptKey = 0;
        item->step = {};
        SetCtlText(kActionText, {});
    }
    AbleItems();
}

void TNEditCustomMenuDialog::OnMenuShortcutCheckBox()
{
    Item* item = CurrentItem();
    if (!item)
        return;
    if (GetCtlCheck(kShortcutCheck)) {
        // Ticking the box opens the shortcut dialog at once. If that is cancelled with no shortcut
        // set, OnMenuShortcutButton unticks the box again, because it sets the box from
        // shortcutKey.
        OnMenuShortcutButton();
    } else {
        item->shortcutKey = 0;
        item->shortcutModifiers = 0;
        SetCtlText(kShortcutText, MenuMenuItemsListData::GetItemDisplayShortcut(*item, true));
        RedrawSelectedRow();
    }
    AbleItems();
}

void TNEditCustomMenuDialog::OnMenuShortcutButton()
{
    SaveCurrentItem();
    Item* item = CurrentItem();
    if (!item)
        return;
    const Vireo::unistring name = MenuMenuItemsListData::GetItemDisplayName(*item);
    CSpecifyShortCutDialog dialog(name, item->shortcutModifiers, item->shortcutKey);
    if (dialog.DoModal() == 1) {
        item->shortcutKey = dialog.GetKey();
        item->shortcutModifiers = uint8_t(dialog.GetModifiers());
        SetCtlText(kShortcutText, MenuMenuItemsListData::GetItemDisplayShortcut(*item, true));
    }
    SetCtlCheck(kShortcutCheck, item->shortcutKey != 0);
    RedrawSelectedRow();
    AbleItems();
}

void TNEditCustomMenuDialog::OnMenuItemSubmenuChoice()
{
    Item* item = CurrentItem();
    if (!item)
        return;
    uint32_t key = item->submenuKey;
    CSpecifyCustomMenuDialog picker(m_menus, key, nullptr, nullptr);
    // A menu cannot be chosen as its own submenu, and key 0 stands for no menu. In both cases the
    // item keeps the submenu it had.
    if (picker.DoModal() == 1 && key != 0 && key != m_menu.key) {
        item->submenuKey = key;
        // Without a title of its own the item shows the submenu's title.
        if (const Vireo::TNCustomMenu* sub = m_menus.GetMenu(key); sub && !item->HasOwnTitle())
            item->title = sub->title;
    }
    LoadMenuItemCtrls();
    RedrawSelectedRow();
}

void TNEditCustomMenuDialog::OnButtonMenuTitleSpecify()
{
    // Only the field changes here; OnOK reads the title from it. An item's title is stored
    // straight away instead, because the list shows it.
    if (Vireo::TNFileUser* file = File())
        EditCalculation(*this, kTitle, *file, m_menuContext, Vireo::DBDataType::kText, true, nullptr);
}

void TNEditCustomMenuDialog::OnButtonItemTitleSpecify()
{
    Vireo::TNFileUser* file = File();
    if (file && EditCalculation(*this, kItemTitle, *file, m_itemContext, Vireo::DBDataType::kText, true, nullptr)) {
        SaveCurrentItem();
        RedrawSelectedRow();
    }
}

void TNEditCustomMenuDialog::OnButtonInstallSpecify()
{
    // Conditions are edited as formulas with a number result, while titles use a text result.
    Vireo::TNFileUser* file = File();
    if (file && EditCalculation(*this, kInstall, *file, m_menuContext, Vireo::DBDataType::kNumber, true, nullptr))
        GetCtlText(kInstall, m_menu.installCalc);
}

void TNEditCustomMenuDialog::OnButtonItemInstallSpecify()
{
    Vireo::TNFileUser* file = File();
    if (file && EditCalculation(*this, kItemInstall, *file, m_itemContext, Vireo::DBDataType::kNumber, true, nullptr))
        SaveCurrentItem();
}

void TNEditCustomMenuDialog::OnOK()
{
    if (m_menu.IsStandardMenu())
        return;
    Vireo::unistring name;
    GetCtlText(kName, name);
    // A longer name is cut to 100 units before the check, so the name tested is the one that would
    // be stored. If it is refused, the field is set to the cut form.
    if (name.size() > kNameLimit)
        name.str().resize(kNameLimit);
    if (Vireo::Error e = CMED_CheckMenuName(m_menus, name, m_menu.key)) {
        SetCtlText(kName, name);
        SetCtlFocus(kName);
        CMED_ShowNameError(e, name);
        return;
    }
    if (!ValidateInstallConditions())
        return;
    // A submenu item that shows no menu is not kept.
    SaveCurrentItem();
    std::erase_if(m_menu.items, [](const Item& item) { return item.IsSubmenu() && item.submenuKey == 0; });
    m_menu.name = name;
    GetCtlText(kComment, m_menu.comment);
    // A menu without a base menu always takes its title from the field, whatever the radio group
    // says. In the default case the formula is cleared, because a leftover one would make
    // OnInitDialog show the title as the menu's own.
    if (GetCtlRadioGroup(kDefaultTitle) == 1 || m_menu.baseMenuID == 0) {
        Vireo::unistring text;
        GetCtlText(kTitle, text);
        Vireo::ReadMenuTitleText(text, File(), m_menu.title, m_menu.titleCalc);
    } else {
        m_menu.title = DefaultTitle();
        m_menu.titleCalc.clear();
    }
    WriteMenuModeFlags();
    // The catalog can still refuse the menu; the dialog then stays open with the error shown.
    if (Vireo::Error e = m_menus.UpdateMenu(m_menu)) {
        CMED_ShowNameError(e, name);
        return;
    }
    CTNDialog::OnOK();
}
