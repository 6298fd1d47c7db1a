/*
 * Runs a picker that moves source fields into a sort order and ties three order radios and a value
 * list popup to whichever list has the selection. Initialize has to succeed before OnInitDialog,
 * which hands the observers their picker and sets up the lists. After that, selection changes set
 * the controls through AbleItems, while radio and popup choices reach the selected level through
 * OnSortOrderChange. With a source field selected they only describe the next OnMove. m_valueList
 * carries the chosen value list between these steps.
 */
#include "dialogs/TNSortFieldListPicker.h"

#include "dialogs/TNError.h"
#include "dialogs/TNFieldListData.h"
#include "dialogs/TNSortFieldListData.h"
#include "dialogs/TNValueListPopup.h"
#include "framework/CMacImage.h"
#include "framework/CMacListCtrl.h"
#include "framework/XWndView.h"

#include "Stratum/DBField.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int16_t kNoField = 0;
constexpr long kIconColumnWidth = 20;

}

CMacImageList* TNSortFieldListPicker::ReorderImages()
{
    // Built once and shared by every picker; it is never freed, and a failed load leaves a null
    // that is not retried.
    static CMacImageList* images = [] {
        auto list = std::make_unique<CMacImageList>();
        if (list->Add(1510) < 0 || list->Add(1560) < 0)
            return static_cast<CMacImageList*>(nullptr);
        return list.release();
    }();
    return images;
}

// The -1 stands where CFieldListPicker takes a move-all button, which this picker does not have.
TNSortFieldListPicker::TNSortFieldListPicker(const Controls& controls)
    : CFieldListPicker(controls.tablePopup, controls.source, controls.destination, controls.moveClear, -1,
        controls.clearAll),
      m_ids(controls)
{
}

TNSortFieldListPicker::~TNSortFieldListPicker()
{
    // The view was given raw observer pointers, so they are removed before m_observers frees them.
    for (auto& observer : m_observers)
        if (observer && GetOwnerWnd())
            GetOwnerWnd()->RemoveObserver(observer.get());
}

bool TNSortFieldListPicker::Initialize(XWndView* view)
{
    if (!view)
        return false;
    // The three order radios must have consecutive ids from firstOrder, in the order of the sort
    // constants.
    const int watched[] = { m_ids.firstOrder, m_ids.firstOrder + 1, m_ids.firstOrder + 2, m_ids.valueListPopup };
    for (size_t i = 0; i < m_observers.size(); ++i) {
        m_observers[i] = std::make_unique<XListPickerWndObserver>(short(watched[i]));
        view->AddObserver(m_observers[i].get());
    }
    if (!view->AddCtlDynamic(unsigned(m_ids.valueListPopup), MAC_RUNTIME_CLASS(TNValueListPopup)))
        return false;
    return CFieldListPicker::Initialize(view);
}

void TNSortFieldListPicker::OnInitDialog(Vireo::TNFileUser* file, uint64_t alias, TNFieldListData* source,
    TNSortFieldListData* sortList, TNUserFieldListData* layoutFields, const Vireo::TNLayout* layout)
{
    m_file = file;
    m_sortList = sortList;
    for (auto& observer : m_observers)
        observer->SetListPicker(this);
    CFieldListPicker::OnInitDialog(file, alias, alias, source, sortList, layoutFields, layout, true);
    XWndView* view = GetOwnerWnd();
    if (CMacListCtrl* sorted = GetDstList()) {
        if (CMacImageList* images = ReorderImages())
            sorted->SetImageList(images);
        // The field's column gives the order icon's column room at the right.
        Vireo::XRect bounds;
        view->GetCtlBounds(DestinationId(), bounds);
        sorted->InsertColumn(1, {}, kListAlignLeft, kIconColumnWidth, 1, false);
        // A list 200 wide leaves 200 - 20 - 4 = 176 for the field; the floor of 20 covers very
        // narrow lists.
        sorted->SetColumnWidth(0, std::max<long>(kIconColumnWidth, bounds.right - bounds.left - kIconColumnWidth - 4));
    }
    if (auto* lists = MAC_DYNAMIC_DOWNCAST(TNValueListPopup, view->GetDlgItem(unsigned(m_ids.valueListPopup)))) {
        lists->SetCatalog(&file->GetSchema().GetValueListCatalog());
        lists->SetSelectByKey(Vireo::KUnknown);
    }
    for (int id : { m_ids.reorderCheck, m_ids.specifyButton, m_ids.languageCheck, m_ids.languagePopup })
        view->SetCtlEnable(id, false);
    view->ShowCtl(m_ids.summaryName, false, false);
    view->SetCtlRadioGroup(m_ids.firstOrder, TNSortFieldListData::kAscending);
    // Nothing is selected yet, so the order controls start off.
    AbleItems(false, kNoField);
}

int TNSortFieldListPicker::SelectedRow(CMacListCtrl* list) const
{
    return list ? int(list->GetNextSelection(-1)) : -1;
}

bool TNSortFieldListPicker::SourceDefinition(
    int row, Vireo::DBFieldSpec& spec, Vireo::DBFieldDefinition& definition) const
{
    if (!m_file || !GetSourceField(row, spec))
        return false;
    Vireo::DBSchema& schema = m_file->GetSchema();
    // GetFieldDefinition returns an error, so the negation means the definition was found.
    return !schema.GetFieldDefinition(schema.GetAliasTable(spec.alias), spec.field, definition);
}

// A summary field cannot use a value list. If custom order is checked when one is selected, the
// radios fall back to ascending first, so the later check reads 0 and the popup goes off as well.
void TNSortFieldListPicker::AbleItems(bool enable, int16_t kind)
{
    XWndView* view = GetOwnerWnd();
    if (!view)
        return;
    const int custom = m_ids.firstOrder + TNSortFieldListData::kCustom;
    view->SetCtlEnable(m_ids.firstOrder, enable);
    view->SetCtlEnable(m_ids.firstOrder + 1, enable);
    const bool summary = kind == Vireo::DBFieldDefinition::kSummary;
    view->SetCtlEnable(custom, enable && !summary);
    if (summary && view->GetCtlCheck(custom))
        view->SetCtlRadioGroup(m_ids.firstOrder, TNSortFieldListData::kAscending);
    view->SetCtlEnable(m_ids.valueListPopup, enable && view->GetCtlCheck(custom) != 0);
    view->UpdateData(false);
}

void TNSortFieldListPicker::SrcListItemChange(int row)
{
    Vireo::DBFieldSpec spec;
    Vireo::DBFieldDefinition definition;
    // A field whose definition cannot be read still turns the controls on, as kNoField.
    AbleItems(true, SourceDefinition(row, spec, definition) ? definition.kind : kNoField);
}

void TNSortFieldListPicker::DstListItemChange(int row)
{
    XWndView* view = GetOwnerWnd();
    uint64_t list = 0;
    const int order = m_sortList->GetSortOrderInfo(row, list);
    view->SetCtlRadioGroup(m_ids.firstOrder, order);
    // Only a custom level returns a list. Remembering it lets a later click on the custom radio
    // apply the same one again.
    if (list) {
        m_valueList = list;
        if (auto* lists = MAC_DYNAMIC_DOWNCAST(TNValueListPopup, view->GetDlgItem(unsigned(m_ids.valueListPopup))))
            lists->SetSelectByKey(Vireo::HBAbstractKey::Serial(list));
    }
    AbleItems(true, Vireo::DBFieldDefinition::kNormal);
}

void TNSortFieldListPicker::NotifySelChanged(int id)
{
    if (id == m_ids.valueListPopup) {
        OnValueListSelect();
        return;
    }
    // Selecting in one list clears the other: the order controls go off
    // only when neither has a selection.
    const int source = SelectedRow(GetSrcList());
    const int sorted = SelectedRow(GetDstList());
    if (id == DestinationId() && sorted >= 0)
        DstListItemChange(sorted);
    else if (id == SourceId() && source >= 0)
        SrcListItemChange(source);
    else if ((id == DestinationId() || id == SourceId()) && source < 0 && sorted < 0)
        AbleItems(false, kNoField);
    CFieldListPicker::NotifySelChanged(id);
}

void TNSortFieldListPicker::NotifyButtonClicked(int id)
{
    // Radio clicks stop here and do not reach CFieldListPicker; the popup is usable only with
    // custom order.
    if (id >= m_ids.firstOrder && id <= m_ids.firstOrder + 2) {
        OnSortOrderChange(id);
        if (XWndView* view = GetOwnerWnd())
            view->SetCtlEnable(m_ids.valueListPopup, id == m_ids.firstOrder + TNSortFieldListData::kCustom);
        return;
    }
    CFieldListPicker::NotifyButtonClicked(id);
}

// Only the selected level changes; with a source field selected the radios
// say how the next move sorts.
void TNSortFieldListPicker::OnSortOrderChange(int radioId)
{
    const int row = SelectedRow(GetDstList());
    if (!m_sortList || row < 0 || SelectedRow(GetSrcList()) >= 0)
        return;
    const int order = radioId - m_ids.firstOrder;
    // Choosing custom before a value list is picked passes 0, which ChangeSortOrder stores as
    // ascending; OnValueListSelect comes through here again and makes the level custom.
    m_sortList->ChangeSortOrder(row, order, order == TNSortFieldListData::kCustom ? m_valueList : 0);
}

void TNSortFieldListPicker::OnValueListSelect()
{
    auto* lists = MAC_DYNAMIC_DOWNCAST(TNValueListPopup, GetOwnerWnd()->GetDlgItem(unsigned(m_ids.valueListPopup)));
    Vireo::HBAbstractKey key;
    // No selection yields 0, which turns the level ascending.
    m_valueList = lists && lists->GetSelectedKey(key) ? key.GetSerialKeyValue() : 0;
    OnSortOrderChange(m_ids.firstOrder + TNSortFieldListData::kCustom);
}

// The first selected source field becomes the last level, sorted as the
// radios say; a field already in the order is refused.
void TNSortFieldListPicker::OnMove()
{
    if (!m_sortList)
        return;
    // Index the new row will get; FinishMove receives it even when nothing was added.
    const int first = m_sortList->GetNumElements();
    Vireo::DBFieldSpec spec;
    Vireo::DBFieldDefinition definition;
    const int row = SelectedRow(GetSrcList());
    int position = -1;
    // The tests run in this order because kind and dataType mean something only once
    // SourceDefinition has filled the definition. Summary and container fields are skipped without
    // a message.
    const bool sortable = IsSourceEnabled(row) && SourceDefinition(row, spec, definition)
        && definition.kind != Vireo::DBFieldDefinition::kSummary && definition.dataType != Vireo::DBDataType::kContainer;
    if (sortable && m_sortList->IsDuplicateFieldItem(spec, position)) {
        TNError::HandleError(TNError(Vireo::Error(kErrAlreadySorted)));
    } else if (sortable) {
        const int order = GetOwnerWnd()->GetCtlRadioGroup(m_ids.firstOrder);
        const int added = m_sortList->InsertItemKey(m_sortList->GetNumElements(), spec);
        // The new level takes the radios' order in a second step, since InsertItemKey starts from
        // a bare entry.
        m_sortList->ChangeSortOrder(added, order, order == TNSortFieldListData::kCustom ? m_valueList : 0);
    }
    AbleItems(false, kNoField);
    FinishMove(first);
}

void TNSortFieldListPicker::OnClear()
{
    if (m_sortList)
        m_sortList->DeleteSelectedItems(GetDstList());
    AbleItems(false, kNoField);
    XStdListPicker::OnClear();
}

void TNSortFieldListPicker::OnClearAll()
{
    // DeleteAllItems also empties the levels and rewrites the spec.
    if (m_sortList)
        m_sortList->DeleteAllItems();
    AbleItems(false, kNoField);
    XStdListPicker::OnClearAll();
}
