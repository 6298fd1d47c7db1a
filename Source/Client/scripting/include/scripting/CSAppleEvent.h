#pragma once

#include "Carbon/AppleEvents.h"

class TNError;

// Set while the program runs script text of its own: the events that text
// sends back to the program are accepted although a script is running.
extern bool gAE_AppleScriptFromSelf;

// Admission of incoming events and the writing of results and errors into
// a reply. A reply that is absent or "null" receives nothing.
class CSAppleEvent {
public:
    static bool isOAuthLoginEvent(const AppleEvent& event);
    static bool canHandleAppleEvent(const AppleEvent& event);
    // 0, or errAEInTransaction while a script runs.
    static OSErr acceptEvent(const AppleEvent& event);

    static void setReplyEventWithError(AppleEvent* reply, OSErr error);
    static void setReplyEventWithTNError(AppleEvent* reply, const TNError& error);
    static void setReplyEventWithAEError(AppleEvent* reply, OSErr error);
    static void setReplyEventWithErrorEvent(AppleEvent* reply, const AppleEvent& errorEvent);
    static void setReplyEventForKeywordWithInt32(AppleEvent* reply, AEKeyword keyword, int32_t value);
    static void setReplyEventForKeywordWithBoolean(AppleEvent* reply, AEKeyword keyword, bool value);
    static void setReplyEventForKeywordWithDescriptorTypeBytesLength(AppleEvent* reply, AEKeyword keyword,
        DescType type, const void* bytes, size_t length);
};

// An insertion location: the object under "kobj" and the position (such
// as "afte") under "kpos", as an "insl" record.
void DescriptorWithObjectPosition(const AEDesc& object, DescType position, AEDesc& out);
