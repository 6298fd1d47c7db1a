/*
 * Builds the context menus of a table view: one for the selected columns, one for adding a field
 * as a new column. Each menu is assembled top to bottom by small append helpers that take the
 * item's text from a string list and ask AppCommandEnabled whether to enable it, so a menu
 * reflects the window's state at the moment it is built. Choices that depend on a list, such as a
 * value list, a summary slot or a field, travel as an index packed into the command. The finished
 * menu goes back to the caller, or null when it could not be created.
 */
#include "browse/TableViewMenus.h"

#include "browse/BRWSContextMenu.h"
#include "browse/TableViewCommands.h"

#include "app/AppUpdateCommand.h"
#include "app/MenuState.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XIndexedCmd.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "AppKit/NSMenu.h"
#include "Plinth/ParamText.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSummaryDef.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TableLayoutBuilder.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int16_t kStrings = 329;
constexpr short kContextMenuID = 136, kSortSubMenuID = 30, kTableSubMenuID = 216, kLeadingSubtotalsID = 201,
                kTrailingSubtotalsID = 202;
// The first two are bases that XIndexedCmd_Make combines with a list position. kCmdNone stands in
// where an item has no action to offer, and such items are also disabled.
constexpr uint32_t kCmdSortByValueList = 0x80040000, kCmdAddExistingField = 0x80170000, kCmdNone = 0x80280000;
// kFunctionNames is the first of a run of labels: function j uses string 1116 + j, so j = 2 reads
// 1118.
constexpr int16_t kFunctionNames = 1116, kOtherSummaries = 1126, kBlocked = 1139;
constexpr uint32_t kWindowTableFlag = 0x80;

bool IsSeparator(const XMenu& menu, int position)
{
    // A menu without a native menu reports no separators.
    NSMenuItem* item = menu.GetNativeMenu() ? menu.GetNativeMenu()->itemAtIndex(position) : nullptr;
    return item && item->isSeparatorItem();
}

// None at the top or after another separator.
void AppendSeparator(XMenu& menu)
{
    // Positions start at zero, so the count is also the slot just past the last item: with three
    // items the last is at 2 and the separator goes in at 3.
    const int count = menu.GetItemCount();
    if (count > 0 && !IsSeparator(menu, count - 1))
        menu.InsertCommand(u"-", 0, short(count));
}

void AppendText(XMenu& menu, const Vireo::unistring& text, uint32_t command, bool enabled)
{
    const short at = short(menu.GetItemCount());
    if (menu.InsertCommand(text, command, at))
        menu.EnableItem(at, enabled);
}

// Looks up the label, merges param into it when one is given, and appends the item with its
// current enabled state.
void AppendCommand(XMenu& menu, TNDocWindow& window, int16_t index, uint32_t command, const Vireo::unistring& param = {})
{
    Vireo::unistring text = XGetResString(kStrings, index);
    if (!param.empty())
        Vireo::Unicode::ParamText(text, param, {}, {}, {});
    // Command 0 short-circuits to disabled, without asking the application.
    AppendText(menu, text, command, command && AppCommandEnabled(&window, command, Scripted::No));
}

// A field's name as the menus show it: without the occurrence when it is
// the layout's own.
Vireo::unistring DisplayName(const TNDocWindow& window, const TableColumnField& field)
{
    const size_t at = field.name.find(u"::");
    if (at == Vireo::unistring::npos || !window.GetLayout() || field.occurrence != window.GetLayout()->GetTableAliasKey())
        return field.name;
    // The 2 skips the "::" itself, so "Orders::Total" becomes "Total" when Orders is the layout's
    // own occurrence and stays whole otherwise.
    return field.name.substr(at + 2);
}

XMenu* BuildValueListMenu(TNDocWindow& window)
{
    XMenu* sub = XMenu::Create(kSortSubMenuID, XGetResString(kStrings, 1085));
    if (!sub)
        return nullptr;
    Vireo::DBCatalog& lists = window.GetFileUser().GetSchema().GetValueListCatalog();
    auto it = lists.MakeIterator(Vireo::DBCatalog::kByCreation);
    Vireo::HBAbstractKey key;
    // n counts every list the iterator yields, even one skipped below because its name could not
    // be read. If the second of three is skipped, the items carry 0 and 2, so the index remains
    // the position in creation order, not the row in the menu.
    for (uint32_t n = 0; it->Next(key); ++n) {
        Vireo::unistring name;
        if (lists.GetMemberName(key, name))
            continue;
        const uint32_t command = XIndexedCmd_Make(kCmdSortByValueList, int(std::min<uint32_t>(n, 0x7FFF)));
        AppendText(*sub, name, command, AppCommandEnabled(&window, command, Scripted::No));
    }
    // A disabled placeholder keeps the submenu from opening empty.
    if (sub->GetItemCount() == 0)
        AppendText(*sub, XGetResString(kStrings, 1061), 0, false);
    return sub;
}

void AppendSortItems(XMenu& menu, TNDocWindow& window)
{
    if (!MENU::DoesMenuItemExist(cmd::kSortRecords))
        return;
    AppendCommand(menu, window, 1083, cmd::kSortAscending);
    AppendCommand(menu, window, 1084, cmd::kSortDescending);
    MENU::AppendMenuToMenu(menu, BuildValueListMenu(window), true, -1);
    AppendSeparator(menu);
    // Two or more selected fields get a general label; a single one is named in the item. With no
    // selection the item is left out.
    const std::vector<TableColumnField> selected = TABLE_GetSelectedFields(window);
    if (selected.size() >= 2)
        AppendCommand(menu, window, 1086, cmd::kRemoveFromSort);
    else if (!selected.empty())
        AppendCommand(menu, window, 1087, cmd::kRemoveFromSort, DisplayName(window, selected.front()));
    AppendCommand(menu, window, 1092, cmd::kUnsort);
}

// One item per sub-total function, marked when its summary field shows in
// the grand summary (or else a group) of that side; then the field's other
// summaries. Only existing summary fields get a command.
XMenu* BuildSubtotalsMenu(TNDocWindow& window, const TableColumnField& field, bool leading)
{
    // For an invalid field the submenu comes back empty, which AddSubtotalsMenuItem turns into a
    // disabled parent item.
    XMenu* sub = XMenu::Create(leading ? kLeadingSubtotalsID : kTrailingSubtotalsID, {});
    if (!sub || !field.valid)
        return sub;
    const Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    // A slot's position is its meaning: the leading ones match the sub-total functions by number,
    // those from 12 on are the field's other summaries, and zero means no summary field.
    // Reordering the list would change what each command refers to.
    const std::vector<uint64_t> slots = BuildSummaryFieldList(schema, field.table, field.field);
    const uint32_t add = leading ? 0x800E0000 : 0x800F0000, remove = leading ? 0x80100000 : 0x80110000;
    const auto& layout = *window.GetLayout();
    auto nameOf = [&](uint64_t summary) {
        Vireo::unistring name;
        schema.GetFieldCatalog(field.table).GetMemberName(Vireo::HBAbstractKey::Serial(summary), name);
        return name;
    };
    auto append = [&](Vireo::unistring text, size_t slot) {
        const uint64_t summary = slots[slot];
        const Vireo::unistring qualified = field.occurrence + u"::" + nameOf(summary);
        bool blocked = false;
        bool in = Vireo::TableLayoutBuilder::IsFieldInPart(layout, qualified,
            leading ? Vireo::LayoutPart::kLeadingGrandSummary : Vireo::LayoutPart::kTrailingGrandSummary, &blocked);
        // The group parts are searched only when the grand summary lacks the field, so one check
        // mark covers either place.
        if (!in)
            in = Vireo::TableLayoutBuilder::IsFieldInPart(layout, qualified,
                leading ? Vireo::LayoutPart::kLeadingSubSummary : Vireo::LayoutPart::kTrailingSubSummary, &blocked);
        if (blocked)
            text += u" " + XGetResString(kStrings, kBlocked);
        // The item toggles: slot 3 on the leading side gives index 3 on 0x800E0000 when the field
        // is absent, and on 0x80100000 when it is already shown.
        const uint32_t command = blocked ? kCmdNone : XIndexedCmd_Make(in ? remove : add, int(std::min<size_t>(slot, 0x7FFF)));
        AppendText(*sub, text, command, !blocked && AppCommandEnabled(&window, command, Scripted::No));
        sub->MarkItem(short(sub->GetItemCount() - 1), in ? kMarkCheck : kMarkNone);
    };
    for (int j = 0; j < Vireo::DBSummaryDef::kSubTotalFunctions; ++j) {
        Vireo::unistring label = XGetResString(kStrings, int16_t(kFunctionNames + j));
        // A function that doesn't apply, or has no summary field yet, keeps its row as a plain
        // disabled label.
        if (!Vireo::DBSummaryDef::AppliesTo(j, field.definition) || !slots[size_t(j)]) {
            AppendText(*sub, label, kCmdNone, false);
            continue;
        }
        append(label + u"  (" + nameOf(slots[size_t(j)]) + u")", size_t(j));
    }
    if (slots.size() > 12) {
        AppendSeparator(*sub);
        AppendText(*sub, XGetResString(kStrings, kOtherSummaries), cmd::kMenuHeading, false);
        // i is passed on unchanged, so these commands use the same slot numbering as the function
        // items above.
        for (size_t i = 12; i < slots.size(); ++i)
            if (slots[i])
                append(u"  " + nameOf(slots[i]), i);
    }
    return sub;
}

// An item of the command carrying the sub-totals of one side.
void AddSubtotalsMenuItem(XMenu& menu, TNDocWindow& window, const TableColumnField& field, uint32_t command,
    int16_t index, bool leading)
{
    XMenu* sub = BuildSubtotalsMenu(window, field, leading);
    if (!sub)
        return;
    const short at = short(menu.GetItemCount());
    NSMenuItem* item = menu.InsertCommand(XGetResString(kStrings, index), command, at) ? menu.GetNativeMenu()->itemAtIndex(at) : nullptr;
    if (!item) {
        // The submenu is not attached to anything yet, so it has to be destroyed here.
        sub->ForceDestroy();
        return;
    }
    item->setSubmenu(NSRef<NSMenu>(sub->GetNativeMenu()));
    menu.AddSubMenu(sub);
    menu.EnableItem(at, sub->GetItemCount() > 0);
}

// Handles the leading side, then the trailing one. Each item is an add or remove pair chosen by
// what exists now: with a leading grand summary present, string 1113 goes with the remove command,
// otherwise 1112 with the add command.
void AppendSummaryItems(XMenu& menu, TNDocWindow& window, const TableColumnField& field)
{
    const Vireo::unistring name = DisplayName(window, field);
    for (bool leading : { true, false }) {
        const bool grand = DoesGrandSummaryExist(window, leading);
        const bool group = DoesGroupExist(window, field, leading);
        if (leading) {
            AppendCommand(menu, window, grand ? 1113 : 1112,
                grand ? cmd::kRemoveLeadingGrandSummary : cmd::kAddLeadingGrandSummary, name);
            AppendCommand(menu, window, group ? 1104 : 1103, group ? cmd::kRemoveLeadingGroup : cmd::kAddLeadingGroup,
                name);
            AddSubtotalsMenuItem(menu, window, field, cmd::kLeadingSubtotals, 1108, true);
        } else {
            AppendCommand(menu, window, grand ? 1115 : 1114,
                grand ? cmd::kRemoveTrailingGrandSummary : cmd::kAddTrailingGrandSummary, name);
            AppendCommand(menu, window, group ? 1106 : 1105, group ? cmd::kRemoveTrailingGroup : cmd::kAddTrailingGroup,
                name);
            AddSubtotalsMenuItem(menu, window, field, cmd::kTrailingSubtotals, 1109, false);
        }
        AppendSeparator(menu);
    }
    if (field.valid)
        AppendCommand(menu, window, 1107, cmd::kHideColumns);
}

XMenu* BuildTableViewMenu(TNDocWindow& window)
{
    XMenu* sub = XMenu::Create(kTableSubMenuID, XGetResString(kStrings, 1094));
    if (!sub)
        return nullptr;
    if (window.HasFlag(kWindowTableFlag) || !window.IsStatusLocked())
        AppendCommand(*sub, window, 1095, cmd::kModifyTableView);
    if (window.GetViewStyle() == Vireo::DataEntryView::kTableView)
        AppendCommand(*sub, window, 1096, cmd::kResetTable);
    // Adds nothing when both items above were left out, so the column width item can come first.
    AppendSeparator(*sub);
    AppendCommand(*sub, window, 1088, cmd::kColumnWidth);
    return sub;
}

} // namespace

XMenu* TABLE_GetContextMenu(TNDocWindow& window)
{
    XMenu* menu = XMenu::Create(kContextMenuID, {});
    if (!menu)
        return nullptr;
    AppendSortItems(*menu, window);
    // These separator calls can be unconditional because AppendSeparator drops one that would come
    // first or follow another, as happens when the sort items or the summary items are absent.
    AppendSeparator(*menu);
    TableColumnField field;
    if (TABLE_GetSelectedField(window, field))
        AppendSummaryItems(*menu, window, field);
    AppendSeparator(*menu);
    MENU::AppendMenuToMenu(*menu, BuildTableViewMenu(window), true, -1);
    return menu;
}

XMenu* TABLE_GetCreateNewFieldColumnContextMenu(TNDocWindow& window)
{
    XMenu* menu = XMenu::Create(kContextMenuID, {});
    if (!menu)
        return nullptr;
    AppendText(*menu, XGetResString(129, 992), cmd::kNewField, AppCommandEnabled(&window, cmd::kNewField, Scripted::No));
    std::vector<Vireo::unistring> fields;
    TABLE_GetListOfFieldsNotInTableLayout(window, fields);
    if (fields.empty())
        return menu;
    AppendSeparator(*menu);
    AppendText(*menu, XGetResString(kStrings, 1100), cmd::kMenuHeading, false);
    for (size_t i = 0; i < fields.size(); ++i) {
        const size_t at = fields[i].find(u"::");
        // The command holds only the field's position in this list, not its name, so its handler
        // depends on the list having the same order.
        const uint32_t command = XIndexedCmd_Make(kCmdAddExistingField, int(std::min<size_t>(i, 0x7FFF)));
        // Any occurrence prefix is dropped here, unlike in DisplayName: "Orders::Total" shows as
        // an indented "Total". A name without "::" is kept whole from position 0.
        AppendText(*menu, u"  " + fields[i].substr(at == Vireo::unistring::npos ? 0 : at + 2), command,
            AppCommandEnabled(&window, command, Scripted::No));
    }
    return menu;
}

// Appends an item that opens submenu, and takes charge of submenu: it is handed to menu on success
// and destroyed if the item can't be inserted. A null submenu adds nothing.
void AppendIndStringHier2(XMenu& menu, uint32_t group, int16_t list, int16_t index, bool enabled, XMenu* submenu,
    int markIndex)
{
    if (!submenu)
        return;
    const short at = short(menu.GetItemCount());
    NSMenuItem* item = menu.InsertCommand(XGetResString(list, index), 0, at) ? menu.GetNativeMenu()->itemAtIndex(at) : nullptr;
    if (!item) {
        submenu->ForceDestroy();
        return;
    }
    // Old marks are cleared first so that at most the requested entry ends up checked. A negative
    // markIndex leaves the submenu with no marks.
    for (int i = 0; i < submenu->GetItemCount(); ++i)
        submenu->MarkItem(short(i), kMarkNone);
    if (markIndex >= 0)
        submenu->MarkIndexedItem(group, markIndex, kMarkCheck);
    item->setSubmenu(NSRef<NSMenu>(submenu->GetNativeMenu()));
    menu.AddSubMenu(submenu);
    menu.EnableItem(at, enabled);
}
