/*
 * Maps zero to 1 and other values to 0, except that null stays null and -1 is kept.
 */
#include "framework/TNXNegateBooleanTransformer.h"

#include "framework/TNXValueSupport.h"

#include "AppKit/NSNumber.h"

NS_DEFINE_CLASS_FACTORY(TNXNegateBooleanTransformer, NSValueTransformer, nullptr)

NSRef<NSObject> TNXNegateBooleanTransformer::transformedValue(NSObject* value) const
{
    if (!value)
        return {};
    long v = TNXIntegerValue(value);
    // Tested before negating, otherwise -1 would become 0.
    if (v == -1)
        return NSRef<NSObject>(value);
    return NSNumber::numberWithInt(v == 0 ? 1 : 0);
}
