#pragma once

#include "CSDBObject.h"

// The peer of a layout node: a layout seen through a window is sorted,
// shown and gone to in that window.
class CSLayout : public CSDBObject {
    NS_DECLARE_CLASS(CSLayout)

public:
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
};
