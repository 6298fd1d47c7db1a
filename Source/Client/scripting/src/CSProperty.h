#pragma once

#include "scripting/CSModelObject.h"

// The peer of a property node: gets, sizes and sets the owner's value.
class CSProperty : public CSModelObject {
    NS_DECLARE_CLASS(CSProperty)

public:
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
    void handleGetDataEventWithResult(const AppleEvent& event, AEDesc* result);
    void handleSetDataEventWithResult(const AppleEvent& event, AEDesc* result);
};
