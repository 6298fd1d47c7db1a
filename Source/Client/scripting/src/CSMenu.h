#pragma once

#include "scripting/CSModelObject.h"

class CSMenu : public CSModelObject {
    NS_DECLARE_CLASS(CSMenu)
};

// Choosing a menu item runs its command in the front document window.
class CSMenuItem : public CSModelObject {
    NS_DECLARE_CLASS(CSMenuItem)

public:
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
};
