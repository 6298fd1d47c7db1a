#pragma once

#include "CoreGraphics/CGGeometry.h"
#include "Plinth/RefCountedObj.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class CGContext;
using CGContextRef = Vireo::RefCountedObjPtr<CGContext>;

// A drawing context over a Cairo image surface (ARGB32). User space has its
// origin at the lower left of the image and y running up, as in a bitmap
// context; pixel reads address rows from the top, as the PNG stores them.
class CGContext : public Vireo::RefCountedObj {
public:
    // A cleared (transparent) image of the size; null when Cairo cannot make it.
    static CGContextRef CreateImage(int width, int height);
    ~CGContext() override;

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    void SetRGBFillColor(CGFloat r, CGFloat g, CGFloat b, CGFloat a = 1);
    void SetRGBStrokeColor(CGFloat r, CGFloat g, CGFloat b, CGFloat a = 1);
    void SetLineWidth(CGFloat width);

    void FillRect(CGRect rect);
    void StrokeRect(CGRect rect);
    void ClearRect(CGRect rect);

    void BeginPath();
    void MoveToPoint(CGFloat x, CGFloat y);
    void AddLineToPoint(CGFloat x, CGFloat y);
    void AddRect(CGRect rect);
    void AddEllipseInRect(CGRect rect);
    void ClosePath();
    void FillPath();
    void StrokePath();

    void SaveGState();
    void RestoreGState();
    void TranslateCTM(CGFloat tx, CGFloat ty);
    void ClipToRect(CGRect rect);
    // Nothing drawn now would reach the image.
    bool IsClipEmpty() const;

    // 0xAARRGGBB of one pixel, premultiplied as Cairo keeps it; 0 outside.
    uint32_t PixelAt(int column, int rowFromTop) const;
    // Writes the image as PNG; false with a reason in error when it fails.
    bool WritePNG(const std::string& path, std::string* error = nullptr) const;

    cairo_t* cairo() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }

private:
    CGContext(cairo_surface_t* surface, int width, int height);
    void SetSource(const CGFloat (&rgba)[4]);

    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    int m_width = 0;
    int m_height = 0;
    // Cairo has one source; the fill and stroke colours are kept apart and
    // installed before each paint, and saved with the state.
    struct Colours {
        CGFloat fill[4] { 0, 0, 0, 1 };
        CGFloat stroke[4] { 0, 0, 0, 1 };
    };
    Colours m_colours;
    std::vector<Colours> m_savedColours;
};
