/*
 * Defines shared colour constants and converts two integer colour forms to floating-point
 * components from 0 to 1.
 */
#include "framework/XGraphicsColor.h"

#include "framework/XRGBColor.h"

const XGraphicsColor XGraphicsColor::kBlack { 0, 0, 0, 1 };
// The number in the gray names counts darkness: kGray80 has components of 0.2, kGray20 of 0.8.
const XGraphicsColor XGraphicsColor::kGray80 { 0.2f, 0.2f, 0.2f, 1 };
const XGraphicsColor XGraphicsColor::kGray50 { 128 / 255.f, 128 / 255.f, 128 / 255.f, 1 };
const XGraphicsColor XGraphicsColor::kGray20 { 0.8f, 0.8f, 0.8f, 1 };
const XGraphicsColor XGraphicsColor::kEmptyTableGray { 227 / 255.f, 227 / 255.f, 227 / 255.f, 1 };
const XGraphicsColor XGraphicsColor::kWhite { 1, 1, 1, 1 };
const XGraphicsColor XGraphicsColor::kTransparentBlack50 { 0, 0, 0, 32768 / 65535.f };
const XGraphicsColor XGraphicsColor::kTransparentBlack25 { 0, 0, 0, 16384 / 65535.f };
const XGraphicsColor XGraphicsColor::kTransparentSkyBlue50 { 193 / 255.f, 210 / 255.f, 238 / 255.f, 32768 / 65535.f };

// Channels are 16 bits wide, so 65535 becomes 1; the result is opaque.
XGraphicsColor::XGraphicsColor(const XRGBColor& color)
    : m_red(color.red / 65535.f)
    , m_green(color.green / 65535.f)
    , m_blue(color.blue / 65535.f)
    , m_alpha(1)
{
}

// Packed as 0xRRGGBBAA: 0xFF000080 is red with alpha 128 / 255.
XGraphicsColor::XGraphicsColor(const Vireo::BaseCharacterStyle::Color& color)
    : m_red(((color >> 24) & 0xFF) / 255.f)
    , m_green(((color >> 16) & 0xFF) / 255.f)
    , m_blue(((color >> 8) & 0xFF) / 255.f)
    , m_alpha((color & 0xFF) / 255.f)
{
}
