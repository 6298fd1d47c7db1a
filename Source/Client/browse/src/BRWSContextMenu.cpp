/*
 * Builds and runs the context menus of a document window: for an active field, for a field's
 * layout object, for a table column and for the rest of the window. The create functions fill a
 * new menu through the append helpers, top to bottom, and leave it to the caller; the track
 * functions show it and then destroy it. While a menu is open, ContextTarget receives the chosen
 * command and passes it to the main frame, or inserts a find operator itself. The window's
 * selected part index is shared state: it is cleared before a field or window menu is built and
 * set again only for a part's items.
 */
#include "browse/BRWSContextMenu.h"

#include "browse/ActiveObject.h"
#include "browse/BRWS.h"
#include "browse/TNContainerContextMenuBuilder.h"
#include "browse/TableViewMenus.h"

#include "app/AppUpdateCommand.h"
#include "app/CTNNovaApp.h"
#include "app/MenuState.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacApp.h"
#include "framework/CMacCmdUI.h"
#include "framework/CMacFrameWnd.h"
#include "framework/CMacMenuBar.h"
#include "framework/XIndexedCmd.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"
#include "framework/XURL.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SwatchPaletteView.h"
#include "text/SPELL.h"
#include "text/XInteractiveText.h"

#include "AppKit/NSMenu.h"
#include "Plinth/ParamText.h"
#include "Stratum/DBSchema.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TableLayoutBuilder.h"
#include "Plinth/CommandIds.h"

#include <vector>

namespace {

// The string list that the titles fetched here come from, the operators' texts included; the
// numbers at the calls are indexes into it.
constexpr int16_t kStrings = 329;
// The ids named as copies go to clones of bar menus, so a clone never shares its id with the menu
// it was taken from.
constexpr short kContextMenuID = 39, kSortSubMenuID = 30, kTableSubMenuID = 216, kInsertMenuID = 5,
                kInsertCopyID = 138, kPartCommandsMenuID = 168, kPartCommandsCopyID = 136;
// The operator, suggestion and colour values are groups. XIndexedCmd_Make joins a group and an
// index into one command, and ContextTarget takes the two apart again with XIndexedCmd_GroupID and
// XIndexedCmd_Index.
constexpr uint32_t kCmdSortByValueList = 0x80090001, kCmdValueListPlaceholder = 0x80280000,
                   kCmdFindOperators = 0x80870000;
constexpr short kOperatorsMenuID = 135;
constexpr short kPartColorMenuID = 206, kAlternateColorMenuID = 207;
constexpr uint32_t kCmdPartColorGroup = 0x80150000, kCmdAlternateColorGroup = 0x80160000;
constexpr short kSpellingMenuID = 5555;
constexpr uint32_t kCmdSpellingSuggestions = 0x800B0000;
constexpr size_t kMostSuggestions = 5;
// The operators of the find status area, as its symbol pop-up lists them.
constexpr int16_t kOperatorStrings = 2314, kOperatorCount = 16;
constexpr uint32_t kFlagNoFormatting = 0x10;
constexpr uint32_t kWindowTableFlag = 0x80, kWindowFindLastItemFlag = 0x4000000;

// The window argument is ignored. A null title is passed on as it is, which leaves the wording to
// MENU::AppendContextMenuItem.
bool AppendContextMenuItem(XMenu& menu, TNDocWindow*, uint32_t command, const Vireo::unistring* title = nullptr)
{
    return MENU::AppendContextMenuItem(menu, command, title);
}

using MENU::AppendSeparator;
using MENU::RemoveExtraSeparators;

// Fixes the last two arguments for the submenus here. The spelling submenu calls the MENU function
// directly, because it passes false for the third.
void AppendMenuToMenu(XMenu& menu, XMenu* sub) { MENU::AppendMenuToMenu(menu, sub, true, -1); }

// A copy of the context bar's menu under a new id, or null when the bar lacks it.
XMenu* CloneBarMenu(short id, short copyID, bool noKeys)
{
    CMacMenuBar* bar = MENU::GetMenuBarForContextItems();
    // A bar menu that is not an XMenu counts as missing, since the cast then gives null. The clone
    // belongs to the caller, who must append it to a menu or destroy it.
    auto* source = bar ? dynamic_cast<XMenu*>(bar->GetMenuByID(id)) : nullptr;
    return source ? source->Clone(copyID, noKeys ? 1 : 0, 0, 1, 0) : nullptr;
}

// Deletes the disabled commands of a copied menu and the separators that
// no longer stand between items.
void ThinMenu(XMenu& menu, TNDocWindow* window)
{
    // Runs from the last item to the first, so that a deletion moves only items already dealt with
    // and the positions still to come stay right.
    for (int i = menu.GetItemCount() - 1; i >= 0; --i) {
        const uint32_t command = menu.GetCommand(i);
        if (command == 0) {
            // Command 0 marks a separator. The items below it are already thinned, so item i + 1
            // is its final neighbour. With A, separator, disabled B, separator, C, the loop
            // deletes B at 2, then finds the other separator right below position 1 and deletes
            // the upper one, which leaves A, separator, C.
            if (i == 0 || i == menu.GetItemCount() - 1 || menu.GetCommand(i + 1) == 0)
                menu.DeleteItemByPosition(i);
        } else if (!menu.GetSubMenu(i) && !AppCommandEnabled(window, command, Scripted::No)) {
            // An item with a submenu is not asked whether its own command is enabled, so it stays
            // even when everything in it is disabled.
            menu.DeleteItemByPosition(i);
        }
    }
    // The loop can still leave a separator on top: with disabled A, separator, B, the separator is
    // kept at position 1 and becomes the first item once A is deleted.
    if (menu.GetItemCount() > 0 && menu.GetCommand(0) == 0)
        menu.DeleteItemByPosition(0);
    if (menu.GetItemCount() > 0 && menu.GetCommand(menu.GetItemCount() - 1) == 0)
        menu.DeleteItemByPosition(menu.GetItemCount() - 1);
}

// Appends one item titled from the string list. The count taken before the insertion is the
// position the new item gets, so it can be enabled by position; if the insertion fails, no other
// item is touched.
void AppendTitledItem(XMenu& menu, uint32_t command, int16_t index, bool enabled = true)
{
    const short at = short(menu.GetItemCount());
    if (menu.InsertCommand(XGetResString(kStrings, index), command, at))
        menu.EnableItem(at, enabled);
}

// The part's fill colour, and for the body the colour of its alternate
// rows, each a palette menu; an item is marked while it has no colour.
void AppendPartColorItems(XMenu& menu, TNDocWindow& window, size_t index)
{
    // The layout and the index are used without a test. BRWS_CreateContextMenu checks both before
    // it calls, and a new caller must do the same.
    const Vireo::TNLayout& layout = *window.GetLayout();
    const Vireo::LayoutPart& part = layout.GetPartList().GetPart(index);
    const bool body = part.GetType() == Vireo::LayoutPart::kBody;
    const Vireo::TNStyle::Color fill = Vireo::LayoutPart::GetFillColor(part.GetStyle());
    // The body's fill is decided by TableLayoutBuilder. For other parts a colour that is fully
    // transparent counts as no colour, just like one flagged as none.
    const bool noFill = body ? !Vireo::TableLayoutBuilder::DoesBodyPartHaveFillColor(layout) : fill.none || fill.alpha == 0;
    const auto append = [&](short menuID, uint32_t group, int16_t title, bool mark) {
        // Whether an item was added shows only in the count. The mark is set only if the count
        // grew past the old end, as position `at` would otherwise name no item.
        const short at = short(menu.GetItemCount());
        AppendIndStringHier2(menu, group, kStrings, title, AppCommandEnabled(&window, group, Scripted::No),
            CreateColorPaletteMenu(menuID), -1);
        if (menu.GetItemCount() > at)
            menu.MarkItem(at, mark ? kMarkCheck : kMarkNone);
    };
    // Title and mark change together: a part without a fill gets string 1140 and a check mark, a
    // filled one string 1141 and none. The alternate colour below does the same with 1142 and
    // 1143.
    append(kPartColorMenuID, kCmdPartColorGroup, noFill ? 1140 : 1141, noFill);
    if (!body)
        return;
    const bool alternate = Vireo::TableLayoutBuilder::DoesBodyPartHaveAlternateBackgroundColor(layout);
    append(kAlternateColorMenuID, kCmdAlternateColorGroup, alternate ? 1143 : 1142, !alternate);
}

// A group row offers to show its break field, or to leave it out when it
// shows it.
void AppendBreakFieldItem(XMenu& menu, TNDocWindow& window, size_t part)
{
    const Vireo::TNLayout& layout = *window.GetLayout();
    const Vireo::LayoutPart& group = layout.GetPartList().GetPart(part);
    const Vireo::unistring& field = group.GetBreakField();
    // Only leading and trailing sub-summaries that have a break field get the item; other parts
    // leave the menu as it was.
    if ((group.GetType() != Vireo::LayoutPart::kLeadingSubSummary
            && group.GetType() != Vireo::LayoutPart::kTrailingSubSummary)
        || field.empty())
        return;
    const bool shown = Vireo::TableLayoutBuilder::DoesPartShowField(layout, part, field);
    // The title drops the prefix of the layout's own table and keeps others. On a layout based on
    // Orders, Orders::City is shown as City, while Customers::Region stays whole.
    const Vireo::unistring own = layout.GetTableAliasKey() + u"::";
    Vireo::unistring text = XGetResString(kStrings, shown ? 1091 : 1090);
    Vireo::Unicode::ParamText(text, field.starts_with(own) ? field.substr(own.size()) : field, {}, {}, {});
    // Title and command must follow the same flag, or the item would do the opposite of what it
    // says.
    const uint32_t command = shown ? cmd::kHideBreakField : cmd::kShowBreakField;
    const short at = short(menu.GetItemCount());
    if (menu.InsertCommand(text, command, at))
        menu.EnableItem(at, AppCommandEnabled(&window, command, Scripted::No));
}

// Adds ascending, descending and a submenu for sorting by the field's value list. An empty
// valueList means the field has none.
void AppendSortItems(XMenu& menu, TNDocWindow& window, const Vireo::unistring& valueList)
{
    // Without a kSortRecords item in the menus the whole group is left out, its separator
    // included.
    if (!MENU::DoesMenuItemExist(cmd::kSortRecords))
        return;
    AppendSeparator(menu);
    AppendTitledItem(menu, cmd::kSortAscendingByField, 1083,
        AppCommandEnabled(&window, cmd::kSortAscendingByField, Scripted::No));
    AppendTitledItem(menu, cmd::kSortDescendingByField, 1084,
        AppCommandEnabled(&window, cmd::kSortDescendingByField, Scripted::No));
    XMenu* sub = XMenu::Create(kSortSubMenuID, XGetResString(kStrings, 1085));
    // If the submenu cannot be created, the two direct sort items above stay in the menu.
    if (!sub)
        return;
    if (!valueList.empty()) {
        // The item is inserted under a placeholder command and then given kCmdSortByValueList,
        // which is what a choice sends. Its title is the value list's name itself, not a string
        // from the list.
        sub->InsertCommand(valueList, kCmdValueListPlaceholder, 0);
        sub->SetCmdID(0, kCmdSortByValueList);
    } else {
        // Keeps the submenu from being empty: the item has command 0 and is disabled, so it only
        // informs.
        AppendTitledItem(*sub, 0, 1061, false);
    }
    AppendMenuToMenu(menu, sub);
}

// Appends the three find commands, provided that the menus have a find mode item at all.
void AppendFindItems(XMenu& menu, TNDocWindow& window)
{
    if (!MENU::DoesMenuItemExist(cmd::kFindMode))
        return;
    AppendSeparator(menu);
    // Commands and titles are counted up together, so both must stay consecutive: i = 2 pairs
    // kFindRecordsWithSameValue + 2 with string 1146. Inserting another command id between them
    // would break the pairing.
    for (int i = 0; i < 3; ++i)
        AppendTitledItem(menu, cmd::kFindRecordsWithSameValue + uint32_t(i), int16_t(1144 + i),
            AppCommandEnabled(&window, cmd::kFindRecordsWithSameValue + uint32_t(i), Scripted::No));
}

// Turns the builder's item definitions into menu items; the builder must have been reset for the
// right value before.
void AppendBuilderItems(XMenu& menu, TNContainerContextMenuBuilder& builder)
{
    std::vector<Vireo::DBContainerContextMenuBuilderInterface::MenuItemDef> items;
    builder.GetMenuItems(false, items);
    for (const auto& item : items) {
        // An item without a title stands for a separator, and its command is ignored.
        if (item.title.empty()) {
            AppendSeparator(menu);
            continue;
        }
        const short at = short(menu.GetItemCount());
        // An item that cannot be inserted is skipped whole, as the position would not be its own
        // for the enabling and marking below.
        if (!menu.InsertCommand(item.title, item.command, at))
            continue;
        // Both must agree: the state the builder stored with the item and its answer for the
        // command itself.
        menu.EnableItem(at, item.enabled && builder.IsTNCommandEnabled(item.command));
        if (item.checked)
            menu.MarkItem(at, kMarkCheck);
    }
}

// The commands of a context menu go to the application's main window, so
// that the central command switch runs them (and defers them itself when a
// trigger must run first); the find operators are typed into the window's
// active field here.
class ContextTarget : public CMacWnd {
public:
    explicit ContextTarget(TNDocWindow& window) : m_window(window) {}
    bool OnCmdMsg(unsigned int id, int code, void* extra, MAC_CMDHANDLERINFO* info) override
    {
        // Anything but a find operator goes to the main frame. When there is none, the result is
        // false, so the command counts as not handled.
        if (XIndexedCmd_GroupID(id) != kCmdFindOperators) {
            CMacWnd* main = gCMacApp ? gCMacApp->GetMainFrame() : nullptr;
            return main && main->OnCmdMsg(id, code, extra, info);
        }
        // As in MFC, code -1 asks for the state of the item, which is always enabled here, and
        // code 0 carries the command out. With handler info the caller only asks whether someone
        // handles it, so nothing is inserted.
        if (code == -1 && extra)
            static_cast<CMacCmdUI*>(extra)->Enable(1);
        else if (code == 0 && !info)
            m_window.GetControlMgr().InsertSymbol(int16_t(XIndexedCmd_Index(id)));
        // Operators are reported as handled in each of these cases, so the query goes no further.
        return true;
    }

private:
    // Borrowed: the window must outlive the target, which Track keeps on its stack.
    TNDocWindow& m_window;
};

XMenu* BuildOperatorsMenu()
{
    XMenu* menu = XMenu::Create(kOperatorsMenuID, XGetResString(kStrings, 2984));
    if (!menu)
        return nullptr;
    // Operators count from 1, so i = 1 reads string 2315 and i = 16 string 2330. The command
    // carries i and not the menu position; an empty string that is skipped therefore does not
    // shift the operators after it.
    for (int16_t i = 1; i <= kOperatorCount; ++i) {
        const Vireo::unistring text = XGetResString(kStrings, int16_t(kOperatorStrings + i));
        if (!text.empty())
            menu->InsertCommand(text, XIndexedCmd_Make(kCmdFindOperators, i), short(menu->GetItemCount()));
    }
    return menu;
}

void Track(XMenu& menu, TNDocWindow& window, const Vireo::CoordPoint& point)
{
    ContextTarget target(window);
    // The target is a local variable, so the command held for it has to be discharged before this
    // function returns.
    XMenu::HoldContextCommand(&target);
    // The menu opens a little off the click: a point at 100, 50 gives 102, 52.
    menu.TrackContextMenu(point.x + 2, point.y + 2, &target, nullptr, -1);
    XMenu::DischargeContextCommand();
}

// The field a layout object shows, as the layout's table defines it.
struct FieldInfo {
    Vireo::DBFieldDefinition def;
    uint64_t field = 0;
    // Set only when the definition was read. Test it before using def; field alone can be nonzero
    // although reading the definition failed.
    bool known = false;
};

// Finds the field by name in the table behind the layout. Each way out before the end returns an
// info that is not known, and AppendFieldItems then adds nothing.
FieldInfo DescribeField(TNDocWindow& window, const Vireo::FieldLayoutObject& object)
{
    FieldInfo info;
    const auto& layout = window.GetLayout();
    if (!layout || layout->GetTableAliasKey().empty())
        return info;
    const Vireo::unistring prefix = layout->GetTableAliasKey() + u"::";
    // Only fields of the layout's own table are described. With the table alias Orders,
    // Orders::City is looked up as City, while Customers::Region is returned as unknown.
    if (!object.GetFieldName().starts_with(prefix))
        return info;
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    // An id of 0 means not found, and each step is skipped when the one before gave 0.
    const uint64_t alias = schema.FindTableAlias(layout->GetTableAliasKey());
    const uint64_t table = alias ? schema.GetAliasTable(alias) : 0;
    info.field = table ? schema.FindField(table, object.GetFieldName().substr(prefix.size())) : 0;
    // GetFieldDefinition returns an error, so the negation stands for success.
    info.known = info.field && !schema.GetFieldDefinition(table, info.field, info.def);
    return info;
}

// Summary fields are neither sorted nor found by; global fields are not found by.
bool IsSummary(const Vireo::DBFieldDefinition& def) { return def.kind == Vireo::DBFieldDefinition::kSummary; }
bool IsGlobal(const Vireo::DBFieldDefinition& def) { return def.options & Vireo::DBFieldDefinition::kGlobal; }

// What AppendFieldItems needs to know. The first three members must be given; the defaults after
// them suit a field that is not active.
struct FieldMenu {
    TNDocWindow& window;
    const Vireo::FieldLayoutObject& object;
    FieldInfo info;
    bool formatting = true;
    // Borrowed: the string has to live until AppendFieldItems returns.
    const Vireo::unistring* url = nullptr;
    bool inPortal = false;
    ActiveObject* active = nullptr;
};

// Adds the items that depend on the field's type and the window's mode. The order of the tests
// matters: containers leave first in any mode, then everything outside browse mode, and what
// follows is for browse mode alone.
void AppendFieldItems(XMenu& menu, const FieldMenu& m)
{
    if (!m.info.known)
        return;
    AppendSeparator(menu);
    const Vireo::DBDataType type = m.info.def.dataType;
    if (type == Vireo::DBDataType::kContainer) {
        // An active container answers with the value it holds now; otherwise the value is read
        // from the current record.
        if (m.active)
            m.active->AppendContainerItems(menu);
        else
            AppendContainerItems(menu, m.window, m.object);
        return;
    }
    if (m.window.GetUserMode() != Vireo::DataEntryView::kBrowseMode) {
        // Find mode: the comparison operators of the find status area,
        // unless this window wants the last item gone.
        if (!m.window.HasFlag(kWindowTableFlag) && m.window.HasFlag(kWindowFindLastItemFlag)) {
            if (menu.GetItemCount() > 0)
                menu.DeleteItemByPosition(menu.GetItemCount() - 1);
        } else {
            AppendMenuToMenu(menu, BuildOperatorsMenu());
        }
        return;
    }
    if (m.formatting)
        MENU::AppendFontSizeStyleTextColor(menu);
    if (m.url) {
        AppendSeparator(menu);
        MENU::AppendMenuURL(menu, true, *m.url);
    }
    if (XMenu* insert = CloneBarMenu(kInsertMenuID, kInsertCopyID, true)) {
        // Thinned before the count is tested, so that a copy with nothing but disabled commands
        // counts as empty.
        ThinMenu(*insert, &m.window);
        if (insert->GetItemCount() > 0) {
            AppendSeparator(menu);
            AppendMenuToMenu(menu, insert);
        } else {
            // An empty copy is never attached to the menu, so DestroyMenu would not reach it; it
            // has to be destroyed here.
            insert->ForceDestroy();
        }
    }
    // Inside a portal the sort items are missing, but the find items below are still offered.
    if (!IsSummary(m.info.def) && !m.inPortal)
        AppendSortItems(menu, m.window, m.object.GetValueList());
    if (!IsSummary(m.info.def) && !IsGlobal(m.info.def))
        AppendFindItems(menu, m.window);
    AppendSeparator(menu);
    AppendTitledItem(menu, cmd::kExportFieldContents, 1066,
        AppCommandEnabled(&m.window, cmd::kExportFieldContents, Scripted::No));
}

// The spelling submenu over a misspelt word: up to five suggestions, then
// ignore, learn and the dialog.
void AppendVisualSpellingItems(XMenu& menu, TNDocWindow& window, XInteractiveText& text, uint32_t position)
{
    // Over a correctly spelt word nothing is added, not even a separator.
    if (!SPELL_HasMisspellingAtPosition(text, position))
        return;
    XMenu* sub = XMenu::Create(kSpellingMenuID, XGetResString(kStrings, 1068));
    if (!sub)
        return;
    short at = 0;
    if (SPELL_ClickedWordHasSuggestions(&window, text, position)) {
        // The vector belongs to the SPELL module and is read only after the call above has
        // confirmed suggestions for this position.
        const auto& suggestions = SPELL_GetSuggestionVector();
        // Suggestions count from 0, unlike the operators. Of eight suggestions, those with index 0
        // to 4 get an item, and the index in the command tells which was chosen.
        for (size_t i = 0; i < suggestions.size() && i < kMostSuggestions; ++i)
            sub->InsertCommand(suggestions[i], XIndexedCmd_Make(kCmdSpellingSuggestions, int(i)), at++);
    } else {
        // With no suggestion, one disabled item takes their place, so the submenu still starts
        // with a line above the separator.
        sub->InsertCommand(XGetResString(kStrings, 1072), cmd::kNoSuggestions, at);
        sub->EnableItem(at++, false);
    }
    AppendSeparator(*sub);
    // The position is counted anew because the separator has taken one: after two suggestions it
    // sits at 2 and the next item goes to 3.
    at = short(sub->GetItemCount());
    for (auto [command, title] :
        { std::pair { cmd::kIgnoreWord, 1069 }, { cmd::kLearnWord, 1070 }, { cmd::kCheckSpelling, 1071 } }) {
        sub->InsertCommand(XGetResString(kStrings, int16_t(title)), command, at);
        sub->EnableItem(at++, AppCommandEnabled(&window, command, Scripted::No));
    }
    MENU::AppendMenuToMenu(menu, sub, false, -1);
    // This submenu is built before Cut, Copy and Paste, so it heads the menu and the separator
    // goes below it.
    AppendSeparator(menu);
}

// The field menus bring the status area and the inspector up to date first.
void PrepareAndTrack(XMenu& menu, TNDocWindow& window, const Vireo::CoordPoint& point)
{
    // The selection is analysed before the status area is updated, so that the area shows its
    // result. Tracking holds control until the menu closes, so pending drawing is flushed first.
    // The area is marked again at the end, as the chosen command may have changed what it shows.
    window.MarkStatusArea();
    window.GetSelectionPropMgr().AnalyzeSelection(true);
    window.UpdateStatusAreaAsNeeded();
    window.FlushPendingDisplay(false);
    Track(menu, window, point);
    window.MarkStatusArea();
}

// With its sub-menus.
void DestroyMenu(XMenu* menu)
{
    if (menu)
        menu->Destroy();
}

}

void AppendContainerItems(XMenu& menu, TNDocWindow& window, const Vireo::FieldLayoutObject& object)
{
    const FieldInfo info = DescribeField(window, object);
    Vireo::DBData data;
    // Other kinds of row set give null here. Then, or without a current record or a known field,
    // no value is read and the builder works with an empty one.
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(window.GetRowSet().get());
    const uint64_t rid = window.GetCurrentRecordID();
    // An unreadable value offers no container items.
    if (info.known && rows && rid && rows->GetProxy().GetField(rid, info.field, object.GetFirstRepetition(), data))
        data = Vireo::DBData();
    // A local builder is enough, since it is asked for its items before it goes out of scope.
    TNContainerContextMenuBuilder builder;
    builder.Reset(window, data, object.ShowsInteractiveContent());
    AppendBuilderItems(menu, builder);
}

// Does for the active object what the free function of the same name does for a layout object, but
// takes the value from the object and not from the record. Without a layout object the content
// counts as not interactive.
void ActiveObject::AppendContainerItems(XMenu& menu)
{
    const Vireo::FieldLayoutObject* f = GetFieldLayoutObject();
    m_containerMenuBuilder.Reset(m_window, GetData(), f && f->ShowsInteractiveContent());
    AppendBuilderItems(menu, m_containerMenuBuilder);
}

// Returns a menu that the caller must destroy, or null. A null point means there is no click
// position, and the spelling items are left out.
XMenu* ActiveObject::CreateContextMenu(const Vireo::CoordPoint* point)
{
    XMenu* menu = XMenu::Create(kContextMenuID, u"x");
    if (!menu)
        return nullptr;
    XInteractiveText* spelled = GetText();
    if (point && spelled && HasActiveText() && !IsConcealed() && SPELL_VisualChecking(&m_window)
        && GetFieldDefinition().dataType != Vireo::DBDataType::kContainer) {
        // The click is reported to the checker before the position is worked out and the word
        // under it examined.
        SPELL_ClickIn(&m_window, *spelled);
        uint32_t position = 0;
        spelled->GetMousePosition(position, *point);
        AppendVisualSpellingItems(*menu, m_window, *spelled, position);
    }
    AppendContextMenuItem(*menu, &m_window, cmd::kCut);
    AppendContextMenuItem(*menu, &m_window, cmd::kCopy);
    AppendContextMenuItem(*menu, &m_window, cmd::kPaste);
    if (const Vireo::FieldLayoutObject* f = GetFieldLayoutObject()) {
        // Built here and used only within this block, together with the url string that m.url may
        // point to.
        FieldMenu m { m_window, *f, DescribeField(m_window, *f) };
        m.formatting = !HasFlag(kFlagNoFormatting);
        Vireo::unistring url;
        XInteractiveText* text = GetText();
        if (text && HasActiveText() && XFindURL(url, text->GetBuffer(), text->GetSelectionStart(), text->GetSelectionEnd()))
            m.url = &url;
        // A portal key other than kNoObjectKey means that the field stands in a portal, which
        // removes its sort items.
        m.inPortal = GetPortalKey() != Vireo::LayoutObject::kNoObjectKey;
        m.active = this;
        AppendFieldItems(*menu, m);
    }
    RemoveExtraSeparators(*menu);
    return menu;
}

void ActiveObject::TrackContextMenu(const Vireo::CoordPoint& point)
{
    // Clears the part that an earlier window menu may have chosen, so that part commands do not
    // act on it from a field's menu.
    m_window.SetSelectedPartIndex(-1);
    XMenu* menu = CreateContextMenu(&point);
    if (!menu)
        return;
    PrepareAndTrack(*menu, m_window, point);
    DestroyMenu(menu);
}

// The counterpart for a field given by its layout object: no spelling items, no URL, and container
// values come from the record. The caller destroys the menu.
XMenu* CreateFieldContextMenu(TNDocWindow& window, const Vireo::FieldLayoutObject& object)
{
    XMenu* menu = XMenu::Create(kContextMenuID, u"x");
    if (!menu)
        return nullptr;
    AppendContextMenuItem(*menu, &window, cmd::kCut);
    AppendContextMenuItem(*menu, &window, cmd::kCopy);
    AppendContextMenuItem(*menu, &window, cmd::kPaste);
    FieldMenu m { window, object, DescribeField(window, object) };
    AppendFieldItems(*menu, m);
    RemoveExtraSeparators(*menu);
    return menu;
}

// Clears the selected part, then builds, tracks and destroys the menu in one go.
void DisplayActiveContextMenu(TNDocWindow& window, const Vireo::FieldLayoutObject& object, const Vireo::CoordPoint& point)
{
    window.SetSelectedPartIndex(-1);
    XMenu* menu = CreateFieldContextMenu(window, object);
    if (!menu)
        return;
    PrepareAndTrack(*menu, window, point);
    DestroyMenu(menu);
}

// The menu is destroyed after tracking, so TABLE_GetContextMenu has to hand over one that is not
// used elsewhere.
void BRWS_TrackColumnMenu(TNDocWindow& window, const Vireo::CoordPoint& point)
{
    XMenu* menu = TABLE_GetContextMenu(window);
    if (!menu)
        return;
    PrepareAndTrack(*menu, window, point);
    DestroyMenu(menu);
}

// Returns a menu for the caller to clean of extra separators and destroy. partOut gets the part
// only if the part's items were added; otherwise it is -1.
XMenu* BRWS_CreateContextMenu(TNDocWindow& window, int16_t part, bool flag, int16_t& partOut)
{
    partOut = -1;
    XMenu* menu = XMenu::Create(kContextMenuID, u"Context");
    if (!menu)
        return nullptr;
    const bool browse = window.GetUserMode() == Vireo::DataEntryView::kBrowseMode;
    const Vireo::unistring copyTitle = XGetResString(kStrings, browse ? 1036 : 1037);
    AppendContextMenuItem(*menu, &window, cmd::kCopy, &copyTitle);
    AppendSeparator(*menu);
    // Outside browse mode the menu ends after the request commands, and the part is ignored.
    if (!browse) {
        for (uint32_t command : { cmd::kNewRequest, cmd::kDuplicateRequest, cmd::kDeleteRequest })
            AppendContextMenuItem(*menu, &window, command);
        return menu;
    }
    for (uint32_t command : { cmd::kNewRecord, cmd::kDuplicateRecord, cmd::kDelete })
        AppendContextMenuItem(*menu, &window, command);
    AppendSeparator(*menu);
    AppendContextMenuItem(*menu, &window, cmd::kSortRecords);
    // This copy is not thinned, so its disabled commands remain visible, unlike those of the
    // insert menu's copy.
    if (XMenu* partCommands = CloneBarMenu(kPartCommandsMenuID, kPartCommandsCopyID, true)) {
        AppendSeparator(*menu);
        AppendMenuToMenu(*menu, partCommands);
    }
    AppendSeparator(*menu);
    if (MENU::DoesMenuItemExist(cmd::kSendMail)) {
        const Vireo::unistring title = XGetResString(kStrings, 2639);
        AppendContextMenuItem(*menu, &window, cmd::kSendMail, &title);
        AppendSeparator(*menu);
    }
    if (window.IsTableView()) {
        if (XMenu* table = XMenu::Create(kTableSubMenuID, XGetResString(kStrings, 1094))) {
            // Offered when the window has the table flag or its status area is not locked;
            // resetting the table below has no such condition.
            if (window.HasFlag(kWindowTableFlag) || !window.IsStatusLocked())
                AppendTitledItem(*table, cmd::kModifyTableView, 1095,
                    AppCommandEnabled(&window, cmd::kModifyTableView, Scripted::No));
            AppendTitledItem(*table, cmd::kResetTable, 1096, AppCommandEnabled(&window, cmd::kResetTable, Scripted::No));
            AppendMenuToMenu(*menu, table);
            AppendSeparator(*menu);
        }
    }
    const auto& layout = window.GetLayout();
    // The part must exist: with three parts, 0 to 2 pass and 3 does not. The sign is tested before
    // the cast to size_t, which would turn -1 into a huge number.
    if (part < 0 || flag || !window.IsTableView() || !layout || size_t(part) >= layout->GetPartList().Count())
        return menu;
    // The part's commands answer for it from here on.
    partOut = part;
    // Must come before the two calls below, because they ask whether the commands for the selected
    // part are enabled.
    window.SetSelectedPartIndex(part);
    AppendPartColorItems(*menu, window, size_t(part));
    AppendBreakFieldItem(*menu, window, size_t(part));
    return menu;
}

// The unnamed argument is not used.
void BRWS_TrackContextMenu(TNDocWindow& window, const Vireo::CoordPoint& point, int16_t, int16_t part, bool flag)
{
    // Done before the early return, so that in kiosk mode, too, no earlier part stays selected.
    window.SetSelectedPartIndex(-1);
    if (IsKioskMode())
        return;
    int16_t partOut = -1;
    XMenu* menu = BRWS_CreateContextMenu(window, part, flag, partOut);
    // The part stays selected while the menu is open, so that the chosen command finds it, and is
    // cleared again at the end.
    window.SetSelectedPartIndex(partOut);
    if (!menu)
        return;
    RemoveExtraSeparators(*menu);
    window.FlushPendingDisplay(false);
    Track(*menu, window, point);
    DestroyMenu(menu);
    window.SetSelectedPartIndex(-1);
}
