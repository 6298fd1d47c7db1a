/*
 * Sends the save event to the application's peer and leaves other events to CSModelObject. The
 * forwarding is a static method, so a peer outside this class hierarchy can route an event the
 * same way.
 */
#include "CSDBObject.h"

#include "AEThrow.h"
#include "scripting/CSModelDirector.h"

NS_DEFINE_CLASS(CSDBObject, CSModelObject, nullptr)

namespace {

constexpr uint64_t kSave = AEEventKey(FourCharCode("core"), FourCharCode("save"));

}

void CSDBObject::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    if (AEEventKeyOf(event) != kSave) {
        CSModelObject::handleEventWithReplyAndResult(event, reply, result);
        return;
    }
    handToApplication(event, reply, result);
}

void CSDBObject::handToApplication(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    // The default model object's peer answers for the application; with none set, the event fails
    // as not handled.
    CSModelObject* application = CSModelDirector::sharedModelDirector()->defaultModelObject();
    if (!application)
        ThrowOSErr(errAEEventNotHandled);
    application->handleEventWithReplyAndResult(event, reply, result);
}
