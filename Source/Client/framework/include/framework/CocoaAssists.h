#pragma once

#include "framework/XRGBColor.h"

#include <cstdint>

using RGBColor = XRGBColor;

// System colours in 16-bit device RGB; each returns 0.
int GetSystemPrimaryHighlightColor(RGBColor& color);
int GetSystemSecondaryHighlightColor(RGBColor& color);
int GetSystemWindowBackGroundColor(RGBColor& color);

// Replaces the system colours, as a change of appearance would.
void AssistsSetSystemColors(RGBColor primaryHighlight, RGBColor secondaryHighlight, RGBColor windowBackground);

// Components in 0 ... 1 become 16-bit channels (truncated).
void DeviceRGBFromNSColor(double red, double green, double blue, RGBColor& color);

// The longest pause between the clicks of a double click, in seconds.
double GetSystemDoubleClickTime();

namespace XEvt {
// The double-click time in ticks of 1/60 second.
uint32_t GetDblTime();
}
