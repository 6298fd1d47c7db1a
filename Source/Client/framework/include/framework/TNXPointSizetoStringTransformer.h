#pragma once

#include "AppKit/NSValueTransformer.h"

#include <functional>

// A point size shown as text with the unit suffix: a custom size as its
// number, a standard size as "0" and the suffix. One way only.
class TNXPointSizetoStringTransformer : public NSValueTransformer {
    NS_DECLARE_CLASS(TNXPointSizetoStringTransformer)
public:
    NSRef<NSObject> transformedValue(NSObject* value) const override;

    // Whether a size is none of the Size menu's standard sizes; the shell
    // installs its test at start-up. Without one every size is custom.
    static void SetCustomFontSizeTest(std::function<bool(short)> test);
};
