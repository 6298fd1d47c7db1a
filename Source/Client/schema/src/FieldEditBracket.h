#pragma once

class CMacDialog;
namespace Vireo {
class DBField;
}

// Opens the field for the dialog's edit. An error is shown and ends the
// dialog with Cancel; false then.
bool OpenFieldForDialog(Vireo::DBField& field, CMacDialog& dialog);

// Commits the field's edit and ends the dialog with OK; a commit error is
// shown and the dialog stays open. Opened tells whether the edit is still
// the dialog's.
void CommitFieldForDialog(Vireo::DBField& field, CMacDialog& dialog, bool& opened);
// Ends the dialog with Cancel and drops the field's edit when it holds it.
void AbortFieldForDialog(Vireo::DBField& field, CMacDialog& dialog, bool& opened);
