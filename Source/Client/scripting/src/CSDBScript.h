#pragma once

#include "CSDBObject.h"

// The peer of a script: do script runs it.
class CSDBScript : public CSDBObject {
    NS_DECLARE_CLASS(CSDBScript)

public:
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
};
