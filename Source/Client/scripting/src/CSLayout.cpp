/*
 * Sorts a layout, or brings it up in its window for both show and go to. Other events, or a peer
 * without an OSLLayout, go to CSDBObject.
 */
#include "CSLayout.h"

#include "Trellis/TNWindowModel.h"
#include "dialogs/TNError.h"
#include "AEThrow.h"
#include "OSLLayout.h"

NS_DEFINE_CLASS(CSLayout, CSDBObject, nullptr)

namespace {

constexpr uint64_t kSort = AEEventKey(FourCharCode("DATA"), FourCharCode("SORT"));
constexpr uint64_t kShow = AEEventKey(FourCharCode("misc"), FourCharCode("mvis"));
constexpr uint64_t kGoTo = AEEventKey(FourCharCode("TNPR"), FourCharCode("GOTO"));

}

void CSLayout::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    auto* layout = dynamic_cast<OSLLayout*>(oslModelObject());
    const uint64_t key = AEEventKeyOf(event);
    if (!layout || (key != kSort && key != kShow && key != kGoTo)) {
        CSDBObject::handleEventWithReplyAndResult(event, reply, result);
        return;
    }
    // Sort leaves before the window lookup, so the check for a missing window below concerns show
    // and go to alone.
    if (key == kSort) {
        layout->DoAESort(event);
        return;
    }
    Vireo::TNWindowModel* window = layout->GetWindow();
    if (!window)
        ThrowOSErr(errAENoSuchObject);
    const Vireo::Error e = window->GotoLayout(uint32_t(layout->GetLayoutKeyOfInterest()));
    // Code 3000 is let through, so the event then ends without an error; other failures of
    // GotoLayout are thrown.
    if (e && e.Code() != 3000)
        throw TNError(e);
}
