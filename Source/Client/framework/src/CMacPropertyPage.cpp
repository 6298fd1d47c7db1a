/*
 * Passes a property page's life cycle on to its view, if it has one: controls are set up on
 * initialisation, filled on activation and read back on deactivation, where a failed read is
 * reported to the caller as false.
 */
#include "framework/CMacPropertyPage.h"

#include "framework/XWndView.h"

MAC_IMPLEMENT_DYNAMIC(CMacPropertyPage, CMacCmdTarget)

CMacDialog* CMacPropertyPage::GetParent() const
{
    return m_wndView ? m_wndView->GetDialog() : nullptr;
}

bool CMacPropertyPage::OnInitDialog()
{
    if (m_wndView)
        m_wndView->InitControls(m_pane);
    m_initialized = true;
    if (m_wndView)
        m_wndView->UpdateData(false);
    return true;
}

bool CMacPropertyPage::OnSetActive()
{
    return !m_wndView || m_wndView->UpdateData(false);
}

bool CMacPropertyPage::OnKillActive()
{
    return !m_wndView || m_wndView->UpdateData(true);
}

void CMacPropertyPage::OnDestroy()
{
    if (m_wndView)
        m_wndView->DestroyControls();
    m_initialized = false;
}
