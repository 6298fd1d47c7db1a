#pragma once

#include "scripting/CSModelObject.h"

// The peer of a window node: closes, saves, shows, goes to, finds in and
// unsorts the document window itself.
class CSWindow : public CSModelObject {
    NS_DECLARE_CLASS(CSWindow)

public:
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
};
