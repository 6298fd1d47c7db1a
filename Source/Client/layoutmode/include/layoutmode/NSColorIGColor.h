#pragma once

#include "AppKit/NSColor.h"
#include "Lattice/igColor.h"
#include "Trellis/TNStyle.h"

#include <cstdint>

// Colours between the class library and the view and solution libraries.
// The class library's colours are sRGB already.
NSRef<NSColor> NSColorWithIGColor(const igColor& color);
igColor IGColorValue(const NSColor* color);
NSRef<NSColor> NSColorWithTNStyleColor(const Vireo::TNStyle::Color& color);
// Null and no colour give all components 0 and none set.
Vireo::TNStyle::Color TNStyleColorValue(const NSColor* color);
// Red, green, blue and alpha as bytes, red highest; each component times
// 255 truncated.
uint32_t TruncatedHex(const NSColor& color);
