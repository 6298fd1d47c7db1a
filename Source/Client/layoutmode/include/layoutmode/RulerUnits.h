#pragma once

#include <cstdint>

class TNDocWindow;

// Lengths in points and in ruler units (0 inches, 1 centimetres, 2 points;
// others pass unchanged) at the resolution of the window's page format,
// across (vertical false) or down the page.
double PixelsToUnits(const TNDocWindow& window, double points, int16_t units, bool vertical);
double UnitsToPixels(const TNDocWindow& window, double value, int16_t units, bool vertical);

// The longest length a layout takes, in the units: 31999 points.
void FixMaximumUnitSize(int16_t units, double& value);
