/*
 * Stands for one property of an owning object and keeps only its code: a comparison asks the owner
 * for the value at that moment, and the specifier nests the code inside the container it is given.
 */
#include "OSLModelProperty.h"

#include "Carbon/AEObjects.h"
#include "AEThrow.h"
#include "scripting/UAppleEventsMgr.h"

OSLModelProperty::OSLModelProperty(DescType property, OSLModelObject* owner, bool lazy)
    : OSLObject(owner, FourCharCode("prop"))
    , mProperty(property)
{
    SetLaziness(lazy);
}

OSLModelProperty::~OSLModelProperty() = default;

bool OSLModelProperty::CompareToDescriptor(DescType comparisonOperator, const AEDesc& value) const
{
    AEDesc own;
    GetSuperModel()->GetAEProperty(mProperty, AEDesc(), own);
    return UAppleEventsMgr::CompareDescriptors(own, comparisonOperator, value);
}

void OSLModelProperty::MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const
{
    AEDesc key;
    ThrowIfOSErr(AECreateDesc(typeType, &mProperty, sizeof mProperty, &key));
    // The false flag keeps the call from disposing of container and key.
    ThrowIfOSErr(CreateObjSpecifier(FourCharCode("prop"), &container, formPropertyID, &key, false, &specifier));
}
