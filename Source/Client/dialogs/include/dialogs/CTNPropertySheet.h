#pragma once

#include "framework/CMacPropertySheet.h"

// The application's tabbed dialog: counted as an open panel while it runs
// modally; its help is the active page's.
class CTNPropertySheet : public XPropertySheet {
    MAC_DECLARE_DYNAMIC(CTNPropertySheet)
public:
    CTNPropertySheet(const Vireo::unistring& caption, XModel* model, CMacWnd* parent, uint32_t initialPage,
        uint32_t templateID, signed char flag = 0);

    long DoModal() override;
    Vireo::unistring GetHelpContextID() const override;

    static int32_t m_nPanelCount;
};
