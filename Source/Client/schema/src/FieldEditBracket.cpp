#include "schema/FieldEditBracket.h"

#include "dialogs/TNError.h"
#include "framework/CMacDialog.h"

#include "Stratum/DBField.h"

bool OpenFieldForDialog(Vireo::DBField& field, CMacDialog& dialog)
{
    constexpr int kCancel = 2;
    if (Vireo::Error e = field.Open(false)) {
        TNError::HandleError(TNError(e));
        dialog.EndDialog(kCancel);
        return false;
    }
    return true;
}
