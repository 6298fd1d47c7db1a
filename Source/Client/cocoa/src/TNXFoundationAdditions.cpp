#include "cocoa/TNXFoundationAdditions.h"

#include "AppKit/CFPreferences.h"

bool hasPreferenceForKey(const std::string& key)
{
    return CFPreferencesCopyAppValue(key, kCFPreferencesCurrentApplication).has_value();
}

void makeObjectsPerformMutatingSelector(const std::vector<NSRef<NSObject>>& array, SEL selector)
{
    const std::vector<NSRef<NSObject>> elements = array;
    for (const NSRef<NSObject>& element : elements)
        if (element)
            element->performSelector(selector);
}

NSRef<NSColor> displayColorWithSRGB(double red, double green, double blue, double alpha)
{
    // The stand-in's device space is sRGB.
    return NSColor::colorWithDeviceRed(red, green, blue, alpha);
}

NSRef<NSColor> displayColorWithSRGBHex(uint32_t rgba)
{
    auto channel = [rgba](int shift) { return double((rgba >> shift) & 0xFF) / 255.0; };
    return displayColorWithSRGB(channel(24), channel(16), channel(8), channel(0));
}
