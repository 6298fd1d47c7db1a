/*
 * An abstract measuring interface that works either on a drawing style with raw characters or on a
 * finished layout. It yields widths, font metrics and the mapping between character offsets and
 * points.
 */
#pragma once

#include "Plinth/CoordGeometry.h"
#include "text/XCoreTextStyle.h"

#include <cstdint>

class XGraphicsTextLayout;
class XGraphicsTextStyle;

// The basic measuring interface, with one shared default of the process.
class XBasicFontMetric {
public:
    virtual ~XBasicFontMetric() = default;
    virtual float GraphemeWidth(const XGraphicsTextStyle& style, const char16_t* chars, uint32_t start, uint32_t count) = 0;
    virtual float GetAverageGraphemeWidth(const XGraphicsTextStyle& style) = 0;
    virtual float MeasureText(XGraphicsTextLayout& layout) = 0;
    virtual float MeasureText(XGraphicsTextLayout& layout, uint32_t count) = 0;
    virtual Vireo::CoordPoint CharOffsetToScreenPos(XGraphicsTextLayout& layout, uint32_t offset) = 0;
    virtual uint32_t ScreenPosToCharOffset(XGraphicsTextLayout& layout, const Vireo::CoordPoint& p) = 0;
    virtual void GetFontMetrics(const XGraphicsTextStyle& style, XFontMetrics& m) = 0;

    // Handed out by reference, so the caller neither owns nor deletes it, and anything the object
    // keeps is common to its users.
    static XBasicFontMetric& GetXDefaultBasicFontMetric(double = 0, double = 0, bool = false);
};
