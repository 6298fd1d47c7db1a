#pragma once

#include "AppKit/NSValueTransformer.h"

// A point size shown as text with the unit suffix ("12 pt"); a value that
// is no number shows "0" and the suffix. One way only.
class TNXPointSizetoStringTransformer : public NSValueTransformer {
    NS_DECLARE_CLASS(TNXPointSizetoStringTransformer)
public:
    NSRef<NSObject> transformedValue(NSObject* value) const override;
};
