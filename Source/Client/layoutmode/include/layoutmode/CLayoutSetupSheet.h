#pragma once

#include "dialogs/CTNPropertySheet.h"
#include "layoutmode/CLaySetupGenPage.h"
#include "layoutmode/CLaySetupPrintPage.h"
#include "layoutmode/CLaySetupViewsPage.h"
#include "layoutmode/LaySetupTriggerPage.h"

class CLaySetupMdl;
class LayoutTriggerDialogModel;
class TNDocWindow;

// The Layout Setup dialog: the General, Views, Printing and Script Triggers
// pages of one layout. The first three write into the layout, the last into
// the trigger model; DoModal answers 1 for OK.
class CLayoutSetupSheet : public CTNPropertySheet {
    MAC_DECLARE_DYNAMIC(CLayoutSetupSheet)
public:
    static constexpr uint32_t kTemplate = 7000;

    CLayoutSetupSheet(const Vireo::unistring& title, CLaySetupMdl* model, TNDocWindow* window, uint32_t flags,
        LayoutTriggerDialogModel& triggers);

    bool IsWPF() const override { return false; }

    CLaySetupGenPage m_general;
    CLaySetupViewsPage m_views;
    CLaySetupPrintPage m_printing;
    LaySetupTriggerPage m_triggers;
};
