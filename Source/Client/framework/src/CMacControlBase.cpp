/*
 * Ties a control object to its container and id. Redraw, focus and enabling are requests to the
 * container, and without one they do nothing.
 */
#include "framework/CMacControlBase.h"

#include "framework/CocoaBridge.h"
#include "framework/XWndView.h"

MAC_IMPLEMENT_DYNCREATE(CMacControlBase, CMacCmdTarget)

bool CMacControlBase::SetupControl(XWndView* view, unsigned id)
{
    m_view = view;
    m_id = id;
    return true;
}

// The object frees itself, so it must come from new and must not be used after this call.
void CMacControlBase::PostNcDestroy()
{
    delete this;
}

void CMacControlBase::Invalidate(signed char)
{
    if (m_view)
        m_view->RedrawCtl(int(m_id));
}

void CMacControlBase::SetFocus()
{
    if (m_view)
        m_view->SetCtlFocus(int(m_id));
}

void CMacControlBase::EnableWindow(signed char enable)
{
    if (m_view)
        m_view->SetCtlEnable(int(m_id), enable);
}

bool CMacControlBase::IsWindowEnabled() const
{
    return m_view && m_view->IsCtlEnabled(int(m_id));
}
