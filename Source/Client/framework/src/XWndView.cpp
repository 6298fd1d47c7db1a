#include "framework/XWndView.h"

#include "framework/CMacControlBase.h"
#include "framework/CMacDialog.h"
#include "framework/CMacEdit.h"
#include "framework/CMacPropertyPage.h"
#include "framework/CocoaBridge.h"
#include "framework/XWndNotification.h"
#include "framework/XWndObserver.h"

#include "AppKit/NSView.h"
#include "Plinth/ParamText.h"

#include <algorithm>
#include <cstdint>

namespace {

struct ExchangeFailure {};

int16_t KindOfCommandCode(unsigned code)
{
    switch (code) {
    case 0:
        return XWndNotification::kClick;
    case 1:
        return XWndNotification::kSelection;
    case 40:
        return XWndNotification::kCellCheck;
    case 256:
        return XWndNotification::kFocus;
    case 768:
        return XWndNotification::kTextChanged;
    default:
        return XWndNotification::kNotify;
    }
}

}

void CMacDataExchange::Fail()
{
    throw ExchangeFailure {};
}

XWndView::XWndView(CMacDialog* dialog)
    : m_dialog(dialog)
{
    if (dialog)
        dialog->SetWndView(this);
}

XWndView::XWndView(CMacPropertyPage* page)
    : m_page(page)
{
    if (page)
        page->SetWndView(this);
}

XWndView::~XWndView()
{
    // Objects still here were never given their PostNcDestroy.
    for (auto& [id, entry] : m_controls)
        entry.first->PostNcDestroy();
}

void XWndView::AddObserver(XObserver* observer)
{
    XSubject::AddObserver(observer);
    m_observerOrder.push_back(observer);
}

void XWndView::RemoveObserver(XObserver* observer)
{
    XSubject::RemoveObserver(observer);
    std::erase(m_observerOrder, observer);
}

void XWndView::RemoveAllObservers()
{
    XSubject::RemoveAllObservers();
    m_observerOrder.clear();
}

void XWndView::NotifyAllObservers(XObserver* except, XAspect* aspect)
{
    const auto* n = aspect && aspect->GetSignature() == XWndNotification::kSignature
        ? static_cast<const XWndNotification*>(aspect)
        : nullptr;
    std::vector<XObserver*> snapshot = m_observerOrder;
    for (XObserver* observer : snapshot) {
        if (observer == except || std::find(m_observerOrder.begin(), m_observerOrder.end(), observer) == m_observerOrder.end())
            continue;
        auto* wnd = dynamic_cast<XWndObserver*>(observer);
        if (!wnd || !n)
            continue;
        if (wnd->GetKindFilter() != 0 && wnd->GetKindFilter() != n->GetKind())
            continue;
        if (wnd->Watches(n->GetID()))
            wnd->OnNotify(aspect);
    }
}

void XWndView::SetDefCtl(int id)
{
    if (m_dialog)
        m_dialog->SetDefID(unsigned(id), true);
}

NSView* XWndView::GetCocoaControl(unsigned id, const char* className) const
{
    auto key = std::make_pair(std::string(className), id);
    auto it = m_nativeControls.find(key);
    if (it != m_nativeControls.end())
        return it->second.get();
    NSRef<NSView> control;
    if (!m_rootView || !CocoaControlCopyRef(m_rootView, id, className, control))
        return nullptr;
    NSView* found = control.get();
    m_nativeControls.emplace(key, std::move(control));
    return found;
}

CMacControlBase* XWndView::GetDlgItem(unsigned id) const
{
    auto it = m_controls.find(int(id));
    if (it == m_controls.end() || !it->second.second)
        return nullptr;
    return it->second.first;
}

CMacControlBase* XWndView::CreateDynamicDlgItem(unsigned id, CMacRuntimeClass* runtimeClass, bool defer, bool replace)
{
    if (CMacControlBase* existing = GetDlgItem(id); existing && !replace)
        return existing;
    if (!runtimeClass)
        return nullptr;
    CMacObject* object = runtimeClass->CreateObject();
    if (!object)
        return nullptr;
    auto* control = MAC_DYNAMIC_DOWNCAST(CMacControlBase, object);
    if (!control) {
        delete object;
        return nullptr;
    }
    // The old object lets go of the native control before the new one binds it.
    if (auto it = m_controls.find(int(id)); it != m_controls.end() && it->second.first != control) {
        CMacControlBase* old = it->second.first;
        m_controls.erase(it);
        old->PostNcDestroy();
    }
    bool setUp = false;
    if (defer)
        control->SetDeferredID(id);
    else
        setUp = control->SetupControl(this, id);
    m_controls[int(id)] = { control, setUp };
    return control;
}

CMacControlBase* XWndView::CreateCtlDynamic(unsigned id, CMacRuntimeClass* runtimeClass)
{
    return CreateDynamicDlgItem(id, runtimeClass, m_rootView == nullptr);
}

CMacControlBase* XWndView::ReplaceCtlDynamic(unsigned id, CMacRuntimeClass* runtimeClass)
{
    return CreateDynamicDlgItem(id, runtimeClass, m_rootView == nullptr, true);
}

bool XWndView::AddCtlDynamic(unsigned id, CMacRuntimeClass* runtimeClass)
{
    CreateDynamicDlgItem(id, runtimeClass, true);
    return m_controls.count(int(id)) != 0;
}

void XWndView::InitControls(NSView* rootView)
{
    m_rootView = rootView;
    for (auto& [id, entry] : m_controls) {
        if (!entry.first->GetView())
            entry.second = entry.first->SetupControl(this, unsigned(id));
    }
}

void XWndView::DestroyControls()
{
    std::map<int, std::pair<CMacControlBase*, bool>> controls;
    controls.swap(m_controls);
    for (auto& [id, entry] : controls)
        entry.first->PostNcDestroy();
    m_nativeControls.clear();
    m_rootView = nullptr;
}

bool XWndView::UpdateData(signed char save)
{
    CMacDataExchange exchange(save != 0, this);
    try {
        if (save)
            ValidateControls(exchange);
        DoDataExchange(&exchange);
    } catch (const ExchangeFailure&) {
        return false;
    }
    return true;
}

void XWndView::ValidateControls(CMacDataExchange& exchange)
{
    for (auto& [id, entry] : m_controls) {
        auto* edit = MAC_DYNAMIC_DOWNCAST(XEditCtl, entry.first);
        if (!edit || !entry.second || !IsCtlEnabled(id))
            continue;
        if (!edit->Validate())
            exchange.Fail();
    }
}

void XWndView::DVError(CMacDataExchange* exchange, signed char ok)
{
    if (exchange && exchange->m_bSaveAndValidate && !ok)
        exchange->Fail();
}

void XWndView::GetCtlText(int id, Vireo::unistring& text) const
{
    NSView* control = GetCocoaControl(unsigned(id), "NSView");
    text = control ? CocoaControlCopyStringValue(control) : Vireo::unistring();
}

long XWndView::GetCtlTextLen(int id) const
{
    Vireo::unistring text;
    GetCtlText(id, text);
    return long(text.size());
}

void XWndView::SetCtlText(int id, const Vireo::unistring& text)
{
    NSView* control = GetCocoaControl(unsigned(id), "NSView");
    if (!control)
        return;
    CocoaControlSetStringValue(control, text);
    XWndNotification n(this, id, nullptr, XWndNotification::kTextChanged);
    NotifyAllObservers(nullptr, &n);
}

void XWndView::InsertCtlText(int id, const Vireo::unistring& text)
{
    auto* edit = MAC_DYNAMIC_DOWNCAST(CMacEdit, GetDlgItem(unsigned(id)));
    if (edit)
        edit->InsertText(text);
}

int XWndView::GetCtlCheck(int id) const
{
    NSView* button = GetCocoaControl(unsigned(id), "NSButton");
    return button ? CocoaButtonState(button) : 0;
}

void XWndView::SetCtlCheck(int id, int state)
{
    NSView* button = GetCocoaControl(unsigned(id), "NSButton");
    if (!button)
        return;
    CocoaButtonSetState(button, state == 0 || state == 1 ? state : -1);
    XWndNotification n(this, id, nullptr, XWndNotification::kCheckSet);
    NotifyAllObservers(nullptr, &n);
}

void XWndView::ToggleCtlCheck(int id, int first, int last)
{
    if (GetCtlCheck(id) != 1)
        return;
    for (int other = first; other <= last; ++other) {
        if (other != id)
            SetCtlCheck(other, 0);
    }
}

void XWndView::SetCtlEnable(int id, signed char enable, bool)
{
    if (NSView* control = GetCocoaControl(unsigned(id), "NSView"))
        CocoaControlSetEnabled(control, enable != 0);
}

bool XWndView::IsCtlEnabled(int id) const
{
    NSView* control = GetCocoaControl(unsigned(id), "NSView");
    return control && CocoaControlIsEnabled(control);
}

void XWndView::ShowCtl(int id, signed char show, signed char alsoEnable)
{
    NSView* control = GetCocoaControl(unsigned(id), "NSView");
    if (!control)
        return;
    CocoaViewSetHidden(m_rootView, control, !show);
    if (alsoEnable)
        CocoaControlSetEnabled(control, show != 0);
}

int XWndView::GetCtlFocus() const
{
    CMacDialog* dialog = m_dialog;
    return dialog && dialog->GetCocoaDialog() ? CocoaGetFirstResponder(dialog->GetCocoaDialog()) : 0;
}

CMacControlBase* XWndView::GetFocus() const
{
    return GetDlgItem(unsigned(GetCtlFocus()));
}

void XWndView::SetCtlFocus(int id)
{
    if (m_dialog && m_dialog->GetCocoaDialog())
        CocoaMakeFirstResponder(m_dialog->GetCocoaDialog(), unsigned(id));
}

void XWndView::SetParamText(const Vireo::unistring& p0, const Vireo::unistring& p1, const Vireo::unistring& p2,
    const Vireo::unistring& p3)
{
    // A page substitutes in its OnInitDialog, before its controls are set up.
    NSView* root = m_rootView ? m_rootView : m_page ? m_page->GetPaneView() : nullptr;
    if (!root)
        return;
    for (const NSRef<NSView>& control : CocoaControlCopyList(root)) {
        Vireo::unistring text = CocoaControlCopyStringValue(control.get());
        if (Vireo::Unicode::ParamText(text, p0, p1, p2, p3))
            CocoaControlSetStringValue(control.get(), text);
    }
}

void XWndView::SetCtlParamText(int id, const Vireo::unistring& p0, const Vireo::unistring& p1,
    const Vireo::unistring& p2, const Vireo::unistring& p3)
{
    Vireo::unistring text;
    GetCtlText(id, text);
    if (Vireo::Unicode::ParamText(text, p0, p1, p2, p3))
        SetCtlText(id, text);
}

bool XWndView::RadioRange(int firstId, int& first, int& last) const
{
    NSView* radio = GetCocoaControl(unsigned(firstId), "MFRadioButton");
    return radio && CocoaRadioControlRange(radio, GetCmdTarget(), first, last);
}

void XWndView::SetCtlRadioGroup(int firstId, int offset)
{
    int first = 0, last = 0;
    if (!RadioRange(firstId, first, last))
        return;
    for (int id = first; id <= last; ++id)
        SetCtlCheck(id, id == firstId + offset ? 1 : 0);
}

int XWndView::GetCtlRadioGroup(int firstId) const
{
    int first = 0, last = 0;
    if (!RadioRange(firstId, first, last))
        return -1;
    for (int id = first; id <= last; ++id) {
        if (GetCtlCheck(id) != 0)
            return id - firstId;
    }
    return -1;
}

void XWndView::GetCtlBounds(int id, Vireo::XRect& bounds) const
{
    NSView* control = GetCocoaControl(unsigned(id), "NSView");
    CGRect r;
    if (!control || !CocoaGetCtlBounds(control, r)) {
        bounds = {};
        return;
    }
    bounds.top = int16_t(r.origin.y);
    bounds.left = int16_t(r.origin.x);
    bounds.bottom = int16_t(r.origin.y + r.size.height);
    bounds.right = int16_t(r.origin.x + r.size.width);
}

void XWndView::ClickButton(int id)
{
    if (NSView* control = GetCocoaControl(unsigned(id), "NSControl"))
        CocoaPerformClick(control);
}

void XWndView::RedrawCtl(int id)
{
    if (NSView* control = GetCocoaControl(unsigned(id), "NSView"))
        CocoaViewInvalidate(control);
}

NSWindow* XWndView::GetNativeDialogWindowPtr() const
{
    return m_dialog ? m_dialog->GetNativeWindow() : nullptr;
}

CMacCmdTarget* XWndView::GetCmdTarget() const
{
    if (m_page)
        return m_page;
    return m_dialog;
}

bool XWndView::OnWndCmdMsg(unsigned id, int code, void* extra, MAC_CMDHANDLERINFO* info)
{
    if (code == -1 || info)
        return false;
    unsigned message = unsigned(code) >> 16;
    int16_t kind;
    if (message == 1529) {
        kind = XWndNotification::kListSelection;
    } else if (message == 78) {
        kind = XWndNotification::kNotify;
    } else if (message == 273 || message == 0) {
        kind = KindOfCommandCode(unsigned(code) & 0xFFFF);
        extra = nullptr;
    } else {
        return false;
    }
    XWndNotification n(this, int(id), extra, kind);
    NotifyAllObservers(nullptr, &n);
    return false;
}
