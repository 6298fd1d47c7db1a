#pragma once

#include "scripting/CSModelObject.h"

// Peers of the objects inside database files and of documents.
class CSDBObject : public CSModelObject {
    NS_DECLARE_CLASS(CSDBObject)

public:
    // Save goes to the application's peer.
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
};

class CSDBTable : public CSDBObject {
    NS_DECLARE_CLASS(CSDBTable)
};

class CSDBScript : public CSDBObject {
    NS_DECLARE_CLASS(CSDBScript)

public:
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
};

class CSDBDocument : public CSModelObject {
    NS_DECLARE_CLASS(CSDBDocument)

public:
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
};

class CSDocument : public CSDBDocument {
    NS_DECLARE_CLASS(CSDocument)
};
