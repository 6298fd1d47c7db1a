/*
 * Runs a property sheet with the same preparations as CTNDialog::DoModal(): floating windows
 * closed, open sheets counted and the cursor reset. Help is looked up for the page in front.
 */
#include "dialogs/CTNPropertySheet.h"

#include "dialogs/CTNDialog.h"
#include "dialogs/CursorStack.h"

MAC_IMPLEMENT_DYNAMIC(CTNPropertySheet, XPropertySheet)

int32_t CTNPropertySheet::m_nPanelCount = 0;

CTNPropertySheet::CTNPropertySheet(const Vireo::unistring& caption, XModel* model, CMacWnd* parent,
    uint32_t initialPage, uint32_t templateID, signed char flag)
    : XPropertySheet(caption, model, parent, initialPage, templateID, flag)
{
}

long CTNPropertySheet::DoModal()
{
    CTNDialog::CloseFloatingWindowsBeforeModal();
    ++m_nPanelCount;
    ChangeCursor(kCursorArrow);
    long code = XPropertySheet::DoModal();
    --m_nPanelCount;
    return code;
}

Vireo::unistring CTNPropertySheet::GetHelpContextID() const
{
    // With no active page the help context is empty.
    CMacPropertyPage* page = GetActivePage();
    return page ? page->GetHelpContextID() : Vireo::unistring {};
}
