#pragma once

#include "scripting/CSModelObject.h"

// The peer base of the application: refuses the data events.
class CSDBApplication : public CSModelObject {
    NS_DECLARE_CLASS(CSDBApplication)

public:
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
};

// The application's peer: answers the events that name no object. Those it
// does not answer clear the director's canHandleEvent, so that the direct
// object's resolution error is reported in their place.
class CSApplication : public CSDBApplication {
    NS_DECLARE_CLASS(CSApplication)

public:
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
};
