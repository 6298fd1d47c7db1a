/*
 * Runs the XML export options as a modal dialog, and shows a busy cursor from PushWait until the
 * matching PopWait.
 */
#include "importexport/TNExportXMLUI.h"

#include "dialogs/CursorStack.h"
#include "importexport/CXMLExportDefinition.h"

bool TNExportXMLUI::SpecifyXMLOptions(Vireo::TNXMLExportProfile& profile, Vireo::DBFileUser& file)
{
    return CXMLExportExecution(profile, file).DoModal() == 1;
}

void TNExportXMLUI::PushWait() { ForcePushCursor(kCursorBusy); }

void TNExportXMLUI::PopWait() { PopCursor(); }
