/*
 * Runs the modal dialog that lists a layout's parts and lets the user add, change, delete and
 * reorder them. PART_Dialog builds the dialog, and Begin takes an undo snapshot before the modal
 * loop, so edits reach the layout at once and not when the dialog closes. The list data keeps no
 * copy of the parts: it reads them from the window's current layout when asked, so the editing
 * handlers change the layout first and then refresh or redraw rows.
 */
#include "layoutmode/CPartSetupDlog.h"

#include "layoutmode/LMU_Command.h"
#include "layoutmode/PART.h"
#include "layoutmode/PartManager.h"

#include "dialogs/TNSortFieldListPicker.h"
#include "docwindow/DocViewController.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/TNLayout.h"

namespace {

constexpr int kListDoubleClick = -3;
constexpr int kReorderImage = 0, kFixedImage = 6, kNoImage = -2;

// Null when the window has no layout; the callers then behave as if the list were empty.
const Vireo::LayoutPartList* Parts(const TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    return layout ? &layout->GetPartList() : nullptr;
}

}

CPartSetupDlog::TNPartListData::TNPartListData(TNDocWindow& window) : m_window(window) { Refresh(); }

void CPartSetupDlog::TNPartListData::Refresh()
{
    const Vireo::LayoutPartList* parts = Parts(m_window);
    SetItemCount(parts ? int(parts->Count()) : 0);
    RedrawAllItems();
}

Vireo::unistring CPartSetupDlog::TNPartListData::GetItemText(int row, int column) const
{
    const Vireo::LayoutPartList* parts = Parts(m_window);
    if (column != 0 || !parts || row < 0 || size_t(row) >= parts->Count())
        return {};
    return parts->GetPart(size_t(row)).GetName();
}

int CPartSetupDlog::TNPartListData::GetItemImage(int row, int column) const
{
    if (column != 0)
        return kNoImage;
    return IsItemMoveable(row) ? kReorderImage : kFixedImage;
}

bool CPartSetupDlog::TNPartListData::IsItemMoveable(int row) const
{
    const Vireo::LayoutPartList* parts = Parts(m_window);
    if (!parts || row < 0 || size_t(row) >= parts->Count())
        return false;
    const Vireo::LayoutPart::PartType type = parts->GetPart(size_t(row)).GetType();
    // Relies on the enum order: the types from leading to trailing sub-summary, both ends
    // included, can be moved, and GetItemImage gives them the reorder image.
    return type >= Vireo::LayoutPart::kLeadingSubSummary && type <= Vireo::LayoutPart::kTrailingSubSummary;
}

bool CPartSetupDlog::TNPartListData::MoveItem(int from, int to)
{
    int16_t distance = int16_t(to - from);
    // Moving row 2 to row 5 gives a distance of 3, and row 5 to row 2 gives -3. A drop on the same
    // row gives 0 and is refused before the layout is touched.
    if (!IsItemMoveable(from) || distance == 0 || !PART_ValidReorder(m_window, int16_t(from), distance))
        return false;
    PART_Apply_PartReorder(m_window, int16_t(from), double(distance));
    // The row count stays the same and only rows between the two positions shift, so this span is
    // enough whichever way the part moved.
    RedrawItems(std::min(from, to), std::max(from, to));
    return true;
}

MAC_BEGIN_MESSAGE_MAP(CPartSetupDlog, CTNDialog)
MAC_ON_LIST_SELCHANGE(CPartSetupDlog::kPartList, OnListSel)
MAC_ON_NOTIFY(kListDoubleClick, CPartSetupDlog::kPartList, OnListDblClick)
MAC_ON_COMMAND(CPartSetupDlog::kCreate, OnNewPart)
MAC_ON_COMMAND(CPartSetupDlog::kChange, OnEditPart)
MAC_ON_COMMAND(CPartSetupDlog::kDelete, OnDeletePart)
MAC_END_MESSAGE_MAP()

CPartSetupDlog::CPartSetupDlog(TNDocWindow& window)
    : CTNDialog(kTemplate), m_window(window), m_parts(std::make_unique<TNPartListData>(window))
{
}

CPartSetupDlog::~CPartSetupDlog()
{
    // Detaches the list from m_parts, which this dialog owns, so the control is not left pointing
    // at list data that is about to be destroyed.
    if (CMacListCtrl* list = PartList())
        list->SetListData(nullptr);
}

CMacListCtrl* CPartSetupDlog::PartList() const
{
    return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kPartList));
}

long CPartSetupDlog::DoModal()
{
    if (!AddCtlDynamic(kPartList, MAC_RUNTIME_CLASS(CMacListCtrl)))
        return 2;
    return CTNDialog::DoModal();
}

bool CPartSetupDlog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    if (CMacListCtrl* list = PartList()) {
        if (CMacImageList* images = TNSortFieldListPicker::ReorderImages())
            list->SetImageList(images);
        list->InsertColumn(0, {}, kListAlignLeft, 260, 0, 0);
        list->SetFillerColumn(0);
        list->EnableReorder(1, 0, CMacListCtrl::kReorderByInsert, 0);
        m_parts->AddListCtrl(list);
        m_parts->Refresh();
    }
    // Buttons that act on a row start disabled, until OnListSel finds a selection.
    SetCtlEnable(kChange, 0);
    SetCtlEnable(kDelete, 0);
    DLOG_SetDefaultButtons(1, 0);
    return result;
}

void CPartSetupDlog::OnListSel()
{
    const CMacListCtrl* list = PartList();
    const bool selected = list && list->GetSelectedCount() > 0;
    SetCtlEnable(kChange, selected);
    SetCtlEnable(kDelete, selected);
    DLOG_SetDefaultButtons(selected ? kChange : 1, 0);
}

void CPartSetupDlog::OnNewPart()
{
    PART_CommitLastOp(m_window);
    if (PART_InsertNewPart(m_window)) {
        // Row numbers can shift after an insert, so the old selection is dropped before the
        // recount; OnListSel then brings the buttons into line.
        if (CMacListCtrl* list = PartList())
            list->SelectNone();
        m_parts->Refresh();
        OnListSel();
    }
    if (DocViewController* doc = m_window.GetDocViewController())
        doc->LayoutViewNeedsUpdate(true);
}

void CPartSetupDlog::OnEditPart()
{
    const CMacListCtrl* list = PartList();
    const long row = list ? list->GetNextSelection(-1) : -1;
    const auto& layout = m_window.GetLayout();
    // Also reached by double-click, so it has to cope with no selected row, no layout or a row
    // past the end.
    if (row < 0 || !layout || size_t(row) >= layout->GetPartList().Count())
        return;
    Vireo::LayoutPart part = layout->GetPartList().GetPart(size_t(row));
    if (PART_OptionDialog(m_window, kPartModeEdit, part, int16_t(row)))
        m_parts->RedrawItems(row, row);
    if (DocViewController* doc = m_window.GetDocViewController())
        doc->LayoutViewNeedsUpdate(true);
}

void CPartSetupDlog::OnListDblClick(MacNMHDR*, int64_t*)
{
    OnEditPart();
}

void CPartSetupDlog::OnDeletePart()
{
    const CMacListCtrl* list = PartList();
    const long row = list ? list->GetNextSelection(-1) : -1;
    // The last remaining part is not deleted, and PART_ValidDelete can refuse others; either way
    // nothing is committed or changed.
    if (row < 0 || PART_OnePartLeft(m_window) || !PART_ValidDelete(m_window, int16_t(row), false))
        return;
    PART_CommitLastOp(m_window);
    PART_Apply_PartDelete(m_window, int16_t(row), kPartActionDelete);
    PART_CommitLastOp(m_window);
    m_parts->Refresh();
    OnListSel();
}

void CPartSetupDlog::Begin()
{
    if (m_window.OpenLayout(true, false))
        return;
    if (LMU_Command::SnapShotCommand(m_window, Vireo::kUndoFormat, Vireo::kSnapshotPlain, true, true))
        return;
    // The snapshot exists by now, so the window is marked as having one while the dialog runs. The
    // pending state is saved here and put back after the dialog closes, whatever DoModal returns.
    const bool pending = m_window.IsSnapshotPending();
    m_window.SetSnapshotPending(false);
    m_window.SetSnapshotTaken(true);
    PartManager::ClearPartSelection(m_window);
    PART_ResetSizeInfo(m_window, false, false);
    DoModal();
    m_window.SetSnapshotPending(pending);
    m_window.SetSnapshotTaken(false);
    m_window.LayoutEdited();
    if (DocViewController* doc = m_window.GetDocViewController())
        doc->LayoutViewNeedsUpdate(true);
}

void PART_Dialog(TNDocWindow& window)
{
    CPartSetupDlog dialog(window);
    dialog.Begin();
}
