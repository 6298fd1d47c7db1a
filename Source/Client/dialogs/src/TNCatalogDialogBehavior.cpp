#include "dialogs/TNCatalogDialogBehavior.h"

#include "dialogs/CTNEditCtl.h"
#include "dialogs/NamingHelpers.h"
#include "dialogs/TNCatalogListData.h"
#include "dialogs/TNError.h"
#include "dialogs/TNSortFieldListPicker.h"
#include "framework/CMacCocoaKeyDownEvent.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XKeyState.h"
#include "framework/XWndNotification.h"
#include "framework/XWndView.h"

#include "Stratum/DBCatalog.h"
#include "Stratum/DBCatalogMember.h"

#include <algorithm>
#include <map>
#include "Stratum/DBError.h"

namespace {

constexpr int kDoubleClick = -3, kKeyDown = -155;
constexpr int16_t kConfirmDiscard = 3213;
constexpr int16_t kNameColumn = 2;
constexpr int16_t kCodeDeletedElsewhere = 10;

const MacNMHDR* HeaderOf(void* extra)
{
    auto* notify = static_cast<MAC_NOTIFY*>(extra);
    return notify ? static_cast<const MacNMHDR*>(notify->pNotify) : nullptr;
}

// The first error of each code, reported in ascending order of code.
using ErrorsByCode = std::map<int16_t, Vireo::DBError>;

void Collect(ErrorsByCode& errors, const Vireo::DBError& e)
{
    if (e)
        errors.emplace(int16_t(e.Code()), e);
}

void Report(const ErrorsByCode& errors)
{
    for (const auto& [code, e] : errors)
        TNError::HandleError(TNError(e));
}

}

TNCatalogDialogBehavior::TNCatalogDialogBehavior(Vireo::DBCatalog& catalog, XWndView* view,
    const TNCatalogDialogSpec& spec, TNCatalogListData& list)
    : m_catalog(catalog), m_spec(spec), m_list(list), m_wndObserver(-32768, 32767, this), m_listObserver(this)
{
    m_view = view;
    if (m_view) {
        if (m_spec.list >= 0)
            m_view->AddCtlDynamic(unsigned(m_spec.list), MAC_RUNTIME_CLASS(CMacListCtrl));
        if (m_spec.nameEdit >= 0)
            m_view->AddCtlDynamic(unsigned(m_spec.nameEdit), MAC_RUNTIME_CLASS(CTNEditCtl));
        m_view->AddObserver(&m_wndObserver);
    }
    m_list.AddObserver(&m_listObserver);
}

TNCatalogDialogBehavior::~TNCatalogDialogBehavior()
{
    m_list.RemoveObserver(&m_listObserver);
    if (m_view)
        m_view->RemoveObserver(&m_wndObserver);
}

CMacListCtrl* TNCatalogDialogBehavior::GetListCtrl() const
{
    if (!m_view || m_spec.list < 0)
        return nullptr;
    return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, m_view->GetDlgItem(unsigned(m_spec.list)));
}

void TNCatalogDialogBehavior::OnInitDialog()
{
    if (m_spec.list >= 0)
        InitListCtrl();
}

void TNCatalogDialogBehavior::InitListCtrl()
{
    CMacListCtrl* control = GetListCtrl();
    if (!control)
        return;
    if (m_spec.reorder == 1) {
        if (CMacImageList* images = TNSortFieldListPicker::ReorderImages())
            control->SetImageList(images);
        control->EnableReorder(1, 2, CMacListCtrl::kReorderByInsert, 0);
    }
    control->InsertColumn(0, {}, kListAlignLeft, 200, kNameColumn, 0);
    control->SetFillerColumn(0);
    m_list.AddListCtrl(control);
}

void TNCatalogDialogBehavior::OnNotify(XAspect* aspect)
{
    if (!aspect)
        return;
    if (aspect->GetSignature() == XListDataNotification::kSignature) {
        if (static_cast<XListDataNotification*>(aspect)->GetKind() == kListRowsRebuilt)
            ReselectListItem();
        return;
    }
    if (aspect->GetSignature() != XWndNotification::kSignature)
        return;
    auto* n = static_cast<XWndNotification*>(aspect);
    const int id = n->GetID();
    switch (n->GetKind()) {
    case XWndNotification::kNotify:
    case XWndNotification::kListSelection: {
        const MacNMHDR* header = HeaderOf(n->GetExtra());
        if (id != m_spec.list || !header)
            return;
        if (header->code == kSelectionChanged)
            OnListSelChanged();
        else if (header->code == kDoubleClick && m_spec.editButton >= 0 && m_view->IsCtlEnabled(m_spec.editButton))
            OnEditButton();
        else if (header->code == kKeyDown)
            OnListKeydown(const_cast<MacNMHDR*>(header));
        return;
    }
    case XWndNotification::kClick:
        if (id < 0)
            return;
        if (id == m_spec.createButton)
            OnCreateButton();
        else if (id == m_spec.deleteButton)
            OnDeleteButton();
        else if (id == m_spec.duplicateButton)
            OnDuplicateButton();
        else if (id == m_spec.renameButton)
            OnRenameButton();
        else if (id == m_spec.editButton)
            OnEditButton();
        return;
    case XWndNotification::kTextChanged:
        if (id >= 0 && id == m_spec.nameEdit && m_busy <= 0)
            AbleItems(kNameEdited);
        return;
    default:
        return;
    }
}

void TNCatalogDialogBehavior::OnListKeydown(void* header)
{
    auto* h = static_cast<MacNMHDR*>(header);
    if (!h || !h->data1)
        return;
    CMacCocoaKeyDownEvent key(reinterpret_cast<NSEvent*>(h->data1));
    const unsigned type = XGetKeyDownType(key);
    if ((type == kXKeyForwardDelete || type == kXKeyDelete || type == kXKeyClear) && m_spec.deleteButton >= 0
        && m_view->IsCtlEnabled(m_spec.deleteButton))
        OnDeleteButton();
}

void TNCatalogDialogBehavior::OnListSelChanged()
{
    const Vireo::HBAbstractKey previousKey = m_selectedKey;
    if (m_list.GetCatalog() && m_list.GetModificationStamp() != m_list.GetCatalog()->GetModCount())
        m_list.RebuildList();
    CMacListCtrl* control = GetListCtrl();
    const long count = m_list.GetItemCount();
    const long first = control ? control->GetNextSelection(-1) : -1;
    if (first < 0 || first >= count) {
        m_selectionState = 0;
        m_selectedKey = Vireo::HBAbstractKey();
    } else if (const long second = control->GetNextSelection(first); second >= 0 && second < count) {
        m_selectionState = 2;
        m_selectedKey = Vireo::HBAbstractKey();
    } else {
        m_selectionState = 1;
        m_list.GetItemKey(int(first), m_selectedKey);
    }
    if (m_selectedKey != previousKey)
        Reload();
    AbleItems(kSelectionChanged);
}

void TNCatalogDialogBehavior::SelectMember(const Vireo::HBAbstractKey& key)
{
    if (const int row = m_list.GetItemIndex(key); row >= 0)
        if (CMacListCtrl* control = GetListCtrl())
            control->SelectItem(row, 1, 0, 1);
}

Vireo::HBAbstractKey TNCatalogDialogBehavior::GetSingleSelection() const
{
    CMacListCtrl* control = GetListCtrl();
    const long first = control ? control->GetNextSelection(-1) : -1;
    Vireo::HBAbstractKey key = Vireo::KNull;
    if (first < 0 || control->GetNextSelection(first) >= 0 || !m_list.GetItemKey(int(first), key))
        return Vireo::KNull;
    return key;
}

void TNCatalogDialogBehavior::Reload()
{
    if (m_spec.nameEdit < 0 || !m_view)
        return;
    CMacListCtrl* control = GetListCtrl();
    if (m_selectionState == 1 && control) {
        m_view->SetCtlText(m_spec.nameEdit, m_list.GetItemText(int(control->GetNextSelection(-1)), kNameColumn));
        if (auto* edit = MAC_DYNAMIC_DOWNCAST(XEditCtl, m_view->GetDlgItem(unsigned(m_spec.nameEdit))))
            edit->SetSel(0, -1);
    } else {
        m_view->SetCtlText(m_spec.nameEdit, {});
    }
}

void TNCatalogDialogBehavior::ReselectListItem()
{
    CMacListCtrl* control = GetListCtrl();
    if (!control)
        return;
    const int row = m_selectionState == 1 ? m_list.GetItemIndex(m_selectedKey) : -1;
    if (row >= 0)
        control->SelectItem(row, 1, 0, 1);
    else
        control->SelectNone();
}

Vireo::unistring TNCatalogDialogBehavior::SelectedName() const
{
    Vireo::unistring name;
    if (m_selectionState == 1)
        m_catalog.GetMemberName(m_selectedKey, name);
    return name;
}

bool TNCatalogDialogBehavior::NameDiffers() const
{
    if (m_spec.nameEdit < 0 || !m_view)
        return false;
    Vireo::unistring text;
    m_view->GetCtlText(m_spec.nameEdit, text);
    if (text.empty())
        return false;
    return m_selectionState != 1 || text != SelectedName();
}

void TNCatalogDialogBehavior::AbleItems(int event)
{
    if (!m_view)
        return;
    const bool differs = NameDiffers();
    const bool selected = m_selectionState == 1 || m_selectionState == 2;
    const auto able = [this](int16_t id, bool enable) {
        if (id >= 0)
            m_view->SetCtlEnable(id, enable ? 1 : 0);
    };
    able(m_spec.deleteButton, selected && !differs);
    able(m_spec.duplicateButton, selected && !differs);
    able(m_spec.renameButton, m_selectionState == 1 && differs);
    able(m_spec.editButton, m_selectionState == 1 && !differs);
    able(m_spec.createButton, differs || m_spec.nameEdit < 0);
    int candidate = 1;
    if (event == kCreated || m_selectionState == 0)
        candidate = m_spec.createButton;
    else if (m_selectionState == 1)
        candidate = m_spec.editButton;
    if (candidate < 0 || !m_view->IsCtlEnabled(candidate))
        candidate = 1;
    m_view->SetDefCtl(candidate);
}

Vireo::DBError TNCatalogDialogBehavior::OpenCatalog()
{
    return m_catalog.IsDirectMode() ? Vireo::DBError() : m_catalog.Open(false);
}

bool TNCatalogDialogBehavior::OpenForMembers(size_t count, bool& opened)
{
    opened = false;
    if (m_catalog.IsDirectMode()) {
        // Several changes are committed together at the end.
        opened = count > 1 && !m_catalog.IsOpen() && !m_catalog.Open(false);
        return true;
    }
    const Vireo::DBError e = m_catalog.Open(false);
    TNError::HandleError(TNError(e));
    return !e;
}

void TNCatalogDialogBehavior::OnCreateButton() { TNError::HandleError(TNError(CreateMember())); }

Vireo::DBError TNCatalogDialogBehavior::CreateMember()
{
    std::unique_ptr<Vireo::DBCatalogMember> member = MakeMember(Vireo::KUnknown);
    Vireo::DBError e = OpenCatalog();
    if (!e)
        e = member->Create({});
    if (!e && m_spec.nameEdit >= 0 && m_view) {
        Vireo::unistring name;
        m_view->GetCtlText(m_spec.nameEdit, name);
        e = member->SetName(name);
    }
    if (!e) {
        if (MemberCreated(*member)) {
            e = member->Commit();
            if (!e)
                AddNewMemberToList(member->GetKey());
        } else {
            member->Abort();
            e = Vireo::DBError(Vireo::DBErr::kCancelled);
        }
    }
    if (e)
        member->Abort();
    member.reset();
    if (m_busy <= 0)
        AbleItems(kCreated);
    return e;
}

void TNCatalogDialogBehavior::AddNewMemberToList(const Vireo::HBAbstractKey& key)
{
    const int row = m_list.AddItem(key, true);
    CMacListCtrl* control = GetListCtrl();
    if (row < 0 || !control)
        return;
    control->SelectItem(row, 1, 0, 1);
    OnListSelChanged();
}

void TNCatalogDialogBehavior::OnEditButton()
{
    if (m_selectionState != 1)
        return;
    EditMember(m_selectedKey);
    MemberModified();
}

void TNCatalogDialogBehavior::MemberModified()
{
    const int ordering = m_list.GetSortSubItem();
    if (ordering == Vireo::DBCatalog::kByCreation || ordering == Vireo::DBCatalog::kByCustomOrder) {
        const int row = m_list.GetItemIndex(m_selectedKey);
        if (row >= 0)
            m_list.RedrawItems(row, row);
        return;
    }
    m_list.Sort(ordering, m_list.SortAscending() ? 1 : 0, 0);
}

void TNCatalogDialogBehavior::OnRenameButton()
{
    if (m_selectionState != 1 || !m_view)
        return;
    std::unique_ptr<Vireo::DBCatalogMember> member = MakeMember(m_selectedKey);
    Vireo::unistring name;
    m_view->GetCtlText(m_spec.nameEdit, name);
    if (name == member->GetName())
        return;
    Vireo::DBError e = OpenCatalog();
    if (!e) {
        e = member->Open();
        if (!e)
            e = member->SetName(name);
        if (e)
            member->Abort();
        else
            e = member->Commit();
    }
    if (m_busy <= 0)
        AbleItems(kRenamed);
    MemberModified();
    TNError::HandleError(TNError(e));
}

void TNCatalogDialogBehavior::GetDupInfoList(std::vector<DupInfo>& list)
{
    TNCatalogListData::KeyList keys;
    m_list.GetSelectedItemKeys(keys, true, false);
    const bool custom = m_list.GetSortSubItem() == Vireo::DBCatalog::kByCustomOrder;
    const auto order = custom ? m_catalog.MakeIterator(Vireo::DBCatalog::kByCustomOrder) : nullptr;
    for (const Vireo::HBAbstractKey& key : keys) {
        DupInfo info;
        info.key = key;
        if (order)
            info.truePosition = order->GetTrueIndexFromIndex(order->GetIndexByKey(key));
        list.push_back(info);
    }
}

Vireo::unistring TNCatalogDialogBehavior::MemberDuplicated(Vireo::DBCatalogMember& copy, Vireo::DBCatalogMember&,
    const Vireo::unistring& sourceName)
{
    return MakeDupName(sourceName, copy.GetMaxNameLen(), &m_catalog, copy.GetKey());
}

void TNCatalogDialogBehavior::OnDuplicateButton()
{
    std::vector<DupInfo> infos;
    GetDupInfoList(infos);
    if (infos.empty())
        return;
    const bool direct = m_catalog.IsDirectMode();
    bool opened = false;
    if (!OpenForMembers(infos.size(), opened))
        return;
    const bool custom = m_list.GetSortSubItem() == Vireo::DBCatalog::kByCustomOrder;
    ErrorsByCode errors;
    TNCatalogListData::KeyList copies;
    int32_t placed = 0;
    for (const DupInfo& info : infos) {
        Vireo::DBError e = DuplicatingMember(info.key);
        if (e) {
            Collect(errors, e);
            continue;
        }
        std::unique_ptr<Vireo::DBCatalogMember> source = MakeMember(Vireo::KUnknown);
        source->SetKey(info.key);
        const Vireo::unistring sourceName = source->GetName();
        Vireo::HBAbstractKey newKey;
        e = source->Duplicate(newKey);
        std::unique_ptr<Vireo::DBCatalogMember> copy = e ? nullptr : MakeMember(newKey);
        if (copy) {
            e = copy->Open();
            if (!e && info.rename)
                e = copy->SetName(MemberDuplicated(*copy, *source, sourceName));
            if (!e)
                e = copy->Commit();
            if (e)
                copy->Abort();
        }
        // The copies follow the last selected member in the custom order.
        const int32_t after = PlaceDuplicatesAfterOriginals() && info.truePosition >= 0 ? info.truePosition
                                                                                          : infos.back().truePosition;
        if (!e && custom && after > 0)
            e = m_catalog.ShiftItemPosition(newKey, after + 1 + placed++);
        if (!e)
            copies.push_back(newKey);
        Collect(errors, e);
    }
    Report(errors);
    if (opened)
        TNError::HandleError(TNError(m_catalog.Commit(false)));
    if (!direct)
        m_list.RebuildList();
    if (CMacListCtrl* control = GetListCtrl(); control && !copies.empty()) {
        control->SelectNone();
        for (const Vireo::HBAbstractKey& key : copies)
            if (const int row = m_list.GetItemIndex(key); row >= 0)
                control->SelectItem(row, 1, 1, 1);
    }
    OnListSelChanged();
    if (m_busy <= 0)
        AbleItems(kDuplicated);
}

void TNCatalogDialogBehavior::OnDeleteButton()
{
    CMacListCtrl* control = GetListCtrl();
    const long firstRow = control ? control->GetNextSelection(-1) : -1;
    TNCatalogListData::KeyList keys;
    m_list.GetSelectedItemKeys(keys, true, false);
    if (keys.empty())
        return;
    const bool direct = m_catalog.IsDirectMode();
    bool opened = false;
    if (!OpenForMembers(keys.size(), opened))
        return;
    ++m_busy;
    ErrorsByCode errors;
    int16_t lastCode = 0;
    for (const Vireo::HBAbstractKey& key : keys) {
        Vireo::DBError e = DeletingMember(key);
        if (!e)
            e = MakeMember(key)->Delete();
        // The catalogue's change report usually rebuilt the list already.
        if (const int row = e || direct ? -1 : m_list.GetItemIndex(key); row >= 0)
            m_list.DeleteItem(row, 1);
        Collect(errors, e);
        lastCode = int16_t(e.Code());
    }
    --m_busy;
    if (opened)
        TNError::HandleError(TNError(m_catalog.Commit(false)));
    if (lastCode == kCodeDeletedElsewhere)
        OnListSelChanged();
    const int count = m_list.GetItemCount();
    if (control && count > 0 && control->GetSelectedCount() == 0)
        control->SelectItem(std::min<long>(std::max<long>(firstRow, 0), count - 1), 1, 0, 1);
    OnListSelChanged();
    if (m_busy <= 0)
        AbleItems(kDeleted);
    Report(errors);
}

bool TNCatalogDialogBehavior::OnOK()
{
    m_list.SaveViewOrder();
    const Vireo::DBError e = m_catalog.Commit(false);
    TNError::HandleError(TNError(e));
    return !e;
}

bool TNCatalogDialogBehavior::OnCancel(bool ask)
{
    if (ask && m_catalog.HasUncommittedChanges() && TNError::ConfirmAlert(TNError(kConfirmDiscard)) == 2)
        return false;
    m_catalog.Abort();
    return true;
}
