#include "framework/TNXPointSizetoStringTransformer.h"

#include "framework/TNXValueSupport.h"
#include "framework/XResString.h"

#include "AppKit/NSString.h"

NS_DEFINE_CLASS_FACTORY(TNXPointSizetoStringTransformer, NSValueTransformer, nullptr)

namespace {

constexpr int16_t kUnitList = 329;
constexpr int16_t kUnitSuffix = 699;

} // namespace

NSRef<NSObject> TNXPointSizetoStringTransformer::transformedValue(NSObject* value) const
{
    // Standard sizes show their number too: "0 pt" for 12 points read as
    // no size at all.
    // No size (nothing selected) shows nothing: "0 pt" is no size either.
    std::string suffix = XGetResString(kUnitList, kUnitSuffix).ToUTF8();
    if (std::optional<std::string> text = TNXStringValue(value))
        return NSString::stringWithUTF8String(*text + suffix);
    return NSString::stringWithUTF8String("");
}
