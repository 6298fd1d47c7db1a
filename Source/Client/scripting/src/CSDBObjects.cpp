/*
 * Gives database objects, scripts and documents the events they answer themselves: save, do script
 * and close. Each override compares the event's key, acts on a match and otherwise calls its base
 * class. An unmatched event on a script therefore passes through CSDBObject, where save is still
 * caught, before it reaches CSModelObject.
 */
#include "scripting/CSDBObjects.h"

#include "scripting/AEThrow.h"
#include "scripting/CSModelDirector.h"
#include "scripting/OSLDBScript.h"
#include "scripting/OSLDocument.h"

NS_DEFINE_CLASS(CSDBObject, CSModelObject, nullptr)
NS_DEFINE_CLASS(CSDBTable, CSDBObject, nullptr)
NS_DEFINE_CLASS(CSDBScript, CSDBObject, nullptr)
NS_DEFINE_CLASS(CSDBDocument, CSModelObject, nullptr)
NS_DEFINE_CLASS(CSDocument, CSDBDocument, nullptr)

namespace {

constexpr uint64_t kSave = AEEventKey(FourCharCode("core"), FourCharCode("save"));
constexpr uint64_t kClose = AEEventKey(FourCharCode("core"), FourCharCode("clos"));
constexpr uint64_t kDoScript = AEEventKey(FourCharCode("misc"), FourCharCode("dosc"));

}

void CSDBObject::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    if (AEEventKeyOf(event) != kSave) {
        CSModelObject::handleEventWithReplyAndResult(event, reply, result);
        return;
    }
    CSModelObject* application = CSModelDirector::sharedModelDirector()->defaultModelObject();
    if (!application)
        ThrowOSErr(errAEEventNotHandled);
    application->handleEventWithReplyAndResult(event, reply, result);
}

void CSDBScript::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    auto* script = dynamic_cast<OSLDBScript*>(oslModelObject());
    // The cast also gives null when the peer has no model object, so a do script event without a
    // script behind it takes the inherited path instead of failing here.
    if (AEEventKeyOf(event) != kDoScript || !script) {
        CSDBObject::handleEventWithReplyAndResult(event, reply, result);
        return;
    }
    script->ExecuteScript();
}

void CSDBDocument::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    auto* document = dynamic_cast<OSLDBDocument*>(oslModelObject());
    // Documents derive from CSModelObject, not CSDBObject, so a save that arrives here is not
    // forwarded to the application by this class.
    if (AEEventKeyOf(event) != kClose || !document) {
        CSModelObject::handleEventWithReplyAndResult(event, reply, result);
        return;
    }
    document->CloseDocument();
}
