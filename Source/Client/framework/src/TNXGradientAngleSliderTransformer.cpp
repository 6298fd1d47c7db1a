#include "framework/TNXGradientAngleSliderTransformer.h"

#include "framework/TNXValueSupport.h"

#include "AppKit/NSNumber.h"

NS_DEFINE_CLASS_FACTORY(TNXGradientAngleSliderTransformer, NSValueTransformer, nullptr)

NSRef<NSObject> TNXGradientAngleSliderTransformer::transformedValue(NSObject* value) const
{
    if (!value)
        return {};
    // Taken modulo 360 for every value: -10 is 100, not 460, which no
    // slider shows.
    const long long turned = (90 - (long long)(TNXIntegerValue(value) % 360) + 360) % 360;
    return NSNumber::numberWithInt(int(turned));
}
