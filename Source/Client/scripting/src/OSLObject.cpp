/*
 * Resolves Apple event object references one step at a time and builds the specifiers that lead
 * back to a node. GetModelTokenSelf picks a lookup by key form, and the lookup puts the nodes it
 * finds into a token, which holds one node or a list of them. Specifiers are built by recursion,
 * with the outermost ancestor innermost in the result. Property nodes are made on demand when a
 * class offers none of its own. Each node also carries a laziness flag with one saved earlier
 * value, which lock and reset handle for a whole chain of ancestors.
 */
#include "scripting/OSLObject.h"

#include "Carbon/AEObjects.h"
#include "scripting/AE.h"
#include "AEThrow.h"
#include "CSProperty.h"
#include "scripting/OSLDirector.h"
#include "OSLProperty.h"
#include "scripting/StAEDescriptor.h"
#include "scripting/UAEDesc.h"
#include "scripting/UAppleEventsMgr.h"
#include "scripting/UExtractFromAEDesc.h"

#include <algorithm>

namespace {

constexpr DescType kPropertyClass = FourCharCode("pcls");
constexpr DescType kPropertyName = FourCharCode("pnam");
constexpr DescType kPropertyDefaultType = FourCharCode("deft");
constexpr DescType kPropertyBestType = FourCharCode("pbst");

void SetListIndexOf(const AEDesc& token, int32_t index)
{
    // Tokens whose model is not an OSLObject give null from the cast and are passed over.
    if (auto* node = dynamic_cast<OSLObject*>(OSLModelObject::GetModelFromToken(token)))
        node->SetListIndex(index);
}

}

OSLObject::OSLObject(OSLModelObject* superModel, DescType classID)
    : OSLModelObject(superModel, classID)
{
}

OSLObject::~OSLObject() = default;

void OSLObject::SetLaziness(bool lazy)
{
    // Saved before the base call, so ResetLazinessAll goes back to the flag as it was before this
    // change. There is room for one value only: the next SetLaziness or SetLockLazinessAll
    // overwrites it.
    mSavedLazy = mLazy;
    OSLModelObject::SetLaziness(lazy);
}

void OSLObject::GetModelTokenSelf(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
    AEDesc& token) const
{
    switch (keyForm) {
    case formAbsolutePosition: {
        const int position = GetAEPosition(desiredClass, keyForm, keyData);
        // Here -1 means all submodels and positive numbers count from one. Anything else goes to
        // the zero position lookup, which throws in this class.
        if (position == -1)
            GetAllSubModels(desiredClass, token);
        else if (position > 0)
            GetSubModelByPosition(desiredClass, position, token);
        else
            GetSubModelZeroPosition(desiredClass, token);
        return;
    }
    case formName: {
        Vireo::unistring name;
        ExtractUniStringFromAEDesc(keyData, name);
        GetSubModelByUName(desiredClass, name, token);
        return;
    }
    case formPropertyID: {
        DescType property = 0;
        UExtractFromAEDesc::TheData(keyData, typeType, &property, sizeof property);
        OSLModelObject* node = GetModelProperty(property);
        // A node the class supplies itself comes first; a general one is made only for a code
        // known to exist. An unknown code leaves the token as it came and raises no error.
        if (!node && AEPropertyExists(property))
            node = CreateProperty(property, const_cast<OSLObject*>(this));
        if (node)
            PutInToken(node, token);
        return;
    }
    case formRange:
        ProcessFormRange(desiredClass, keyData, token);
        return;
    default:
        OSLModelObject::GetModelTokenSelf(desiredClass, keyForm, keyData, token);
    }
}

int OSLObject::GetAEPosition(DescType desiredClass, DescType keyForm, const AEDesc& keyData) const
{
    if (keyForm != formAbsolutePosition)
        return -1;
    // The count is passed as a callable, so submodels are counted only when the helper asks for
    // it.
    return UAppleEventsMgr::GetAbsolutePositionIndex(keyData, [&] { return int(CountSubModels(desiredClass)); });
}

void OSLObject::GetAllSubModels(DescType desiredClass, AEDesc& token) const
{
    // The token can already be a list with nodes from an earlier lookup. Only elements added by
    // this call are numbered, starting at 1: with 3 items before and 5 after, items 4 and 5 get
    // indexes 1 and 2.
    long before = 0;
    if (token.descriptorType == typeAEList)
        AECountItems(&token, &before);
    OSLModelObject::GetAllSubModels(desiredClass, token);
    long after = 0;
    AECountItems(&token, &after);
    for (long i = before + 1; i <= after; ++i) {
        AEDesc element;
        if (AEGetNthDesc(&token, i, typeWildCard, nullptr, &element) == noErr
            && element.descriptorType == typeModelToken)
            SetListIndexOf(element, int32_t(i - before));
    }
}

int32_t OSLObject::GetPositionOfSubModel(DescType, const OSLModelObject*) const
{
    // No order is known here, so a range whose ends lie directly in such a node fails with
    // errAENoSuchObject.
    ThrowOSErr(errAENoSuchObject);
}

OSLModelObject* OSLObject::GetModelPropertyAll(DescType property)
{
    if (OSLModelObject* node = GetModelProperty(property))
        return node;
    // Unlike the property lookup in GetModelTokenSelf, this does not ask whether the property
    // exists, so an unknown code gets a node as well.
    return CreateProperty(property, this);
}

void OSLObject::MakeSpecifier(AEDesc& specifier) const
{
    AEDesc container;
    // The recursion ends at a node without a super model, whose container descriptor stays as
    // constructed.
    if (OSLModelObject* super = GetSuperModel())
        super->MakeSpecifier(container);
    MakeSelfSpecifier(container, specifier);
}

void OSLObject::GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const
{
    if (property == kPropertyDefaultType || property == kPropertyBestType) {
        const DescType type = typeObjectSpecifier;
        ThrowIfOSErr(AECreateDesc(typeType, &type, sizeof type, &result));
        return;
    }
    if (property == kPropertyClass) {
        const DescType classID = GetClass();
        ThrowIfOSErr(AECreateDesc(typeType, &classID, sizeof classID, &result));
        return;
    }
    OSLModelObject::GetAEProperty(property, requestedType, result);
}

void OSLObject::SetAEProperty(DescType, const AEDesc&, AEDesc&)
{
    ThrowOSErr(errAENotModifiable);
}

void OSLObject::MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const
{
    AEDesc name;
    GetAEProperty(kPropertyName, AEDesc(), name);
    ThrowIfOSErr(CreateObjSpecifier(GetClass(), &container, formName, &name, false, &specifier));
}

// With no match the token stays untouched, so a missing name is not an error here, whereas the
// zero position throws.
void OSLObject::GetSubModelByUName(DescType, const Vireo::unistring&, AEDesc&) const
{
}

void OSLObject::GetSubModelZeroPosition(DescType, AEDesc&) const
{
    ThrowOSErr(errAENoSuchObject);
}

void OSLObject::ProcessFormRange(DescType desiredClass, const AEDesc& rangeData, AEDesc& token) const
{
    StAEDescriptor start(rangeData, keyAERangeStart, typeWildCard);
    StAEDescriptor stop(rangeData, keyAERangeStop, typeWildCard);
    if (start.IsNull() || stop.IsNull())
        ThrowOSErr(errAENoSuchObject);
    int32_t positions[2] = {};
    const StAEDescriptor* ends[2] = { &start, &stop };
    for (int i = 0; i < 2; ++i) {
        StAEDescriptor end;
        const OSErr e = OSLDirector::Resolve(*ends[i], end.mDesc);
        // An end that is missing and an end that is no object specifier are reported alike; other
        // errors keep their own code.
        if (e == errAENoSuchObject || e == errAENotAnObjSpec)
            ThrowOSErr(errAENoSuchObject);
        ThrowIfOSErr(e);
        const OSLModelObject* node = GetModelFromToken(end);
        const OSLModelObject* super = node ? node->GetSuperModel() : nullptr;
        if (!super)
            ThrowOSErr(errAENoSuchObject);
        // The position is counted in the end's own super model and by the end's own class, which
        // need not be desiredClass.
        positions[i] = super->GetPositionOfSubModel(node->GetClass(), node);
    }
    // Ends at the same position give a plain single token instead of a list of one.
    if (positions[0] == positions[1])
        GetSubModelByPosition(desiredClass, positions[0], token);
    else
        GetModelsInRange(desiredClass, positions[0], positions[1], token);
}

void OSLObject::GetModelsInRange(DescType desiredClass, int first, int last, AEDesc& token) const
{
    // A null token becomes a list first; a list already there is added to.
    if (token.descriptorType == typeNull)
        ThrowIfOSErr(AECreateList(nullptr, 0, false, &token));
    int32_t index = 1;
    // The ends may come in either order: 5 and 3 visit positions 3, 4 and 5, which get list
    // indexes 1, 2 and 3.
    for (int position = std::min(first, last); position <= std::max(first, last); ++position, ++index) {
        AEDesc element;
        GetSubModelByPosition(desiredClass, position, element);
        if (element.descriptorType == typeModelToken)
            SetListIndexOf(element, index);
        UAEDesc::AddDesc(&token, 0, element);
    }
}

void OSLObject::CombineSubItemsIntoOne(AEDesc&, int, DescType) const
{
}

OSLModelObject* OSLObject::CreateProperty(DescType property, OSLModelObject* owner)
{
    auto* node = new OSLProperty(property, owner, true);
    NSRef<CSProperty> peer = NSMake<CSProperty>();
    // Node and peer are linked in both directions before the node is handed out.
    node->SetCSModelObject(peer.get());
    peer->oslData.oslModelObject = node;
    return node;
}

// Turns laziness off for the node and its ancestors, to be undone by ResetLazinessAll on the same
// node. The calls must not nest, because a second lock would save false as the value to return to.
// A null node does nothing.
void OSLObject::SetLockLazinessAll(OSLModelObject* node)
{
    for (OSLModelObject* up = node; up; up = up->GetSuperModel())
        if (auto* object = dynamic_cast<OSLObject*>(up)) {
            object->mSavedLazy = object->mLazy;
            object->mLazy = false;
        }
}

void OSLObject::ResetLazinessAll(OSLModelObject* node)
{
    for (OSLModelObject* up = node; up; up = up->GetSuperModel())
        if (auto* object = dynamic_cast<OSLObject*>(up))
            object->mLazy = object->mSavedLazy;
}
