/*
 * A dialog that closes itself with m_endCode when its delay runs out. The timer starts once the
 * dialog is initialised and is stopped on expiry, on window destruction and in the destructor.
 */
#include "dialogs/CTNCountDownDlog.h"

CTNCountDownDlog::CTNCountDownDlog(uint32_t templateID, unsigned long delay, signed char, int endCode,
    XModel* model, CMacWnd* parent, signed char suspendUpdates)
    : CTNDialog(templateID, model, parent, suspendUpdates, 0, 0), m_delay(delay), m_endCode(endCode)
{
}

CTNCountDownDlog::~CTNCountDownDlog()
{
    m_timer.Stop();
}

bool CTNCountDownDlog::OnInitDialog()
{
    // This calls CMacDialog directly and so bypasses CTNDialog::OnInitDialog(), which is why
    // OnInitBridge() is called here as well.
    bool result = CMacDialog::OnInitDialog();
    OnInitBridge();
    m_timer.Start(*this, kTimerID, m_delay);
    return result;
}

void CTNCountDownDlog::OnTimer(unsigned long id)
{
    // Other timers, and a late message from one already stopped, go to the base class.
    if (id != m_timer.GetID() || !m_timer.IsRunning()) {
        CMacDialog::OnTimer(id);
        return;
    }
    m_timer.Stop();
    EndDialog(m_endCode);
}

void CTNCountDownDlog::OnDestroy()
{
    m_timer.Stop();
    CMacDialog::OnDestroy();
}
