#pragma once

#include "Plinth/RefCountedObj.h"
#include "Plinth/unistring.h"

#include <utility>
#include <vector>

class TNAppFileUser;
class TNAppSession;

// The count-down dialog that asks to close files for their host. Close
// requests gather while it is up; OK or the end of the count-down closes
// them, Cancel keeps them open and counts as activity.
class CNotifyCloseDlog {
public:
    using Request = std::pair<Vireo::RefCountedObjPtr<TNAppFileUser>, Vireo::unistring>;

    static void AskCloseFile(TNAppFileUser& fileUser, const Vireo::unistring& sender, const Vireo::unistring& message);
    static void DoDialogIfNeeded(TNAppSession& session);
    static const std::vector<Request>& GetRequests();
    static bool IsOpen();
    // The messages one after another, each ending in a carriage return and,
    // with two or more files, the separator text.
    static Vireo::unistring JoinedMessages();
};
