/*
 * Lets the user build an ordered list of fields from a source list whose content follows a pop-up
 * of table aliases and, optionally, a layout. Initialize creates the pop-up and its observer, then
 * OnInitDialog connects the data, the alias catalogue and the mediator. A pop-up change goes
 * through NotifySelChanged to the mediator, which switches what the source list shows. The move
 * handlers read field specs through the mediator, append them to the destination data and then let
 * XStdListPicker finish the job.
 */
#include "dialogs/CFieldListPicker.h"

#include "dialogs/TNError.h"
#include "dialogs/TNFieldListData.h"
#include "dialogs/TNFieldListLayoutMediator.h"
#include "dialogs/TNTableAliasLayoutPopup.h"
#include "dialogs/TNUserFieldListData.h"
#include "framework/CMacImage.h"
#include "framework/CMacListCtrl.h"
#include "framework/XMenu.h"
#include "framework/XWndView.h"

#include "Stratum/DBTableAliasCatalog.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"

CFieldListPicker::CFieldListPicker(
    int popupId, int sourceId, int destinationId, int moveClearId, int moveAllId, int clearAllId)
    : XStdListPicker(sourceId, destinationId, moveClearId, moveAllId, clearAllId), m_popup(popupId)
{
}

CFieldListPicker::~CFieldListPicker()
{
    // The view holds a raw pointer to the observer that this object owns, so it has to be unhooked
    // before the member is destroyed.
    if (m_popupObserver && GetOwnerWnd())
        GetOwnerWnd()->RemoveObserver(m_popupObserver.get());
    // The pop-up outlives the picker: it must not keep the catalogue.
    if (TNTableAliasLayoutPopup* popup = m_aliases ? GetPopup() : nullptr) {
        popup->SetLayout(nullptr);
        popup->SetTableAliasCatalog(nullptr);
    }
}

bool CFieldListPicker::Initialize(XWndView* view)
{
    // A pop-up id of -1 means a picker without a pop-up; the code below then gets null from
    // GetPopup and works with the plain source list.
    if (view && m_popup != -1) {
        if (!view->AddCtlDynamic(unsigned(m_popup), MAC_RUNTIME_CLASS(TNTableAliasLayoutPopup)))
            return false;
        m_popupObserver = std::make_unique<XListPickerWndObserver>(short(m_popup));
        view->AddObserver(m_popupObserver.get());
    }
    return XStdListPicker::Initialize(view);
}

// Looks the control up on each call instead of caching it, so callers must handle null when there
// is no owner window, no pop-up id or no control of the expected class.
TNTableAliasLayoutPopup* CFieldListPicker::GetPopup() const
{
    XWndView* view = GetOwnerWnd();
    return view && m_popup != -1 ? MAC_DYNAMIC_DOWNCAST(TNTableAliasLayoutPopup, view->GetDlgItem(unsigned(m_popup)))
                                 : nullptr;
}

void CFieldListPicker::OnInitDialog(Vireo::TNFileUser* file, uint64_t currentAlias, uint64_t selectedAlias,
    TNFieldListData* source, TNUserFieldListData* destination, TNUserFieldListData* layoutFields,
    const Vireo::TNLayout* layout, bool markCurrent)
{
    m_source = source;
    m_destination = destination;
    // Layout fields count only together with a layout. Without one the member stays null, and the
    // later steps use it as the test for layout support.
    m_layoutFields = layout ? layoutFields : nullptr;
    if (m_popupObserver)
        m_popupObserver->SetListPicker(this);
    XStdListPicker::OnInitDialog(source, destination);
    for (CMacListCtrl* list : { GetSrcList(), GetDstList() }) {
        if (!list)
            continue;
        list->InsertColumn(0, {}, kListAlignLeft, 200, 0, false);
        list->SetFillerColumn(0);
    }
    // Reordering is switched on for the destination alone, because the order of its rows is the
    // result the user builds.
    if (CMacListCtrl* dst = GetDstList()) {
        if (CMacImageList* images = CMacImageList::GetReorderImages())
            dst->SetImageList(images);
        dst->EnableReorder(true, 0, CMacListCtrl::kReorderByInsert, 0);
    }

    TNTableAliasLayoutPopup* popup = GetPopup();
    if (popup && file) {
        // The pop-up works from a raw pointer to this catalogue, so m_aliases must stay alive
        // until the destructor detaches it. The catalogue and the table filter go in before the
        // current alias is selected from them.
        m_aliases = std::make_unique<Vireo::DBTableAliasCatalog>(*file);
        popup->SetTableAliasCatalog(m_aliases.get());
        popup->SetListedTables(m_offered);
        popup->SetCurTableAliasKey(currentAlias, m_disableUnrelated, markCurrent, true);
        if (m_layoutFields)
            m_layoutFields->SetLayout(layout);
        popup->SetLayout(m_layoutFields ? layout : nullptr);
        popup->SetSelectByTableKey(selectedAlias);
    }
    // Created even without a pop-up or a file, since GetSourceField reads rows through the
    // mediator in those cases too.
    m_mediator = std::make_unique<TNFieldListLayoutMediator>(popup, source, m_layoutFields);
    m_mediator->SetTableAliasPopup(popup);
    if (m_layoutFields)
        m_mediator->SelectLayoutMenuItem(GetSrcList());
    EnableButtons();
}

bool CFieldListPicker::LayoutShown() const
{
    return m_mediator && m_mediator->IsLayoutSelected();
}

// The source rows now stand for other fields, so a selection made by row number would point at the
// wrong ones; it is dropped before the buttons are updated.
void CFieldListPicker::SourceChanged()
{
    if (CMacListCtrl* list = GetSrcList())
        list->SelectNone();
    EnableButtons();
}

// Makes a pop-up choice from code. Items count from 1, so a menu of 5 accepts 1 to 5 and ignores 0
// and 6. The mediator is told directly, followed by the same refresh as in NotifySelChanged.
void CFieldListPicker::ChooseSource(int item)
{
    TNTableAliasLayoutPopup* popup = GetPopup();
    if (!popup || !m_mediator || !popup->GetMenu() || item < 1 || item > popup->GetMenu()->GetItemCount())
        return;
    popup->SetMenuSelection(short(item));
    m_mediator->OnMenuChanged(GetSrcList());
    SourceChanged();
}

void CFieldListPicker::NotifySelChanged(int id)
{
    if (id != m_popup) {
        XStdListPicker::NotifySelChanged(id);
        return;
    }
    if (m_mediator)
        m_mediator->OnMenuChanged(GetSrcList());
    SourceChanged();
}

// Counts the rows of whichever data is on show, layout fields or table fields. Row checks
// elsewhere use this count, so they follow the pop-up.
int CFieldListPicker::GetSourceCount() const
{
    if (LayoutShown())
        return m_layoutFields->GetNumElements();
    return m_source ? m_source->GetItemCount() : 0;
}

// Fills spec and returns true only for a row in range that the mediator can resolve to a real
// field. A positive count also implies that OnInitDialog has supplied the source data, which is
// where the mediator is created.
bool CFieldListPicker::GetSourceField(int row, Vireo::DBFieldSpec& spec) const
{
    return row >= 0 && row < GetSourceCount() && m_mediator->GetItem(row, spec) && spec.field;
}

bool CFieldListPicker::IsSourceEnabled(int row) const
{
    if (row < 0 || row >= GetSourceCount())
        return false;
    return LayoutShown() ? m_layoutFields->IsItemEnabled(row) : m_source->IsItemEnabled(row);
}

int CFieldListPicker::AppendField(const Vireo::DBFieldSpec& spec)
{
    // Past the limit an error is shown, nothing is inserted and -1 comes back.
    if (m_destination->GetNumElements() > kMaxItems) {
        TNError::ErrorParamText(u"32767");
        TNError::HandleError(TNError(Vireo::Error(3402)));
        return -1;
    }
    return m_destination->InsertItemKey(m_destination->GetNumElements(), spec);
}

// Selects what a move has just added. The argument is the destination count from before the move:
// with 4 rows and 2 added, first is 4 and rows 4 and 5 become selected. If nothing was added the
// loop does not run.
void CFieldListPicker::FinishMove(int first)
{
    if (CMacListCtrl* src = GetSrcList())
        src->SelectNone();
    if (CMacListCtrl* dst = GetDstList()) {
        dst->SelectNone();
        for (int row = first; row < m_destination->GetNumElements(); ++row)
            dst->SelectItem(row, true, true, 1);
    }
    XStdListPicker::OnMove();
}

// Collects the specs before the caller changes the destination, so appending cannot disturb the
// walk over the selection. Rows that give no field are skipped.
std::vector<Vireo::DBFieldSpec> CFieldListPicker::SelectedSourceFields() const
{
    std::vector<Vireo::DBFieldSpec> chosen;
    CMacListCtrl* src = GetSrcList();
    for (long row = src ? src->GetNextSelection(-1) : -1; row >= 0; row = src->GetNextSelection(row)) {
        Vireo::DBFieldSpec spec;
        if (GetSourceField(int(row), spec))
            chosen.push_back(spec);
    }
    return chosen;
}

void CFieldListPicker::OnMove()
{
    if (!m_destination)
        return;
    const int first = m_destination->GetNumElements();
    for (const Vireo::DBFieldSpec& spec : SelectedSourceFields())
        AppendField(spec);
    FinishMove(first);
}

void CFieldListPicker::OnMoveAll()
{
    if (!m_destination)
        return;
    const int first = m_destination->GetNumElements();
    for (int row = 0, n = GetSourceCount(); row < n; ++row) {
        Vireo::DBFieldSpec spec;
        if (GetSourceField(row, spec))
            AppendField(spec);
    }
    FinishMove(first);
}

void CFieldListPicker::OnClear()
{
    // The data rows go first, while the list still has the selection that says which ones to
    // delete.
    if (m_destination)
        m_destination->DeleteSelectedItems(GetDstList());
    XStdListPicker::OnClear();
}

void CFieldListPicker::OnClearAll()
{
    if (m_destination)
        m_destination->DeleteAllItems();
    XStdListPicker::OnClearAll();
}
