/*
 * Compares the owner's current property value with a given one: if the owner's is Unicode text, a
 * copy of the other is converted to match, since the original is const, and otherwise the general
 * descriptor comparison decides.
 */
#include "OSLProperty.h"

#include "scripting/AE.h"
#include "AEThrow.h"
#include "scripting/UAppleEventsMgr.h"

OSLProperty::OSLProperty(DescType property, OSLModelObject* owner, bool lazy)
    : OSLModelProperty(property, owner, lazy)
{
}

OSLProperty::~OSLProperty() = default;

bool OSLProperty::CompareToDescriptor(DescType comparisonOperator, const AEDesc& value) const
{
    AEDesc own;
    GetSuperModel()->GetAEProperty(GetPropertyCode(), AEDesc(), own);
    if (own.descriptorType != typeUnicodeText)
        return UAppleEventsMgr::CompareDescriptors(own, comparisonOperator, value);
    AEDesc copy;
    ThrowIfOSErr(AEDuplicateDesc(&value, &copy));
    AE_ChangeDescType(&copy, typeUnicodeText);
    return CompareAsUnicodeText(own, comparisonOperator, copy);
}
