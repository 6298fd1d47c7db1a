#include "framework/TNXPointSizetoStringTransformer.h"

#include "framework/TNXValueSupport.h"
#include "framework/XResString.h"

#include "AppKit/NSString.h"

NS_DEFINE_CLASS_FACTORY(TNXPointSizetoStringTransformer, NSValueTransformer, nullptr)

namespace {

constexpr int16_t kUnitList = 329;
constexpr int16_t kUnitSuffix = 699;

std::function<bool(short)>& CustomSizeTest()
{
    static std::function<bool(short)> test;
    return test;
}

} // namespace

void TNXPointSizetoStringTransformer::SetCustomFontSizeTest(std::function<bool(short)> test)
{
    CustomSizeTest() = std::move(test);
}

NSRef<NSObject> TNXPointSizetoStringTransformer::transformedValue(NSObject* value) const
{
    std::string suffix = XGetResString(kUnitList, kUnitSuffix).ToUTF8();
    std::optional<std::string> text = TNXStringValue(value);
    if (text) {
        short size = short(TNXIntegerValue(value));
        const std::function<bool(short)>& isCustom = CustomSizeTest();
        if (!isCustom || isCustom(size))
            return NSString::stringWithUTF8String(*text + suffix);
    }
    return NSString::stringWithUTF8String("0" + suffix);
}
