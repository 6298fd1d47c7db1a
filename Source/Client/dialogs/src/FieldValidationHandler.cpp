#include "dialogs/FieldValidationHandler.h"

#include "dialogs/CTNAlert.h"
#include "dialogs/CTNDialog.h"
#include "dialogs/CTNPropertySheet.h"

bool FieldValidationHandler::AllowErrorMessage() const
{
    return DataEntryValidationHandler::AllowErrorMessage() || CTNDialog::m_nDlogCount > 0
        || CTNPropertySheet::m_nPanelCount > 0;
}

short FieldValidationHandler::PostAlert(const Vireo::unistring& message, bool firstFlag, bool mayAccept)
{
    short templateID;
    if (!firstFlag)
        templateID = mayAccept ? 10005 : 10000;
    else if (GetRecordFlag())
        templateID = mayAccept ? 2508 : 2510;
    else
        templateID = mayAccept ? 2507 : 2509;
    sAlert.ParamText(message, {}, {}, {});
    short result = sAlert.RequestAlert(templateID, 2);
    if (result == 1 && mayAccept)
        return 1;
    return result == 3 ? 3 : 2;
}
