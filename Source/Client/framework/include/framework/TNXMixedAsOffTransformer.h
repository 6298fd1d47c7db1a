#pragma once

#include "AppKit/NSValueTransformer.h"

inline constexpr char TNXMixedAsOffTransformerName[] = "TNXMixedAsOffTransformer";

// The mixed state (-1) becomes no value; other values pass. The same
// mapping serves both directions.
class TNXMixedAsOffTransformer : public NSValueTransformer {
    NS_DECLARE_CLASS(TNXMixedAsOffTransformer)
public:
    NSRef<NSObject> transformedValue(NSObject* value) const override;
    bool allowsReverseTransformation() const override { return true; }
    NSRef<NSObject> reverseTransformedValue(NSObject* value) const override { return transformedValue(value); }
};
