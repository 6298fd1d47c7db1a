/*
 * Puts the four setup pages, held as members, into one property sheet. The window must not be
 * null, because the trigger page takes it by reference.
 */
#include "layoutmode/CLayoutSetupSheet.h"

#include "layoutmode/CLaySetupMdl.h"

MAC_IMPLEMENT_DYNAMIC(CLayoutSetupSheet, CTNPropertySheet)

CLayoutSetupSheet::CLayoutSetupSheet(const Vireo::unistring& title, CLaySetupMdl* model, TNDocWindow* window, uint32_t,
    LayoutTriggerDialogModel& triggers)
    : CTNPropertySheet(title, model, nullptr, 0, kTemplate), m_triggers(*window, triggers)
{
    AddPage(&m_general);
    AddPage(&m_views);
    AddPage(&m_printing);
    AddPage(&m_triggers);
}
