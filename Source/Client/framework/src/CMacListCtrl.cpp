/*
 * Shows a list in a native table from two sources: strings kept in m_rows by InsertItem and
 * SetItemText, and a CMacListData model attached with SetListData. GetItemCount and GetItemText
 * use m_rows while it has rows and ask the model otherwise. The Cocoa functions at the end let the
 * table pull cells from the model and send checks, sorting and moves to it. SetupControl has to
 * find the table first; before that, calls meant for the table are skipped.
 */
#include "framework/CMacListCtrl.h"

#include "framework/CMacDialog.h"
#include "framework/CMacImage.h"
#include "framework/CMacMessageMap.h"
#include "framework/CocoaBridge.h"
#include "framework/CocoaCallbacks.h"
#include "framework/XListDataSpec.h"
#include "framework/XWndView.h"

#include <algorithm>

// Made from its record, a control deletes itself when its window goes.
MAC_IMPLEMENT_DYNCREATE(CMacListCtrl, CMacControlBase)

CMacListCtrl::CMacListCtrl(bool autoDelete)
    : m_autoDelete(autoDelete)
{
}

// Cuts both links that point back here, the table's and the model's. If PostNcDestroy has run,
// m_table is null and the table is not released twice.
CMacListCtrl::~CMacListCtrl()
{
    if (m_table)
        CocoaUninitializeListControl(m_table);
    if (m_model)
        m_model->RemoveListCtrl(this);
}

bool CMacListCtrl::SetupControl(XWndView* view, unsigned id)
{
    CMacControlBase::SetupControl(view, id);
    NSView* table = view ? view->GetCocoaControl(id, "NSTableView") : nullptr;
    if (!table)
        return false;
    m_table = table;
    // The dialog is optional; a view outside a dialog passes null to the bridge.
    CMacDialog* dialog = view->GetDialog();
    CocoaInitializeListControl(this, view->GetCmdTarget(), dialog ? dialog->GetCocoaDialog() : nullptr, table);
    return true;
}

void CMacListCtrl::PostNcDestroy()
{
    if (m_table) {
        CocoaUninitializeListControl(m_table);
        // Cleared so that the destructor, which may run a few lines below, does not uninitialize
        // the table again.
        m_table = nullptr;
    }
    if (m_autoDelete)
        delete this;
}

void CMacListCtrl::ModelGone(CMacListData* model)
{
    // A notice about some other model leaves the current one attached, though the table reloads
    // either way.
    if (m_model == model)
        m_model = nullptr;
    Reload();
}

void CMacListCtrl::Reload(bool scrollToTop)
{
    if (m_table)
        CocoaReloadData(m_table, scrollToTop);
}

bool CMacListCtrl::SetListData(CMacListData* model)
{
    if (!m_table)
        return false;
    // The model is borrowed: the destructor unregisters from it but does not delete it.
    m_model = model;
    Reload(true);
    // Comes after the reload, so the header shows the sort column and direction of the model just
    // attached.
    if (model)
        CocoaHighlightColumn(m_table, model->GetSortSubItem(), model->SortAscending());
    return true;
}

long CMacListCtrl::GetItemCount() const
{
    // Own rows win while there are some. Once they are cleared, the count falls back to the
    // model's.
    if (m_rows && !m_rows->empty())
        return long(m_rows->size());
    return m_model ? m_model->GetItemCount() : 0;
}

bool CMacListCtrl::SetItemCount(long count)
{
    // A negative count is taken as 0. Without own rows this changes no count and just reloads,
    // since the model decides how many rows there are.
    if (m_rows)
        m_rows->resize(size_t(std::max(count, 0L)));
    Reload();
    return true;
}

long CMacListCtrl::InsertItem(long row, const char16_t* text, long, long count, signed char select)
{
    // Own storage is created by the first text. With null text and no m_rows, nothing is stored:
    // the call reloads, may select the range and returns count, which suits rows that live in the
    // model.
    if (text && !m_rows)
        m_rows = std::make_unique<std::vector<std::vector<Vireo::unistring>>>();
    long result = count;
    if (m_rows && text) {
        // A row past the end is pulled back: row 10 in a list of 3 inserts at 3. The row must not
        // be negative.
        long at = std::min(row, long(m_rows->size()));
        // New rows start with one cell; SetItemText adds further columns when they are first
        // written.
        for (long i = 0; i < count; ++i)
            m_rows->insert(m_rows->begin() + at, std::vector<Vireo::unistring> { Vireo::unistring(text) });
        result = row;
    }
    Reload();
    if (select && result > 0 && m_table) {
        // The last argument tells an insertion (true) from a removal (false, as in DeleteItem).
        // Existing selections are adjusted before the new rows are selected.
        CocoaAdjustSelection(m_table, int(row), int(count), true);
        CocoaTableSelectItem(m_table, int(row), true, false, int(count));
    }
    return result;
}

bool CMacListCtrl::DeleteItem(long row, long count)
{
    if (m_table)
        CocoaAdjustSelection(m_table, int(row), int(count), false);
    bool done = true;
    if (m_rows) {
        if (row < 0 || row >= long(m_rows->size())) {
            done = false;
        } else {
            // The range is cut at the end of the list. With 5 rows, deleting 4 from row 3 removes
            // 2 and returns false, because fewer than asked were removed.
            long end = std::min(row + count, long(m_rows->size()));
            done = end - row == count;
            m_rows->erase(m_rows->begin() + row, m_rows->begin() + end);
        }
    }
    Reload();
    return done;
}

bool CMacListCtrl::DeleteAllItems()
{
    // The count must be read before m_rows is cleared, since afterwards GetItemCount would give
    // the model's count or 0.
    if (m_table)
        CocoaAdjustSelection(m_table, 0, int(GetItemCount()), false);
    if (m_rows)
        m_rows->clear();
    Reload(true);
    return true;
}

bool CMacListCtrl::SetItemText(long row, long column, const char16_t* text)
{
    if (text && !m_rows)
        m_rows = std::make_unique<std::vector<std::vector<Vireo::unistring>>>();
    bool done = true;
    if (m_rows && text) {
        if (row < 0 || row >= long(m_rows->size()) || column < 0) {
            done = false;
        } else {
            auto& cells = (*m_rows)[size_t(row)];
            // Cells grow as needed: writing column 3 of a one-cell row makes four cells, with
            // columns 1 and 2 empty. Rows do not grow, so the row must exist already.
            if (long(cells.size()) <= column)
                cells.resize(size_t(column + 1));
            cells[size_t(column)] = Vireo::unistring(text);
        }
    }
    Reload();
    return done;
}

Vireo::unistring CMacListCtrl::GetItemText(long row, long column) const
{
    if (m_rows && !m_rows->empty()) {
        if (row < 0 || row >= long(m_rows->size()) || column < 0)
            return {};
        const auto& cells = (*m_rows)[size_t(row)];
        // A column this row has not been given reads as empty text; the model is not asked while
        // own rows exist.
        return column < long(cells.size()) ? cells[size_t(column)] : Vireo::unistring();
    }
    return m_model ? m_model->GetItemText(int(row), int(column)) : Vireo::unistring();
}

bool CMacListCtrl::RedrawItems(long, long)
{
    Reload();
    return true;
}

void CMacListCtrl::SingleColumn(const Vireo::unistring& title, CMacListAlign align, long, long id, signed char checkBox,
    long, bool)
{
    if (!m_table)
        return;
    CocoaColumnSpec spec;
    spec.title = title;
    spec.alignment = int(align);
    spec.width = -1;
    spec.append = 0;
    spec.columnId = int(id);
    spec.checkBox = checkBox != 0;
    CocoaAddColumn(m_table, spec);
}

long CMacListCtrl::InsertColumn(long column, const Vireo::unistring& title, CMacListAlign align, long width, long id,
    signed char checkBox, long, bool, bool, bool pointerTag, bool breakpoint)
{
    if (!m_table)
        return 0;
    CocoaColumnSpec spec;
    spec.title = title;
    spec.alignment = int(align);
    // Widths below 3 are replaced by -1, the same value SetFillerColumn and SingleColumn pass; 3
    // and above go through as given.
    spec.width = width >= 3 ? int(width) : -1;
    spec.append = int(column);
    spec.columnId = int(id);
    spec.checkBox = checkBox != 0;
    spec.pointerTag = pointerTag;
    spec.breakpoint = breakpoint;
    CocoaAddColumn(m_table, spec);
    return 0;
}

bool CMacListCtrl::SetColumnWidth(long column, long width)
{
    if (m_table)
        CocoaSetColumnWidth(m_table, int(column), int(width));
    return true;
}

long CMacListCtrl::GetColumnWidth(long column) const
{
    return m_table ? CocoaGetColumnWidth(m_table, int(column)) : 0;
}

void CMacListCtrl::SetFillerColumn(long column)
{
    if (m_table)
        CocoaSetColumnWidth(m_table, int(column), -1);
}

long CMacListCtrl::GetNextSelection(long after) const
{
    if (!m_table)
        return -1;
    return CocoaTableGetNextSelection(m_table, int(after));
}

void CMacListCtrl::SelectItem(long row, signed char select, signed char extend, long count)
{
    if (m_table)
        CocoaTableSelectItem(m_table, int(row), select != 0, extend != 0, int(count));
}

void CMacListCtrl::SelectNone()
{
    // Deselects by naming the model's full range with select off, so a list without a model is
    // left alone.
    if (m_table && m_model)
        CocoaTableSelectItem(m_table, 0, false, false, m_model->GetItemCount());
}

bool CMacListCtrl::IsItemSelected(long row) const
{
    return m_table && CocoaIsItemSelected(m_table, int(row));
}

long CMacListCtrl::GetSelectedCount() const
{
    return m_table ? CocoaGetSelectedCount(m_table) : 0;
}

// Moves the header highlight without sorting. The direction comes from the model, as the column
// does in SetSortAscending.
void CMacListCtrl::SetSortSubItem(long column, signed char)
{
    if (m_table && m_model)
        CocoaHighlightColumn(m_table, int(column), m_model->SortAscending());
}

void CMacListCtrl::SetSortAscending(signed char ascending, signed char)
{
    if (m_table && m_model)
        CocoaHighlightColumn(m_table, m_model->GetSortSubItem(), ascending != 0);
}

void CMacListCtrl::EnableReorder(signed char enable, long, CMacListCtrlReorderStyle style, signed char)
{
    // Remembered even when there is no table to tell.
    m_reorder = enable != 0;
    if (m_table)
        CocoaSetSort(m_table, m_reorder, style == kReorderBySwap);
}

CMacImageList* CMacListCtrl::SetImageList(CMacImageList* list)
{
    // Kept as a bare pointer, so the list must live as long as this control may draw from it.
    m_images = list;
    return list;
}

void CMacListCtrl::EnableListItems(bool enable)
{
    if (m_table)
        CocoaControlSetEnabled(m_table, enable);
}

CMacListMouseEvent::CMacListMouseEvent(const MacNMHDR* header)
{
    // Without a header the fields keep their initial values.
    if (!header)
        return;
    row = header->data1;
    column = int32_t(header->data2);
}

int CocoaGetRowCount(CMacListCtrl* control)
{
    CMacListData* model = control ? control->GetListData() : nullptr;
    return model ? model->GetItemCount() : 0;
}

Vireo::unistring CocoaGetCellData(CMacListCtrl* control, int row, int column, CocoaCellInfo* info)
{
    CMacListData* model = control ? control->GetListData() : nullptr;
    // Reset before the model is checked, so the caller does not see an earlier cell's details when
    // there is no model.
    if (info)
        *info = CocoaCellInfo {};
    if (!model)
        return {};
    if (info) {
        CMacListCtrlStyle style = model->GetItemStyle(row);
        info->indent = style.indent;
        // Bold and italic are separate bits: a style of 0x0300 sets both.
        info->bold = (style.style & 0x0100) != 0;
        info->italic = (style.style & 0x0200) != 0;
        info->checked = model->GetCheck(row, column);
        info->separator = model->IsItemSeparator(row);
        info->greyed = model->IsItemInGray(row, column);
        info->breakpoint = static_cast<unsigned char>(model->GetBreakpoint(row));
        int image = model->GetItemImage(row, column);
        CMacImageList* images = control->GetImageList();
        // The index has to lie within the image list, so with 3 images 0 to 2 are used. Other
        // values leave the cell without an image.
        if (image != -2 && images && image >= 0 && image < images->GetImageCount())
            info->image = images->GetNSImage(image);
    }
    Vireo::unistring text = model->GetItemText(row, column);
    // Line breaks become spaces in this copy, so that the cell reads as one line; the model's text
    // keeps them.
    text.ReplaceAll(u"\r", u" ");
    return text;
}

void CocoaSetCheck(CMacListCtrl* control, int row, int column, int value)
{
    // Just 1 counts as checked; 0 and the mixed state, -1, clear the item.
    if (CMacListData* model = control ? control->GetListData() : nullptr)
        model->SetCheck(row, column, value == 1, false);
}

void CocoaSetBreakpoint(CMacListCtrl* control, int row)
{
    if (CMacListData* model = control ? control->GetListData() : nullptr)
        model->SetBreakpoint(row, true);
}

void CocoaSortList(CMacListCtrl* control, int column)
{
    CMacListData* model = control ? control->GetListData() : nullptr;
    if (!model)
        return;
    // Choosing the current sort column flips the direction before sorting; a different column
    // keeps the direction. From column 2 ascending, choosing 2 gives descending, and choosing 4
    // next sorts column 4 descending as well.
    if (column == model->GetSortSubItem())
        model->SetSortAscending(!model->SortAscending(), false);
    model->Sort(column, model->SortAscending(), false);
}

bool CocoaCanSelectListRow(CMacListCtrl* control, int row)
{
    CMacListData* model = control ? control->GetListData() : nullptr;
    return model && model->IsItemEnabled(row);
}

bool CocoaListIsItemMoveable(CMacListCtrl* control, int row)
{
    CMacListData* model = control ? control->GetListData() : nullptr;
    return model && model->IsItemMoveable(row);
}

bool CocoaListMoveItem(CMacListCtrl* control, int from, int to)
{
    CMacListData* model = control ? control->GetListData() : nullptr;
    // False covers both a missing model and a move the model refused.
    return model && model->MoveItem(from, to);
}
