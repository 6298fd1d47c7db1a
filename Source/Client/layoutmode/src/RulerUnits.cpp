/*
 * Converts lengths between points and ruler units using the page resolution of the window's file,
 * and caps lengths at the longest allowed. Both conversions share PointsPer, so they are inverses
 * for the same window, unit and axis.
 */
#include "layoutmode/RulerUnits.h"

#include "DesignSurface/PageFormat.h"
#include "app/TNAppFileUser.h"
#include "docwindow/TNDocWindow.h"

#include <algorithm>

namespace {

constexpr int16_t kInches = 0, kCentimetres = 1;
constexpr double kCentimetresPerInch = 2.54;
// The three limits are one length at 72 points an inch: 31999 / 72 is about 444.43 inches, times
// 2.54 about 1128.85 centimetres.
constexpr double kLongestPoints = 31999;
constexpr double kLongestInches = 444.43055555555554;
constexpr double kLongestCentimetres = 1128.8536111111111;

// Points a unit.
double PointsPer(const TNDocWindow& window, int16_t units, bool vertical)
{
    // A default page format serves when the file has none of its own.
    PageFormat fallback;
    const PageFormat* format = &fallback;
    if (auto* file = dynamic_cast<TNAppFileUser*>(&window.GetFileUser()))
        if (const PageFormat* own = file->GetPageFormat())
            format = own;
    const double resolution = vertical ? format->GetVertResolution() : format->GetHorzResolution();
    switch (units) {
    case kInches: return resolution;
    case kCentimetres: return resolution / kCentimetresPerInch;
    default: return 1;
    }
}

}

double PixelsToUnits(const TNDocWindow& window, double points, int16_t units, bool vertical)
{
    return points / PointsPer(window, units, vertical);
}

double UnitsToPixels(const TNDocWindow& window, double value, int16_t units, bool vertical)
{
    return value * PointsPer(window, units, vertical);
}

void FixMaximumUnitSize(int16_t units, double& value)
{
    // Caps the upper end only; negative values and unknown units pass unchanged.
    switch (units) {
    case kInches: value = std::min(value, kLongestInches); break;
    case kCentimetres: value = std::min(value, kLongestCentimetres); break;
    case 2: value = std::min(value, kLongestPoints); break;
    default: break;
    }
}
