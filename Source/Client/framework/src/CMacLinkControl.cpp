/*
 * Connects a link control to the native control with the given id and brings its activation back
 * through CocoaDoLinkControl to DoLinkAction.
 */
#include "framework/CMacLinkControl.h"

#include "framework/CocoaBridge.h"
#include "framework/XWndView.h"

MAC_IMPLEMENT_DYNAMIC(CMacLinkControl, CMacControlBase)
MAC_IMPLEMENT_DYNAMIC(XLinkControl, CMacLinkControl)

CMacLinkControl::CMacLinkControl() = default;
CMacLinkControl::~CMacLinkControl() = default;

bool CMacLinkControl::SetupControl(XWndView* view, unsigned id)
{
    CMacControlBase::SetupControl(view, id);
    NSView* control = view ? view->GetCocoaControl(id, "NSControl") : nullptr;
    // After this failure m_control stays unset, so later SetText calls do nothing.
    if (!control)
        return false;
    m_control = control;
    m_handler = CocoaAddLinkCtlButtonHandler(this, control);
    return true;
}

void CMacLinkControl::SetText(Vireo::unistring& text)
{
    if (m_control)
        CocoaSetLinkText(m_control, text.data(), text.size());
}

void CocoaDoLinkControl(CMacLinkControl* control)
{
    if (control)
        control->DoLinkAction();
}
