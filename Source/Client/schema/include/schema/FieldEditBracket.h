#pragma once

class CMacDialog;
namespace Vireo {
class DBField;
}

// Opens the field for the dialog's edit. An error is shown and ends the
// dialog with Cancel; false then.
bool OpenFieldForDialog(Vireo::DBField& field, CMacDialog& dialog);
