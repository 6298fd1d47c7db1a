#pragma once

#include "OSLModelProperty.h"

// A property node with a peer: Unicode text values compare as Unicode.
class OSLProperty : public OSLModelProperty {
public:
    OSLProperty(DescType property, OSLModelObject* owner, bool lazy);
    ~OSLProperty() override;

    bool CompareToDescriptor(DescType comparisonOperator, const AEDesc& value) const override;
};
