/*
 * Routes an Apple event to the peer that can handle it and supplies the behaviour peers share. An
 * event first goes down the chain of default sub-models; a peer that throws errAEEventNotHandled
 * passes it back to its parent, while another error ends the search. Size, get and set are
 * forwarded to the peer of the node's contents property, and clone is rewritten as a create event
 * sent through the Apple Event Manager. Class info is read from the terminology and then trimmed
 * by a table.
 */
#include "scripting/CSModelObject.h"

#include "scripting/AETE.h"
#include "AEThrow.h"
#include "scripting/CSAppleEvent.h"
#include "scripting/CSModelDirector.h"
#include "scripting/OSLObject.h"
#include "scripting/StAEDescriptor.h"
#include "scripting/UAppleEventsMgr.h"
#include "scripting/UExtractFromAEDesc.h"

NS_DEFINE_CLASS(CSModelObject, NSObject, nullptr)

namespace {

constexpr DescType kPropertyContents = FourCharCode("pcnt");

constexpr uint64_t kClone = AEEventKey(FourCharCode("core"), FourCharCode("clon"));
constexpr uint64_t kDelete = AEEventKey(FourCharCode("core"), FourCharCode("delo"));
constexpr uint64_t kSize = AEEventKey(FourCharCode("core"), FourCharCode("dsiz"));
constexpr uint64_t kGetData = AEEventKey(FourCharCode("core"), FourCharCode("getd"));
constexpr uint64_t kSetData = AEEventKey(FourCharCode("core"), FourCharCode("setd"));

struct KeyFormCut {
    DescType classAsked;
    DescType elementClass;
    unsigned mask;
};

// Masks for DeleteKeyFormsInClassInfo. 126 is 94 with the bit worth 32 added, so kIndexOnly
// deletes one key form more than kIndexAndName.
constexpr unsigned kIndexAndName = 94;
constexpr unsigned kIndexOnly = 126;

constexpr KeyFormCut kKeyFormCuts[] = {
    { FourCharCode("capp"), FourCharCode("docu"), kIndexAndName },
    { FourCharCode("capp"), FourCharCode("cwin"), kIndexAndName },
    { FourCharCode("capp"), FourCharCode("cDB "), kIndexAndName },
    { FourCharCode("capp"), FourCharCode("cmnu"), kIndexAndName },
    { FourCharCode("ccel"), FourCharCode("cREP"), kIndexOnly },
    { FourCharCode("ccol"), FourCharCode("cREP"), kIndexOnly },
    { FourCharCode("cmnu"), FourCharCode("cmen"), kIndexAndName },
    { FourCharCode("cmnu"), FourCharCode("cmnu"), kIndexAndName },
    { FourCharCode("docu"), FourCharCode("cwin"), kIndexAndName },
    { FourCharCode("docu"), FourCharCode("cTBL"), kIndexAndName },
    { FourCharCode("cDB "), FourCharCode("cTBL"), kIndexAndName },
};

}

// Packs class and ID into one integer, so that handlers can switch on both at once.
uint64_t AEEventKeyOf(const AppleEvent& event)
{
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    AEGetEventClassAndID(&event, &eventClass, &eventID);
    return AEEventKey(eventClass, eventID);
}

CSModelObject* CSModelObject::modelObjectFromToken(const AEDesc& token)
{
    return csModelObjectFromOSLModelObject(OSLModelObject::GetModelFromToken(token));
}

// A null node gives null, so the result of GetSuperModel() or of a failed property lookup can be
// passed in unchecked.
CSModelObject* CSModelObject::csModelObjectFromOSLModelObject(const OSLModelObject* node)
{
    return node ? NSDynamicCast<CSModelObject>(node->GetCSModelObject()) : nullptr;
}

CSModelObject* CSModelObject::superModelObject() const
{
    const OSLModelObject* node = oslModelObject();
    return node ? csModelObjectFromOSLModelObject(node->GetSuperModel()) : nullptr;
}

CSModelObject* CSModelObject::defaultSubModelObject() const
{
    const OSLModelObject* node = oslModelObject();
    return node ? csModelObjectFromOSLModelObject(node->GetDefaultSubModel()) : nullptr;
}

// The recursion reaches the deepest default sub-model first, and handleEventWithReplyAndResult
// then runs on the way back up until a peer accepts. The same reply and result are reused after a
// refusal, so a handler should refuse before it writes to them.
void CSModelObject::handleAllEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    if (CSModelObject* sub = defaultSubModelObject()) {
        try {
            sub->handleAllEventWithReplyAndResult(event, reply, result);
            return;
        } catch (OSErr e) {
            if (e != errAEEventNotHandled)
                throw;
        }
    }
    handleEventWithReplyAndResult(event, reply, result);
}

void CSModelObject::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    switch (AEEventKeyOf(event)) {
    case kClone:
        handleCloneEventWithReplyAndResult(event, reply, result);
        return;
    case kDelete:
        handleDeleteEventWithReplyAndResult(event, reply, result);
        return;
    // A plain object has no value of its own to offer, so its contents property answers.
    // CSProperty handles these three keys itself, which ends the forwarding there. A missing node,
    // property or peer is reported as memFullErr.
    case kSize:
    case kGetData:
    case kSetData: {
        OSLModelObject* node = oslModelObject();
        OSLModelObject* contents = node ? node->GetModelPropertyAll(kPropertyContents) : nullptr;
        CSModelObject* peer = csModelObjectFromOSLModelObject(contents);
        if (!peer)
            ThrowOSErr(memFullErr);
        peer->handleEventWithReplyAndResult(event, reply, result);
        return;
    }
    default:
        ThrowOSErr(errAEEventNotHandled);
    }
}

// Climbs the super-models with the peer unchanged until an override takes the event. At the top it
// simply returns, so an event that finds no taker raises no error.
void CSModelObject::parentHandleSubModelObjectEventWithReplyAndResult(CSModelObject* peer, const AppleEvent& event,
    AppleEvent* reply, AEDesc* result)
{
    if (CSModelObject* super = superModelObject())
        super->parentHandleSubModelObjectEventWithReplyAndResult(peer, event, reply, result);
}

// Gathers the node's class, properties and contents into a create event, sends it, and returns the
// object specifier from its reply as the result of the clone.
void CSModelObject::handleCloneEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    OSLModelObject* node = oslModelObject();
    if (!node)
        ThrowOSErr(errAEEventNotHandled);
    StAEDescriptor create;
    UAppleEventsMgr::MakeAppleEvent(FourCharCode("core"), FourCharCode("crel"), create.mDesc);
    const DescType classID = node->GetClass();
    ThrowIfOSErr(AEPutParamPtr(&create.mDesc, FourCharCode("kocl"), typeType, &classID, sizeof classID));
    // The location is put in even when the clone event has none, as a null descriptor; properties
    // and contents are left out when null.
    StAEDescriptor location;
    location.GetOptionalParamDesc(event, FourCharCode("insh"), typeWildCard);
    ThrowIfOSErr(AEPutParamDesc(&create.mDesc, FourCharCode("insh"), &location.mDesc));
    StAEDescriptor properties;
    node->GetImportantAEProperties(properties.mDesc);
    if (!properties.IsNull())
        ThrowIfOSErr(AEPutParamDesc(&create.mDesc, FourCharCode("prdt"), &properties.mDesc));
    StAEDescriptor contents;
    node->GetAEProperty(kPropertyContents, AEDesc(), contents.mDesc);
    if (!contents.IsNull())
        ThrowIfOSErr(AEPutParamDesc(&create.mDesc, FourCharCode("data"), &contents.mDesc));

    StAEDescriptor nested;
    OSErr failure = noErr;
    {
        // The inner braces end the lock on the node as soon as the send is over. The error is
        // caught inside them and kept, because the nested reply must still be copied to the
        // caller's before anything is thrown.
        StLazyLockAll keep(node);
        try {
            UAppleEventsMgr::SendAppleEventWithReply(create, nested.mDesc, false);
        } catch (OSErr e) {
            failure = e;
        }
    }
    // A send can succeed although the create handler failed, so the reply's error number counts
    // too. If the send gives noErr and the reply holds -1728, failure becomes -1728; with no such
    // parameter it stays noErr.
    int32_t number = 0;
    if (!failure && AEGetParamPtr(&nested.mDesc, keyErrorNumber, typeSInt32, nullptr, &number, sizeof number, nullptr)
            == noErr)
        failure = OSErr(number);
    if (failure) {
        CSAppleEvent::setReplyEventWithErrorEvent(reply, nested);
        ThrowOSErr(failure);
    }
    ThrowIfOSErr(AEGetParamDesc(&nested.mDesc, keyDirectObject, typeObjectSpecifier, result));
}

void CSModelObject::handleDeleteEventWithReplyAndResult(const AppleEvent&, AppleEvent*, AEDesc*)
{
    OSLModelObject* node = oslModelObject();
    // The application and property nodes can't be deleted. Refusing with errAEEventNotHandled lets
    // handleAllEventWithReplyAndResult offer the event to the parent.
    if (!node || node->GetClass() == FourCharCode("capp") || node->GetClass() == FourCharCode("prop"))
        ThrowOSErr(errAEEventNotHandled);
    node->SetLaziness(true);
}

void CSModelObject::handleGetClassInfoEventWithReplyAndResult(const AppleEvent& event, AppleEvent*, AEDesc* result)
{
    // Without a direct parameter the question is about the application class.
    DescType asked = FourCharCode("capp");
    StAEDescriptor direct;
    direct.GetOptionalParamDesc(event, keyDirectObject, typeWildCard);
    if (!direct.IsNull())
        UExtractFromAEDesc::TheData(direct, typeType, &asked, sizeof asked);
    // Replaced before both lookups, so the terminology and the cut table see 'reco' and a 'crow'
    // row in the table would never match.
    if (asked == FourCharCode("crow"))
        asked = FourCharCode("reco");
    // Has to follow the read of the direct parameter, since a parameter that has not been read yet
    // counts as missed.
    UAppleEventsMgr::CheckForMissedParams(event);
    AEEventID eventID = 0;
    AEGetEventClassAndID(&event, nullptr, &eventID);
    const std::vector<uint8_t>& terminology = CSModelDirector::sharedModelDirector()->aeteData();
    unsigned int code = asked;
    ThrowIfOSErr(ParseAETEResource(terminology.data(), terminology.size(), code, eventID == FourCharCode("qobj"),
        *result));
    // The loop doesn't stop at a match, because a class may have several rows: 'capp' gets four
    // cuts, 'ccel' one, and a class without a row keeps its key forms as parsed.
    for (const KeyFormCut& cut : kKeyFormCuts)
        if (cut.classAsked == asked)
            ThrowIfOSErr(DeleteKeyFormsInClassInfo(*result, cut.elementClass, cut.mask));
}
