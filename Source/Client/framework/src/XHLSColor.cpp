/*
 * Converts between RGB and 16-bit hue, lightness and saturation, and picks highlight colours that
 * stand out from text. Hue runs round a circle of 0xC000 steps, with red at 0, green at 0x4000 and
 * blue at 0x8000. A wanted highlight is kept if it differs enough in brightness and hue; otherwise
 * a contrasting colour is computed.
 */
#include "framework/XHLSColor.h"

#include "framework/XRGBColor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr long kCircle = 0xC000;
constexpr long kSixth = 0x2000;

uint16_t ToChannel(double v)
{
    double scaled = v * 65536;
    if (scaled <= 0)
        return 0;
    // 1.0 scales to 65536, which would wrap to 0 in 16 bits.
    if (scaled >= 65535)
        return 65535;
    return uint16_t(scaled);
}

} // namespace

void XHLSColor::Set(XRGBColor color)
{
    double r = color.red / 65536.0, g = color.green / 65536.0, b = color.blue / 65536.0;
    double mx = std::max({ r, g, b }), mn = std::min({ r, g, b });
    lightness = uint16_t(int(65536 * (mx + mn) / 2));
    if (mx == mn) {
        hue = 0;
        saturation = 0;
        return;
    }
    double d = mx - mn;
    double s = (mx + mn) / 2 <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    saturation = uint16_t(int(s * 65536));
    // Full saturation scales to 65536 and wraps to 0, which would read as gray. Pure red (65535,
    // 0, 0) takes this path.
    if (s > 0 && saturation == 0)
        saturation = 0xFFFF;

    double rc = (mx - r) / d, gc = (mx - g) / d, bc = (mx - b) / d;
    double h;
    if (r == mx)
        h = bc - gc;
    else if (g == mx)
        h = rc + 2 - bc;
    else
        h = gc + 4 - rc;
    // The red branch can go below zero: magenta has h = -1, giving -0x2000, which wraps to 0xA000.
    double hv = h * kSixth;
    if (hv < 0)
        hv += kCircle;
    else if (hv >= kCircle)
        hv -= kCircle;
    hue = uint16_t(hv);
}

double XHLSColor::Helper(double m1, double m2, long x)
{
    if (x < 0)
        x += kCircle;
    else if (x >= kCircle)
        x -= kCircle;
    // Rises from m1 to m2 up to 0x2000, stays at m2 up to 0x6000, falls back by 0x8000 and is m1
    // beyond.
    if (x < 0x2000)
        return m1 + (m2 - m1) * x / 8192;
    if (x < 0x6000)
        return m2;
    if (x < 0x8000)
        return m1 + (m2 - m1) * (0x8000 - x) / 8192;
    return m1;
}

XRGBColor XHLSColor::ToRGB() const
{
    if (saturation == 0)
        return { lightness, lightness, lightness };
    double l = lightness / 65536.0, s = saturation / 65536.0;
    double m2 = l < 0.5 ? l * (1 + s) : l + s - l * s;
    double m1 = 2 * l - m2;
    // The channels are read a third of the circle apart. At hue 0, red is read at 0x4000 and gets
    // m2, while green at 0 and blue at 0x8000 get m1.
    return { ToChannel(Helper(m1, m2, long(hue) + 0x4000)), ToChannel(Helper(m1, m2, long(hue))),
        ToChannel(Helper(m1, m2, long(hue) - 0x4000)) };
}

float PerceivedBrightness(const XHLSColor& color)
{
    XRGBColor rgb = color.ToRGB();
    // The weights add up to 1, so white has brightness 1.
    double r = (rgb.red >> 8) / 255.0, g = (rgb.green >> 8) / 255.0, b = (rgb.blue >> 8) / 255.0;
    return float(std::sqrt(0.241 * r * r + 0.691 * g * g + 0.068 * b * b));
}

XHLSColor XHLSColor::ComputeContrastingTextHighlightColor(XHLSColor text, unsigned short hue,
    unsigned short lightness, unsigned short saturation)
{
    XHLSColor highlight(hue, lightness, saturation);
    float bt = PerceivedBrightness(text), bh = PerceivedBrightness(highlight);
    double d = std::fabs(double(bt) - double(bh));
    double x = d >= 0.47 ? 1 : bt == bh ? 0 : d / 0.47 * 1.001;

    long hd = std::labs(long(text.hue) - long(hue));
    // Takes the shorter way round: hues 0 and 0xA000 are 0x2000 apart.
    if (hd > 0x6000)
        hd = kCircle - hd;
    double y0 = std::max(text.saturation, saturation) / 65536.0 * double(hd) / double(kCircle);
    // Ramps from 0 at 1/24 to 1 at 0.4, so either difference can suffice alone or both together.
    double y = y0 >= 0.4 ? 1 : y0 > 1.0 / 24 ? (y0 - 1.0 / 24) / 0.35833335 : 0;
    if (x + y >= 1)
        return highlight;

    if (bt < 0.51)
        return ComputeContrasting(text, XHLSColor(0, 0xFFFF, 0), hue, uint16_t((lightness + 0xFFFF) / 2), saturation);
    return ComputeContrasting(text, XHLSColor(0, 0, 0), hue, uint16_t(lightness / 2), saturation);
}

XHLSColor XHLSColor::ComputeContrasting(XHLSColor a, XHLSColor b, unsigned short hue, unsigned short lightness,
    unsigned short saturation)
{
    bool aSat = a.saturation >= 0x2000, bSat = b.saturation >= 0x2000;
    if (aSat || bSat) {
        long h;
        if (aSat && bSat) {
            // For close hues 0x1000 and 0x3000 the midpoint 0x2000 is turned half a circle, to
            // 0x8000.
            long m = (long(a.hue) + long(b.hue)) / 2;
            h = std::labs(long(a.hue) - long(b.hue)) > 0x5FFF ? m : (m + 0x6000) % kCircle;
        } else {
            h = ((aSat ? a.hue : b.hue) + 0x6000L) % kCircle;
        }
        return { uint16_t(h), lightness, saturation };
    }
    if (std::labs(long(a.lightness) - long(b.lightness)) > 0x3FFF)
        return { hue, uint16_t((long(a.lightness) + long(b.lightness)) / 2), saturation };
    if (long(a.lightness) + long(b.lightness) > 0x10000)
        return { 0, 0, 0 };
    return { 0, 0xFFFF, 0 };
}
