/*
 * Turns null and the mixed value -1 into null, and passes other values through as the same object.
 */
#include "framework/TNXMixedAsOffTransformer.h"

#include "framework/TNXValueSupport.h"

NS_DEFINE_CLASS_FACTORY(TNXMixedAsOffTransformer, NSValueTransformer, nullptr)

NSRef<NSObject> TNXMixedAsOffTransformer::transformedValue(NSObject* value) const
{
    if (!value || TNXIntegerValue(value) == -1)
        return {};
    return NSRef<NSObject>(value);
}
