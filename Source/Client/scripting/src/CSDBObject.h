#pragma once

#include "scripting/CSModelObject.h"

// The peer base of the objects inside database files: save goes to the
// application's peer.
class CSDBObject : public CSModelObject {
    NS_DECLARE_CLASS(CSDBObject)

public:
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;

    // Hands the event to the application's peer.
    static void handToApplication(const AppleEvent& event, AppleEvent* reply, AEDesc* result);
};
