/*
 * Runs the script behind the peer on a do script event; other events, or a peer without an
 * OSLDBScript, go to CSDBObject, which still forwards save.
 */
#include "CSDBScript.h"

#include "OSLDBScript.h"

NS_DEFINE_CLASS(CSDBScript, CSDBObject, nullptr)

namespace {

constexpr uint64_t kDoScript = AEEventKey(FourCharCode("misc"), FourCharCode("dosc"));

}

void CSDBScript::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    auto* script = dynamic_cast<OSLDBScript*>(oslModelObject());
    if (AEEventKeyOf(event) != kDoScript || !script) {
        CSDBObject::handleEventWithReplyAndResult(event, reply, result);
        return;
    }
    script->ExecuteScript();
}
