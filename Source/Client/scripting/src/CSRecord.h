#pragma once

#include "CSDBRecord.h"

// The peer of the records of a window: setting the data to a window
// record goes to it; show makes them the window's found set, go to moves
// to the record; duplicates are window records too.
class CSRecord : public CSDBRecord {
    NS_DECLARE_CLASS(CSRecord)

public:
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
    // True when the event's data named a window record, which was gone to.
    bool handleSetDataEvent(const AppleEvent& event);

protected:
    OSLDBRecord* makeCopyObject(OSLDBRecord& record, int64_t row) override;
};
