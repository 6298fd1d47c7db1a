#pragma once

#include "Lattice/IGraphicsText.h"
#include "Lattice/igColor.h"
#include "Plinth/CoordGeometry.h"

#include <vector>

typedef struct _cairo cairo_t;

// The view library's drawing device, on a Cairo context whose user space
// has y running down (a flipped context). The device does not own the
// context; it does not own its text implementation either.
class IGraphics {
public:
    static constexpr double kForceSingleDeviceUnitLine = -1.0;

    IGraphics(cairo_t* cr, double width, double height, double scale = 1.0);
    IGraphics(const IGraphics&) = delete;
    IGraphics& operator=(const IGraphics&) = delete;
    ~IGraphics();

    cairo_t* GetCairoContext() const { return m_cr; }
    double GetWidth() const { return m_width; }
    double GetHeight() const { return m_height; }
    bool IsFlipped() const { return true; }

    void SetTextImplementation(IGraphicsTextImplementation* impl);
    IGraphicsTextImplementation* GetTextImplementation() const { return m_text; }

    // The current scale of user space to device pixels on each axis.
    void GetCurrentScale(double& sx, double& sy) const;
    double GetDrawingScale() const;
    void Scale(double sx, double sy);
    bool SnapsByItself() const { return false; }

    void SaveState();
    void RestoreState();
    void SetLineWidth(double w);
    void SetStrokeColor(const igColor& c);
    void SetFillColor(const igColor& c);
    void SetLineDash(double phase, const std::vector<double>& dashes);
    void StrokeLine(const Vireo::CoordPoint& a, const Vireo::CoordPoint& b);
    void FillRect(const Vireo::CoordRect& r);

    Vireo::CoordRect SnapRectToPhysicalPixels_ToEnsureAbuttment(const Vireo::CoordRect& r, bool snapOrigin, bool snapSize) const;
    Vireo::CoordPoint SnapPointToPhysicalPixelBoundary_Nearest(const Vireo::CoordPoint& p) const;
    Vireo::CoordPoint SnapToPixelSweetSpot(const Vireo::CoordPoint& p, double lineWidth);

    // Text, through the attached implementation; 0 and nothing without one.
    float MeasureText(IGraphicsTextLayout& layout);
    float MeasureText(IGraphicsTextLayout& layout, uint32_t count);
    void DrawText(IGraphicsTextLayout& layout, const Vireo::CoordPoint& p);
    Vireo::CoordPoint CharOffsetToScreenPos(IGraphicsTextLayout& layout, uint32_t offset);
    uint32_t ScreenPosToCharOffset(IGraphicsTextLayout& layout, const Vireo::CoordPoint& p);
    float GetAverageGraphemeWidth(const IGraphicsTextStyle& style);

private:
    cairo_t* m_cr;
    double m_width, m_height, m_baseScale;
    igColor m_stroke, m_fill;
    IGraphicsTextImplementation* m_text = nullptr;
};
