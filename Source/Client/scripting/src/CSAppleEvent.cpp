/*
 * Decides whether an incoming Apple event may run now and fills in the reply that goes back to its
 * sender. canHandleAppleEvent looks at the state of the user interface, acceptEvent at the script
 * runtime. The reply setters do nothing when the sender wants no reply, and throw an OSErr when a
 * write fails.
 */
#include "scripting/CSAppleEvent.h"

#include "Carbon/AEObjects.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "app/TNAppSession.h"
#include "dialogs/DialogSubject.h"
#include "dialogs/TNError.h"
#include "framework/CMacApp.h"
#include "framework/ShellGlobals.h"
#include "scripting/AE.h"
#include "AEThrow.h"

bool gAE_AppleScriptFromSelf = false;

namespace {

// A sender that wants no reply may be seen as a null pointer or as a descriptor of typeNull.
bool HasReply(const AppleEvent* reply)
{
    return reply && reply->descriptorType != typeNull;
}

}

bool CSAppleEvent::isOAuthLoginEvent(const AppleEvent& event)
{
    AEEventClass eventClass = 0;
    AEGetEventClassAndID(&event, &eventClass, nullptr);
    // Looks at the event class alone, so every 'GURL' event counts. If the lookup fails, the class
    // stays 0 and the answer is false.
    return eventClass == FourCharCode("GURL");
}

bool CSAppleEvent::canHandleAppleEvent(const AppleEvent& event)
{
    // A modal window holds back events other than 'GURL' ones. The two tests below make no such
    // exception.
    if (gCMacApp && gCMacApp->HasModalWindow() && !isOAuthLoginEvent(event))
        return false;
    if (DialogSubject::IsInTabOrderSetup())
        return false;
    TNAppSession* session = gCMacApp ? gCMacApp->GetSession() : nullptr;
    return !session || session->GetLastModalDocWnd() == nullptr;
}

OSErr CSAppleEvent::acceptEvent(const AppleEvent&)
{
    if (gAE_AppleScriptFromSelf || !gpScriptRuntime)
        return noErr;
    // Scripts sent by the application itself returned above; other events are turned away while
    // IsScript() holds.
    return gpScriptRuntime->IsScript() ? errAEInTransaction : noErr;
}

void CSAppleEvent::setReplyEventWithError(AppleEvent* reply, OSErr error)
{
    if (!HasReply(reply))
        return;
    setReplyEventForKeywordWithInt32(reply, keyErrorNumber, error);
    Vireo::unistring text;
    OSErr shown = error;
    AE_GetAEErrorString(shown, text);
    // The length is in bytes, two for each UTF-16 unit.
    if (!text.empty())
        ThrowIfOSErr(AEPutParamPtr(reply, keyErrorString, typeUnicodeText, text.data(), text.size() * 2));
}

void CSAppleEvent::setReplyEventWithTNError(AppleEvent* reply, const TNError& error)
{
    setReplyEventWithError(reply, AE_TNToAEErr(error));
}

void CSAppleEvent::setReplyEventWithAEError(AppleEvent* reply, OSErr error)
{
    if (HasReply(reply))
        setReplyEventForKeywordWithInt32(reply, keyErrorNumber, error);
}

void CSAppleEvent::setReplyEventWithErrorEvent(AppleEvent* reply, const AppleEvent& errorEvent)
{
    if (!HasReply(reply))
        return;
    // Number and text are copied independently, so an error event carrying one of them still
    // passes it on.
    for (AEKeyword key : { keyErrorNumber, keyErrorString }) {
        AEDesc value;
        if (AEGetParamDesc(&errorEvent, key, typeWildCard, &value) == noErr && value.descriptorType != typeNull)
            ThrowIfOSErr(AEPutParamDesc(reply, key, &value));
    }
}

void CSAppleEvent::setReplyEventForKeywordWithInt32(AppleEvent* reply, AEKeyword keyword, int32_t value)
{
    if (HasReply(reply))
        ThrowIfOSErr(AEPutParamPtr(reply, keyword, typeSInt32, &value, sizeof value));
}

void CSAppleEvent::setReplyEventForKeywordWithBoolean(AppleEvent* reply, AEKeyword keyword, bool value)
{
    // typeBoolean data is written as exactly one byte, whatever the size of bool.
    const uint8_t b = value;
    if (HasReply(reply))
        ThrowIfOSErr(AEPutParamPtr(reply, keyword, typeBoolean, &b, 1));
}

void CSAppleEvent::setReplyEventForKeywordWithDescriptorTypeBytesLength(AppleEvent* reply, AEKeyword keyword,
    DescType type, const void* bytes, size_t length)
{
    if (HasReply(reply))
        ThrowIfOSErr(AEPutParamPtr(reply, keyword, type, bytes, length));
}

void DescriptorWithObjectPosition(const AEDesc& object, DescType position, AEDesc& out)
{
    AEDesc record;
    ThrowIfOSErr(AECreateList(nullptr, 0, true, &record));
    ThrowIfOSErr(AEPutKeyDesc(&record, keyAEObject, &object));
    ThrowIfOSErr(AEPutKeyPtr(&record, keyAEPosition, typeEnumerated, &position, sizeof position));
    ThrowIfOSErr(AECoerceDesc(&record, typeInsertionLoc, &out));
}
