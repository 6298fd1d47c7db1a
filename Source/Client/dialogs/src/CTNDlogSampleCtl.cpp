/*
 * A control that leaves its drawing to the dialog, handing over its ID and client bounds, and
 * stays blank until it has been given one.
 */
#include "dialogs/CTNDlogSampleCtl.h"

#include "dialogs/CTNDialog.h"

MAC_IMPLEMENT_DYNCREATE(CTNDlogSampleCtl, XSampleControl)

void CTNDlogSampleCtl::OnDraw()
{
    if (!m_dialog)
        return;
    Vireo::XRect bounds;
    GetClientBounds(bounds);
    m_dialog->DrawSampleCtl(int(GetDlgCtrlID()), bounds);
}
