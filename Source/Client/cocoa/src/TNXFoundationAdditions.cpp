/*
 * Reads and writes fonts in the user defaults as dictionaries of descriptor attributes, checks for
 * stored preferences, sends a selector to a list of objects and builds colours from sRGB values.
 */
#include "cocoa/TNXFoundationAdditions.h"

#include "AppKit/CFPreferences.h"
#include "AppKit/NSUserDefaults.h"

bool hasPreferenceForKey(const std::string& key)
{
    return CFPreferencesCopyAppValue(key, kCFPreferencesCurrentApplication).has_value();
}

NSRef<NSFont> fontForKey(const NSUserDefaults& defaults, const std::string& key)
{
    std::optional<CFPropertyValue> stored = defaults.objectForKey(key);
    // A missing key or a value of another type gives a null font, which callers must expect.
    if (!stored || !stored->isDictionary())
        return {};
    NSRef<NSFontDescriptor> descriptor = NSFontDescriptor::fontDescriptorWithFontAttributes(stored->dictionaryValue());
    return NSFont::fontWithDescriptorSize(*descriptor, descriptor->pointSize());
}

bool setFontForKey(NSUserDefaults& defaults, const NSFont& font, const std::string& key)
{
    // setObjectForKey synchronises.
    return defaults.setObjectForKey(CFPropertyValue::Dictionary(font.fontDescriptor()->fontAttributes()), key);
}

void makeObjectsPerformMutatingSelector(const std::vector<NSRef<NSObject>>& array, SEL selector)
{
    // The selector may change the caller's array; looping over a copy keeps the iterators valid
    // and the elements alive.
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
    // Red is the highest byte and alpha the lowest: 0xFF800040 gives red 1, green 0.502, blue 0
    // and alpha 0.251.
    auto channel = [rgba](int shift) { return double((rgba >> shift) & 0xFF) / 255.0; };
    return displayColorWithSRGB(channel(24), channel(16), channel(8), channel(0));
}
