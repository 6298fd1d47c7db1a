/*
 * Implements a graphics device's text interface on Core Text. Calls come in two forms: one takes a
 * style with raw characters, the other a layout that already carries both. The class declares no
 * data of its own, so each call gets its text and style through its arguments.
 */
#pragma once

#include "Lattice/IGraphicsText.h"
#include "text/XCoreTextStyle.h"

class XGraphicsTextStyle;

// The text implementation of a graphics device: draws and measures
// through Core Text.
class XGraphicsTextEmulation : public IGraphicsTextImplementation {
public:
    Vireo::CoordPoint XGraphicsLegacy_SnapToPixelSweetSpot_ig(const Vireo::CoordPoint& p, double lineWidth) override;
    Vireo::CoordRect XGraphicsLegacy_SnapToPixelSweetSpot_ig(const Vireo::CoordRect& r, double lineWidth) override;
    Vireo::CoordRect XGraphicsLegacy_SnapToPixelSweetSpot_ig(const Vireo::CoordRect& r) override;
    Vireo::CoordPoint XGraphicsLegacy_CharOffsetToScreenPos_ig(IGraphicsTextLayout& layout, uint32_t offset) override;
    // Offsets count char16_t units, so a character outside the Basic Multilingual Plane takes up
    // two of them.
    uint32_t XGraphicsLegacy_ScreenPosToCharOffset_ig(IGraphicsTextLayout& layout, const Vireo::CoordPoint& p) override;
    float XGraphicsLegacy_MeasureText_ig(IGraphicsTextLayout& layout) override;
    float XGraphicsLegacy_MeasureText_ig(IGraphicsTextLayout& layout, uint32_t count) override;
    float XGraphicsLegacy_GetAverageGraphemeWidth_ig(const IGraphicsTextStyle& style) override;
    void RenderText_ig(const IGraphicsTextStyle& style, const Vireo::CoordPoint& p, const char16_t* chars, uint32_t start, uint32_t count) override;
    void RenderText_ig(IGraphicsTextLayout& layout, const Vireo::CoordPoint& p) override;
    void RenderText_ig(IGraphicsTextLayout& layout, const Vireo::CoordPoint& p, uint32_t count) override;
    float GraphemeWidth_ig(const IGraphicsTextStyle& style, const char16_t* chars, uint32_t start, uint32_t count) override;
    // Returns the three figures through separate references, so callers of the interface need not
    // know XFontMetrics, which the concrete version below fills.
    void GetFontMetrics_ig(const IGraphicsTextStyle& style, float& ascent, float& descent, float& leading) override;

    void GetFontMetrics(const XGraphicsTextStyle& style, XFontMetrics& m);
    float GraphemeWidth(const XGraphicsTextStyle& style, const char16_t* chars, uint32_t start, uint32_t count);

private:
    // Returns the point unchanged: no offset is added before drawing starts.
    Vireo::CoordPoint CoreText_Start(const Vireo::CoordPoint& p) const { return p; }
};
