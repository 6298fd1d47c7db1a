#pragma once

#include "scripting/OSLObject.h"

// The node of one property of its container (the owner).
class OSLModelProperty : public OSLObject {
public:
    OSLModelProperty(DescType property, OSLModelObject* owner, bool lazy);
    ~OSLModelProperty() override;

    // The owner's current value compared with value.
    bool CompareToDescriptor(DescType comparisonOperator, const AEDesc& value) const override;
    void MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const override;

    DescType GetPropertyCode() const { return mProperty; }

private:
    DescType mProperty;
};
