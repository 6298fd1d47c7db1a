#pragma once

#include "DesignSurface/RenderValues.h"
#include "DesignSurface/StyleValues.h"

#include <optional>

// Turns the style values of one component and state into render values in
// points, resolving relative values against a reference rect when given.
class StyleConverter {
public:
    explicit StyleConverter(StyleValues values) : m_values(std::move(values)) {}
    StyleConverter(const Vireo::CoordRect& rect, StyleValues values) : m_values(std::move(values)), m_rect(rect) {}
    virtual ~StyleConverter() = default;

    const StyleValues& Values() const { return m_values; }
    // Whether some conversion depended on the reference rect.
    bool DependsOnRect() const { return m_dependsOnRect; }

    igColor Convert(const igColor& c) const { return c; }
    GradientData Convert(const StyleValues::Gradient& g) const;
    ShadowData Convert(const StyleValues::BoxShadow& s) const;
    Vireo::Coord ConvertLength(const StyleValues::Length& l, bool horizontal) const;
    RenderLength GetValueRenderLength(const StyleValues::Length& l) const;
    // A style length of the property in points: a relative one is taken of
    // the reference rect's width, or its height for a top or bottom padding.
    double Convert(const Vireo::TNStyle::Length& l, Vireo::TNStyle::Property p) const;
    // The gradient of the index-th background image.
    GradientData GetValueGradient(size_t index) const;

    // Classifications the inspector and image caches compare.
    int32_t GetGraphicFillType() const;
    int32_t GetGradientType() const;
    // By the side's border style (0 top ... 3 left), the fill effect first.
    int32_t GetLineStyleType(int side) const;
    int32_t GetTextBaselineStyleType(int side) const;
    int32_t GetImageSizingType() const;

private:
    StyleValues m_values;
    std::optional<Vireo::CoordRect> m_rect;
    mutable bool m_dependsOnRect = false;
};
