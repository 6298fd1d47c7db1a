/*
 * Turns a close event on an OSLDBDocument into a CloseDocument call; other events, and peers whose
 * model object is of another type, go on to CSModelObject.
 */
#include "CSDBDocument.h"

#include "OSLDocument.h"

NS_DEFINE_CLASS(CSDBDocument, CSModelObject, nullptr)

namespace {

constexpr uint64_t kClose = AEEventKey(FourCharCode("core"), FourCharCode("clos"));

}

void CSDBDocument::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    auto* document = dynamic_cast<OSLDBDocument*>(oslModelObject());
    if (AEEventKeyOf(event) != kClose || !document) {
        CSModelObject::handleEventWithReplyAndResult(event, reply, result);
        return;
    }
    document->CloseDocument();
}
