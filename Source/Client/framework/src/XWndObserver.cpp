#include "framework/XWndObserver.h"

#include "framework/CMacEdit.h"
#include "framework/XWndNotification.h"
#include "framework/XWndView.h"

namespace {

const XWndNotification* AsWndNotification(XAspect* aspect)
{
    if (!aspect || aspect->GetSignature() != XWndNotification::kSignature)
        return nullptr;
    return static_cast<const XWndNotification*>(aspect);
}

}

void XButtonObserver::SetEnableState(XWndView* view, int buttonId, unsigned long flags)
{
    if (!view)
        return;
    bool enable = view->GetCtlCheck(buttonId) != 0;
    for (int id = GetTargetFirst(); id <= GetTargetLast(); ++id) {
        view->SetCtlEnable(id, enable);
        if (enable && (flags & kFocusEnabledEdits) && MAC_DYNAMIC_DOWNCAST(CMacEdit, view->GetDlgItem(unsigned(id))))
            view->SetCtlFocus(id);
    }
}

bool XButtonObserver::FlagsFor(XAspect* aspect, unsigned long& flags, XWndView*& view) const
{
    const XWndNotification* n = AsWndNotification(aspect);
    if (!n)
        return false;
    if (n->GetKind() == XWndNotification::kClick)
        flags = GetFlags();
    else if (n->GetKind() == XWndNotification::kCheckSet)
        flags = GetFlags() & ~kFocusEnabledEdits;
    else
        return false;
    view = n->GetView();
    return true;
}

void XCheckObserver::OnNotify(XAspect* aspect)
{
    unsigned long flags = 0;
    XWndView* view = nullptr;
    if (FlagsFor(aspect, flags, view) && (flags & kEnableTargets))
        SetEnableState(view, m_checkId, flags);
}

void XRadioObserver::OnNotify(XAspect* aspect)
{
    unsigned long flags = 0;
    XWndView* view = nullptr;
    if (FlagsFor(aspect, flags, view) && (flags & kEnableTargets))
        SetEnableState(view, m_radioId, flags);
}

void XWndBroadcaster::OnNotify(XAspect* aspect)
{
    if (m_behavior)
        m_behavior->OnNotify(aspect);
}

XCheckRadioGroup::~XCheckRadioGroup()
{
    if (m_view)
        m_view->RemoveObserver(&m_broadcaster);
}

void XCheckRadioGroup::Initialize(XWndView* view)
{
    m_view = view;
    if (view)
        view->AddObserver(&m_broadcaster);
}

void XCheckRadioGroup::OnNotify(XAspect* aspect)
{
    const XWndNotification* n = AsWndNotification(aspect);
    if (!n || n->GetKind() != XWndNotification::kClick || !m_view)
        return;
    m_view->ToggleCtlCheck(n->GetID(), m_first, m_last);
}
