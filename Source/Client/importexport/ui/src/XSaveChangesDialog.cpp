/*
 * Routes the command of the kNo button to OnNo.
 */
#include "importexport/XSaveChangesDialog.h"

#include "framework/CMacMessageMap.h"

MAC_BEGIN_MESSAGE_MAP(XSaveChangesDialog, CTNDialog)
    MAC_ON_COMMAND(XSaveChangesDialog::kNo, OnNo)
MAC_END_MESSAGE_MAP()
