/*
 * Carries out the commands of a table view: sorting, grouping, summaries, colours, hiding, adding
 * and deleting columns, and typing a field's name in its column header. TABLE_IsCommandAvaliable
 * decides whether a menu item is on, and TABLE_HandleCommand sends a chosen id to its function and
 * reports the error. Layout changes follow one pattern: open the table layout, alter it, then
 * commit and redraw, or abort. Schema changes go through a separate DBSchema that is opened, then
 * committed or aborted. Most commands work on the selected columns, resolved to fields by
 * TABLE_GetSelectedFields.
 */
#include "browse/TableViewCommands.h"
#include "browse/TableViewAttrs.h"

#include "CColumnWidthDialog.h"
#include "browse/ActiveObject.h"
#include "browse/BRWS.h"
#include "browse/CModifyTableViewDlog.h"

#include "Plinth/Task.h"
#include "dialogs/NamingHelpers.h"
#include "dialogs/TNError.h"
#include "docwindow/ActiveColumnHeaderInfo.h"
#include "docwindow/ColumnHeaderViewController.h"
#include "docwindow/NovaColumnHeaderView.h"
#include "docwindow/TableHeaderViewController.h"
#include "dialogs/TNTaskHandler.h"
#include "docwindow/DocViewController.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/TableViewHeaderDesc.h"
#include "app/TNCustomMenusDirector.h"
#include "framework/CMacCmdUI.h"
#include "framework/CMacMenu.h"
#include "framework/ShellGlobals.h"
#include "framework/XDoColorDialog.h"
#include "framework/XIndexedCmd.h"
#include "framework/XKeyState.h"
#include "framework/CMacKeyDownEvent.h"
#include "docwindow/DocWinControllerMac.h"
#include "layoutmode/CTablePropertiesDlog.h"
#include "layoutmode/IColorPalette.h"
#include "layoutmode/IColorThemePalette.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LAY_NewObject.h"
#include "layoutmode/SwatchPaletteView.h"
#include "schema/CreateSummaryField.h"
#include "schema/SchemaUpdates.h"
#include "docwindow/UserCommandEvent.h"
#include "text/XInteractiveText.h"

#include "Plinth/ParamText.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBField.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSummaryDef.h"
#include "Trellis/ELOManager.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/TableLayoutBuilder.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <string>
#include "Stratum/DBError.h"

namespace {

using Vireo::LayoutPart;
using Vireo::TableLayoutBuilder;

// Short names for the plain command ids, those without an index. A new one also has to go into
// kBuilt, or TABLE_IsTableCommand doesn't recognise it, and needs a case in TABLE_HandleCommand.
enum Command : uint32_t {
    kColumnWidth = cmd::kColumnWidth,
    kSortAscending = cmd::kSortAscending,
    kSortDescending = cmd::kSortDescending,
    kAddLeadingGroup = cmd::kAddLeadingGroup,
    kAddTrailingGroup = cmd::kAddTrailingGroup,
    kRemoveLeadingGroup = cmd::kRemoveLeadingGroup,
    kRemoveTrailingGroup = cmd::kRemoveTrailingGroup,
    kHideColumns = cmd::kHideColumns,
    kDeleteFields = cmd::kDeleteField,
    kResetTableView = cmd::kResetTable,
    kShowBreakField = cmd::kShowBreakField,
    kLeaveOutBreakField = cmd::kHideBreakField,
    kCreateNewField = cmd::kNewField,
    kRemoveFromSort = cmd::kRemoveFromSort,
    kPartColor = cmd::kPartColour,
    kAlternateRowColor = cmd::kAlternateRowColour,
    kRemoveAlternateStyle = cmd::kRemoveAlternateStyle,
    kModifyTableView = cmd::kModifyTableView,
    kAddLeadingGrand = cmd::kAddLeadingGrandSummary,
    kAddTrailingGrand = cmd::kAddTrailingGrandSummary,
    kRemoveLeadingGrand = cmd::kRemoveLeadingGrandSummary,
    kRemoveTrailingGrand = cmd::kRemoveTrailingGrandSummary,
    kTableProperties = cmd::kTableProperties,
    kModifyField = cmd::kChangeFieldType,
    kLeadingGroupColor = cmd::kLeadingGroupColour,
    kTrailingGroupColor = cmd::kTrailingGroupColour
};

// Group ids of the indexed commands. They are compared with XIndexedCmd_GroupID, while
// XIndexedCmd_Index gives the item chosen within the group: a value list, a field, a summary slot,
// a colour or a field type.
constexpr uint32_t kSortByValueListGroup = 0x80040000, kAddExistingFieldGroup = 0x80170000,
                   kAddLeadingSummary = 0x800E0000, kAddTrailingSummary = 0x800F0000,
                   kRemoveLeadingSummary = 0x80100000, kRemoveTrailingSummary = 0x80110000,
                   kPartColorGroup = 0x80150000, kAlternateColorGroup = 0x80160000, kFieldTypeGroup = 0x80120000,
                   kLeadingGroupColorGroup = 0x80130000, kTrailingGroupColorGroup = 0x80140000;

// The four summary groups share one enabling rule, so they are tested together through this table.
constexpr uint32_t kSummaryGroups[] = { kAddLeadingSummary, kAddTrailingSummary, kRemoveLeadingSummary,
    kRemoveTrailingSummary };
// The number of leading slots in the summary list, one for each sub-total function number from 0
// to 11. Slots from 12 on hold the summaries that found no place of their own.
constexpr size_t kSummarySlots = 12;

constexpr uint32_t kBuilt[] = { kSortAscending, kSortDescending, kAddLeadingGroup, kAddTrailingGroup,
    kRemoveLeadingGroup, kRemoveTrailingGroup, kHideColumns, kDeleteFields, kCreateNewField, kRemoveFromSort,
    kAddLeadingGrand, kAddTrailingGrand, kRemoveLeadingGrand, kRemoveTrailingGrand, kModifyTableView, kColumnWidth,
    kShowBreakField, kLeaveOutBreakField, kResetTableView, kPartColor, kAlternateRowColor, kRemoveAlternateStyle,
    kTableProperties, kModifyField, kLeadingGroupColor, kTrailingGroupColor };

// "The selection will be cleared. Continue?"
constexpr int16_t kConfirmReset = 4695;

// The progress of the dependency check; the message names the field.
constexpr int32_t kCheckFieldsTask = 148;
constexpr int32_t kDeleteFieldsTask = 0;
// The code DeleteField gives for a field that another one still uses. DeleteFields treats it as
// worth another pass, since the user of the field may itself be deleted in the same run.
constexpr int16_t kFieldHeldElsewhere = 13;

// Strings of list 329. Used here are 1098, the base of a new field's name, and 1701, the progress
// text into which a field's name is put.
Vireo::unistring Res(int16_t index) { return Vireo::DBResource::GetResourceString(329, index); }

// The layout is tested as well as the view style, so callers that get true may use the window's
// layout without a null test.
bool ShowsTable(const TNDocWindow& window)
{
    return window.GetLayout() && window.GetViewStyle() == Vireo::DataEntryView::kTableView;
}

// A window without a layout counts as having no access, so a caller that refuses kNoAccess needs
// no null test before it.
uint8_t LayoutAccess(const TNDocWindow& window)
{
    return window.GetLayout() ? window.GetLayout()->GetLayoutAccess() : uint8_t(Vireo::TNLayout::kNoAccess);
}

// Null when the window has no row set or one of another kind. Callers must test the result before
// they ask for the sort or the row count.
Vireo::TNEngineRowSet* EngineRows(const TNDocWindow& window)
{
    return dynamic_cast<Vireo::TNEngineRowSet*>(window.GetRowSet().get());
}

// Splits a column's full name at the first "::" and looks both halves up in the schema. For
// "Orders::Total" the mark is at 6, so the occurrence is "Orders" and the field name starts at 8,
// "Total". A name without the mark, as the empty new-field column has, comes back with its name
// and nothing resolved.
TableColumnField ResolveColumn(const TNDocWindow& window, const Vireo::unistring& name)
{
    TableColumnField out;
    out.name = name;
    const size_t at = name.find(u"::");
    if (at == Vireo::unistring::npos)
        return out;
    out.occurrence = name.substr(0, at);
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    // Each lookup runs only when the one before gave a key other than 0, so an unknown occurrence
    // or field ends in a field of 0 and valid false.
    const uint64_t alias = schema.FindTableAlias(out.occurrence);
    out.table = alias ? schema.GetAliasTable(alias) : 0;
    out.field = out.table ? schema.FindField(out.table, name.substr(at + 2)) : 0;
    // GetFieldDefinition answers with an error, so the negation means the definition was read.
    // Code that looks at the definition should test valid first.
    out.valid = out.field && !schema.GetFieldDefinition(out.table, out.field, out.definition);
    // Own means reached through the layout's own occurrence. Sorting and deleting act on own
    // fields; a related column, whose occurrence differs, is left out there.
    out.own = out.valid && window.GetLayout() && out.occurrence == window.GetLayout()->GetTableAliasKey();
    return out;
}

// The group part whose row was last chosen, with its break field.
const LayoutPart* SelectedGroupPart(const TNDocWindow& window)
{
    const int16_t index = window.GetSelectedPartIndex();
    // The sign is tested before the cast: -1 as a size_t would be a huge number, and the range
    // test alone would hide that no part was chosen.
    if (!window.GetLayout() || index < 0 || size_t(index) >= window.GetLayout()->GetPartList().Count())
        return nullptr;
    const LayoutPart& part = window.GetLayout()->GetPartList().GetPart(size_t(index));
    const bool group = part.GetType() == LayoutPart::kLeadingSubSummary || part.GetType() == LayoutPart::kTrailingSubSummary;
    // A group part without a break field gives null too, since the callers have nothing to look up
    // or add without its name.
    return group && !part.GetBreakField().empty() ? &part : nullptr;
}

// The part whose row was last chosen.
const LayoutPart* SelectedPart(const TNDocWindow& window)
{
    const int16_t index = window.GetSelectedPartIndex();
    if (!window.GetLayout() || index < 0 || size_t(index) >= window.GetLayout()->GetPartList().Count())
        return nullptr;
    return &window.GetLayout()->GetPartList().GetPart(size_t(index));
}

bool IsBody(const LayoutPart* part) { return part && part->GetType() == LayoutPart::kBody; }

// Whether a colour menu shows the colour: the palette of the menu the
// item is in when it is one, else the palettes themselves.
bool PaletteShows(const TNDocWindow& window, const CMacCmdUI& ui, const Vireo::TNStyle::Color& color)
{
    if (ui.m_pMenu && ColorHandledByMacMenu(ui.m_pMenu->GetNativeMenu(), color))
        return true;
    return ColorHandledByMacMenu(color, window.GetLayout().get());
}

// A colour of the palette menus: the fixed palette, then the theme's
// swatches (white for one without colour); false past both.
bool PaletteColor(const TNDocWindow& window, uint32_t index, Vireo::TNStyle::Color& color)
{
    if (index < uint32_t(IColorPalette::kCount)) {
        color = IColorPalette::ColorForIndex(int(index));
        return true;
    }
    // The index now counts from the first theme swatch: an index equal to the fixed palette's
    // count becomes swatch 0. The theme swatches need the layout, so without one they give false.
    index -= uint32_t(IColorPalette::kCount);
    if (!window.GetLayout() || index >= uint32_t(IColorThemePalette::kCount))
        return false;
    color = IColorThemePalette::ColorForIndex(int(index), *window.GetLayout());
    if (color.none)
        color = { 1, 1, 1, 1, false };
    return true;
}

// The part after "::", or the whole name when there is no mark: "Orders::Total" gives "Total", and
// "Total" stays as it is.
Vireo::unistring FieldPart(const Vireo::unistring& name)
{
    const size_t at = name.find(u"::");
    return at == Vireo::unistring::npos ? name : name.substr(at + 2);
}

// Keeps the order of the selection, which becomes the order of the sort levels. Columns that
// didn't resolve and related columns are dropped, because a bare field key means a field of the
// layout's own table to the callers.
std::vector<uint64_t> FieldKeys(const std::vector<TableColumnField>& fields)
{
    std::vector<uint64_t> keys;
    for (const TableColumnField& f : fields)
        if (f.valid && f.own)
            keys.push_back(f.field);
    return keys;
}

// Draws the window anew with the layout view forced to update; used after a layout was committed
// or given up.
void Refresh(TNDocWindow& window) { TABLE_UpdateWindow(window, true); }

// An open table layout change: given up after an error, else stored.
Vireo::Error FinishLayoutChange(TNDocWindow& window, const Vireo::Error& error)
{
    // The caller must have opened the layout, and must not abort or commit it again afterwards:
    // one of the two has been called by the time this returns.
    if (error) {
        window.AbortTableLayout();
        return error;
    }
    Vireo::Error stored = window.CommitTableLayout();
    Refresh(window);
    return stored;
}

// The colour given, else the one the colour dialog gives for the current
// one; a cancelled dialog gives the open layout up (false).
bool ChooseColor(TNDocWindow& window, const Vireo::TNStyle::Color* given, const Vireo::TNStyle::Color& current,
    Vireo::TNStyle::Color& chosen)
{
    if (given) {
        chosen = *given;
        return true;
    }
    // The dialog works with a packed colour reference, so the current colour is converted on the
    // way in and the chosen one on the way out.
    uint32_t ref = 0;
    if (!XDoColorDialog(StyleColorToColorRef(current), ref)) {
        // The layout is already given up here, so a caller that gets false returns at once and
        // doesn't go on to FinishLayoutChange.
        window.AbortTableLayout();
        Refresh(window);
        return false;
    }
    chosen = ColorRefToStyleColor(ref);
    return true;
}

// The selected fields become the sort: with replace they are the whole
// order, otherwise they go first and the rest of the order follows.
Vireo::Error SortBySelectedFields(TNDocWindow& window, const Vireo::DBSortSpec& current, int16_t order, bool replace,
    uint64_t valueList = 0)
{
    // With no own field in the selection the records keep the sort they have, and that isn't an
    // error.
    const std::vector<uint64_t> fields = FieldKeys(TABLE_GetSelectedFields(window));
    if (fields.empty())
        return {};
    Vireo::DBSortSpec spec;
    // A value list other than 0 takes the place of the order argument: the entry then sorts by the
    // list's own sequence.
    for (uint64_t field : fields)
        spec.AddEntry(valueList ? Vireo::DBSortSpec::Entry(field, Vireo::DBSortSpec::kByValueList, valueList)
                                : Vireo::DBSortSpec::Entry(field, order));
    // A selected field is left out of the old entries, so it can't appear twice. With the order A,
    // B, C and B selected the result is B, A, C. Entries with an alias are kept whatever their
    // field key, as the keys of another table may have the same number.
    if (!replace)
        for (const Vireo::DBSortSpec::Entry& e : current.GetEntries())
            if (e.alias || std::find(fields.begin(), fields.end(), e.field) == fields.end())
                spec.AddEntry(e);
    return window.GetDataEntryModel().SortRecords(spec);
}

// Builds the order again without the selected fields and sorts by what is left. From A, B, C with
// B selected, A and C remain in their order.
Vireo::Error RemoveSelectedFieldsFromSortOrder(TNDocWindow& window, const Vireo::DBSortSpec& current)
{
    const std::vector<uint64_t> fields = FieldKeys(TABLE_GetSelectedFields(window));
    Vireo::DBSortSpec spec;
    for (const Vireo::DBSortSpec::Entry& e : current.GetEntries())
        if (e.alias || std::find(fields.begin(), fields.end(), e.field) == fields.end())
            spec.AddEntry(e);
    // The same count means that no entry was taken out, so the records aren't sorted again for
    // nothing.
    if (spec.GetEntryCount() == current.GetEntryCount())
        return {};
    return window.GetDataEntryModel().SortRecords(spec);
}

// The field's name without its occurrence, as the messages and the script search need it.
Vireo::unistring FieldName(const TableColumnField& f) { return FieldPart(f.name); }

// The window's layout loses the objects of deleted fields.
Vireo::Error RemoveColumnsOf(TNDocWindow& window, const std::vector<TableColumnField>& fields)
{
    if (Vireo::Error e = window.OpenTableLayout())
        return e;
    Vireo::LayoutObjectStore& store = window.GetLayout()->GetObjectStore();
    // The keys are gathered first and the objects removed afterwards. Removing inside the loop
    // would shift the positions the index runs over, and objects would be skipped.
    std::vector<Vireo::LayoutObject::Key> gone;
    for (size_t i = 0; i < store.Count(); ++i) {
        const Vireo::LayoutObject& object = store.GetObjectAt(i);
        if (object.GetKind() != Vireo::LayoutObject::kField)
            continue;
        const Vireo::unistring& name = static_cast<const Vireo::FieldLayoutObject&>(object).GetFieldName();
        // Full names are compared, occurrence included, so a field of the same name seen through
        // another occurrence stays on the layout.
        if (std::any_of(fields.begin(), fields.end(), [&](const TableColumnField& f) { return f.name == name; }))
            gone.push_back(object.GetKey());
    }
    for (Vireo::LayoutObject::Key key : gone)
        store.RemoveObject(key);
    return window.CommitTableLayout();
}

} // namespace

// The first selected field stands for the selection in commands that work on one column. Out is
// left untouched when there is none, and true doesn't mean that the field resolved: callers test
// valid as well.
bool TABLE_GetSelectedField(const TNDocWindow& window, TableColumnField& out)
{
    std::vector<TableColumnField> fields = TABLE_GetSelectedFields(window);
    if (fields.empty())
        return false;
    out = std::move(fields.front());
    return true;
}

std::vector<TableColumnField> TABLE_GetSelectedFields(const TNDocWindow& window)
{
    std::vector<TableColumnField> fields;
    if (!window.GetLayout())
        return fields;
    const Vireo::LayoutObjectStore& store = window.GetLayout()->GetObjectStore();
    // Follows the order of the selection. A key whose object is gone, or is not a field, is passed
    // over. A column whose name didn't resolve stays in the list with valid false.
    for (Vireo::LayoutObject::Key key : window.GetTableColumnSelection()) {
        const Vireo::LayoutObject* object = store.GetObject(key);
        if (object && object->GetKind() == Vireo::LayoutObject::kField)
            fields.push_back(ResolveColumn(window, static_cast<const Vireo::FieldLayoutObject&>(*object).GetFieldName()));
    }
    return fields;
}

// Puts the break field of the chosen group part into that part, or takes it out. It does nothing
// when the part last chosen isn't a group.
Vireo::Error TABLE_ShowBreakField(TNDocWindow& window, bool show)
{
    const LayoutPart* group = SelectedGroupPart(window);
    if (!group)
        return {};
    // Type and field are copied before the layout is opened, since the group pointer leads into
    // the part list as it was before. The layout is then fetched again from the window.
    const LayoutPart::PartType type = group->GetType();
    const Vireo::unistring field = group->GetBreakField();
    if (Vireo::Error e = window.OpenTableLayout())
        return e;
    Vireo::TNLayout& layout = *window.GetLayout();
    if (!show)
        return FinishLayoutChange(window, TableLayoutBuilder::LeaveOutBreakField(layout, type, field));
    // Without a column of the field in the body, the window's default attributes.
    const Vireo::TLayoutObjectAttrs defaults = TABLE_GetDefaultObjAttrs(window);
    return FinishLayoutChange(window, TableLayoutBuilder::AddBreakField(layout, type, field, &defaults));
}

// Tells whether an id belongs to this code. Indexed ids are judged by their group alone, so an
// index past the end of its list is still recognised here and is dealt with by the handler.
bool TABLE_IsTableCommand(uint32_t id)
{
    if (XIndexedCmd_IsIndexed(id)) {
        const uint32_t group = XIndexedCmd_GroupID(id);
        return group == kSortByValueListGroup || group == kAddExistingFieldGroup || group == kPartColorGroup
            || group == kAlternateColorGroup || group == kFieldTypeGroup || group == kLeadingGroupColorGroup
            || group == kTrailingGroupColorGroup
            || std::find(std::begin(kSummaryGroups), std::end(kSummaryGroups), group) != std::end(kSummaryGroups);
    }
    return std::find(std::begin(kBuilt), std::end(kBuilt), id) != std::end(kBuilt);
}

// Appends the full names of the table's fields that have no column, in the order the schema lists
// them. Positions in this list are the indexes of the add-existing-field commands, so a change of
// order here changes which field such a command adds.
void TABLE_GetListOfFieldsNotInTableLayout(const TNDocWindow& window, std::vector<Vireo::unistring>& out)
{
    const auto& layout = window.GetLayout();
    if (!layout || layout->GetTableAliasKey().empty())
        return;
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    const uint64_t alias = schema.FindTableAlias(layout->GetTableAliasKey());
    const uint64_t table = alias ? schema.GetAliasTable(alias) : 0;
    if (!table)
        return;
    std::vector<Vireo::unistring> shown;
    const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    // The cast without a test relies on GetTableColumns giving keys of field objects that exist in
    // the store.
    for (Vireo::LayoutObject::Key key : window.GetTableColumns())
        shown.push_back(static_cast<const Vireo::FieldLayoutObject&>(*store.GetObject(key)).GetFieldName());
    Vireo::DBFieldCatalog fields = schema.GetFieldCatalog(table);
    for (uint64_t field : schema.GetFields(table)) {
        Vireo::unistring name;
        // GetMemberName answers with an error; a field whose name can't be read is left out of the
        // list.
        if (fields.GetMemberName(Vireo::HBAbstractKey::Serial(field), name))
            continue;
        Vireo::unistring full = layout->GetTableAliasKey() + u"::" + name;
        if (std::find(shown.begin(), shown.end(), full) == shown.end())
            out.push_back(std::move(full));
    }
}

// Index is a position in the list of fields without a column, which is built again here. With the
// fields Name, City and Total and a column for Name, the list is City, Total, and index 1 adds
// Total. An index past the end does nothing.
Vireo::Error AddExistingField(TNDocWindow& window, size_t index)
{
    std::vector<Vireo::unistring> fields;
    TABLE_GetListOfFieldsNotInTableLayout(window, fields);
    if (index >= fields.size())
        return {};
    if (Vireo::Error e = window.OpenTableLayout())
        return e;
    // A hidden column of the field comes back; otherwise a new one is added.
    Vireo::LayoutObjectStore& store = window.GetLayout()->GetObjectStore();
    Vireo::LayoutObject::Key hidden = Vireo::LayoutObject::kNoObjectKey;
    for (Vireo::LayoutObject::Key key : TableLayoutBuilder::GetColumns(*window.GetLayout(), true)) {
        const auto& object = static_cast<const Vireo::FieldLayoutObject&>(*store.GetObject(key));
        if (object.GetFieldName() == fields[index] && object.HasFlag(Vireo::LayoutObject::kHiddenInTable))
            hidden = key;
    }
    Vireo::Error error;
    // Clearing the one flag undoes TABLE_HideSelectedColumns and keeps the old object with its
    // other flags. Adding a column instead would leave two objects for the same field.
    if (hidden)
        store.SetFlags(hidden, store.GetObject(hidden)->GetFlags() & ~uint32_t(Vireo::LayoutObject::kHiddenInTable));
    else
        error = TABLE_AddColumn(window, { fields[index] });
    return FinishLayoutChange(window, error);
}

// Lists the summary fields of one field by slot, with 0 for a slot without one. The slot is the
// sub-total function number, and both the add and the remove command use it as their index, so
// this order must stay the same for both.
std::vector<uint64_t> BuildSummaryFieldList(const Vireo::DBSchema& schema, uint64_t table, uint64_t field)
{
    std::vector<uint64_t> slots(kSummarySlots, 0);
    for (uint64_t candidate : schema.GetFields(table)) {
        Vireo::DBFieldDefinition def;
        if (schema.GetFieldDefinition(table, candidate, def) || def.kind != Vireo::DBFieldDefinition::kSummary
            || def.summaryField != field)
            continue;
        const Vireo::DBSummaryDef summary = Vireo::DBSummaryDef::FromWord(def.summaryOp);
        const int function = Vireo::DBSummaryDef::GetSubTotalFunctionFromSummaryInfo(summary.type, summary.options);
        // The first summary of a function takes its slot. If fields 7 and 9 both have function 2,
        // slot 2 holds 7, and 9 is appended as slot 12. Summaries without a function number, below
        // 0, are appended as well. The numbers must stay below kSummarySlots, the size the list
        // starts with.
        if (function >= 0 && !slots[size_t(function)])
            slots[size_t(function)] = candidate;
        else
            slots.push_back(candidate);
    }
    return slots;
}

namespace {

// Names the summary through the occurrence of the column it belongs to, so that it is reached by
// the same way as the column's own field.
Vireo::unistring SummaryFieldName(TNDocWindow& window, const TableColumnField& column, uint64_t summary)
{
    Vireo::unistring name;
    window.GetFileUser().GetSchema().GetFieldCatalog(column.table).GetMemberName(Vireo::HBAbstractKey::Serial(summary), name);
    return column.occurrence + u"::" + name;
}

}

// Shows a summary of the selected column in the leading or trailing grand summary part. When the
// slot has no summary field yet, one is created and stored in the schema first; after that the
// layout is changed.
Vireo::Error TABLE_AddSummaryField(TNDocWindow& window, size_t slot, bool leading)
{
    TableColumnField column;
    if (!TABLE_GetSelectedField(window, column) || !column.valid)
        return {};
    Vireo::DBSchema& engine = window.GetFileUser().GetSchema();
    std::vector<uint64_t> slots = BuildSummaryFieldList(engine, column.table, column.field);
    if (slot >= slots.size())
        return {};
    uint8_t type = 0, options = 0;
    // Runs for an empty slot whose number is a known function. An appended slot, 12 or above,
    // already holds a field key, so nothing is created for it.
    if (!slots[slot] && Vireo::DBSummaryDef::GetSummaryInfoFromSubTotalFunction(int(slot), type, options)) {
        // The record being edited is committed before the schema is opened for change. The steps
        // after it run only while there is no error, and an error from one of them leads to the
        // abort below.
        TNError error = window.GetDataEntryModel().CommitRecord();
        Vireo::DBSchema schema(engine.GetFile());
        if (!error)
            error = schema.Open();
        if (!error)
            error = CreateSummaryField(schema, column.table, column.field, type, options, {}, slots[slot]);
        if (!error)
            error = schema.Commit();
        if (error) {
            schema.Abort();
            return error;
        }
    }
    // The slot is still 0 when its number stands for no function; then there is nothing to show.
    if (!slots[slot] || window.OpenTableLayout())
        return {};
    const LayoutPart::PartType part = leading ? LayoutPart::kLeadingGrandSummary : LayoutPart::kTrailingGrandSummary;
    // The part comes first, since the summary is placed in it. Both steps share one open layout,
    // so if the second fails the new part is given up too.
    Vireo::Error error = TableLayoutBuilder::AddGrandSummaryPart(*window.GetLayout(), part);
    if (!error)
        error = TableLayoutBuilder::AddSummaryField(*window.GetLayout(), SummaryFieldName(window, column, slots[slot]),
            column.name, leading);
    return FinishLayoutChange(window, error);
}

// Takes the summary off the layout and leaves the field itself in the schema, so a later
// TABLE_AddSummaryField finds it in its slot and creates no second one.
Vireo::Error TABLE_RemoveSummaryField(TNDocWindow& window, size_t slot, bool leading)
{
    TableColumnField column;
    if (!TABLE_GetSelectedField(window, column) || !column.valid)
        return {};
    const std::vector<uint64_t> slots = BuildSummaryFieldList(window.GetFileUser().GetSchema(), column.table, column.field);
    if (slot >= slots.size() || !slots[slot] || window.OpenTableLayout())
        return {};
    Vireo::Error error
        = TableLayoutBuilder::RemoveSummaryField(*window.GetLayout(), SummaryFieldName(window, column, slots[slot]), leading);
    return FinishLayoutChange(window, error);
}

// The index counts the value lists in the order they were created, so index 2 is the third list
// the iterator gives. The menu must offer them in that order. The selected fields replace the
// whole sort, and an index past the last list does nothing.
Vireo::Error TABLE_SortColumnsByValueListID(TNDocWindow& window, const Vireo::DBSortSpec& sort, size_t index)
{
    auto it = window.GetFileUser().GetSchema().GetValueListCatalog().MakeIterator(Vireo::DBCatalog::kByCreation);
    Vireo::HBAbstractKey key;
    for (size_t n = 0; it->Next(key); ++n)
        if (n == index)
            return SortBySelectedFields(window, sort, Vireo::DBSortSpec::kAscending, true, key.GetSerialKeyValue());
    return {};
}

// Fills the chosen part, or its alternate rows, with the colour given or with one picked in the
// dialog when color is null.
Vireo::Error TABLE_SetPartColor(TNDocWindow& window, bool alternate, const Vireo::TNStyle::Color* color)
{
    const int16_t index = window.GetSelectedPartIndex();
    if (!SelectedPart(window))
        return {};
    if (Vireo::Error e = TABLE_LeaveAndOpenLayout(window, alternate ? kAlternateRowColor : kPartColor))
        return e;
    // The part is fetched again by its index, because the check above looked at the layout before
    // it was opened for change.
    LayoutPart& part = window.GetLayout()->GetPartList().GetPart(size_t(index));
    Vireo::ObjectStyle& style = alternate ? part.GetAlternateStyle() : part.GetStyle();
    Vireo::TNStyle::Color chosen;
    // ChooseColor has already aborted the layout when it gives false, so the function only answers
    // kCancelled.
    if (!ChooseColor(window, color, LayoutPart::GetFillColor(style), chosen))
        return Vireo::Error(Vireo::DBErr::kCancelled);
    LayoutPart::SetFillColor(style, chosen);
    // A colour for alternate rows also switches alternate styling on, so that picking one is
    // enough to use it.
    if (alternate)
        part.SetUseAltStyling(true);
    return FinishLayoutChange(window, {});
}

// Colours the group part that belongs to the selected column. The column's name is the key, and
// not the part last chosen, as it is in TABLE_SetPartColor.
Vireo::Error TABLE_SetGroupColor(TNDocWindow& window, bool leading, const Vireo::TNStyle::Color* color)
{
    TableColumnField f;
    if (!TABLE_GetSelectedField(window, f) || f.name.empty()
        || TABLE_LeaveAndOpenLayout(window, leading ? kLeadingGroupColor : kTrailingGroupColor))
        return {};
    Vireo::TNLayout& layout = *window.GetLayout();
    Vireo::TNStyle::Color chosen;
    if (!ChooseColor(window, color, TableLayoutBuilder::GetGroupFillColor(layout, f.name, leading), chosen))
        return Vireo::Error(Vireo::DBErr::kCancelled);
    return FinishLayoutChange(window, TableLayoutBuilder::SetGroupFillColor(layout, f.name, chosen, leading));
}

// Switches alternate styling off for the body. The colour in the alternate style isn't changed
// here; setting a colour again switches the styling back on.
Vireo::Error TABLE_RemoveAlternateStyle(TNDocWindow& window)
{
    const int16_t index = window.GetSelectedPartIndex();
    if (!IsBody(SelectedPart(window)))
        return {};
    if (Vireo::Error e = TABLE_LeaveAndOpenLayout(window, kRemoveAlternateStyle))
        return e;
    window.GetLayout()->GetPartList().GetPart(size_t(index)).SetUseAltStyling(false);
    return FinishLayoutChange(window, {});
}

// For the two sort commands one sortable column is enough: with a picture column and a text column
// selected the answer is true. For kRemoveFromSort a selected own field must be in the current
// sort. Find mode, or a window without records, switches them all off.
bool TABLE_CanEnableSortCommands(const TNDocWindow& window, uint32_t id)
{
    if (window.GetUserMode() == Vireo::DataEntryView::kFindMode)
        return false;
    const Vireo::TNEngineRowSet* rows = EngineRows(window);
    if (!rows || rows->GetRowCount() == 0)
        return false;
    const Vireo::DBSortSpec& sort = rows->GetDBRowSet().GetSortSpec();
    const std::vector<TableColumnField> fields = TABLE_GetSelectedFields(window);
    // Without a selected column the commands would do nothing.
    if (fields.empty())
        return false;
    bool answer = true;
    for (const TableColumnField& f : fields) {
        if (!f.valid || f.definition.kind == Vireo::DBFieldDefinition::kSummary
            || f.definition.dataType == Vireo::DBDataType::kContainer) {
            // Summaries, containers and unresolved fields can't be sorted by, but a later column
            // may still answer for the selection, so the walk goes on.
            answer = false;
            continue;
        }
        if (id != kRemoveFromSort)
            return true;
        // FindEntryLevel gives 0 for a field that isn't in the sort. A related field counts as
        // absent, since its key belongs to another table.
        answer = f.own && sort.FindEntryLevel(f.field) != 0;
        if (answer)
            break;
    }
    return answer;
}

// Goes from the indexed groups and the colours, through the commands that need no selected field,
// to those that do. An id that reaches the end without a rule is off. The check marks of the
// colour items are set along the way.
bool TABLE_IsCommandAvaliable(const TNDocWindow& window, CMacCmdUI& ui)
{
    const uint32_t id = ui.m_nID;
    const bool table = ShowsTable(window);
    // The layout changes need the right to change it; without one, or
    // where a command would find nothing to do, it is off.
    const bool changes = window.CanChangeTableColumns();
    if (XIndexedCmd_GroupID(id) == kSortByValueListGroup) {
        const Vireo::TNEngineRowSet* rows = EngineRows(window);
        return window.GetUserMode() != Vireo::DataEntryView::kFindMode && rows && rows->GetRowCount() > 0;
    }
    if (XIndexedCmd_GroupID(id) == kAddExistingFieldGroup)
        return changes;
    if (std::find(std::begin(kSummaryGroups), std::end(kSummaryGroups), XIndexedCmd_GroupID(id)) != std::end(kSummaryGroups)) {
        TableColumnField f;
        return changes && TABLE_GetSelectedField(window, f);
    }
    // Plain ids get group 0, so the tests on group below can't match them by chance.
    const uint32_t group = XIndexedCmd_IsIndexed(id) ? XIndexedCmd_GroupID(id) : 0;
    const LayoutPart* part = SelectedPart(window);
    if (id == kPartColor || group == kPartColorGroup) {
        // The body and the parts the table colours; with one body for the
        // layout and its table, the body's colour can always be changed.
        if (!table || !changes || !part || (!IsBody(part) && !(part->GetFlags() & LayoutPart::kTableFill)))
            return false;
        // The plain item is the one that opens the colour dialog. It is checked when no palette
        // item shows the current colour, so the mark always tells where the colour came from.
        if (id == kPartColor)
            ui.SetCheck(PaletteShows(window, ui, LayoutPart::GetFillColor(part->GetStyle())) ? 0 : 1);
        return true;
    }
    if (id == kAlternateRowColor || group == kAlternateColorGroup) {
        if (!table || !changes || !IsBody(part))
            return false;
        Vireo::TNStyle::Color alternate = Vireo::TNStyle::kNoColor;
        // The colour starts as none and is filled in by the call; the answer of the call itself
        // isn't needed for the check mark.
        TableLayoutBuilder::DoesBodyPartHaveAlternateBackgroundColor(*window.GetLayout(), &alternate);
        if (id == kAlternateRowColor)
            ui.SetCheck(PaletteShows(window, ui, alternate) ? 0 : 1);
        return true;
    }
    if (id == kLeadingGroupColor || id == kTrailingGroupColor || group == kLeadingGroupColorGroup
        || group == kTrailingGroupColorGroup) {
        TableColumnField f;
        if (!TABLE_GetSelectedField(window, f))
            return false;
        const bool leading = id == kLeadingGroupColor || group == kLeadingGroupColorGroup;
        if (!XIndexedCmd_IsIndexed(id))
            ui.SetCheck(PaletteShows(window, ui, TableLayoutBuilder::GetGroupFillColor(*window.GetLayout(), f.name, leading))
                    ? 0 : 1);
        // The group must be showing, which takes a sort by its field, and must have a fill of the
        // table's own. DoesGroupExist reports the second through noOwnFill.
        bool noOwnFill = false;
        return changes && DoesGroupExist(window, f, leading, &noOwnFill) && !noOwnFill;
    }
    if (id == kRemoveAlternateStyle)
        return table && changes && IsBody(part) && TableLayoutBuilder::DoesBodyPartHaveAlternateBackgroundColor(*window.GetLayout());
    if (id == kModifyField || group == kFieldTypeGroup) {
        TableColumnField f;
        // Changing a type works on one own field, so two or more selected columns switch it off.
        // It needs access to the schema, while the right to change the layout plays no part.
        if (!TABLE_GetSelectedField(window, f) || !f.valid || !f.own || !window.GetFileUser().HasGlobalAccess()
            || window.GetSelectedTableColumns().size() >= 2)
            return false;
        if (id == kModifyField)
            return true;
        // The kind starts at 0 and still is 0 after the call when the index stands for no type;
        // such an item stays off.
        Vireo::DBField::FieldType kind = 0;
        Vireo::DBDataType type {};
        GetDataTypeFromIndex(FIELDTYPEINDEX(XIndexedCmd_Index(id)), kind, type);
        return kind != 0;
    }
    switch (id) {
    case kCreateNewField:
    case kModifyTableView:
    case kResetTableView:
    case kTableProperties:
        return table;
    case kColumnWidth:
        return table && window.CanResizeTableColumns() && !window.GetSelectedTableColumns().empty();
    case kShowBreakField:
    case kLeaveOutBreakField: {
        // The break field has to resolve in the schema, as a part may name a field that can't be
        // found.
        const LayoutPart* group = SelectedGroupPart(window);
        return table && changes && group && ResolveColumn(window, group->GetBreakField()).valid;
    }
    case kHideColumns:
        return table && changes && !window.GetSelectedTableColumns().empty();
    case kSortAscending:
    case kSortDescending:
    case kRemoveFromSort:
        return TABLE_CanEnableSortCommands(window, id);
    default:
        break;
    }
    TableColumnField f;
    // Deleting needs access to the schema and not the right to change the layout, so it is
    // answered here also when changes is false. The other commands below are off in that case.
    if (!TABLE_GetSelectedField(window, f) || !changes)
        return id == kDeleteFields && f.valid && f.own && window.GetFileUser().HasGlobalAccess();
    const Vireo::LayoutPartList& parts = window.GetLayout()->GetPartList();
    auto has = [&](LayoutPart::PartType type, const Vireo::unistring& key) {
        return TableLayoutBuilder::FindPart(parts, type, key, false) >= 0;
    };
    switch (id) {
    case kAddLeadingGroup:
    case kAddTrailingGroup:
        // A group needs a stored or calculated value that can differ between records, so
        // summaries, containers and global fields are refused. A part that already exists for the
        // field switches the add command off and the remove command on.
        return f.valid
            && (f.definition.kind == Vireo::DBFieldDefinition::kNormal
                || f.definition.kind == Vireo::DBFieldDefinition::kCalculation)
            && f.definition.dataType != Vireo::DBDataType::kContainer
            && !(f.definition.options & Vireo::DBFieldDefinition::kGlobal)
            && !has(id == kAddLeadingGroup ? LayoutPart::kLeadingSubSummary : LayoutPart::kTrailingSubSummary, f.name);
    case kRemoveLeadingGroup:
    case kRemoveTrailingGroup:
        return has(id == kRemoveLeadingGroup ? LayoutPart::kLeadingSubSummary : LayoutPart::kTrailingSubSummary, f.name);
    case kAddLeadingGrand:
    case kAddTrailingGrand:
        return f.valid && !DoesGrandSummaryExist(window, id == kAddLeadingGrand);
    case kRemoveLeadingGrand:
    case kRemoveTrailingGrand:
        return DoesGrandSummaryExist(window, id == kRemoveLeadingGrand);
    case kDeleteFields:
        return f.valid && f.own && window.GetFileUser().HasGlobalAccess();
    default:
        return false;
    }
}

// Adds or removes the group part of the selected column. The layout is stored before any sorting,
// so a sort that fails leaves the new part in place.
Vireo::Error TABLE_DoAddRemoveGroupsBy(TNDocWindow& window, Vireo::DBSortSpec& sort, bool add, LayoutPart::PartType type)
{
    if (window.OpenTableLayout())
        return {};
    TableColumnField f;
    // The layout is open by now, so leaving without a field has to abort it.
    if (!TABLE_GetSelectedField(window, f) || f.name.empty()) {
        window.AbortTableLayout();
        Refresh(window);
        return {};
    }
    Vireo::Error error = add ? TableLayoutBuilder::AddPart(*window.GetLayout(), type, f.name)
                             : TableLayoutBuilder::RemovePart(*window.GetLayout(), type, f.name);
    if (error) {
        window.AbortTableLayout();
        return error;
    }
    if (Vireo::Error e = window.CommitTableLayout())
        return e;
    Refresh(window);
    // Removing a group leaves the records in the order they have.
    if (!add)
        return {};
    const Vireo::TNEngineRowSet* rows = EngineRows(window);
    // When the records aren't sorted, an order left over in the spec must not come back as further
    // levels.
    if (!rows || !rows->GetDBRowSet().IsSorted())
        sort = {};
    // A group shows only while the records are sorted by its field, so that field goes first.
    // Grouping by Region with the sort City, Name gives Region, City, Name.
    return SortBySelectedFields(window, sort, Vireo::DBSortSpec::kAscending, false);
}

// A grand summary covers all rows and has no break field, hence the empty key. No selected column
// is needed, in contrast to the group parts.
Vireo::Error TABLE_DoAddRemoveGrandSummaries(TNDocWindow& window, bool add, LayoutPart::PartType type)
{
    if (window.OpenTableLayout()) {
        Refresh(window);
        return {};
    }
    Vireo::Error error = add ? TableLayoutBuilder::AddPart(*window.GetLayout(), type, {})
                             : TableLayoutBuilder::RemovePart(*window.GetLayout(), type, {});
    return FinishLayoutChange(window, error);
}

// True for a group that is in effect: its part exists, isn't hidden in the table view, and the
// records are sorted by its field. The part alone isn't enough. NoOwnFill may be null; it is set
// to false first, and gets its real value once a visible part was found.
bool DoesGroupExist(const TNDocWindow& window, const TableColumnField& field, bool leading, bool* noOwnFill)
{
    if (noOwnFill)
        *noOwnFill = false;
    if (!window.GetLayout())
        return false;
    const Vireo::LayoutPartList& parts = window.GetLayout()->GetPartList();
    const int at = TableLayoutBuilder::FindPart(parts,
        leading ? LayoutPart::kLeadingSubSummary : LayoutPart::kTrailingSubSummary, field.name);
    if (at < 0 || (parts.GetPart(size_t(at)).GetFlags() & LayoutPart::kHiddenInTableView))
        return false;
    const Vireo::TNEngineRowSet* rows = EngineRows(window);
    const bool sorted = rows && rows->GetDBRowSet().IsSorted() && field.own
        && rows->GetDBRowSet().GetSortSpec().FindEntryLevel(field.field) != 0;
    if (noOwnFill)
        *noOwnFill = !(parts.GetPart(size_t(at)).GetFlags() & LayoutPart::kTableFill);
    return sorted;
}

// No sort is asked for here, unlike in DoesGroupExist: the part on the layout is enough.
bool DoesGrandSummaryExist(const TNDocWindow& window, bool leading)
{
    return window.GetLayout()
        && TableLayoutBuilder::FindPart(window.GetLayout()->GetPartList(),
               leading ? LayoutPart::kLeadingGrandSummary : LayoutPart::kTrailingGrandSummary, {}, false)
        >= 0;
}

// An empty selection returns early and spares the redraw. Callers that want to restore the
// selection must copy it first.
void TABLE_ClearAllSelections(TNDocWindow& window)
{
    if (window.GetTableColumnSelection().empty())
        return;
    window.ClearTableColumnSelection();
    window.InvalTableColumnHeaders();
    Refresh(window);
}

// Brings the window up to date after its layout changed: embedded objects are released, scroll
// bars adjusted, the controllers told, and the layout view rebuilt last.
void TABLE_UpdateWindow(TNDocWindow& window, bool force)
{
    // A counter and not a flag, so nested use works. It has to go down again right after the
    // release, or updates would stay held back.
    ++gSuppressUpdates;
    Vireo::ELOManager::Release(window, 0);
    --gSuppressUpdates;
    window.GetControlMgr().AdjustScrollBars();
    if (DocWinControllerMac* controller = window.GetWindowController())
        controller->WindowViewChangeNotification(false);
    if (DocViewController* doc = window.GetDocViewController())
        doc->LayoutViewNeedsUpdate(force);
    window.RebuildLayoutViewIfNeeded();
}

// Finds the next column with an empty field name, the one for a new field, or gives -1. An index
// outside the columns gives -1 as well.
int TABLE_ColumnHeaderTabStop(const TableViewHeaderDesc& desc, int index, bool backwards)
{
    const int count = int(desc.GetCount());
    if (index < 0 || index >= count)
        return -1;
    const int step = backwards ? -1 : 1;
    // Once round at most: before the first column the walk goes on at the
    // one before the last, past the last it stops.
    int at = index + step;
    for (int visited = 0; at < count && visited < count; ++visited, at += step) {
        // With 5 columns, going back from column 0 makes at -1, which becomes 3. With a single
        // column 1 - 2 is below 0, so there is nowhere to go.
        if (at < 0 && (at = count - 2) < 0)
            return -1;
        if (desc[size_t(at)]->fieldName.empty())
            return at;
    }
    return -1;
}

// Leaves the header being edited and, when the walk reaches the new-field column, creates a field
// there. Index counts only while no header is active.
void TABLE_ColumnHeaderTabKeyDown(TNDocWindow& window, int index, bool backwards)
{
    if (const ActiveColumnHeaderInfo& info = window.GetActiveColumnHeaderInfo(); info.IsActive()) {
        // Read before the header is left, since leaving it clears the info. When the typed name is
        // refused the header stays active and the tab goes nowhere.
        index = info.GetColumnIndex();
        if (TABLE_ExitColumnHeader(window, true))
            return;
    }
    TableViewHeaderDesc desc;
    window.GetTableViewHeaderDesc(desc);
    const int stop = TABLE_ColumnHeaderTabStop(desc, index, backwards);
    TABLE_ClearAllSelections(window);
    if (stop >= 0)
        TNError::HandleError(TABLE_CreateNewFieldColumnHeaderClicked(window));
}

// Lets a header be entered for the one field that TABLE_CreateNewFieldColumnHeaderClicked has just
// recorded.
bool TABLE_CanEnterColumnHeader(const TNDocWindow& window, const Vireo::DBFieldSpec& spec)
{
    const ActiveColumnHeaderInfo& info = window.GetActiveColumnHeaderInfo();
    return info.ShouldEnterNewField() && info.GetFieldSpec() == spec;
}

// Reads the name from the schema by the field recorded in the active header's info, so it is the
// stored name and not the typed text. If it can't be read the result stays empty.
Vireo::unistring TABLE_ColumnHeaderFieldName(const TNDocWindow& window)
{
    const Vireo::DBFieldSpec& spec = window.GetActiveColumnHeaderInfo().GetFieldSpec();
    Vireo::TNFileUser& user = window.GetFileUser();
    Vireo::unistring name;
    (void)Vireo::DBField(user, user.GetSchema().GetAliasTable(spec.alias), Vireo::HBAbstractKey::Serial(spec.field))
        .GetName(name);
    return name;
}

namespace {

// Field objects naming the field through an occurrence of its table take
// its new name; true when the layout had one.
bool RenameFieldOnLayout(Vireo::TNLayout& layout, const Vireo::DBSchema& schema, uint64_t table,
    const Vireo::unistring& from, const Vireo::unistring& to)
{
    Vireo::LayoutObjectStore& store = layout.GetObjectStore();
    bool renamed = false;
    for (size_t i = 0; i < store.Count(); ++i) {
        // The cast gives null for objects that aren't fields; their name is then empty, has no
        // "::" and is passed over.
        auto* field = dynamic_cast<Vireo::FieldLayoutObject*>(store.GetObject(store.GetObjectAt(i).GetKey()));
        const Vireo::unistring name = field ? field->GetFieldName() : Vireo::unistring();
        const size_t at = name.find(u"::");
        // The occurrence is resolved to its table, so columns seen through a second occurrence of
        // the same table are renamed as well, while a field of the same name in another table is
        // left alone.
        if (at == Vireo::unistring::npos || name.substr(at + 2) != from
            || schema.GetAliasTable(schema.FindTableAlias(name.substr(0, at))) != table)
            continue;
        // The occurrence and the "::" are kept: "Orders::Total" renamed to "Sum" becomes
        // "Orders::Sum".
        field->SetFieldName(name.substr(0, at + 2) + to);
        renamed = true;
    }
    return renamed;
}

// The field takes the name in the schema and on the layouts, together or
// not at all.
Vireo::Error RenameColumnField(TNDocWindow& window, Vireo::DBSchema& schema, const Vireo::DBFieldSpec& spec,
    const Vireo::unistring& from, const Vireo::unistring& to)
{
    Vireo::TNFileUser& user = window.GetFileUser();
    if (Vireo::Error e = ChangeFieldName(schema, user, spec, to))
        return e;
    const uint64_t table = schema.GetAliasTable(spec.alias);
    std::vector<std::pair<Vireo::RefCountedObjPtr<Vireo::TNLayout>, Vireo::TNLayout>> before;
    Vireo::TNLayoutCatalog& catalog = user.GetLayoutCatalog();
    // Layout numbers start at 1. A copy of the layout is made before the renaming, and is kept
    // only for a layout in which something was renamed.
    for (int i = 1; i <= int(catalog.Count()); ++i)
        if (auto layout = catalog.GetLayout(catalog.GetLayoutKey(i))) {
            Vireo::TNLayout was = *layout;
            if (RenameFieldOnLayout(*layout, user.GetSchema(), table, from, to))
                before.emplace_back(layout, std::move(was));
        }
    Vireo::Error error = schema.Commit();
    if (!error && !before.empty())
        error = user.SaveSolution();
    if (error) {
        // Puts the copies back, so the layouts in memory carry the old name again. The caller
        // aborts the schema.
        for (auto& [layout, was] : before)
            *layout = was;
        return error;
    }
    // The window's own copy of its layout, which the stored one replaced.
    if (window.GetLayout())
        RenameFieldOnLayout(*window.GetLayout(), user.GetSchema(), table, from, to);
    return {};
}

}

// Ends the editing of a column title. With commit the typed name becomes the field's name, without
// it the text is dropped. When no header text is active there is nothing to do, and that isn't an
// error, so callers may call it at any time.
Vireo::Error TABLE_ExitColumnHeader(TNDocWindow& window, bool commit)
{
    ActiveObject* active = BRWS_GetActive(window);
    if (!active || !active->IsColumnHeaderText())
        return {};
    ActiveColumnHeaderInfo& info = window.GetActiveColumnHeaderInfo();
    // Input still being composed is finished first, so that the text read next is complete.
    active->FinishInput();
    Vireo::unistring typed = active->GetText() ? active->GetText()->GetString() : Vireo::unistring();
    CleanName(typed);
    Vireo::Error error;
    const Vireo::unistring current = TABLE_ColumnHeaderFieldName(window);
    // An unchanged name needs no schema change. An empty one isn't passed over: it goes to the
    // renaming like another name and gets its answer there.
    if (commit && (typed.empty() || typed != current)) {
        // The pending schema is kept with the header's info, so a second try after a refused name
        // uses the same one and opens it again if needed.
        if (!info.GetPendingSchema())
            info.SetPendingSchema(std::make_unique<Vireo::DBSchema>(window.GetFileUser().GetFile()));
        Vireo::DBSchema& schema = *info.GetPendingSchema();
        // Opened here: the edited header is the window's active object, which
        // committing the windows' records would leave.
        if (!schema.IsOpen())
            if (Vireo::Error e = schema.Open()) {
                info.SetPendingSchema(nullptr);
                TNError::HandleError(e);
                return e;
            }
        error = RenameColumnField(window, schema, info.GetFieldSpec(), current, typed);
        if (error) {
            // The header stays edited for another name.
            schema.Abort();
            TNError::HandleError(error);
            return error;
        }
    }
    // Reached when the name was stored or didn't need to be. From here the header is no longer the
    // active one.
    info.Clear();
    active->ExitColumnHeaderText();
    // If the header is already on its way out, the exit has been started elsewhere and must not be
    // started a second time.
    if (!active->IsLeavingColumnHeader())
        error = window.GetDataEntryModel().ExitObject(true);
    window.InvalTableColumnHeaders();
    Refresh(window);
    TNError::HandleError(error);
    return error;
}

// Enter and Return store the name, Escape drops it, and Tab moves on to the new-field column.
// Other keys go to the text. The answer is true throughout, so a key typed in a header isn't
// handled again as something else.
bool TABLE_ColumnHeaderKeyDown(TNDocWindow& window, const CMacKeyDownEvent& event)
{
    switch (XGetKeyDownType(event)) {
    case kXKeyEnter:
    case kXKeyReturn:
        TABLE_ExitColumnHeader(window, true);
        break;
    case kXKeyEscape:
        TABLE_ExitColumnHeader(window, false);
        break;
    case kXKeyTab:
        TABLE_ColumnHeaderTabKeyDown(window, window.GetActiveColumnHeaderInfo().GetColumnIndex(), event.IsShiftKeyDown());
        break;
    default:
        if (ActiveObject* active = BRWS_GetActive(window))
            active->DoTextKeyDown(event);
        break;
    }
    return true;
}

// The way into a layout change while something may be edited: what is active is left first, then
// the layout is opened. On success the caller has an open layout and must commit or abort it.
Vireo::Error TABLE_LeaveAndOpenLayout(TNDocWindow& window, uint32_t command)
{
    // Left through the data-entry model, whose exit trigger may hold the
    // leave back; what was typed is kept.
    if (Vireo::Error e = window.GetDataEntryModel().ExitObject(true))
        return UserCommandEvent::QueueIfDeferred(&window, e, command) ? Vireo::Error(Vireo::DBErr::kCancelled) : e;
    return window.OpenTableLayout();
}

// The dialog edits the open layout directly, so OK means commit and another answer means abort.
void TABLE_EditProperties(TNDocWindow& window)
{
    if (!window.GetLayout())
        return;
    // Copied before the active object is left and the layout opened, so that the same columns can
    // be selected again after a cancel.
    const std::vector<Vireo::LayoutObject::Key> columns = window.GetSelectedTableColumns();
    if (TNError error = TABLE_LeaveAndOpenLayout(window, kTableProperties)) {
        TNError::HandleError(error);
        return;
    }
    CTablePropertiesDlog dialog(window, *window.GetLayout());
    if (dialog.DoModal() == 1) {
        window.CommitTableLayout();
        if (DocWinControllerMac* controller = window.GetWindowController())
            controller->WindowViewChangeNotification(false);
        Refresh(window);
        return;
    }
    window.AbortTableLayout();
    for (Vireo::LayoutObject::Key key : columns)
        window.SelectTableColumn(key, true);
    Refresh(window);
}

// Hides columns with a flag and removes nothing. The object keeps its place and attributes, and
// AddExistingField can bring it back by clearing the flag.
void TABLE_HideSelectedColumns(TNDocWindow& window)
{
    if (LayoutAccess(window) <= Vireo::TNLayout::kNoAccess)
        return;
    TNError error = TABLE_LeaveAndOpenLayout(window, kHideColumns);
    if (!error) {
        Vireo::LayoutObjectStore& store = window.GetLayout()->GetObjectStore();
        for (Vireo::LayoutObject::Key key : window.GetSelectedTableColumns())
            store.SetFlags(key, store.GetObject(key)->GetFlags() | Vireo::LayoutObject::kHiddenInTable);
        // The columns just hidden must not stay selected, or the next command would work on
        // columns that can't be seen.
        window.ClearTableColumnSelection();
        error = window.CommitTableLayout();
        Refresh(window);
    }
    TNError::HandleError(error);
}

Vireo::Error TABLE_ResetTableView(TNDocWindow& window)
{
    // The selection is copied, cleared while the question is asked, and put back if the answer
    // isn't 1. The layout is opened only after the answer, so a refusal has nothing to undo there.
    const std::vector<Vireo::LayoutObject::Key> selection = window.GetTableColumnSelection();
    TABLE_ClearAllSelections(window);
    if (TNError::ConfirmAlert(TNError(Vireo::Error(kConfirmReset))) != 1) {
        for (Vireo::LayoutObject::Key key : selection)
            window.SelectTableColumn(key, true);
        Refresh(window);
        return {};
    }
    if (Vireo::Error e = window.OpenTableLayout())
        return e;
    TableLayoutBuilder::ClearTableLayout(*window.GetLayout());
    const Vireo::Error error = window.CommitTableLayout();
    if (!error)
        window.ClearTableColumnSelection();
    Refresh(window);
    return error;
}

// The caller must have opened the layout, and commits or aborts it itself. This lets
// CreateNewField and AddExistingField join the new column with their other steps.
Vireo::Error TABLE_AddColumn(TNDocWindow& window, const std::vector<Vireo::unistring>& fields)
{
    if (!window.IsLayoutOpen())
        return Vireo::Error(Vireo::DBErr::kUnsupported);
    Vireo::TNLayout& layout = *window.GetLayout();
    // Flags of 0 mean that none were set yet. The defaults are put in first, since storing the
    // added bit alone would make the flags look set and lose the defaults.
    const uint32_t flags = layout.GetLayoutFlags() ? layout.GetLayoutFlags() : Vireo::TNLayout::kDefaultLayoutFlags;
    layout.SetLayoutFlags(flags | Vireo::TNLayout::kTableColumnsAdded, false);
    return TableLayoutBuilder::AddColumns(layout, fields, TableLayoutBuilder::kNewColumnWidth);
}

// Adds the narrow column without a field name that stands for a new field. The empty name is what
// TABLE_ColumnHeaderTabStop looks for.
Vireo::Error TABLE_AddEmptyColumn(Vireo::TNLayout& layout, Vireo::DBFile& file)
{
    constexpr int16_t kEmptyColumnWidth = 16;
    Vireo::TLayoutObjectAttrs attrs;
    LAY_InitObjectAttrs(layout, file, attrs);
    std::vector<Vireo::LayoutObject::Key> added;
    // The loading state is switched on for this call and put back before the error is tested, so a
    // failure doesn't leave the layout in it.
    const bool loading = layout.GetLoadTableLayout();
    layout.SetLoadTableLayout(true);
    const Vireo::Error e = TableLayoutBuilder::AddColumns(layout, { Vireo::unistring() }, kEmptyColumnWidth, &added, &attrs);
    layout.SetLoadTableLayout(loading);
    if (e)
        return e;
    Vireo::LayoutObjectStore& store = layout.GetObjectStore();
    // The list of added keys has a first entry only after a success, so the error has to be
    // handled before this.
    store.SetFlags(added.front(), store.GetObject(added.front())->GetFlags() | Vireo::LayoutObject::kNewFieldColumn);
    return {};
}

// The number is the width TABLE_AddEmptyColumn gives the column, so the two have to be changed
// together. A wider column has room for a title.
bool TABLE_ShowCreateNewFieldColumnHeaderAsIcon(const Vireo::TNLayout& layout)
{
    return layout.GetCreateNewFieldColumnWidth() == 16;
}

// Creates a text field in the layout's table, with a column for it if addColumn is set. Spec is
// filled in once the schema is stored and is left alone on an error before that. Without a layout
// or table it does nothing and reports no error, so spec stays as it came.
Vireo::Error CreateNewField(TNDocWindow& window, Vireo::DBFieldSpec& spec, bool addColumn)
{
    const auto& layout = window.GetLayout();
    if (!layout || layout->GetTableAliasKey().empty())
        return {};
    Vireo::DBSchema& engine = window.GetFileUser().GetSchema();
    const uint64_t alias = engine.FindTableAlias(layout->GetTableAliasKey());
    const uint64_t table = alias ? engine.GetAliasTable(alias) : 0;
    if (!table)
        return {};
    TNError error = window.GetDataEntryModel().CommitRecord();
    Vireo::DBSchema schema(engine.GetFile());
    if (!error)
        error = schema.Open();
    Vireo::unistring name;
    uint64_t field = 0;
    if (!error) {
        const Vireo::unistring base = Res(1098);
        Vireo::DBFieldDefinition def;
        def.dataType = Vireo::DBDataType::kText;
        // The number starts after the count of fields. With 4 fields the first try is 5, and while
        // the name is in use 6, 7 and so on follow, up to 104.
        const size_t number = schema.GetFields(table).size() + 1;
        // A name in use gets the next number, up to a hundred tries.
        for (size_t n = number; n < number + 100; ++n) {
            name = base + Vireo::unistring::FromUTF8(std::to_string(n));
            error = schema.CreateField(table, name, def, field);
            // Leaves the loop on success and also on an error other than a name in use, which
            // another number wouldn't cure.
            if (error.Code() != Vireo::DBErr::kNotUnique)
                break;
        }
    }
    // The field and its column are stored together or not at all.
    if (!error && addColumn)
        error = window.OpenTableLayout();
    if (!error && addColumn) {
        error = TABLE_AddColumn(window, { layout->GetTableAliasKey() + u"::" + name });
        if (error)
            window.AbortTableLayout();
    }
    // The schema is stored while the new column is still uncommitted, so if this fails both can be
    // given up.
    if (!error)
        error = schema.Commit();
    if (error) {
        schema.Abort();
        window.AbortTableLayout();
        return error;
    }
    spec = { alias, field, 1 };
    if (!addColumn)
        return {};
    if (Vireo::Error e = window.CommitTableLayout())
        return e;
    window.ClearTableColumnSelection();
    Refresh(window);
    return {};
}

// Makes a new field with its column and starts the typing of its title. It does nothing while a
// script runs or is paused.
Vireo::Error TABLE_CreateNewFieldColumnHeaderClicked(TNDocWindow& window)
{
    const Vireo::ScriptRuntimeBase* runtime = window.GetScriptRuntime();
    if (runtime && (runtime->IsScriptRunning() || runtime->IsScriptPaused()))
        return {};
    // The title being edited is stored first. If its name is refused no further field is created,
    // and the user stays in that header.
    if (Vireo::Error e = TABLE_ExitColumnHeader(window, true))
        return e;
    Vireo::DBFieldSpec spec;
    if (Vireo::Error e = CreateNewField(window, spec, true))
        return e;
    // The new column's title is entered next, to be typed.
    ActiveColumnHeaderInfo& info = window.GetActiveColumnHeaderInfo();
    info.Clear();
    // The info is filled in before the header view is told to enter the column, since
    // TABLE_CanEnterColumnHeader compares against it.
    info.SetFieldSpec(spec);
    info.SetEnterNewField(true);
    window.GetControlMgr().ScrollTo(ControlMgr::kScrollEnd, ControlMgr::kScrollStay, 1);
    DocViewController* doc = window.GetDocViewController();
    // The views are reached one through the other, and one of them may not exist. The field and
    // its column are there in either case; then only the title isn't entered.
    TableHeaderViewController* headers = doc ? doc->GetTableHeaderViewController() : nullptr;
    ColumnHeaderViewController* columns = headers ? headers->GetColumnHeaderViewController() : nullptr;
    if (NovaColumnHeaderView* header = columns ? columns->GetHeaderView() : nullptr)
        header->EnterNewFieldColumn();
    return {};
}

// A null index stands for the plain command, which names no type; otherwise index is the type
// picked from the menu. The result tells whether the field changed, and the window is redrawn only
// then.
bool ModifyField(TNDocWindow& window, const FIELDTYPEINDEX* index)
{
    TableColumnField f;
    if (!TABLE_GetSelectedField(window, f) || !f.valid)
        return false;
    const Vireo::DBFieldSpec spec { window.GetFileUser().GetSchema().FindTableAlias(f.occurrence), f.field, 1 };
    const bool changed = ModifyFieldType(window, spec, index);
    if (changed)
        Refresh(window);
    return changed;
}

Vireo::Error TABLE_DeleteFields(TNDocWindow& window)
{
    // The fields are taken before the active object is left and the windows committed, so these
    // steps can't change what is deleted.
    std::vector<TableColumnField> fields = TABLE_GetSelectedFields(window);
    if (Vireo::ActiveObjectBase* active = window.GetDataEntryModel().GetActiveObject())
        if (Vireo::Error e = active->ExitNonDataEntry())
            return e;
    if (Vireo::Error e = window.GetFileUser().CommitAllWindows())
        return e;
    DeleteFields(window, std::move(fields));
    return {};
}

// Deletes the own fields among those given, in four steps: ask, check for uses, delete in the
// schema, take the columns off the layout. The deletions share one open schema, so they are kept
// together or given up together.
void DeleteFields(TNDocWindow& window, std::vector<TableColumnField> fields)
{
    const auto& layout = window.GetLayout();
    std::erase_if(fields, [&](const TableColumnField& f) { return !f.valid || !f.own; });
    if (!layout || fields.empty())
        return;
    Vireo::DBSchema& engine = window.GetFileUser().GetSchema();
    const uint64_t alias = engine.FindTableAlias(layout->GetTableAliasKey());
    TNError error(3208);
    // The error is passed by reference and doubles as the question. If it is still set afterwards
    // the user didn't agree, and nothing has been changed yet.
    TNError::HandleFieldDefinitionError(error, Vireo::unistring::FromUTF8(std::to_string(fields.size())), {}, false);
    if (error)
        return;
    // Relationships and scripts that use the fields.
    {
        // The block ends the progress display before the deletion starts its own task.
        Vireo::Task task(&TNTaskHandler::GetDefaultHandler(), kCheckFieldsTask, true, 0, int64_t(fields.size()));
        task.Begin();
        for (size_t i = 0; i < fields.size() && !error; ++i) {
            Vireo::unistring text = Res(1701);
            Vireo::Unicode::ParamText(text, FieldName(fields[i]), {}, {}, {});
            task.Reset(&text);
            if (!task.Step(int64_t(i))) {
                error = TNError(Vireo::DBErr::kCancelled);
                break;
            }
            auto& catalog = engine.GetRelationshipCatalog();
            auto it = catalog.MakeIterator(Vireo::DBCatalog::kByCreation);
            Vireo::HBAbstractKey key;
            while (!error && it->Next(key)) {
                Vireo::DBRelationship rel;
                // A relationship that can't be read is passed over and doesn't stop the check.
                if (engine.GetRelationship(key.GetSerialKeyValue(), rel))
                    continue;
                for (const Vireo::DBRelationPredicate& p : rel.predicates) {
                    const bool left = rel.leftAlias == alias && p.leftField == fields[i].field;
                    const bool right = rel.rightAlias == alias && p.rightField == fields[i].field;
                    if (!left && !right)
                        continue;
                    // The message names the occurrence at the other end: when the field is on the
                    // left, that is the right one.
                    Vireo::unistring other;
                    engine.GetTableAliasCatalog().GetMemberName(
                        Vireo::HBAbstractKey::Serial(left ? rel.rightAlias : rel.leftAlias), other);
                    error = TNError(3052);
                    TNError::HandleFieldDefinitionError(error, FieldName(fields[i]), other, true);
                    break;
                }
            }
            if (error)
                break;
            const Vireo::TNScriptCatalog& scripts = window.GetFileUser().GetScriptCatalog();
            // A script key other than 0 means that a script uses the field. The message names the
            // field and the script, and the error left after it decides whether the check goes on.
            if (Vireo::TNScript::Key script = scripts.FindFieldReference(fields[i].occurrence, FieldName(fields[i]))) {
                error = TNError(3214);
                TNError::HandleFieldDefinitionError(error, FieldName(fields[i]), scripts.GetScript(script)->GetName(), false);
            }
        }
    }
    if (error)
        return;
    Vireo::DBSchema schema(engine.GetFile());
    error = schema.Open();
    if (error) {
        TNError::HandleError(error);
        return;
    }
    Vireo::unistring failed;
    // A copy of the whole list, because fields shrinks with each deletion and the columns of all
    // of them have to go at the end.
    const std::vector<TableColumnField> listed = fields;
    {
        Vireo::Task task(&TNTaskHandler::GetDefaultHandler(), kDeleteFieldsTask, true, 0, int64_t(fields.size()));
        task.Begin();
        bool goesOn = true;
        size_t start = 0;
        // Fields may be used by others in the same list, so the list is gone through until nothing
        // is held or a pass deletes nothing. If A is used by B, the first pass refuses A and
        // deletes B, and the second deletes A. If both are still refused, no pass can help, and
        // the error stays.
        for (;;) {
            size_t locked = 0, firstLocked = fields.size(), deleted = 0;
            for (size_t i = start; i < fields.size() && (goesOn = task.Continue());) {
                TNError e = schema.DeleteField(fields[i].table, fields[i].field);
                if (!e) {
                    // The next field moves to position i, so i isn't advanced after a deletion.
                    fields.erase(fields.begin() + std::ptrdiff_t(i));
                    ++deleted;
                    continue;
                }
                if (e.Code() == kFieldHeldElsewhere) {
                    ++locked;
                    firstLocked = std::min(firstLocked, i);
                }
                // A held field may still succeed in a later pass, so another kind of error takes
                // its place as the one to report, together with its field's name.
                if (!error || error.Code() == kFieldHeldElsewhere) {
                    error = e;
                    failed = FieldName(fields[i]);
                }
                ++i;
            }
            if (locked == 0) {
                if (error.Code() == kFieldHeldElsewhere)
                    error = {};
                break;
            }
            if (deleted == 0 || !goesOn)
                break;
            // The next pass begins at the first field that was held, as those before it needn't be
            // tried for that reason.
            start = firstLocked;
            error = {};
        }
        // A cancelled run counts as an error, so the fields already deleted in it are given up by
        // the abort below.
        if (!error && !goesOn)
            error = TNError(Vireo::DBErr::kCancelled);
    }
    if (!error) {
        // The selection holds keys of columns that are about to go. The columns are removed only
        // after the schema was stored, so a failed commit leaves the layout as it was.
        window.ClearTableColumnSelection();
        error = schema.Commit();
        if (!error)
            error = RemoveColumnsOf(window, listed);
        Refresh(window);
        TNError::HandleError(error);
        return;
    }
    schema.Abort();
    // Codes below 2 end without a message. The first call gets the error by reference and names
    // the field; what is still set after it is reported in the general way.
    if (error.Code() >= 2) {
        TNError::HandleFieldDefinitionError(error, failed, {}, true);
        if (error.Code() >= 2)
            TNError::HandleError(error);
    }
}

// The indexed groups are handled first and return on their own. Plain ids follow, and their error
// is reported once at the end. An id without a case does nothing.
void TABLE_HandleCommand(TNDocWindow& window, uint32_t id)
{
    // A copy of the current sort, empty when there is no engine row set. The sort and group
    // commands build their new order from it.
    Vireo::DBSortSpec sort;
    if (const Vireo::TNEngineRowSet* rows = EngineRows(window))
        sort = rows->GetDBRowSet().GetSortSpec();
    TNError error;
    if (XIndexedCmd_GroupID(id) == kSortByValueListGroup) {
        TNError::HandleError(TABLE_SortColumnsByValueListID(window, sort, XIndexedCmd_Index(id)));
        return;
    }
    if (XIndexedCmd_GroupID(id) == kAddExistingFieldGroup) {
        TNError::HandleError(AddExistingField(window, XIndexedCmd_Index(id)));
        return;
    }
    if (XIndexedCmd_GroupID(id) == kFieldTypeGroup || id == kModifyField) {
        const FIELDTYPEINDEX index = FIELDTYPEINDEX(XIndexedCmd_Index(id));
        // Null tells ModifyField that no type was picked. The index is computed in both cases but
        // counts only for a command of the field-type group.
        ModifyField(window, id == kModifyField ? nullptr : &index);
        return;
    }
    switch (XIndexedCmd_GroupID(id)) {
    case kLeadingGroupColorGroup:
    case kTrailingGroupColorGroup: {
        // Group colours come from the fixed palette alone, so a higher index does nothing. The
        // part colours below also take the theme's swatches, through PaletteColor.
        if (XIndexedCmd_Index(id) >= uint32_t(IColorPalette::kCount))
            return;
        const Vireo::TNStyle::Color color = IColorPalette::ColorForIndex(int(XIndexedCmd_Index(id)));
        TNError::HandleError(TABLE_SetGroupColor(window, XIndexedCmd_GroupID(id) == kLeadingGroupColorGroup, &color));
        return;
    }
    case kPartColorGroup:
    case kAlternateColorGroup: {
        Vireo::TNStyle::Color color;
        if (PaletteColor(window, XIndexedCmd_Index(id), color))
            TNError::HandleError(TABLE_SetPartColor(window, XIndexedCmd_GroupID(id) == kAlternateColorGroup, &color));
        return;
    }
    case kAddLeadingSummary:
    case kAddTrailingSummary:
        TNError::HandleError(TABLE_AddSummaryField(window, XIndexedCmd_Index(id), XIndexedCmd_GroupID(id) == kAddLeadingSummary));
        return;
    case kRemoveLeadingSummary:
    case kRemoveTrailingSummary:
        // Taking a summary out reports no error of its own.
        TABLE_RemoveSummaryField(window, XIndexedCmd_Index(id), XIndexedCmd_GroupID(id) == kRemoveLeadingSummary);
        return;
    default:
        break;
    }
    switch (id) {
    case kSortAscending:
    case kSortDescending:
        // The last argument makes the selected fields the whole order. Grouping passes false
        // instead, so that the old levels stay behind the new one.
        error = SortBySelectedFields(window, sort,
            id == kSortAscending ? Vireo::DBSortSpec::kAscending : Vireo::DBSortSpec::kDescending, true);
        break;
    case kRemoveFromSort:
        error = RemoveSelectedFieldsFromSortOrder(window, sort);
        break;
    case kAddLeadingGroup:
    case kAddTrailingGroup:
    case kRemoveLeadingGroup:
    case kRemoveTrailingGroup:
        error = TABLE_DoAddRemoveGroupsBy(window, sort, id == kAddLeadingGroup || id == kAddTrailingGroup,
            id == kAddLeadingGroup || id == kRemoveLeadingGroup ? LayoutPart::kLeadingSubSummary
                                                                : LayoutPart::kTrailingSubSummary);
        break;
    case kAddLeadingGrand:
    case kAddTrailingGrand:
    case kRemoveLeadingGrand:
    case kRemoveTrailingGrand:
        error = TABLE_DoAddRemoveGrandSummaries(window, id == kAddLeadingGrand || id == kAddTrailingGrand,
            id == kAddLeadingGrand || id == kRemoveLeadingGrand ? LayoutPart::kLeadingGrandSummary
                                                                : LayoutPart::kTrailingGrandSummary);
        break;
    case kHideColumns:
        TABLE_HideSelectedColumns(window);
        break;
    case kDeleteFields:
        error = TABLE_DeleteFields(window);
        break;
    case kCreateNewField:
        error = TABLE_CreateNewFieldColumnHeaderClicked(window);
        break;
    case kModifyTableView:
        TABLE_RebuildTableView(window);
        break;
    case kTableProperties:
        TABLE_EditProperties(window);
        break;
    case kResetTableView:
        error = TABLE_ResetTableView(window);
        break;
    case kColumnWidth:
        TABLE_ColumnWidth(window);
        break;
    case kShowBreakField:
    case kLeaveOutBreakField:
        error = TABLE_ShowBreakField(window, id == kShowBreakField);
        break;
    case kPartColor:
    case kAlternateRowColor:
        // Without a colour the function asks for one in the dialog. The palette commands above
        // pass theirs and so skip it.
        error = TABLE_SetPartColor(window, id == kAlternateRowColor, nullptr);
        break;
    case kRemoveAlternateStyle:
        error = TABLE_RemoveAlternateStyle(window);
        break;
    case kLeadingGroupColor:
    case kTrailingGroupColor:
        error = TABLE_SetGroupColor(window, id == kLeadingGroupColor, nullptr);
        break;
    default:
        return;
    }
    TNError::HandleError(error);
}

// The empty row at the end stands for a new record, so it is shown in browse mode and only where
// the user could also choose the New Record command.
bool TABLE_ShowEmptyRow(const TNDocWindow& window)
{
    if (!window.IsTableView() || window.GetUserMode() != TNDocWindow::kBrowseMode
        || !window.IsCommandEnabled(cmd::kNewRecord, true) || !window.HasAllMenuAccess())
        return false;
    const TNCustomMenusDirector* director = TNCustomMenusDirector::Existing();
    // With custom menus the command must be in the menu bar as well. Without a director there are
    // none to ask, and the tests above are enough.
    return !director || director->IsCommandPresentInMenuBar(cmd::kNewRecord);
}
