#pragma once

#include "framework/XMenu.h"
#include "framework/XRTClassInfo.h"

// The menu of a dialog pop-up; XMenu::Create makes it by class name.
class CTNPopupItems : public XMenu {
    MAC_DECLARE_DYNCREATE(CTNPopupItems)
    X_DECLARE_RTCLASSINFO(CTNPopupItems)
public:
    CTNPopupItems() = default;
    void Destroy() override { XMenu::Destroy(); }
};
