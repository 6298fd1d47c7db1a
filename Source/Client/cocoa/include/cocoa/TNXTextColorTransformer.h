#pragma once

#include "AppKit/NSValueTransformer.h"

// Enabled (1) as the control text colour, anything else as the disabled
// one; found by its class name.
class TNXTextColorTransformer : public NSValueTransformer {
    NS_DECLARE_CLASS(TNXTextColorTransformer)
public:
    NSRef<NSObject> transformedValue(NSObject* value) const override;
    bool allowsReverseTransformation() const override { return true; }
    NSRef<NSObject> reverseTransformedValue(NSObject* value) const override { return transformedValue(value); }
};
