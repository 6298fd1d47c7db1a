/*
 * Reads and writes a property through the node that owns it: the property node supplies only its
 * code, and the super-model's GetAEProperty or SetAEProperty does the work. Size is a get whose
 * data is measured and replaced by the count. Set first turns a reference to another property into
 * that property's current value by calling the get handler of its peer. Other events fall through
 * to CSModelObject.
 */
#include "CSProperty.h"

#include "Carbon/AEObjects.h"
#include "AEThrow.h"
#include "scripting/OSLDirector.h"
#include "OSLModelProperty.h"
#include "scripting/StAEDescriptor.h"
#include "scripting/UAppleEventsMgr.h"

NS_DEFINE_CLASS(CSProperty, CSModelObject, nullptr)

namespace {

constexpr uint64_t kSize = AEEventKey(FourCharCode("core"), FourCharCode("dsiz"));
constexpr uint64_t kGetData = AEEventKey(FourCharCode("core"), FourCharCode("getd"));
constexpr uint64_t kSetData = AEEventKey(FourCharCode("core"), FourCharCode("setd"));

// Checks the super-model as well as the node's type, so callers can use GetSuperModel() without a
// test of their own.
const OSLModelProperty& PropertyNode(const CSProperty& peer)
{
    auto* node = dynamic_cast<OSLModelProperty*>(peer.oslModelObject());
    if (!node || !node->GetSuperModel())
        ThrowOSErr(errAENoSuchObject);
    return *node;
}

}

void CSProperty::handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result)
{
    switch (AEEventKeyOf(event)) {
    case kSize:
    case kGetData:
        handleGetDataEventWithResult(event, result);
        return;
    case kSetData:
        handleSetDataEventWithResult(event, result);
        return;
    default:
        CSModelObject::handleEventWithReplyAndResult(event, reply, result);
    }
}

void CSProperty::handleGetDataEventWithResult(const AppleEvent& event, AEDesc* result)
{
    StAEDescriptor requested;
    // Read as a list, so a single requested type is coerced to a list of one. Without the
    // parameter, sAnyType is used.
    requested.GetOptionalParamDesc(event, FourCharCode("rtyp"), typeAEList);
    UAppleEventsMgr::CheckForMissedParams(event);
    const OSLModelProperty& node = PropertyNode(*this);
    const AEDesc& type = requested.IsNull() ? UAppleEventsMgr::sAnyType : requested.mDesc;
    node.GetSuperModel()->GetAEProperty(node.GetPropertyCode(), type, *result);
    // The value must be disposed of before result is reused, or its data would leak. A typeSInt32
    // value, for example, is replaced by the number 4.
    if (AEEventKeyOf(event) == kSize) {
        const int32_t size = int32_t(AEGetDescDataSize(result));
        AEDisposeDesc(result);
        ThrowIfOSErr(AECreateDesc(typeSInt32, &size, sizeof size, result));
    }
}

void CSProperty::handleSetDataEventWithResult(const AppleEvent& event, AEDesc* result)
{
    StAEDescriptor value;
    value.GetParamDesc(event, FourCharCode("data"), typeWildCard);
    // An object specifier stands for the object it names. If it can't be resolved, value keeps the
    // specifier and is passed on as it is.
    if (value.DescriptorType() == typeObjectSpecifier) {
        StAEDescriptor token;
        if (OSLModelDirector::Resolve(value, token.mDesc) == noErr) {
            OSLModelObject* resolved = OSLModelObject::GetModelFromToken(token);
            auto* property = dynamic_cast<OSLModelProperty*>(resolved);
            auto* peer = NSDynamicCast<CSProperty>(resolved ? resolved->GetCSModelObject() : nullptr);
            if (property && peer) {
                // This bare get event carries no 'rtyp', so the other property answers as
                // sAnyType. It also gives the handler's check for missed parameters an event of
                // its own.
                StAEDescriptor get;
                UAppleEventsMgr::MakeAppleEvent(FourCharCode("core"), FourCharCode("getd"), get.mDesc);
                StAEDescriptor current;
                peer->handleGetDataEventWithResult(get, &current.mDesc);
                value.Assign(current);
            } else {
                // An object that isn't a property is passed on as its token, for SetAEProperty to
                // interpret.
                value.Assign(token);
            }
        }
    }
    UAppleEventsMgr::CheckForMissedParams(event);
    const OSLModelProperty& node = PropertyNode(*this);
    node.GetSuperModel()->SetAEProperty(node.GetPropertyCode(), value, *result);
}
