#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>
#include <memory>

class IGraphics;
struct igColor;

// The text interfaces of the view library's graphics device. The text
// engine implements them; the device only passes them to its text
// implementation.
class IGraphicsTextStyle {
public:
    virtual ~IGraphicsTextStyle() = default;
    virtual std::unique_ptr<IGraphicsTextStyle> Clone() const = 0;
    virtual uint32_t GetFontID() const = 0;
    virtual float GetPointSize() const = 0;
    virtual bool IsVertical() const = 0;
    virtual igColor GetColor() const = 0;
    virtual void SetColor(const igColor&) = 0;
    virtual uint16_t GetSelectedFace() const = 0;
};

class IGraphicsTextLayout {
public:
    virtual ~IGraphicsTextLayout() = default;
    virtual std::unique_ptr<IGraphicsTextLayout> Clone() const = 0;
    virtual void SetTextPointer(const char16_t* chars) = 0;
    virtual float MeasureText(uint32_t count) = 0;
};

class IGraphicsFontMetric {
public:
    virtual ~IGraphicsFontMetric() = default;
    virtual float GetHeight() const = 0;
    virtual float GetAscentForLine(bool) const = 0;
    virtual float GetDescentForLine(bool) const = 0;
    virtual float GetLeadingForLine(bool) const = 0;
    virtual float GetHeightForLine(bool) const = 0;
    virtual float GetAscent() const = 0;
};

// What a device uses to draw and measure text.
class IGraphicsTextImplementation {
public:
    virtual ~IGraphicsTextImplementation() = default;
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
    virtual void GetFontMetrics_ig(const IGraphicsTextStyle& style, float& ascent, float& descent, float& leading) = 0;

protected:
    IGraphics* m_graphics = nullptr;
};
