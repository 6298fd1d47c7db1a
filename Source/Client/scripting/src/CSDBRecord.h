#pragma once

#include "CSDBObject.h"

class OSLDBRecord;

// The peer of the records of a table: show and go to pass up to the
// application, delete removes them, duplicate copies them and answers the
// last copy.
class CSDBRecord : public CSDBObject {
    NS_DECLARE_CLASS(CSDBRecord)

public:
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
    void handleCloneEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
    void handleDeleteEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;

protected:
    // The record object of the copy at row of the record's row set.
    virtual OSLDBRecord* makeCopyObject(OSLDBRecord& record, int64_t row);
};
