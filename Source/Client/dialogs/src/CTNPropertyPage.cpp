#include "dialogs/CTNPropertyPage.h"

MAC_IMPLEMENT_DYNAMIC(CTNPropertyPageBridge, XPropertyPage)
MAC_IMPLEMENT_DYNAMIC(CTNPropertyPage, CTNPropertyPageBridge)

CTNPropertyPageBridge::CTNPropertyPageBridge(uint32_t templateID, XModel*, CMacWnd*) : XPropertyPage(0)
{
    if (templateID != 0)
        Construct(templateID);
}

CTNPropertyPage::CTNPropertyPage(uint32_t templateID) : CTNDlogBridge<CTNPropertyPageBridge>(templateID) {}

bool CTNPropertyPage::OnInitDialog()
{
    bool result = XPropertyPage::OnInitDialog();
    OnInitBridge();
    return result;
}
