/*
 * Translates numeric image ids into image names with a binary search over a constant table. An id
 * without a row gives nullopt, which CMacImageList::Add takes as the cue to try its special case.
 * New rows must go in at their place in ascending id order, or the search can miss them and their
 * neighbours.
 */
#include "framework/CMacImage.h"

#include <algorithm>
#include <iterator>

namespace {

struct ImageRow {
    int id;
    const char* name;
};

// Sorted by id.
constexpr ImageRow kImageNames[] = {
    { 2, "IDB_COLOR_MENU_WITH_ARROW" },
    { 3, "IDB_PATTERN_MENU_WITH_ARROW" },
    { 4, "IDB_WIDTH_MENU_WITH_ARROW" },
    { 144, "IDB_STANDARD_LAYOUT" },
    { 145, "IDB_COLUMNAR_LAYOUT" },
    { 146, "IDB_TABLE_VIEW" },
    { 147, "IDB_BLANK_LAYOUT" },
    { 148, "IDB_LABEL_LAYOUT" },
    { 149, "IDB_ENVELOPE_LAYOUT" },
    { 150, "IDB_REPORT_GROUPS" },
    { 151, "IDB_REP_SUBTOTAL" },
    { 152, "IDB_REP_GRANDTOTAL" },
    { 153, "IDB_REP_ALLTOTALS" },
    { 154, "IDB_EXT_COLUMNAR_LAYOUT" },
    { 156, "IDB_LABEL_LAYOUT_VERTICAL" },
    { 165, "IDB_COL_CONSTRAIN_LAYOUT" },
    { 1011, "IDB_HELP_BUTTON" },
    { 1510, "IDB_SICN_LIST_REORDER" },
    { 1530, "IDB_IMPORT_ARROWS_NONE" },
    { 1531, "IDB_IMPORT_ARROWS_MAP" },
    { 1532, "IDB_IMPORT_ARROWS_MATCH" },
    { 1533, "IDB_IMPORT_ARROWS_CANTIMPORT" },
    { 1610, "IDB_DEBUGGER_BUTTON" },
    { 1611, "IDB_DEBUGGER_MENUITEM" },
    { 1612, "IDB_DEBUGGER_SCRIPT" },
    { 1613, "IDB_DEBUGGER_TRIGGER" },
    { 5004, "IDB_DEFINE_FUNCTION_PARAMETER_ADD" },
    { 5023, "DebuggerRun" },
    { 5034, "DataViewerBullet" },
    { 5035, "DebuggerPause" },
    { 5036, "DebuggerLock" },
    { 5037, "DebuggerUnlock" },
    { 5064, "IDB_DBG_TRIGGER_ENABLED" },
    { 5066, "IDB_DBG_TRIGGER_DISABLED" },
    { 8728, "IDB_DEFINE_RELATIONS_TEXTNOTE" },
    { 8729, "IDB_DEFINE_RELATIONS_TEXTNOTE_LOCKED" },
    { 24002, "IDB_BREAKPOINT" },
    { 24003, "IDB_POINTER" },
    { 24004, "IDB_POINTERBREAKPOINT" },
    { 24005, "IDB_CLEARPOINTER" },
    { 24006, "IDB_CLEARPOINTERBREAKPOINT" },
    { 24018, "IDB_NOBREAKPOINT" },
};

}

std::optional<std::string> MapIDtoImageName(int imageId)
{
    // Finds the first row whose id is not below the wanted one. For 155 that is the row of 156, so
    // the id must still be compared. For 24019 it is the end of the table, which must be ruled out
    // before the row is read.
    auto it = std::lower_bound(std::begin(kImageNames), std::end(kImageNames), imageId,
        [](const ImageRow& row, int id) { return row.id < id; });
    if (it == std::end(kImageNames) || it->id != imageId)
        return std::nullopt;
    return std::string(it->name);
}
