/*
 * Builds the export panel's two check boxes from static values and hands their state back through
 * ReadChoices, so the choices outlast this object; MakeAccessoryView must run first, because it
 * creates the boxes that are read.
 */
#include "files/CExportFileAccViewModel.h"

#include "AccessoryCheckBox.h"

#include "AppKit/NSButton.h"

bool CExportFileAccViewModel::s_openAutomaticallyValue = false;
bool CExportFileAccViewModel::s_createEmailValue = false;

NSRef<NSView> CExportFileAccViewModel::MakeAccessoryView(NSSavePanel&)
{
    NSRef<NSView> view = NSMake<NSView>(CGRect { { 0, 0 }, { 360, 56 } });
    m_openAutomatically = AddAccessoryCheckBox(*view, 2372, s_openAutomaticallyValue, 28);
    m_createEmail = AddAccessoryCheckBox(*view, 2373, s_createEmailValue, 4);
    return view;
}

void CExportFileAccViewModel::ReadChoices()
{
    ReadAccessoryCheckBox(m_openAutomatically, s_openAutomaticallyValue);
    ReadAccessoryCheckBox(m_createEmail, s_createEmailValue);
}
