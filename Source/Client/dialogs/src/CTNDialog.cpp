#include "dialogs/CTNDialog.h"

#include "app/Globals.h"
#include "dialogs/CursorStack.h"

int32_t CTNDialog::m_nDlogCount = 0;

CTNDialog::CTNDialog(uint32_t templateID, XModel* model, CMacWnd* parent, signed char suspendUpdates,
    signed char secondFlag, uint32_t altTemplateID)
    : CTNDlogBridge<XDialog>(templateID, model, parent), m_suspendUpdates(suspendUpdates != 0),
      m_secondFlag(secondFlag != 0), m_altTemplateID(altTemplateID ? altTemplateID : templateID)
{
}

CTNDialog::~CTNDialog() = default;

long CTNDialog::DoModal()
{
    ++m_nDlogCount;
    ChangeCursor(kCursorArrow);
    if (m_suspendUpdates)
        ++gSuppressUpdates;
    long code = XDialog::DoModal();
    --m_nDlogCount;
    if (m_suspendUpdates)
        --gSuppressUpdates;
    return code;
}

bool CTNDialog::OnInitDialog()
{
    bool result = XDialog::OnInitDialog();
    OnInitBridge();
    return result;
}

void CTNDialog::DLOG_SetDefaultButtons(short defaultItem, short cancelItem)
{
    if (defaultItem > 0)
        SetDefID(unsigned(defaultItem), 1);
    if (cancelItem > 0)
        SetCancelID(unsigned(cancelItem));
}
