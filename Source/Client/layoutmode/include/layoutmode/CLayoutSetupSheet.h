#pragma once

#include "dialogs/CTNPropertySheet.h"
#include "layoutmode/CLaySetupGenPage.h"
#include "layoutmode/CLaySetupPrintPage.h"
#include "layoutmode/CLaySetupViewsPage.h"

class CLaySetupMdl;
class TNDocWindow;

// The Layout Setup dialog: the General, Views and Printing pages of one
// layout. The pages write into the layout; DoModal answers 1 for OK.
class CLayoutSetupSheet : public CTNPropertySheet {
    MAC_DECLARE_DYNAMIC(CLayoutSetupSheet)
public:
    static constexpr uint32_t kTemplate = 7000;

    CLayoutSetupSheet(const Vireo::unistring& title, CLaySetupMdl* model, TNDocWindow* window, uint32_t flags);

    bool IsWPF() const override { return false; }

    CLaySetupGenPage m_general;
    CLaySetupViewsPage m_views;
    CLaySetupPrintPage m_printing;
};
