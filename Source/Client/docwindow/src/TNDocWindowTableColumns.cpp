/*
 * Describes the column headers of a window in table view and changes the width and order of its
 * columns. The descriptions join the computed table layout with the sort order of the window's row
 * set. Resizing and reordering first settle which columns are meant and whether the layout permits
 * it, then run through one helper that opens the layout, applies the change and commits or aborts
 * it. The selected columns are shared state, held as object keys and read back in column order.
 */
#include "docwindow/TNDocWindow.h"

#include "docwindow/ActiveColumnHeaderInfo.h"
#include "docwindow/DocViewController.h"
#include "docwindow/TableViewHeaderDesc.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSortSpec.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TableLayoutBuilder.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNFileUser.h"

#include <algorithm>
#include <functional>

namespace {

// A column's title: the field's name, without its table occurrence when
// that is the layout's own.
Vireo::unistring TitleOf(const Vireo::unistring& field, const Vireo::unistring& ownOccurrence)
{
    // With the own occurrence "Orders", "Orders::Total" becomes "Total", while "Customers::Name"
    // stays whole. The 2 added below skips both colons.
    const size_t at = field.find(u"::");
    if (at == Vireo::unistring::npos)
        return field;
    return field.substr(0, at) == ownOccurrence ? field.substr(at + 2) : field;
}

}

double TNDocWindow::GetTableViewTableHeaderHeight() const
{
    const auto& layout = GetLayout();
    const int16_t size = layout ? layout->GetTableHeaderSize() : 0;
    // A missing layout and a size of zero or less both give the default height.
    return size > 0 ? double(size) : kTableViewTableHeaderHeight;
}

bool TNDocWindow::ShouldDisplayTableViewColumnHeaders() const
{
    const int16_t mode = GetUserMode();
    return GetLayout() && GetViewStyle() == kTableView && (mode == kBrowseMode || mode == kFindMode);
}

// Adds one entry for each table column, from left to right as the builder lists them. The
// description passed in is not emptied first, and without a layout it stays as it was.
void TNDocWindow::GetTableViewHeaderDesc(TableViewHeaderDesc& desc) const
{
    if (!GetLayout())
        return;
    const auto& store = GetLayout()->GetObjectStore();
    // Asked once for the whole header, since the answer is the same for all columns. Outside
    // browse mode it is false, and the image names stay unset.
    const bool sorted = ShowsTableViewSortIndicators();
    int32_t index = 0;
    for (const auto& cell : Vireo::TableLayoutBuilder::GetTableLayout(*GetLayout()).columns) {
        // Neither the lookup nor the cast is checked: a column's key has to name a field object in
        // this layout's store.
        const auto& field = static_cast<const Vireo::FieldLayoutObject&>(*store.GetObject(cell.key));
        auto column = std::make_unique<TableViewHeaderDesc::ColumnHeaderDesc>();
        column->fieldName = field.GetFieldName();
        column->title = TitleOf(field.GetFieldName(), GetLayout()->GetTableAliasKey());
        if (sorted)
            column->sortImageName = GetTableViewHeaderSortImageFileName(field);
        const Vireo::XRect& r = cell.cell;
        column->frame = { double(r.left), 0, double(r.Width()), GetTableViewTableHeaderHeight() };
        column->objectKey = cell.key;
        column->columnIndex = index++;
        desc.AddColumnHeaderDesc(std::move(column));
    }
}

Vireo::TNStyle::Color TNDocWindow::GetTableViewBackgroundColor() const
{
    Vireo::TNStyle::Color color = Vireo::TNStyle::kNoColor;
    if (const auto& layout = GetLayout()) {
        const Vireo::LayoutPartList& parts = layout->GetPartList();
        // FindPart answers a negative index when the layout has no body part; the colour then
        // stays unset and the grey below is used.
        if (const int body = parts.FindPart(Vireo::LayoutPart::kBody); body >= 0)
            color = Vireo::LayoutPart::GetFillColor(parts.GetPart(size_t(body)).GetStyle());
    }
    // A body without a fill, or with a fully transparent one, gets an opaque light grey: 0.9490196
    // of 255 is 242 for each channel.
    if (color.none || color.alpha <= 0)
        color = { 0.9490196f, 0.9490196f, 0.9490196f, 1 };
    return color;
}

bool TNDocWindow::ShowsTableViewSortIndicators() const
{
    // A row set of another kind, or none, fails the cast and counts as unsorted.
    const auto* rows = dynamic_cast<const Vireo::TNEngineRowSet*>(GetRowSet().get());
    return GetUserMode() == kBrowseMode && rows && rows->GetDBRowSet().IsSorted();
}

int TNDocWindow::GetTableViewHeaderSortOrder(const Vireo::FieldLayoutObject& field) const
{
    // One past the last index of the image table below, so an unsorted column ends up with an
    // empty image name.
    constexpr int kNotSorted = 4;
    const auto* rows = dynamic_cast<const Vireo::TNEngineRowSet*>(GetRowSet().get());
    if (!rows || !rows->GetDBRowSet().IsSorted())
        return kNotSorted;
    const Vireo::DBSortSpec& spec = rows->GetDBRowSet().GetSortSpec();
    Vireo::DBFieldDefinition def;
    const uint64_t id = Vireo::ActiveObjectBase::ResolveField(*this, field, def);
    // Levels count from 1 and 0 means that the field is not part of the sort, so level 1 is read
    // from entry 0.
    const int level = id ? spec.FindEntryLevel(id) : 0;
    if (level <= 0)
        return kNotSorted;
    const Vireo::DBSortSpec::Entry& entry = spec.GetEntries()[size_t(level - 1)];
    if (entry.summaryField)
        return kNotSorted;
    if (entry.order == Vireo::DBSortSpec::kByValueList)
        return 2;
    // The result is an index into the image names: 0 for ascending, 1 for descending, and 2,
    // returned above, for a value list.
    return entry.order == Vireo::DBSortSpec::kDescending ? 1 : 0;
}

Vireo::unistring TNDocWindow::GetTableViewHeaderSortImageFileName(const Vireo::FieldLayoutObject& field) const
{
    static const char16_t* const kImages[]
        = { u"SortAscendingTableView", u"SortDescendingTableView", u"SortCustomTableView", u"SortDescendingCustomTableView" };
    const int order = GetTableViewHeaderSortOrder(field);
    return order >= 0 && order < 4 ? Vireo::unistring(kImages[order]) : Vireo::unistring();
}

bool TNDocWindow::ResizeTableColumns(double width, Vireo::LayoutObject::Key key)
{
    if (!GetLayout())
        return false;
    // A given key resizes that column alone, selected or not; kNoObjectKey stands for the selected
    // columns.
    const std::vector<Vireo::LayoutObject::Key> keys
        = key == Vireo::LayoutObject::kNoObjectKey ? GetSelectedTableColumns() : std::vector { key };
    if (keys.empty() || !CanResizeTableColumns())
        return false;
    // The qualified call reaches the base model's method, which this one hides by having the same
    // name. The cast drops the fraction, so 120.7 becomes 120.
    return ChangeTableColumns([&] { return Vireo::TNWindowModel::ResizeTableColumns(keys, int16_t(width)); });
}

bool TNDocWindow::ReorderTableColumns(Vireo::LayoutObject::Key target, bool before)
{
    if (!GetLayout())
        return false;
    const std::vector<Vireo::LayoutObject::Key> keys = GetSelectedTableColumns();
    if (keys.empty() || !CanReorderTableColumns())
        return false;
    return ChangeTableColumns([&] { return Vireo::TNWindowModel::ReorderTableColumns(keys, target, before); });
}

// Returns true only when the change has been committed. The steps ahead of the change stop at the
// first one that reports an error, so the table layout is not opened after a failed save or
// commit, nor when a layout is open already.
bool TNDocWindow::ChangeTableColumns(const std::function<Vireo::Error()>& change)
{
    // The layout's state is stored and the records being edited in the
    // file's windows are committed before the layout opens for the change.
    if (IsLayoutOpen() || SaveLayout() || GetFileUser().CommitAllWindows() || OpenTableLayout())
        return false;
    // A true result is an error: the opened layout is aborted, so that it neither stays open nor
    // keeps half a change.
    if (change()) {
        AbortTableLayout();
        return false;
    }
    if (CommitTableLayout())
        return false;
    // The view and the controls are brought up to date only after the commit, when the new columns
    // are in force.
    if (DocViewController* doc = GetDocViewController())
        doc->LayoutViewNeedsUpdate(true);
    ResizeControlsToWindow();
    return true;
}

namespace {

bool LayoutAllows(const TNDocWindow& window, uint32_t bit)
{
    // Flags of 0 mean that the layout sets no limits, and both changes are allowed. Once some flag
    // is set, the asked bit must be among them.
    const uint32_t flags = window.GetLayout() ? window.GetLayout()->GetLayoutFlags() : 0;
    return window.CanChangeTableColumns() && (!flags || (flags & bit));
}

}

bool TNDocWindow::ShouldShowColumnHeaderMenuIcon() const
{
    constexpr uint32_t kContextMenuAccess = 0x6000;
    return GetUserMode() == kBrowseMode && GetViewStyle() == kTableView
        && GetFileUser().HasAccess(kContextMenuAccess) && !HasKioskStyle();
}

bool TNDocWindow::CanResizeTableColumns() const { return LayoutAllows(*this, Vireo::TNLayout::kTableResizeColumns); }

bool TNDocWindow::CanReorderTableColumns() const { return LayoutAllows(*this, Vireo::TNLayout::kTableReorderColumns); }

bool TNDocWindow::IsTableColumnSelected(Vireo::LayoutObject::Key key) const
{
    return std::find(m_selectedColumns.begin(), m_selectedColumns.end(), key) != m_selectedColumns.end();
}

void TNDocWindow::SelectTableColumn(Vireo::LayoutObject::Key key, bool on)
{
    // Removing the key first keeps it in the list at most once, even when a selected column is
    // selected again.
    std::erase(m_selectedColumns, key);
    if (on)
        m_selectedColumns.push_back(key);
}

ActiveColumnHeaderInfo& TNDocWindow::GetActiveColumnHeaderInfo()
{
    // Built on first use and then kept, so later calls return the same object.
    if (!m_columnHeaderInfo)
        m_columnHeaderInfo = std::make_unique<ActiveColumnHeaderInfo>(GetFileUser());
    return *m_columnHeaderInfo;
}

const ActiveColumnHeaderInfo& TNDocWindow::GetActiveColumnHeaderInfo() const
{
    // Goes through the other version so that the first call can build the object here too.
    return const_cast<TNDocWindow*>(this)->GetActiveColumnHeaderInfo();
}

// Follows the order of the table's columns, not the order of selection: with columns 11, 12, 13
// and 13 selected before 11, the result is 11, 13. Selected keys that are no longer columns drop
// out.
std::vector<Vireo::LayoutObject::Key> TNDocWindow::GetSelectedTableColumns() const
{
    std::vector<Vireo::LayoutObject::Key> keys;
    for (Vireo::LayoutObject::Key key : GetTableColumns())
        if (IsTableColumnSelected(key))
            keys.push_back(key);
    return keys;
}
