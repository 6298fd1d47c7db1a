#include "layoutmode/IColorPalette.h"

#include "layoutmode/IColorThemePalette.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::array<uint32_t, IColorPalette::kCount> kColorsArray = {
    0xFFFFFF, 0xFFFFFF, 0xE6E6E6, 0xCDCDCD, 0xB3B3B3, 0x9A9A9A, 0x808080, 0x676767, 0x4D4D4D, 0x343434, 0x1A1A1A, 0x000000,
    0x002939, 0x001445, 0x0E002D, 0x22002F, 0x2D0515, 0x490000, 0x471400, 0x452700, 0x432F00, 0x535000, 0x3E4505, 0x1D300D,
    0x003C52, 0x001F67, 0x140041, 0x340047, 0x430A1F, 0x6E0500, 0x671D00, 0x663900, 0x644600, 0x7A7500, 0x5C650A, 0x2B4714,
    0x005A7C, 0x002D99, 0x200063, 0x4D0069, 0x640E2F, 0xA40800, 0x9B2C01, 0x975500, 0x956900, 0xB7B100, 0x89980E, 0x3F691E,
    0x0079A5, 0x003DCC, 0x290082, 0x66008D, 0x86133E, 0xD90B00, 0xCE3B00, 0xC97100, 0xC78D00, 0xF3EB00, 0xB7CA14, 0x558E28,
    0x0091CE, 0x0044FE, 0x3B00A4, 0x8500AF, 0xA8184B, 0xFF2712, 0xFF5308, 0xFD9A00, 0xFCBD00, 0xFFFF33, 0xD1EB2B, 0x66B132,
    0x00BAFB, 0x2E6FFD, 0x4A00E6, 0xAE00F0, 0xDD2067, 0xFE4940, 0xFE7038, 0xFDA531, 0xFDC131, 0xFFF959, 0xDEEF53, 0x86CD4D,
    0x47CCFC, 0x6293FE, 0x722CFD, 0xC632FD, 0xE6578D, 0xFF766F, 0xFE936A, 0xFEBB64, 0xFED164, 0xFFFA83, 0xE6F37D, 0xA3D979,
    0x84DDFD, 0x98B7FE, 0xA072FD, 0xDA77FE, 0xEF8FB3, 0xFFA49F, 0xFFB79B, 0xFED198, 0xFEDF98, 0xFFFCAB, 0xEFF7A9, 0xC2E5A6,
    0xC0EDFE, 0xCADBFE, 0xCFBBFE, 0xECBAFE, 0xF6C7D9, 0xFED1CF, 0xFFDBCD, 0xFFE8CB, 0xFFEFCB, 0xFEFDD5, 0xF6FAD3, 0xD9EACA,
};

int Hundredths(float component) { return int(component * 100); }

}

Vireo::TNStyle::Color IColorPalette::ColorForIndex(int index)
{
    const uint32_t rgb = kColorsArray[size_t(index)];
    Vireo::TNStyle::Color color;
    color.red = float((rgb >> 16) & 0xFF) / 255.0f;
    color.green = float((rgb >> 8) & 0xFF) / 255.0f;
    color.blue = float(rgb & 0xFF) / 255.0f;
    color.alpha = index == 0 ? 0.0f : 1.0f;
    return color;
}

int IColorPalette::IndexForColor(float red, float green, float blue, float alpha)
{
    Vireo::TNStyle::Color wanted;
    wanted.red = red;
    wanted.green = green;
    wanted.blue = blue;
    wanted.alpha = alpha;
    for (int i = 0; i < kCount; ++i)
        if (AreColorsEqual(ColorForIndex(i), wanted))
            return i;
    return -1;
}

bool IColorPalette::AreColorsEqual(const Vireo::TNStyle::Color& a, const Vireo::TNStyle::Color& b)
{
    return Hundredths(a.red) == Hundredths(b.red) && Hundredths(a.green) == Hundredths(b.green)
        && Hundredths(a.blue) == Hundredths(b.blue) && Hundredths(a.alpha) == Hundredths(b.alpha);
}

bool ColorHandledByMacMenu(const Vireo::TNStyle::Color& color, const Vireo::TNLayout* layout)
{
    if (color.none)
        return false;
    if (IColorPalette::IndexForColor(color.red, color.green, color.blue, color.alpha) >= 0)
        return true;
    for (int i = 0; layout && i < IColorThemePalette::kCount; ++i) {
        const Vireo::TNStyle::Color swatch = IColorThemePalette::ColorForIndex(i, *layout);
        if (!swatch.none && IColorPalette::AreColorsEqual(swatch, color))
            return true;
    }
    return false;
}
