#include "layoutmode/CLayoutSetupSheet.h"

#include "layoutmode/CLaySetupMdl.h"

MAC_IMPLEMENT_DYNAMIC(CLayoutSetupSheet, CTNPropertySheet)

CLayoutSetupSheet::CLayoutSetupSheet(const Vireo::unistring& title, CLaySetupMdl* model, TNDocWindow*, uint32_t)
    : CTNPropertySheet(title, model, nullptr, 0, kTemplate)
{
    AddPage(&m_general);
    AddPage(&m_views);
    AddPage(&m_printing);
}
