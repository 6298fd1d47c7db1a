#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBSortSpec.h"
#include "Trellis/LayoutPart.h"

#include <cstdint>
#include <vector>

class CMacCmdUI;
class CMacKeyDownEvent;
class IEvent;
class LayoutObjectView;
class TNDocWindow;
class TableViewHeaderDesc;

namespace Vireo {
class DBFile;
class DBSchema;
class TNLayout;
}

// The commands of a window's table view: sorting by the selected columns,
// groups and grand summaries, hiding columns, new and deleted fields.

// A field of a column: "occurrence::field", resolved in the engine.
struct TableColumnField {
    Vireo::unistring name;
    Vireo::unistring occurrence;
    uint64_t table = 0;
    uint64_t field = 0;
    Vireo::DBFieldDefinition definition;
    bool valid = false;
    // The field belongs to the layout's own table occurrence.
    bool own = false;
};

// The field of the first selected column; false without one.
bool TABLE_GetSelectedField(const TNDocWindow& window, TableColumnField& out);
// The fields of the selected columns, in selection order.
std::vector<TableColumnField> TABLE_GetSelectedFields(const TNDocWindow& window);

void TABLE_HandleCommand(TNDocWindow& window, uint32_t id);
// Whether the item of the command is enabled (the commands listed above).
bool TABLE_IsCommandAvaliable(const TNDocWindow& window, CMacCmdUI& ui);
// Whether the command is one of this file's built table commands.
bool TABLE_IsTableCommand(uint32_t id);
bool TABLE_CanEnableSortCommands(const TNDocWindow& window, uint32_t id);
// The empty row for a new record below a table's records: in browse mode,
// while the window may make records, the menus hold New Record and the
// account has every menu.
bool TABLE_ShowEmptyRow(const TNDocWindow& window);

Vireo::Error TABLE_DoAddRemoveGroupsBy(TNDocWindow& window, Vireo::DBSortSpec& sort, bool add,
    Vireo::LayoutPart::PartType type);
Vireo::Error TABLE_DoAddRemoveGrandSummaries(TNDocWindow& window, bool add, Vireo::LayoutPart::PartType type);
bool DoesGroupExist(const TNDocWindow& window, const TableColumnField& field, bool leading, bool* noOwnFill = nullptr);
bool DoesGrandSummaryExist(const TNDocWindow& window, bool leading);

// Sorts by the selected columns in the order of the file's value list at
// the index (from 0, in catalogue order); nothing beyond the lists.
Vireo::Error TABLE_SortColumnsByValueListID(TNDocWindow& window, const Vireo::DBSortSpec& sort, size_t index);
// The summary fields of the table over the field: slots 0 to 9 hold the
// summary of that sub-total function (0 for none), 10 and 11 stay empty,
// further summaries of the field follow.
std::vector<uint64_t> BuildSummaryFieldList(const Vireo::DBSchema& schema, uint64_t table, uint64_t field);
// Puts the summary of the slot into the leading or trailing grand summary,
// creating it first for an empty slot 0 to 9; a slot beyond the list or
// empty above 9 does nothing.
Vireo::Error TABLE_AddSummaryField(TNDocWindow& window, size_t slot, bool leading);
Vireo::Error TABLE_RemoveSummaryField(TNDocWindow& window, size_t slot, bool leading);

// Shows the break field in the row of the window's selected group part,
// or leaves it out; nothing without a selected group part.
Vireo::Error TABLE_ShowBreakField(TNDocWindow& window, bool show);

// The window's selected part takes the colour as its fill, or as the fill
// of its alternate rows (switching them on); without a colour the colour
// dialog asks, and a cancelled dialog changes nothing (answer 1).
Vireo::Error TABLE_SetPartColor(TNDocWindow& window, bool alternate, const Vireo::TNStyle::Color* color);
// The leading or trailing group of the selected field takes the colour as
// its fill; without a colour the colour dialog asks (cancelled: answer 1).
Vireo::Error TABLE_SetGroupColor(TNDocWindow& window, bool leading, const Vireo::TNStyle::Color* color);
// The selected body's alternate rows look like the others again.
Vireo::Error TABLE_RemoveAlternateStyle(TNDocWindow& window);

// The fields of the layout's table occurrence without a shown column.
void TABLE_GetListOfFieldsNotInTableLayout(const TNDocWindow& window, std::vector<Vireo::unistring>& out);
// Shows the field at the index of that list as a column (a hidden one
// comes back); an index beyond the list does nothing.
Vireo::Error AddExistingField(TNDocWindow& window, size_t index);

// Leaves the active object and opens the window's layout for a change of
// its table. When a trigger must run first the command is queued to run
// after it, and the answer is 1.
Vireo::Error TABLE_LeaveAndOpenLayout(TNDocWindow& window, uint32_t command);
void TABLE_ClearAllSelections(TNDocWindow& window);
// The window after its table layout changed: external objects made again,
// scroll bars, the window's views and, when forced, the layout view rebuilt.
void TABLE_UpdateWindow(TNDocWindow& window, bool force);
// Where Tab (Shift-Tab backwards) from the header at the index stops: the
// first column on the way that shows no field, or -1. The walk goes once
// round at most; before the first column it goes on at the one before the
// last, past the last it stops.
int TABLE_ColumnHeaderTabStop(const TableViewHeaderDesc& desc, int index, bool backwards);
// Tab in the header at the index (the edited header's, which is left
// first, committing): the column selection is cleared, and a stop at a
// column without a field makes a new field there.
void TABLE_ColumnHeaderTabKeyDown(TNDocWindow& window, int index, bool backwards);
// Only the column of a field just made from the header may have its title
// entered.
bool TABLE_CanEnterColumnHeader(const TNDocWindow& window, const Vireo::DBFieldSpec& spec);
// Makes the title view of an enterable column the window's edited text,
// starting from the field's name.
void TABLE_EnterColumnHeaderText(TNDocWindow& window, LayoutObjectView& view, const IEvent* event);
// The current name of the edited header's field.
Vireo::unistring TABLE_ColumnHeaderFieldName(const TNDocWindow& window);
// Leaves the edited header; with commit its field takes the typed name
// (spaces around it dropped) on every layout. A name the engine refuses is
// reported and keeps the header edited and the old name. No error without
// an edited header.
Vireo::Error TABLE_ExitColumnHeader(TNDocWindow& window, bool commit);
// Keys of the edited header: Enter and Return commit, Escape leaves
// without renaming, Tab commits and moves on; others edit the text.
bool TABLE_ColumnHeaderKeyDown(TNDocWindow& window, const CMacKeyDownEvent& event);
// Table View Properties over the window's layout; OK stores the layout,
// Cancel gives its changes up and keeps the column selection.
void TABLE_EditProperties(TNDocWindow& window);
void TABLE_HideSelectedColumns(TNDocWindow& window);
// Asks, then shows the table's hidden columns and parts again.
Vireo::Error TABLE_ResetTableView(TNDocWindow& window);
// Adds the fields as columns at the right end; the layout must be open.
// The layout's flags note that the table view added columns.
Vireo::Error TABLE_AddColumn(TNDocWindow& window, const std::vector<Vireo::unistring>& fields);
// The empty column for a new field, 16 points wide at the right end of the
// table; the column lists leave it out. Its header shows only its icon when
// it is that wide. It takes the font and size of the theme's fields, the
// file numbering the font.
Vireo::Error TABLE_AddEmptyColumn(Vireo::TNLayout& layout, Vireo::DBFile& file);
bool TABLE_ShowCreateNewFieldColumnHeaderAsIcon(const Vireo::TNLayout& layout);
// A new text field of the layout's table occurrence, and its column when
// asked; the field spec receives the new field. It is named from resource
// 329/1098 and its number, made unique when taken; the column is committed
// with it or both are undone.
Vireo::Error CreateNewField(TNDocWindow& window, Vireo::DBFieldSpec& spec, bool addColumn);
// A new field and its column, except while a script runs or is paused.
Vireo::Error TABLE_CreateNewFieldColumnHeaderClicked(TNDocWindow& window);
// Deletes the fields of the selected columns after the questions: 3208
// always, 3052 for a relationship's match field, 3214 for a field a script
// names; fields held elsewhere (13) are tried again while a pass deletes
// something. Nothing is deleted when a field stays undeletable.
// Changes the selected field's type to the field-type menu's position,
// or without one runs its options; true when it changed.
bool ModifyField(TNDocWindow& window, const int* index);
Vireo::Error TABLE_DeleteFields(TNDocWindow& window);
void DeleteFields(TNDocWindow& window, std::vector<TableColumnField> fields);
