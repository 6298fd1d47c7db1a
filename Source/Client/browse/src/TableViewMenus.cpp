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
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int16_t kStrings = 329;
constexpr short kContextMenuID = 136, kSortSubMenuID = 30, kTableSubMenuID = 216;
constexpr uint32_t kCmdSortRecords = 50196, kCmdUnsortRecords = 50213, kCmdHeading = 49325,
                   kCmdSortByValueList = 0x80040000, kCmdAddExistingField = 0x80170000;
constexpr uint32_t kWindowTableFlag = 0x80;

bool IsSeparator(const XMenu& menu, int position)
{
    NSMenuItem* item = menu.GetNativeMenu() ? menu.GetNativeMenu()->itemAtIndex(position) : nullptr;
    return item && item->isSeparatorItem();
}

// None at the top or after another separator.
void AppendSeparator(XMenu& menu)
{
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

void AppendCommand(XMenu& menu, TNDocWindow& window, int16_t index, uint32_t command, const Vireo::unistring& param = {})
{
    Vireo::unistring text = XGetResString(kStrings, index);
    if (!param.empty())
        Vireo::Unicode::ParamText(text, param, {}, {}, {});
    AppendText(menu, text, command, command && AppCommandEnabled(&window, command, false));
}

// A field's name as the menus show it: without the occurrence when it is
// the layout's own.
Vireo::unistring DisplayName(const TNDocWindow& window, const TableColumnField& field)
{
    const size_t at = field.name.find(u"::");
    if (at == Vireo::unistring::npos || !window.GetLayout() || field.occurrence != window.GetLayout()->GetTableAliasKey())
        return field.name;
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
    for (uint32_t n = 0; it->Next(key); ++n) {
        Vireo::unistring name;
        if (lists.GetMemberName(key, name))
            continue;
        const uint32_t command = XIndexedCmd_Make(kCmdSortByValueList, int(std::min<uint32_t>(n, 0x7FFF)));
        AppendText(*sub, name, command, AppCommandEnabled(&window, command, false));
    }
    if (sub->GetItemCount() == 0)
        AppendText(*sub, XGetResString(kStrings, 1061), 0, false);
    return sub;
}

void AppendSortItems(XMenu& menu, TNDocWindow& window)
{
    if (!MENU::DoesMenuItemExist(kCmdSortRecords))
        return;
    AppendCommand(menu, window, 1083, 50207);
    AppendCommand(menu, window, 1084, 50208);
    MENU::AppendMenuToMenu(menu, BuildValueListMenu(window), true, -1);
    AppendSeparator(menu);
    const std::vector<TableColumnField> selected = TABLE_GetSelectedFields(window);
    if (selected.size() >= 2)
        AppendCommand(menu, window, 1086, 50255);
    else if (!selected.empty())
        AppendCommand(menu, window, 1087, 50255, DisplayName(window, selected.front()));
    AppendCommand(menu, window, 1092, kCmdUnsortRecords);
}

void AppendSummaryItems(XMenu& menu, TNDocWindow& window, const TableColumnField& field)
{
    const Vireo::unistring name = DisplayName(window, field);
    for (bool leading : { true, false }) {
        const bool grand = DoesGrandSummaryExist(window, leading);
        const bool group = DoesGroupExist(window, field, leading);
        if (leading) {
            AppendCommand(menu, window, grand ? 1113 : 1112, grand ? 50292 : 50290, name);
            AppendCommand(menu, window, group ? 1104 : 1103, group ? 50240 : 50238, name);
        } else {
            AppendCommand(menu, window, grand ? 1115 : 1114, grand ? 50293 : 50291, name);
            AppendCommand(menu, window, group ? 1106 : 1105, group ? 50241 : 50239, name);
        }
        AppendSeparator(menu);
    }
    if (field.valid)
        AppendCommand(menu, window, 1107, 50244);
}

XMenu* BuildTableViewMenu(TNDocWindow& window)
{
    XMenu* sub = XMenu::Create(kTableSubMenuID, XGetResString(kStrings, 1094));
    if (!sub)
        return nullptr;
    if (window.HasFlag(kWindowTableFlag) || !window.IsStatusLocked())
        AppendCommand(*sub, window, 1095, 50283);
    if (window.GetViewStyle() == Vireo::DataEntryView::kTableView)
        AppendCommand(*sub, window, 1096, 50250);
    AppendSeparator(*sub);
    AppendCommand(*sub, window, 1088, 50206);
    return sub;
}

} // namespace

XMenu* TABLE_GetContextMenu(TNDocWindow& window)
{
    XMenu* menu = XMenu::Create(kContextMenuID, {});
    if (!menu)
        return nullptr;
    AppendSortItems(*menu, window);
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
    AppendText(*menu, XGetResString(129, 992), 50253, AppCommandEnabled(&window, 50253, false));
    std::vector<Vireo::unistring> fields;
    TABLE_GetListOfFieldsNotInTableLayout(window, fields);
    if (fields.empty())
        return menu;
    AppendSeparator(*menu);
    AppendText(*menu, XGetResString(kStrings, 1100), kCmdHeading, false);
    for (size_t i = 0; i < fields.size(); ++i) {
        const size_t at = fields[i].find(u"::");
        const uint32_t command = XIndexedCmd_Make(kCmdAddExistingField, int(std::min<size_t>(i, 0x7FFF)));
        AppendText(*menu, u"  " + fields[i].substr(at == Vireo::unistring::npos ? 0 : at + 2), command,
            AppCommandEnabled(&window, command, false));
    }
    return menu;
}
