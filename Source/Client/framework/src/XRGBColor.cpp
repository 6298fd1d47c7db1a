/*
 * Builds 16-bit colour channels from packed 8-bit ones and picks a highlight colour to go with the
 * text. ChooseHighlightColor keeps its last inputs and result in one static HighlightMemory, so a
 * repeated call with the same colours skips the HLS work.
 */
#include "framework/XRGBColor.h"

#include "framework/CocoaAssists.h"
#include "framework/XHLSColor.h"

namespace {

struct HighlightMemory {
    bool started = false;
    XRGBColor result;
    XRGBColor background;
    XRGBColor text;
    XRGBColor system;
    XHLSColor textHLS;
    XHLSColor backgroundHLS;
};

HighlightMemory& Memory()
{
    static HighlightMemory memory;
    return memory;
}

// Counts real computations only; answers taken from the memory do not raise it.
unsigned sComputations = 0;

} // namespace

void XRGBColor::Set(const Vireo::BaseCharacterStyle::Color& color)
{
    // Red is in the top byte and the lowest byte is ignored. Multiplying by 257 stretches 0..255
    // over the full 16 bits: 0xFF becomes 0xFFFF and 0x80 becomes 0x8080.
    red = uint16_t(((color >> 24) & 0xFF) * 257);
    green = uint16_t(((color >> 16) & 0xFF) * 257);
    blue = uint16_t(((color >> 8) & 0xFF) * 257);
}

void XRGBColor::SetBGR(const unsigned& bgr)
{
    // Here red is the lowest byte and blue the third.
    red = uint16_t((bgr & 0xFF) * 257);
    green = uint16_t(((bgr >> 8) & 0xFF) * 257);
    blue = uint16_t(((bgr >> 16) & 0xFF) * 257);
}

XRGBColor XRGBColor::ChooseHighlightColor(XRGBColor text, XRGBColor background, bool primary)
{
    XRGBColor system;
    if (primary)
        GetSystemPrimaryHighlightColor(system);
    else
        GetSystemSecondaryHighlightColor(system);

    HighlightMemory& m = Memory();
    // The first call seeds the memory with black text on the window background, paired with the
    // system colour itself as the result. A call with just those colours therefore computes
    // nothing.
    if (!m.started) {
        m.started = true;
        m.result = system;
        m.system = system;
        GetSystemWindowBackGroundColor(m.background);
        m.text = kXRGBColor_Black;
        m.textHLS.Set(m.text);
        m.backgroundHLS.Set(m.background);
    }
    if (text == m.text && background == m.background && system == m.system)
        return m.result;

    m.system = system;
    if (!(text == m.text)) {
        m.text = text;
        m.textHLS.Set(text);
    }
    if (!(background == m.background)) {
        m.background = background;
        m.backgroundHLS.Set(background);
    }
    XHLSColor highlight;
    highlight.Set(system);
    XHLSColor chosen = XHLSColor::ComputeContrastingTextHighlightColor(m.textHLS, highlight.hue,
        highlight.lightness, highlight.saturation);
    ++sComputations;
    m.result = chosen.ToRGB();
    return m.result;
}

unsigned XRGBColorHighlightComputations()
{
    return sComputations;
}
