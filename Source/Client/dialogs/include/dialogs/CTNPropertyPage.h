#pragma once

#include "dialogs/CTNDlogBridge.h"
#include "dialogs/CTNPropertyPageBridge.h"

// A page of the application's tabbed dialogs: parameter texts and the
// default title as every dialog of the application has them.
class CTNPropertyPage : public CTNDlogBridge<CTNPropertyPageBridge> {
    MAC_DECLARE_DYNAMIC(CTNPropertyPage)
public:
    explicit CTNPropertyPage(uint32_t templateID);

    bool OnInitDialog() override;
    Vireo::unistring GetHelpContextID() const override { return {}; }
};
