#pragma once

#include "Lattice/IGraphics.h"
#include "Lattice/igGradient.h"
#include "Plinth/Coord3x3Matrix.h"

#include <memory>
#include <vector>

class SVGImage;

// One side of a border. Styles: 1 none, 2 hidden, 3 dotted, 4 dashed,
// 5 solid, 6 to 8 drawn as solid, 9 inset, 10 outset.
struct BorderValue {
    igColor color = igColor::kBlack;
    Vireo::Coord width = 1.0;
    int32_t style = 1;
    friend bool operator==(const BorderValue&, const BorderValue&) = default;
};

// Corner radii are kept top left, top right, bottom left, bottom right.
class BorderData {
public:
    BorderValue left, right, top, bottom;

    float BorderLeftWidth() const { return Drawn(left); }
    float BorderRightWidth() const { return Drawn(right); }
    float BorderTopWidth() const { return Drawn(top); }
    float BorderBottomWidth() const { return Drawn(bottom); }
    bool HasBorder() const;

    IGraphics::ImagedBox& ImagedBox() { return m_imagedBox; }
    const IGraphics::ImagedBox& ImagedBox() const { return m_imagedBox; }

    Vireo::CoordSize radii[4];

private:
    float Drawn(const BorderValue& v) const
    {
        return (m_imagedBox.image || (v.style != 1 && v.style != 2)) ? float(v.width) : 0.f;
    }
    IGraphics::ImagedBox m_imagedBox;
};

// A gradient ready for drawing.
struct GradientData {
    igGradient gradient;
    Vireo::CoordPoint start, end;
    bool radial = false;
};

// One background layer: exactly one of image, SVG image and gradient.
class FillLayer {
public:
    void SetImage(std::unique_ptr<IImage> image) { m_image = std::move(image); }
    const IImage* GetImage() const { return m_image.get(); }
    void SetSVGImage(const SVGImage* svg) { m_svg = svg; }
    const SVGImage* GetSVGImage() const { return m_svg; }
    void SetGradient(std::unique_ptr<GradientData> g) { m_gradient = std::move(g); }
    const GradientData* GetGradient() const { return m_gradient.get(); }
    void OffsetGradient(Vireo::Coord dx, Vireo::Coord dy)
    {
        m_gradient->start.x += dx, m_gradient->start.y += dy;
        m_gradient->end.x += dx, m_gradient->end.y += dy;
    }

    Vireo::Coord x = 0, y = 0, width = 0, height = 0;
    Vireo::CoordRect originRect, clipRect;
    int32_t repeatX = 0, repeatY = 0; // 1 repeat, 2 space, 3 round, 4 no repeat

private:
    std::unique_ptr<IImage> m_image;
    const SVGImage* m_svg = nullptr; // belongs to the SVG cache
    std::unique_ptr<GradientData> m_gradient;
};

class BackgroundData {
public:
    void AddFillLayer(std::unique_ptr<FillLayer> layer)
    {
        if (layer)
            m_layers.push_back(std::move(layer));
    }
    void ClearFillLayers() { m_layers.clear(); }
    void OffsetFillLayers(Vireo::Coord dx, Vireo::Coord dy);
    // Painted from the last to the first: the first ends on top.
    const std::vector<std::unique_ptr<FillLayer>>& GetFillLayers() const { return m_layers; }

    igColor color = igColor::kBlack;
    BorderValue extra;

private:
    std::vector<std::unique_ptr<FillLayer>> m_layers;
};

struct ShadowData {
    igColor color = igColor::kBlack;
    Vireo::Coord offsetX = 0, offsetY = 0, blur = 0, spread = 0;
    bool inset = false;
};

// A box-model length: 0 auto, 2 percent (value is a percentage), 3 fixed points.
struct RenderLength {
    enum Type : int32_t { kAuto = 0, kPercent = 2, kFixed = 3 };
    Vireo::Coord value = 0;
    int32_t type = kAuto;
    friend bool operator==(const RenderLength&, const RenderLength&) = default;
};

enum RenderBoxShape : int32_t { kRenderBoxNormal = 0, kRenderBoxOval = 1 };

// Scales a and b down to share total when they would overlap.
void ScaleWidthsToFit(Vireo::Coord& a, Vireo::Coord& b, Vireo::Coord total);
// Every side of style none takes the value.
void SetForBorderStyleNone(const BorderValue& value, BorderData& data);
