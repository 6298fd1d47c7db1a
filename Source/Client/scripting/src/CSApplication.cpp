#include "scripting/CSApplication.h"

#include "scripting/AEThrow.h"
#include "scripting/CSModelDirector.h"

NS_DEFINE_CLASS(CSDBApplication, CSModelObject, nullptr)
NS_DEFINE_CLASS(CSApplication, CSDBApplication, nullptr)

namespace {

constexpr uint64_t kSize = AEEventKey(FourCharCode("core"), FourCharCode("dsiz"));
constexpr uint64_t kGetData = AEEventKey(FourCharCode("core"), FourCharCode("getd"));
constexpr uint64_t kSetData = AEEventKey(FourCharCode("core"), FourCharCode("setd"));

}

void CSDBApplication::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    switch (AEEventKeyOf(event)) {
    case kSize:
    case kGetData:
    case kSetData:
        ThrowOSErr(errAEEventNotHandled);
    default:
        CSModelObject::handleEventWithReplyAndResult(event, reply, result);
    }
}

void CSApplication::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    switch (AEEventKeyOf(event)) {
    case kSize:
    case kGetData:
    case kSetData:
        CSModelDirector::sharedModelDirector()->setCanHandleEvent(false);
        ThrowOSErr(errAEEventNotHandled);
    default:
        CSModelDirector::sharedModelDirector()->setCanHandleEvent(false);
        CSDBApplication::handleEventWithReplyAndResult(event, reply, result);
    }
}
