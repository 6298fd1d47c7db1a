#pragma once

#include "AppKit/NSValueTransformer.h"

// Registered by name at start-up for the nib bindings. It passes values
// through until the bindings that use it are built.
class TNXGradientAngleSliderTransformer : public NSValueTransformer {
    NS_DECLARE_CLASS(TNXGradientAngleSliderTransformer)
};
