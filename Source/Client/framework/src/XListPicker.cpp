#include "framework/XListPicker.h"

#include "framework/CMacCocoaKeyDownEvent.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XKeyState.h"
#include "framework/XListDataSpec.h"
#include "framework/XResString.h"
#include "framework/XWndNotification.h"
#include "framework/XWndView.h"

namespace {

CMacListCtrl* ListOf(XWndView* view, int id)
{
    return view ? MAC_DYNAMIC_DOWNCAST(CMacListCtrl, view->GetDlgItem(unsigned(id))) : nullptr;
}

const MacNMHDR* HeaderOf(void* extra)
{
    auto* notify = static_cast<MAC_NOTIFY*>(extra);
    return notify ? static_cast<const MacNMHDR*>(notify->pNotify) : nullptr;
}

}

void XListPickerWndObserver::OnNotify(XAspect* aspect)
{
    if (!m_picker || !aspect || aspect->GetSignature() != XWndNotification::kSignature)
        return;
    auto* n = static_cast<XWndNotification*>(aspect);
    int id = n->GetID();
    const MacNMHDR* header = HeaderOf(n->GetExtra());
    switch (n->GetKind()) {
    case XWndNotification::kNotify:
        if (!header)
            return;
        if (header->code == -155)
            m_picker->NotifyKeyDown(id, const_cast<MacNMHDR*>(header));
        else if (header->code == -3)
            m_picker->NotifyListClicked(id, true);
        else if (header->code == -2)
            m_picker->NotifyListClicked(id, false);
        else if (header->code == -7)
            m_picker->NotifyListFocus(id, false);
        return;
    case XWndNotification::kClick:
        m_picker->NotifyButtonClicked(id);
        return;
    case XWndNotification::kCheckSet:
        m_picker->NotifyButtonSelected(id);
        return;
    case XWndNotification::kTextChanged:
        if (id == m_picker->DestinationId())
            m_picker->NotifyEditChanged(id);
        return;
    case XWndNotification::kFocus:
        if (id == m_picker->DestinationId())
            m_picker->NotifyListFocus(id, false);
        return;
    case XWndNotification::kListSelection:
        if (header && header->code == 1)
            m_picker->NotifySelChanged(id);
        return;
    case XWndNotification::kSelection:
        m_picker->NotifySelChanged(id);
        return;
    default:
        return;
    }
}

XListPicker::XListPicker(int sourceId, int destinationId, int moveClearId, int moveAllId, int clearAllId)
    : m_source(sourceId), m_destination(destinationId), m_moveClear(moveClearId), m_moveAll(moveAllId),
      m_clearAll(clearAllId)
{
}

XListPicker::~XListPicker()
{
    for (auto& observer : m_observers) {
        if (observer && m_owner)
            m_owner->RemoveObserver(observer.get());
    }
}

bool XListPicker::Initialize(XWndView* view)
{
    m_owner = view;
    if (!view)
        return false;
    int ids[5] = { m_moveClear, m_moveAll, m_clearAll, m_source, m_destination };
    for (size_t i = 0; i < 5; ++i) {
        if (ids[i] == -1)
            continue;
        m_observers[i] = std::make_unique<XListPickerWndObserver>(short(ids[i]));
        view->AddObserver(m_observers[i].get());
    }
    return view->AddCtlDynamic(unsigned(m_source), MAC_RUNTIME_CLASS(CMacListCtrl));
}

void XListPicker::OnInitDialog(XListDataSpec* sourceModel)
{
    for (auto& observer : m_observers) {
        if (observer)
            observer->SetListPicker(this);
    }
    if (sourceModel && GetSrcList())
        sourceModel->AddListCtrl(GetSrcList());
}

CMacListCtrl* XListPicker::GetSrcList() const
{
    return ListOf(m_owner, m_source);
}

void XListPicker::SetMoveClearButtonText(int index, signed char enable)
{
    if (!m_owner || m_moveClear == -1)
        return;
    m_owner->SetCtlEnable(m_moveClear, enable);
    m_owner->SetCtlText(m_moveClear, XGetResString(229, int16_t(index)));
}

void XListPicker::NotifyListClicked(int id, signed char doubleClick)
{
    if (doubleClick) {
        if (id == m_source)
            OnMove();
        else if (id == m_destination)
            OnClear();
        return;
    }
    ToggleList(id);
    EnableButtons();
}

void XListPicker::NotifyButtonClicked(int id)
{
    if (id == m_moveClear && m_moveClear != -1) {
        if (m_active == m_destination)
            OnClear();
        else if (m_active == m_source)
            OnMove();
    } else if (id == m_moveAll && m_moveAll != -1) {
        OnMoveAll();
    } else if (id == m_clearAll && m_clearAll != -1) {
        OnClearAll();
    }
}

void XListPicker::NotifyListFocus(int id, signed char lost)
{
    if (lost)
        return;
    ToggleList(id);
    EnableButtons();
}

void XListPicker::NotifySelChanged(int id)
{
    if (id == m_source || id == m_destination)
        EnableButtons();
}

void XListPicker::NotifyKeyDown(int id, MacNMHDR* header)
{
    if (id != m_destination || !header || !header->data1)
        return;
    CMacCocoaKeyDownEvent key(reinterpret_cast<NSEvent*>(header->data1));
    if (XIsDeleteKey(XGetKeyDownType(key)))
        OnClear();
}

bool XListPicker::ToggleList(int id)
{
    bool changed = m_active != id;
    m_active = id;
    return changed;
}

bool XStdListPicker::Initialize(XWndView* view)
{
    if (!XListPicker::Initialize(view))
        return false;
    return view->AddCtlDynamic(unsigned(DestinationId()), MAC_RUNTIME_CLASS(CMacListCtrl));
}

void XStdListPicker::OnInitDialog(XListDataSpec* source, XListDataSpec* destination)
{
    XListPicker::OnInitDialog(source);
    if (destination && GetDstList())
        destination->AddListCtrl(GetDstList());
    EnableButtons();
}

CMacListCtrl* XStdListPicker::GetDstList() const
{
    return ListOf(GetOwnerWnd(), DestinationId());
}

bool XStdListPicker::ToggleList(int id)
{
    bool changed = XListPicker::ToggleList(id);
    if (!changed)
        return false;
    if (id == SourceId() && GetDstList())
        GetDstList()->SelectNone();
    else if (id == DestinationId() && GetSrcList())
        GetSrcList()->SelectNone();
    return true;
}

void XStdListPicker::EnableButtons()
{
    XWndView* owner = GetOwnerWnd();
    if (!owner)
        return;
    CMacListCtrl* src = GetSrcList();
    CMacListCtrl* dst = GetDstList();
    auto rows = [](CMacListCtrl* list) { return list && list->GetListData() ? list->GetListData()->GetItemCount() : 0; };
    if (MoveAllId() != -1)
        owner->SetCtlEnable(MoveAllId(), rows(src) > 0);
    if (ClearAllId() != -1)
        owner->SetCtlEnable(ClearAllId(), rows(dst) > 0);
    if (ActiveList() == DestinationId() && dst && dst->GetSelectedCount() > 0)
        SetMoveClearButtonText(3, true);
    else if (ActiveList() == SourceId() && src && src->GetSelectedCount() > 0)
        SetMoveClearButtonText(2, true);
    else
        SetMoveClearButtonText(4, false);
}

void XStdListPicker::OnMove()
{
    if (CMacListCtrl* dst = GetDstList()) {
        dst->SetFocus();
        dst->SetFocusItem(dst->GetItemCount() - 1);
    }
    EnableButtons();
}

void XStdListPicker::OnMoveAll() { OnMove(); }

void XStdListPicker::OnClear()
{
    if (CMacListCtrl* dst = GetDstList())
        dst->SetFocus();
    EnableButtons();
}

void XStdListPicker::OnClearAll()
{
    if (CMacListCtrl* src = GetSrcList())
        src->SetFocus();
    EnableButtons();
}
