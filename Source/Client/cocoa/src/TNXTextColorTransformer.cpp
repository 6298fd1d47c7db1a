/*
 * Turns a number into a text color: 1 gives the normal control color and other numbers the
 * disabled one. Null stays null.
 */
#include "cocoa/TNXTextColorTransformer.h"

#include "framework/TNXValueSupport.h"

#include "AppKit/NSColor.h"

NS_DEFINE_CLASS_FACTORY(TNXTextColorTransformer, NSValueTransformer, nullptr)

NSRef<NSObject> TNXTextColorTransformer::transformedValue(NSObject* value) const
{
    if (!value)
        return {};
    return TNXIntegerValue(value) == 1 ? NSColor::controlTextColor() : NSColor::disabledControlTextColor();
}
