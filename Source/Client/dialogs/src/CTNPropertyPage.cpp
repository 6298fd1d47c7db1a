/*
 * Base for property pages, joining XPropertyPage to the dialog bridge. The bridge class takes the
 * constructor arguments the dialog bridge passes, and OnInitDialog() runs the bridge's own setup
 * after the page's. Records for three PDF option pages are registered here too.
 */
#include "dialogs/CTNPropertyPage.h"

MAC_IMPLEMENT_DYNAMIC(CTNPropertyPageBridge, XPropertyPage)
MAC_IMPLEMENT_DYNAMIC(CTNPropertyPage, CTNPropertyPageBridge)

namespace {

// The print dialog's PDF option pages have a record and no code of their own.
constinit CMacRuntimeClass classTNPDFDocOptionsPage { "TNPDFDocOptionsPage", int32_t(sizeof(CTNPropertyPage)), 0xFFFF,
    nullptr, MAC_RUNTIME_CLASS(CTNPropertyPage), nullptr };
const MAC_CLASSINIT initTNPDFDocOptionsPage(&classTNPDFDocOptionsPage);
constinit CMacRuntimeClass classTNPDFSecurityOptionsPage { "TNPDFSecurityOptionsPage",
    int32_t(sizeof(CTNPropertyPage)), 0xFFFF, nullptr, MAC_RUNTIME_CLASS(CTNPropertyPage), nullptr };
const MAC_CLASSINIT initTNPDFSecurityOptionsPage(&classTNPDFSecurityOptionsPage);
constinit CMacRuntimeClass classTNPDFViewOptionsPage { "TNPDFViewOptionsPage", int32_t(sizeof(CTNPropertyPage)),
    0xFFFF, nullptr, MAC_RUNTIME_CLASS(CTNPropertyPage), nullptr };
const MAC_CLASSINIT initTNPDFViewOptionsPage(&classTNPDFViewOptionsPage);

}

// Model and parent are accepted but not used. The base starts with 0, and the page is constructed
// from its template only if the ID is not 0.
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
