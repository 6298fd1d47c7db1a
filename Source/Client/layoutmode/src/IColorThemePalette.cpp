#include "layoutmode/IColorThemePalette.h"

Vireo::TNStyle::Color IColorThemePalette::ColorForIndex(int, const Vireo::TNLayout&)
{
    return Vireo::TNStyle::kNoColor;
}
