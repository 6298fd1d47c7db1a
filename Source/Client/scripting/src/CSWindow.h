#pragma once

#include "scripting/CSModelObject.h"

namespace Vireo {
class TNWindowModel;
}

// The peer of a window node: prints, closes, saves, shows, goes to, finds
// in and unsorts the document window itself.
class CSWindow : public CSModelObject {
    NS_DECLARE_CLASS(CSWindow)

public:
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
    // Prints with the event's first and last page and copies; 0, or the
    // error number. errAEPrivilegeError when the layout or the account
    // may not print.
    static int16_t printWindowForEvent(Vireo::TNWindowModel& window, const AppleEvent& event);
};
