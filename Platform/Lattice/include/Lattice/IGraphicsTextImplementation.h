/*
 * The abstract text half of the IGraphics device: apart from a back pointer to that device it
 * holds no state and leaves the work to the implementer. Calls take either a layout object or a
 * style with a UTF-16 buffer, a start and a count.
 */
#pragma once

#include "Lattice/IGraphicsTextLayout.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "Plinth/CoordGeometry.h"

#include <cstdint>

class IGraphics;

// What a device uses to draw and measure text.
class IGraphicsTextImplementation {
public:
    virtual ~IGraphicsTextImplementation() = default;
    // An override must still set m_graphics, or GetIGraphics keeps answering the previous device.
    virtual void SetIGraphics(IGraphics* g) { m_graphics = g; }
    IGraphics* GetIGraphics() const { return m_graphics; }

    virtual Vireo::CoordPoint XGraphicsLegacy_SnapToPixelSweetSpot_ig(const Vireo::CoordPoint& p, double lineWidth) = 0;
    virtual Vireo::CoordRect XGraphicsLegacy_SnapToPixelSweetSpot_ig(const Vireo::CoordRect& r, double lineWidth) = 0;
    virtual Vireo::CoordRect XGraphicsLegacy_SnapToPixelSweetSpot_ig(const Vireo::CoordRect& r) = 0;
    virtual Vireo::CoordPoint XGraphicsLegacy_CharOffsetToScreenPos_ig(IGraphicsTextLayout& layout, uint32_t offset) = 0;
    virtual uint32_t XGraphicsLegacy_ScreenPosToCharOffset_ig(IGraphicsTextLayout& layout, const Vireo::CoordPoint& p) = 0;
    virtual float XGraphicsLegacy_MeasureText_ig(IGraphicsTextLayout& layout) = 0;
    virtual float XGraphicsLegacy_MeasureText_ig(IGraphicsTextLayout& layout, uint32_t count) = 0;
    virtual float XGraphicsLegacy_GetAverageGraphemeWidth_ig(const IGraphicsTextStyle& style) = 0;
    virtual void RenderText_ig(const IGraphicsTextStyle& style, const Vireo::CoordPoint& p, const char16_t* chars, uint32_t start, uint32_t count) = 0;
    virtual void RenderText_ig(IGraphicsTextLayout& layout, const Vireo::CoordPoint& p) = 0;
    virtual void RenderText_ig(IGraphicsTextLayout& layout, const Vireo::CoordPoint& p, uint32_t count) = 0;
    virtual float GraphemeWidth_ig(const IGraphicsTextStyle& style, const char16_t* chars, uint32_t start, uint32_t count) = 0;
    // The three results come back through the references; there is no return value to signal
    // failure.
    virtual void GetFontMetrics_ig(const IGraphicsTextStyle& style, float& ascent, float& descent, float& leading) = 0;

protected:
    // Null until SetIGraphics is called, and not owned: the raw pointer does not keep the device
    // alive.
    IGraphics* m_graphics = nullptr;
};
