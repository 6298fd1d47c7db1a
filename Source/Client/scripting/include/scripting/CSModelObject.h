#pragma once

#include "AppKit/NSObject.h"
#include "Carbon/AppleEvents.h"

class OSLModelObject;

// The peer's link back to its node (not owned).
struct CSModelObjectOSLData {
    OSLModelObject* oslModelObject = nullptr;
};

// The peer of a scripting node: the director hands it the events of its
// node. What a class does not answer goes to its base, up to this class,
// which answers duplicate, delete and the data events and refuses the rest
// with errAEEventNotHandled. Failures are thrown as OSErr or TNError.
class CSModelObject : public NSObject {
    NS_DECLARE_CLASS(CSModelObject)

public:
    CSModelObjectOSLData oslData;

    OSLModelObject* oslModelObject() const { return oslData.oslModelObject; }
    static CSModelObject* modelObjectFromToken(const AEDesc& token);
    static CSModelObject* csModelObjectFromOSLModelObject(const OSLModelObject* node);
    CSModelObject* superModelObject() const;
    CSModelObject* defaultSubModelObject() const;

    virtual void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result);
    void handleAllEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result);
    virtual void parentHandleSubModelObjectEventWithReplyAndResult(CSModelObject* peer, const AppleEvent& event,
        AppleEvent* reply, AEDesc* result);
    virtual void handleCloneEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result);
    virtual void handleDeleteEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result);
    void handleGetClassInfoEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result);
};

// The class and id of an event in one value, for switches.
constexpr uint64_t AEEventKey(AEEventClass eventClass, AEEventID eventID)
{
    return uint64_t(eventClass) << 32 | eventID;
}
uint64_t AEEventKeyOf(const AppleEvent& event);
