#pragma once

#include "Lattice/IGraphicsText.h"
#include "Lattice/igColor.h"
#include "Lattice/igGradient.h"
#include "Lattice/IImage.h"
#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/CoordGeometry.h"

#include <memory>
#include <vector>

typedef struct _cairo cairo_t;
class NativeImage;

// The view library's drawing device, on a Cairo context whose user space
// has y running down (a flipped context). The device does not own the
// context; it does not own its text implementation either.
class IGraphics {
public:
    static constexpr double kForceSingleDeviceUnitLine = -1.0;

    IGraphics(cairo_t* cr, double width, double height, double scale = 1.0);
    IGraphics(const IGraphics&) = delete;
    IGraphics& operator=(const IGraphics&) = delete;
    virtual ~IGraphics();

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

    virtual void SaveState();
    virtual void RestoreState();
    // What is drawn between the two is composited at the alpha.
    void BeginTransparencyLayer(double alpha);
    void EndTransparencyLayer();
    virtual void SetLineWidth(double w);
    virtual void SetStrokeColor(const igColor& c);
    virtual void SetFillColor(const igColor& c);
    virtual void SetLineDash(double phase, const std::vector<double>& dashes);
    virtual void StrokeLine(const Vireo::CoordPoint& a, const Vireo::CoordPoint& b);
    virtual void FillRect(const Vireo::CoordRect& r);

    Vireo::CoordRect SnapRectToPhysicalPixels_ToEnsureAbuttment(const Vireo::CoordRect& r, bool snapOrigin, bool snapSize) const;
    Vireo::CoordPoint SnapPointToPhysicalPixelBoundary_Nearest(const Vireo::CoordPoint& p) const;
    Vireo::CoordPoint SnapToPixelSweetSpot(const Vireo::CoordPoint& p, double lineWidth);

    // Shapes, paths, clips, gradients and images (IGraphicsPaths.cpp).
    // A border image: the image is cut by the slice rect (x, y, width,
    // height hold the left, top, right and bottom insets) into nine parts;
    // repeat modes: 0 stretch, 1 repeat, 2 round; fill draws the middle.
    struct ImagedBox {
        std::unique_ptr<IImage> image;
        bool fill = false;
        Vireo::CoordRect slice;
        Vireo::CoordRect widths;
        Vireo::Coord outsetLeft = 0, outsetTop = 0, outsetRight = 0, outsetBottom = 0;
        int32_t repeatH = 2, repeatV = 2;
    };

    const igColor& GetFillColor() const { return m_fill; }
    const igColor& GetStrokeColor() const { return m_stroke; }
    virtual void SetLineDash(double phase, const double* lengths, int count);
    virtual void SetDrawingMode(int mode);
    int GetDrawingMode() const { return m_drawingMode; }

    // Device flags read by the box painter.
    void SetDrawsBlack(bool on) { m_drawsBlack = on; }
    bool DrawsBlack() const { return m_drawsBlack; }
    void SetExactOutput(bool on) { m_exactOutput = on; }
    bool IsExactOutput() const { return m_exactOutput; }
    void SetPrefersBitmaps(bool on) { m_prefersBitmaps = on; }
    bool PrefersBitmaps() const { return m_prefersBitmaps; }
    // A context of a print job: pages, their previews, or measuring for them.
    void SetPrinting(bool on) { m_printing = on; }
    bool IsPrinting() const { return m_printing; }
    // Whether the context draws encoded data of the type itself (NativeImage).
    bool CanDrawNativeType(Vireo::QuadChar type) const;
    void DrawNativeImage(const NativeImage& image, const Vireo::CoordRect& r);

    virtual Vireo::Coord3x3Matrix GetCTM() const;
    virtual void ConcatCTM(const Vireo::Coord3x3Matrix& m);
    // Finite and invertible: a matrix the device can draw through.
    static bool IsDrawableTransform(const Vireo::Coord3x3Matrix& m);
    virtual void Translate(double tx, double ty);

    virtual void BeginPath();
    virtual void MoveTo(const Vireo::CoordPoint& p);
    virtual void AddLineTo(const Vireo::CoordPoint& p);
    virtual void AddCurveTo(const Vireo::CoordPoint& c1, const Vireo::CoordPoint& c2, const Vireo::CoordPoint& end);
    virtual void ClosePath();
    // A line from the current point towards corner, then an arc of the
    // radius tangent to both lines that meet at corner (the second line runs
    // on to end); a line to corner alone when there is no such arc.
    void AddArcToPoint(const Vireo::CoordPoint& corner, const Vireo::CoordPoint& end, float radius);
    virtual void AddRect(const Vireo::CoordRect& r);
    virtual void AddEllipseInRect(const Vireo::CoordRect& r);
    // Radii in the order top left, top right, bottom left, bottom right.
    virtual void EmitRoundedRectPath(const Vireo::CoordRect& r, const Vireo::CoordSize& tl, const Vireo::CoordSize& tr,
        const Vireo::CoordSize& bl, const Vireo::CoordSize& br);
    // The inner edge of a border of those widths around the rounded rect.
    virtual void EmitRoundedRectPathInsideBorder(const Vireo::CoordRect& r, double left, double top, double right,
        double bottom, const Vireo::CoordSize& tl, const Vireo::CoordSize& tr, const Vireo::CoordSize& bl,
        const Vireo::CoordSize& br);
    static double RoundedRectPathLength(const Vireo::CoordRect& r, const Vireo::CoordSize& tl,
        const Vireo::CoordSize& tr, const Vireo::CoordSize& bl, const Vireo::CoordSize& br);

    virtual void StrokePath();
    virtual void FillPath(bool evenOdd = false);
    virtual void FillAndStrokePath();
    virtual void ClipToPath(bool evenOdd = false);
    virtual void ClipToRect(const Vireo::CoordRect& r);
    virtual void ClipToPolygon(const std::vector<Vireo::CoordPoint>& points);
    virtual void StrokeRect(const Vireo::CoordRect& r);
    virtual void FillRoundedRect(const Vireo::CoordRect& r, double rx, double ry);
    // Fills the rounded rect and strokes a line of the current width just
    // inside its edge.
    virtual void FillAndStrokeInsideRoundedRect(const Vireo::CoordRect& r, double radius);

    // The gradient stays set until the next one; painting fills the clip.
    virtual void SetLinearGradient(const igGradient& g, const Vireo::CoordPoint& start, const Vireo::CoordPoint& end);
    virtual void SetRadialGradient(const igGradient& g, const Vireo::CoordPoint& centre, const Vireo::CoordPoint& rim);
    virtual void PaintGradient();
    virtual void FillRectWithGradient(const Vireo::CoordRect& r);
    virtual void FillLinearGradientRoundedRect(const Vireo::CoordRect& r, double rx, double ry, const igGradient& g,
        const Vireo::CoordPoint& start, const Vireo::CoordPoint& end);
    virtual void FillRadialGradientRoundedRect(const Vireo::CoordRect& r, double rx, double ry, const igGradient& g,
        const Vireo::CoordPoint& centre, const Vireo::CoordPoint& rim);

    virtual void DrawImage(const IImage& image, const Vireo::CoordRect& r);
    // Tiles image (its source rect src, in pixels) at tile rects the size
    // of tile, stepped from tile's origin, over area.
    virtual void DrawTiledImage(const IImage& image, const Vireo::CoordRect& area, const Vireo::CoordRect& tile,
        const Vireo::CoordRect& src);
    virtual void DrawImagedBox(const ImagedBox& box, const Vireo::CoordRect& r);

    // Text, through the attached implementation; 0 and nothing without one.
    float MeasureText(IGraphicsTextLayout& layout);
    float MeasureText(IGraphicsTextLayout& layout, uint32_t count);
    void DrawText(IGraphicsTextLayout& layout, const Vireo::CoordPoint& p);
    // Only the layout's first count characters.
    void DrawText(IGraphicsTextLayout& layout, const Vireo::CoordPoint& p, uint32_t count);
    Vireo::CoordPoint CharOffsetToScreenPos(IGraphicsTextLayout& layout, uint32_t offset);
    uint32_t ScreenPosToCharOffset(IGraphicsTextLayout& layout, const Vireo::CoordPoint& p);
    float GetAverageGraphemeWidth(const IGraphicsTextStyle& style);

private:
    void ReleaseGradient();
    void StrokeAtLeastOnePixel();
    void SetSource(const igColor& c);

    cairo_t* m_cr;
    std::vector<double> m_layerAlphas;
    double m_width, m_height, m_baseScale;
    igColor m_stroke, m_fill;
    IGraphicsTextImplementation* m_text = nullptr;
    struct SavedColors {
        igColor stroke, fill;
    };
    std::vector<SavedColors> m_savedColors;
    struct _cairo_pattern* m_gradient = nullptr;
    int m_drawingMode = 0;
    bool m_drawsBlack = false, m_exactOutput = false, m_prefersBitmaps = false, m_printing = false;
};
