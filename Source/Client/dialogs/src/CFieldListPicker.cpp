#include "dialogs/CFieldListPicker.h"

#include "dialogs/CTNPopupCtl.h"
#include "dialogs/TNError.h"
#include "dialogs/TNFieldListData.h"
#include "dialogs/TNUserFieldListData.h"
#include "framework/CMacListCtrl.h"
#include "framework/XResString.h"
#include "framework/XWndView.h"

#include "Stratum/DBCatalog.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"

CFieldListPicker::CFieldListPicker(
    int popupId, int sourceId, int destinationId, int moveClearId, int moveAllId, int clearAllId)
    : XStdListPicker(sourceId, destinationId, moveClearId, moveAllId, clearAllId), m_popup(popupId)
{
}

CFieldListPicker::~CFieldListPicker()
{
    if (m_popupObserver && GetOwnerWnd())
        GetOwnerWnd()->RemoveObserver(m_popupObserver.get());
}

bool CFieldListPicker::Initialize(XWndView* view)
{
    if (view && m_popup != -1) {
        if (!view->AddCtlDynamic(unsigned(m_popup), MAC_RUNTIME_CLASS(CTNPopupCtl)))
            return false;
        m_popupObserver = std::make_unique<XListPickerWndObserver>(short(m_popup));
        view->AddObserver(m_popupObserver.get());
    }
    return XStdListPicker::Initialize(view);
}

void CFieldListPicker::OnInitDialog(Vireo::TNFileUser* file, uint64_t currentAlias, uint64_t selectedAlias,
    TNFieldListData* source, TNUserFieldListData* destination, TNUserFieldListData* layoutFields,
    const Vireo::unistring& layoutName, bool markCurrent)
{
    m_file = file;
    m_source = source;
    m_destination = destination;
    m_layoutFields = layoutFields;
    if (m_popupObserver)
        m_popupObserver->SetListPicker(this);
    XStdListPicker::OnInitDialog(source, destination);
    for (CMacListCtrl* list : { GetSrcList(), GetDstList() }) {
        if (!list)
            continue;
        list->InsertColumn(0, {}, kListAlignLeft, 200, 0, false);
        list->SetFillerColumn(0);
    }
    if (CMacListCtrl* dst = GetDstList())
        dst->EnableReorder(true, 0, CMacListCtrl::kReorderByInsert, 0);

    Vireo::DBSchema& schema = file->GetSchema();
    std::vector<uint64_t> aliases = m_offered;
    if (aliases.empty()) {
        auto it = schema.GetTableAliasCatalog().MakeIterator(Vireo::DBCatalog::kByName);
        for (Vireo::HBAbstractKey key; it->Next(key);)
            aliases.push_back(key.GetSerialKeyValue());
    }
    m_items.clear();
    auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetOwnerWnd()->GetDlgItem(unsigned(m_popup)));
    if (popup)
        popup->ResetContent();
    auto add = [&](const Vireo::unistring& text, uint64_t alias) {
        if (popup)
            popup->AddItem(text);
        m_items.push_back(alias);
    };
    if (layoutFields) {
        Vireo::unistring title = XGetResString(329, 1282);
        title.ReplaceAll(u"\x7F" u"0", layoutName.str());
        add(title, 0);
    }
    int selected = 0;
    for (uint64_t alias : aliases) {
        Vireo::unistring name;
        schema.GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(alias), name);
        if (markCurrent && alias == currentAlias)
            name = name + u" \u2713";
        if (alias == selectedAlias)
            selected = int(m_items.size());
        add(name, alias);
    }
    ChooseSource(layoutFields ? 1 : selected + 1);
    EnableButtons();
}

void CFieldListPicker::ChooseSource(int item)
{
    if (item < 1 || item > int(m_items.size()))
        return;
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetOwnerWnd()->GetDlgItem(unsigned(m_popup))))
        popup->SetMenuSelection(short(item));
    const uint64_t alias = m_items[size_t(item - 1)];
    CMacListCtrl* list = GetSrcList();
    if (!alias) {
        if (list && m_source)
            m_source->RemoveListCtrl(list);
        m_layoutFields->AddListCtrl(list);
    } else {
        if (list && m_layoutFields)
            m_layoutFields->RemoveListCtrl(list);
        Vireo::DBSchema& schema = m_file->GetSchema();
        m_catalog = std::make_unique<Vireo::DBFieldCatalog>(m_file->GetFile(), schema.GetAliasTable(alias));
        m_source->SetCatalog(m_catalog.get());
        m_source->RebuildList();
        m_source->AddListCtrl(list);
    }
    m_shown = alias;
    if (list)
        list->SelectNone();
    EnableButtons();
}

void CFieldListPicker::NotifySelChanged(int id)
{
    if (id != m_popup) {
        XStdListPicker::NotifySelChanged(id);
        return;
    }
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetOwnerWnd()->GetDlgItem(unsigned(m_popup))))
        ChooseSource(popup->GetMenuSelection());
}

int CFieldListPicker::GetSourceCount() const
{
    if (!m_shown)
        return m_layoutFields ? m_layoutFields->GetNumElements() : 0;
    return m_source ? m_source->GetItemCount() : 0;
}

bool CFieldListPicker::GetSourceField(int row, Vireo::DBFieldSpec& spec) const
{
    if (!m_shown)
        return m_layoutFields && m_layoutFields->GetItem(row, spec);
    Vireo::HBAbstractKey key;
    if (!m_source || !m_source->GetItemKey(row, key))
        return false;
    spec = { m_shown, key.GetSerialKeyValue(), 1 };
    return true;
}

int CFieldListPicker::AppendField(const Vireo::DBFieldSpec& spec)
{
    if (m_destination->GetNumElements() > kMaxItems) {
        TNError::ErrorParamText(u"32767");
        TNError::HandleError(TNError(Vireo::Error(3402)));
        return -1;
    }
    return m_destination->InsertItemKey(m_destination->GetNumElements(), spec);
}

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
