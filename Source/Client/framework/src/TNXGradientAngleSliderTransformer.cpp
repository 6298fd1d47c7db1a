#include "framework/TNXGradientAngleSliderTransformer.h"

#include "framework/TNXValueSupport.h"

#include "AppKit/NSNumber.h"

NS_DEFINE_CLASS_FACTORY(TNXGradientAngleSliderTransformer, NSValueTransformer, nullptr)

NSRef<NSObject> TNXGradientAngleSliderTransformer::transformedValue(NSObject* value) const
{
    if (!value)
        return {};
    long v = TNXIntegerValue(value);
    // Negative values fail the unsigned range test like values above 90.
    if (static_cast<unsigned long>(v) <= 90)
        return NSNumber::numberWithInt(90 - v);
    return NSNumber::numberWithInt(450 - v);
}
