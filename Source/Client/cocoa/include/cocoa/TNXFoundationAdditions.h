#pragma once

#include "AppKit/NSColor.h"
#include "AppKit/NSFont.h"
#include "AppKit/NSObject.h"

#include <cstdint>
#include <string>
#include <vector>

// The key has a value of the user's own for the program (a registered
// default does not count).
bool hasPreferenceForKey(const std::string& key);

class NSUserDefaults;

// A font kept in the user defaults as its descriptor's attributes: read
// back at the stored point size; null when the key holds no dictionary.
// Storing synchronises the defaults at once.
NSRef<NSFont> fontForKey(const NSUserDefaults& defaults, const std::string& key);
bool setFontForKey(NSUserDefaults& defaults, const NSFont& font, const std::string& key);

// Sends the selector to every element, in order, from a copy of the array
// taken first: an element may change the array while the loop runs.
void makeObjectsPerformMutatingSelector(const std::vector<NSRef<NSObject>>& array, SEL selector);

// An sRGB colour for display; from a hex value the channels are red in
// bits 24 to 31, green 16 to 23, blue 8 to 15 and alpha 0 to 7.
NSRef<NSColor> displayColorWithSRGB(double red, double green, double blue, double alpha);
NSRef<NSColor> displayColorWithSRGBHex(uint32_t rgba);
