/*
 * Brackets a dialog's edit of one field between an open and a commit or abort, with the caller's
 * flag telling whether the edit is still pending.
 */
#include "FieldEditBracket.h"

#include "dialogs/TNError.h"
#include "framework/CMacDialog.h"

#include "Stratum/DBField.h"

namespace {

constexpr int kOK = 1, kCancel = 2;

}

bool OpenFieldForDialog(Vireo::DBField& field, CMacDialog& dialog)
{
    if (Vireo::Error e = field.Open(false)) {
        TNError::HandleError(TNError(e));
        dialog.EndDialog(kCancel);
        return false;
    }
    return true;
}

void CommitFieldForDialog(Vireo::DBField& field, CMacDialog& dialog, bool& opened)
{
    if (Vireo::Error e = field.Commit(false)) {
        TNError::HandleError(TNError(e));
        return;
    }
    // Cleared only after a successful commit, so a failed one can still be aborted.
    opened = false;
    dialog.EndDialog(kOK);
}

void AbortFieldForDialog(Vireo::DBField& field, CMacDialog& dialog, bool& opened)
{
    dialog.EndDialog(kCancel);
    if (opened)
        field.Abort();
    opened = false;
}
