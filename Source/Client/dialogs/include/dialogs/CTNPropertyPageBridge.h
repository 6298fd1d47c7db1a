#pragma once

#include "framework/CMacPropertySheet.h"

// A page of a tabbed dialog whose template is set when it is made.
class CTNPropertyPageBridge : public XPropertyPage {
    MAC_DECLARE_DYNAMIC(CTNPropertyPageBridge)
public:
    explicit CTNPropertyPageBridge(uint32_t templateID, XModel* model = nullptr, CMacWnd* parent = nullptr);
};
