#include "framework/CocoaAssists.h"

#include <cmath>

namespace {

// The light blue of selected text, the grey of an inactive selection and
// the window background of the default appearance.
RGBColor sPrimaryHighlight { 46517, 54741, 65535 };
RGBColor sSecondaryHighlight { 56540, 56540, 56540 };
RGBColor sWindowBackground { 60652, 60652, 60652 };

constexpr double kDoubleClickInterval = 0.5;

uint16_t Channel(double v)
{
    if (!(v > 0))
        return 0;
    if (v >= 1)
        return 65535;
    return uint16_t(v * 65535);
}

} // namespace

int GetSystemPrimaryHighlightColor(RGBColor& color)
{
    color = sPrimaryHighlight;
    return 0;
}

int GetSystemSecondaryHighlightColor(RGBColor& color)
{
    color = sSecondaryHighlight;
    return 0;
}

int GetSystemWindowBackGroundColor(RGBColor& color)
{
    color = sWindowBackground;
    return 0;
}

void AssistsSetSystemColors(RGBColor primaryHighlight, RGBColor secondaryHighlight, RGBColor windowBackground)
{
    sPrimaryHighlight = primaryHighlight;
    sSecondaryHighlight = secondaryHighlight;
    sWindowBackground = windowBackground;
}

void DeviceRGBFromNSColor(double red, double green, double blue, RGBColor& color)
{
    color = { Channel(red), Channel(green), Channel(blue) };
}

double GetSystemDoubleClickTime()
{
    return kDoubleClickInterval;
}

uint32_t XEvt::GetDblTime()
{
    return uint32_t(std::lround(GetSystemDoubleClickTime() * 60));
}
