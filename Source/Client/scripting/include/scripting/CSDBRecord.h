#pragma once

#include "scripting/CSDBObject.h"

// The peer of the records of a table: delete removes them, duplicate
// copies them and answers the last copy.
class CSDBRecord : public CSDBObject {
    NS_DECLARE_CLASS(CSDBRecord)

public:
    void handleCloneEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
    void handleDeleteEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
};
