/*
 * Receives the application's Apple events, finds the objects they address and writes results or
 * failures into the replies. configureAppleEventHandlers ties the codes in kHandlers to five
 * routes. The general route resolves the direct object to a token and passes the event to the
 * matching peers, or falls back to the application's peer; the other routes ask that peer or the
 * OSLDirector directly. Exceptions become reply errors through ReportingFailures, and each route
 * ends with FinalizeLazies. Creating the director sets the default model on which the fallback
 * relies.
 */
#include "scripting/CSModelDirector.h"

#include "dialogs/TNError.h"
#include "framework/CMacApp.h"
#include "framework/ShellGlobals.h"
#include "scripting/AE.h"
#include "scripting/AETE.h"
#include "AEThrow.h"
#include "scripting/CSAppleEvent.h"
#include "CSModelDirectorData.h"
#include "scripting/CSModelObject.h"
#include "OSLApplication.h"
#include "scripting/OSLDirector.h"
#include "ScriptingTerminology.h"
#include "scripting/StAEDescriptor.h"

#include <cstdlib>
#include <mutex>

NS_DEFINE_CLASS(CSModelDirector, NSObject, nullptr)

namespace {

// The switch in configureAppleEventHandlers has no default, so a new value needs a case there;
// without one its events would return noErr with nothing done.
enum class Handler { General, ClassInfo, CountElements, CreateElement, ObjectsExist };

struct HandlerRow {
    AEEventClass eventClass;
    AEEventID eventID;
    Handler handler;
};

// An event gets a handler from this class just when its class and ID have a row here, so teaching
// a peer a new event also means adding the row.
constexpr HandlerRow kHandlers[] = {
    { FourCharCode("aevt"), FourCharCode("oapp"), Handler::General },
    { FourCharCode("aevt"), FourCharCode("quit"), Handler::General },
    { FourCharCode("aevt"), FourCharCode("odoc"), Handler::General },
    { FourCharCode("aevt"), FourCharCode("pdoc"), Handler::General },
    { FourCharCode("core"), FourCharCode("getd"), Handler::General },
    { FourCharCode("core"), FourCharCode("dsiz"), Handler::General },
    { FourCharCode("core"), FourCharCode("setd"), Handler::General },
    { FourCharCode("core"), FourCharCode("qobj"), Handler::ClassInfo },
    { FourCharCode("core"), FourCharCode("gtei"), Handler::ClassInfo },
    { FourCharCode("core"), FourCharCode("clos"), Handler::General },
    { FourCharCode("core"), FourCharCode("save"), Handler::General },
    { FourCharCode("core"), FourCharCode("clon"), Handler::General },
    { FourCharCode("core"), FourCharCode("delo"), Handler::General },
    { FourCharCode("misc"), FourCharCode("undo"), Handler::General },
    { FourCharCode("misc"), FourCharCode("cut "), Handler::General },
    { FourCharCode("misc"), FourCharCode("copy"), Handler::General },
    { FourCharCode("misc"), FourCharCode("past"), Handler::General },
    { FourCharCode("misc"), FourCharCode("mvis"), Handler::General },
    { FourCharCode("misc"), FourCharCode("menu"), Handler::General },
    { FourCharCode("misc"), FourCharCode("dosc"), Handler::General },
    { FourCharCode("GURL"), FourCharCode("GURL"), Handler::General },
    { FourCharCode("DATA"), FourCharCode("SORT"), Handler::General },
    { FourCharCode("TNPR"), FourCharCode("FIND"), Handler::General },
    { FourCharCode("TNPR"), FourCharCode("GOTO"), Handler::General },
    { FourCharCode("TNPR"), FourCharCode("OPRM"), Handler::General },
    { FourCharCode("core"), FourCharCode("cnte"), Handler::CountElements },
    { FourCharCode("core"), FourCharCode("crel"), Handler::CreateElement },
    { FourCharCode("core"), FourCharCode("doex"), Handler::ObjectsExist },
};

// These three events change the general route: show joins a list first, do script walks a list
// backwards, and size combines the results.
constexpr uint64_t kShow = AEEventKey(FourCharCode("misc"), FourCharCode("mvis"));
constexpr uint64_t kDoScript = AEEventKey(FourCharCode("misc"), FourCharCode("dosc"));
constexpr uint64_t kSize = AEEventKey(FourCharCode("core"), FourCharCode("dsiz"));

// When the sender asked for no reply, the Apple Event Manager supplies a null descriptor, to which
// no parameter can be added.
bool HasReply(const AppleEvent* reply)
{
    return reply && reply->descriptorType != typeNull;
}

// Writes what a handler threw into the reply.
template <typename F>
void ReportingFailures(AppleEvent* reply, F&& body)
{
    // Handlers match the thrown type exactly: an int is not converted to OSErr and would be
    // reported by the last branch as errAEEventNotHandled.
    try {
        body();
    } catch (OSErr e) {
        CSAppleEvent::setReplyEventWithError(reply, e);
    } catch (const TNError& e) {
        CSAppleEvent::setReplyEventWithTNError(reply, e);
    } catch (...) {
        CSAppleEvent::setReplyEventWithAEError(reply, errAEEventNotHandled);
    }
}

}

CSModelDirector::CSModelDirector()
    : mDirectorData(std::make_unique<CSModelDirectorData>())
{
    // defaultModelObject finds the application's peer through this setting until
    // setDefaultModelObject replaces it.
    OSLModelObject::SetDefaultModel(mDirectorData->oslApplication());
}

CSModelDirector::~CSModelDirector() = default;

CSModelDirector* CSModelDirector::sharedModelDirector()
{
    static std::once_flag once;
    static NSRef<CSModelDirector>* shared = nullptr;
    // Concurrent first callers wait for a single construction. The reference is held on the heap
    // and not deleted, so static destruction at exit leaves the director alive for handlers that
    // captured it.
    std::call_once(once, [] { shared = new NSRef<CSModelDirector>(NSMake<CSModelDirector>()); });
    return shared->get();
}

// A failed InitInstance ends the process with status 0, before the event is accepted or answered.
// Without a gCMacApp the check is skipped.
void CSModelDirector::checkAppInitialized()
{
    if (gCMacApp && !gCMacApp->InitInstance())
        std::exit(0);
}

CSModelObject* CSModelDirector::defaultModelObject() const
{
    return CSModelObject::csModelObjectFromOSLModelObject(OSLModelObject::GetDefaultModel());
}

// Passing null clears the default, after which events that fall back to the application fail as
// not handled.
void CSModelDirector::setDefaultModelObject(CSModelObject* peer)
{
    OSLModelObject::SetDefaultModel(peer ? peer->oslModelObject() : nullptr);
}

void CSModelDirector::configureScriptSuiteRegistry()
{
    mAeteData = ScriptingTerminologyAETE();
}

void CSModelDirector::configureAppleEventHandlers()
{
    // A repeated call leaves here, so the handlers are not installed twice.
    if (mConfigured)
        return;
    configureScriptSuiteRegistry();
    for (const HandlerRow& row : kHandlers) {
        const Handler handler = row.handler;
        // The lambda keeps a plain pointer to this director, which must outlive the installed
        // handlers.
        AEInstallEventHandler(row.eventClass, row.eventID, [this, handler](const AppleEvent& event, AppleEvent& reply) {
            switch (handler) {
            case Handler::General:
                handleAppleEventWithReplyEvent(event, &reply);
                break;
            case Handler::ClassInfo:
                handleGetClassInfoAppleEventWithReplyEvent(event, &reply);
                break;
            case Handler::CountElements:
                handleCountElementsAppleEventWithReplyEvent(event, &reply);
                break;
            case Handler::CreateElement:
                handleCreateElementAppleEventWithReplyEvent(event, &reply);
                break;
            case Handler::ObjectsExist:
                handleDoObjectsExistAppleEventWithReplyEvent(event, &reply);
                break;
            }
            // Failures travel in the reply, so the return value reports success even for an event
            // whose handler threw.
            return noErr;
        });
    }
    // Failure to configure the object support does not undo the handlers installed above, and
    // mConfigured is set in either case.
    try {
        mDirectorData->oslDirector()->ConfigureOSL();
    } catch (...) {
    }
    mConfigured = true;
}

void CSModelDirector::handleAppleEventWithReplyEvent(const AppleEvent& event, AppleEvent* reply)
{
    checkAppInitialized();
    // Alerts stay suppressed while the event runs, since no user may be there to answer them.
    // ReportingFailures catches what the handler throws, so control still reaches the lines that
    // finalize and put the old setting back.
    mDirectorData->setSavedSuppressAlerts(gSuppressAlerts);
    gSuppressAlerts = true;
    if (!CSAppleEvent::canHandleAppleEvent(event))
        CSAppleEvent::setReplyEventWithAEError(reply, errAETimeout);
    else
        ReportingFailures(reply, [&] { handleModelAppleEventWithReplyEvent(event, reply); });
    OSLModelObject::FinalizeLazies();
    gSuppressAlerts = mDirectorData->savedSuppressAlerts();
}

void CSModelDirector::handleModelAppleEventWithReplyEvent(const AppleEvent& event, AppleEvent* reply)
{
    // Nothing is resolved or changed until the event is accepted; a refusal ends the event with
    // that error.
    ThrowIfOSErr(CSAppleEvent::acceptEvent(event));
    StAEDescriptor result, token;
    StAEDescriptor direct;
    // The direct object is optional and may be of any type. If it is missing, objectPath stays
    // false and the event goes to the application.
    direct.GetOptionalParamDesc(event, keyDirectObject, typeWildCard);
    OSErr resolutionError = noErr;
    bool objectPath = false;
    if (!direct.IsNull()) {
        const OSErr e = OSLDirector::Resolve(direct, token.mDesc);
        // These two errors are held back, not thrown, because the application may still understand
        // a direct object that names no model object. Other resolution errors end the event at
        // once.
        if (e == errAENoSuchObject || e == errAENotAnObjSpec)
            resolutionError = e;
        else if (e != noErr)
            ThrowOSErr(e);
        else
            objectPath = true;
    }
    OSLDirector* director = mDirectorData->oslDirector();
    const uint64_t key = AEEventKeyOf(event);
    if (objectPath) {
        // For show, a list goes through CombineListAsOneItem before the dispatch below, which
        // otherwise takes its items one by one.
        if (token.DescriptorType() == typeAEList && key == kShow)
            director->CombineListAsOneItem(token.mDesc);
        // The last argument is false for do script alone, which makes a list of scripts run from
        // its last item to its first.
        handleDirectObjectTokenEventWithReplyAndResultForward(token, event, reply, &result.mDesc, key != kDoScript);
        if (key == kSize)
            director->SetCombinationMode(kCombineSizes);
    } else {
        // The flag has to be reset before the application is asked, because the catch below reads
        // it to learn whether the event was one it could handle.
        setCanHandleEvent(true);
        CSModelObject* application = defaultModelObject();
        try {
            if (!application)
                ThrowOSErr(errAEEventNotHandled);
            application->handleEventWithReplyAndResult(event, reply, &result.mDesc);
        } catch (OSErr e) {
            // The earlier resolution error tells the sender more than a general refusal. If
            // resolving gave errAENoSuchObject (-1728) and the application then throws
            // errAEEventNotHandled (-1708) with the flag cleared, the sender sees -1728. With the
            // flag still set, the application's own error is kept.
            if (resolutionError && !canHandleEvent())
                ThrowOSErr(resolutionError);
            throw;
        }
    }
    if (!result.IsNull() && HasReply(reply)) {
        // A nonzero mode folds the result into one value before it is put in the reply. For the
        // size of several objects, the list built per item is combined under kCombineSizes, and
        // the mode then returns to 0.
        if (director->GetCombinationMode() != 0) {
            CombineAEDesc(result.mDesc, director->GetCombinationMode());
            director->SetCombinationMode(0);
        }
        ThrowIfOSErr(AEPutParamDesc(reply, keyDirectObject, &result.mDesc));
    }
}

// Delivers the event to the peer of a single token, or walks a list and recurses into nested
// lists, so that the result has the same nesting as the token. An exception from one item ends the
// walk; items handled before it keep their effects.
void CSModelDirector::handleDirectObjectTokenEventWithReplyAndResultForward(const AEDesc& token,
    const AppleEvent& event, AppleEvent* reply, AEDesc* result, bool forward)
{
    if (token.descriptorType != typeAEList) {
        CSModelObject* peer = CSModelObject::modelObjectFromToken(token);
        if (!peer)
            ThrowOSErr(errAENoSuchObject);
        peer->handleAllEventWithReplyAndResult(event, reply, result);
        return;
    }
    StAEDescriptor location;
    location.GetOptionalParamDesc(event, FourCharCode("insh"), typeWildCard);
    long count = 0;
    ThrowIfOSErr(AECountItems(&token, &count));
    // The false asks for a plain list, not a record. An empty token list therefore answers an
    // empty list, not a null result.
    ThrowIfOSErr(AECreateList(nullptr, 0, false, result));
    StAEDescriptor copy, current;
    // With an insertion location, the items receive a copy of the event whose location can be
    // rewritten as the walk proceeds; the sender's event stays as it was.
    if (!location.IsNull()) {
        ThrowIfOSErr(AEDuplicateDesc(&event, &copy.mDesc));
        current.Assign(location);
    }
    for (long n = 0; n < count; ++n) {
        // Descriptor lists count from 1. With three items, n = 0, 1, 2 gives positions 1, 2, 3
        // forward and 3, 2, 1 backward.
        const long position = forward ? n + 1 : count - n;
        AEDesc item;
        ThrowIfOSErr(AEGetNthDesc(&token, position, typeWildCard, nullptr, &item));
        StAEDescriptor itemResult;
        if (location.IsNull()) {
            if (item.descriptorType == typeAEList)
                handleDirectObjectTokenEventWithReplyAndResultForward(item, event, reply, &itemResult.mDesc, forward);
            else if (CSModelObject* peer = CSModelObject::modelObjectFromToken(item))
                peer->handleAllEventWithReplyAndResult(event, reply, &itemResult.mDesc);
            else
                ThrowOSErr(errAENoSuchObject);
        } else if (item.descriptorType == typeAEList) {
            // A nested list gets the copy, so it starts from the location the copy holds at that
            // moment.
            handleDirectObjectTokenEventWithReplyAndResultForward(item, copy, reply, &itemResult.mDesc, forward);
        } else {
            // Position 1 uses the location the sender gave; a later item is placed after the
            // result of the item before it. Duplicating A, B and C to a location L puts A's copy
            // at L, B's copy after A's and C's copy after B's, which keeps their order.
            if (position != 1) {
                StAEDescriptor after;
                DescriptorWithObjectPosition(current, FourCharCode("afte"), after.mDesc);
                ThrowIfOSErr(AEPutParamDesc(&copy.mDesc, FourCharCode("insh"), &after.mDesc));
            }
            CSModelObject* peer = CSModelObject::modelObjectFromToken(item);
            if (!peer)
                ThrowOSErr(errAENoSuchObject);
            peer->handleAllEventWithReplyAndResult(copy, reply, &itemResult.mDesc);
        }
        // Index 0 appends, so results stand in the order in which the items were handled; in a
        // backward walk the last item's result comes first.
        ThrowIfOSErr(AEPutDesc(result, 0, &itemResult.mDesc));
        // The next item's location is built from this result, so a handler that takes an insertion
        // location has to answer a specifier for what it placed.
        if (!location.IsNull())
            current.Assign(itemResult);
    }
}

// Class information is asked of the application's peer without resolving the direct object here.
// Unlike the general route, this one neither checks that the application is initialized nor
// suppresses alerts.
void CSModelDirector::handleGetClassInfoAppleEventWithReplyEvent(const AppleEvent& event, AppleEvent* reply)
{
    ReportingFailures(reply, [&] {
        StAEDescriptor result;
        CSModelObject* application = defaultModelObject();
        if (!application)
            ThrowOSErr(errAEEventNotHandled);
        application->handleGetClassInfoEventWithReplyAndResult(event, reply, &result.mDesc);
        if (!result.IsNull() && HasReply(reply))
            ThrowIfOSErr(AEPutParamDesc(reply, keyDirectObject, &result.mDesc));
    });
    OSLModelObject::FinalizeLazies();
}

// The OSLDirector does its own resolving from the whole event; if it throws, no count is written
// and the reply carries the error instead.
void CSModelDirector::handleCountElementsAppleEventWithReplyEvent(const AppleEvent& event, AppleEvent* reply)
{
    ReportingFailures(reply, [&] {
        const int32_t count = mDirectorData->oslDirector()->CountElementsForAppleEvent(event);
        CSAppleEvent::setReplyEventForKeywordWithInt32(reply, keyDirectObject, count);
    });
    OSLModelObject::FinalizeLazies();
}

void CSModelDirector::handleCreateElementAppleEventWithReplyEvent(const AppleEvent& event, AppleEvent* reply)
{
    ReportingFailures(reply, [&] {
        // A null node leaves the reply without a direct object and without an error.
        if (OSLModelObject* node = mDirectorData->oslDirector()->CreateElementForAppleEvent(event)) {
            StAEDescriptor specifier;
            node->MakeSpecifier(specifier.mDesc);
            if (HasReply(reply))
                ThrowIfOSErr(AEPutParamDesc(reply, keyDirectObject, &specifier.mDesc));
        }
    });
    OSLModelObject::FinalizeLazies();
}

void CSModelDirector::handleDoObjectsExistAppleEventWithReplyEvent(const AppleEvent& event, AppleEvent* reply)
{
    ReportingFailures(reply, [&] {
        // The answer false is an ordinary result; an error is reported just when the test itself
        // throws.
        const bool exists = mDirectorData->oslDirector()->ObjectsExistForAppleEvent(event);
        CSAppleEvent::setReplyEventForKeywordWithBoolean(reply, keyDirectObject, exists);
    });
    // Runs after the reply is filled, and also after a failure, because the exception has already
    // been caught above.
    OSLModelObject::FinalizeLazies();
}
