#pragma once

#include "AppKit/NSValueTransformer.h"

// A gradient angle shown on a slider: v in 0 ... 90 becomes 90 - v, any
// other value 450 - v, so the mapping is its own inverse on the circle.
class TNXGradientAngleSliderTransformer : public NSValueTransformer {
    NS_DECLARE_CLASS(TNXGradientAngleSliderTransformer)
public:
    NSRef<NSObject> transformedValue(NSObject* value) const override;
    bool allowsReverseTransformation() const override { return true; }
    NSRef<NSObject> reverseTransformedValue(NSObject* value) const override { return transformedValue(value); }
};
