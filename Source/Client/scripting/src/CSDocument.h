#pragma once

#include "CSDBDocument.h"

namespace Vireo {
class DBFileUser;
}

// Prints, shows, goes to, finds in and saves the document's file.
class CSDocument : public CSDBDocument {
    NS_DECLARE_CLASS(CSDocument)

public:
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
    static void handlePrintDocEvent(Vireo::DBFileUser& file, const AppleEvent& event);
};
