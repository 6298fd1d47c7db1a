#pragma once

#include "scripting/CSModelObject.h"

// The peer base of documents: close closes the file.
class CSDBDocument : public CSModelObject {
    NS_DECLARE_CLASS(CSDBDocument)

public:
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
};
