#pragma once

#include "AppKit/NSValueTransformer.h"

// A gradient angle shown on a slider: v becomes 90 - v on the circle, in
// 0 ... 359, so the mapping is its own inverse.
class TNXGradientAngleSliderTransformer : public NSValueTransformer {
    NS_DECLARE_CLASS(TNXGradientAngleSliderTransformer)
public:
    NSRef<NSObject> transformedValue(NSObject* value) const override;
    bool allowsReverseTransformation() const override { return true; }
    NSRef<NSObject> reverseTransformedValue(NSObject* value) const override { return transformedValue(value); }
};
