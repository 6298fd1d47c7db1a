#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/QuadChar.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;
class IGraphics;

// A bitmap of the view library: a Cairo ARGB32 image surface.
class IImage {
public:
    explicit IImage(cairo_surface_t* adopted);
    IImage(const IImage&) = delete;
    IImage& operator=(const IImage&) = delete;
    ~IImage();

    // A transparent bitmap of the size in points at the scale; null for an
    // empty or oversized request.
    static std::unique_ptr<IImage> CreateWithSize(const Vireo::CoordRect& size, bool opaque, bool mask, double scale);
    // Decodes PNG bytes; null when they are not a readable image or one
    // larger than a bitmap may be.
    static std::unique_ptr<IImage> CreateFromEncodedRawBits(const uint8_t* bytes, size_t length);
    // Decodes bytes of a container stream's type: PNG, JPEG, TIFF, GIF,
    // uncompressed 24- and 32-bit BMP, the first page of a PDF (a pixel a
    // point), or EPS rendered by Ghostscript in a process of its own under
    // its safe mode and limits.
    static std::unique_ptr<IImage> CreateFromEncodedRawBits(const uint8_t* bytes, size_t length, Vireo::QuadChar type);

    // The bitmap as a baseline JPEG of the quality (1 to 100), transparent
    // parts on white; false when it cannot be encoded.
    bool GetJPEGEncoding(std::vector<uint8_t>& out, int quality = 85) const;
    // A copy scaled down, keeping its proportions, to fit the pixel size
    // (a smaller bitmap is copied as it is); null when it cannot be made.
    std::unique_ptr<IImage> CreateScaledToFit(int maxWidth, int maxHeight) const;
    // The orientation a JPEG's Exif data gives (1 to 8; 1 also for no,
    // damaged or other data).
    static int GetJPEGOrientation(const uint8_t* bytes, size_t length);
    // A copy turned and mirrored upright from that orientation; null when
    // it cannot be made.
    std::unique_ptr<IImage> CreateOriented(int orientation) const;

    int GetPixelWidth() const;
    int GetPixelHeight() const;
    double GetScale() const { return m_scale; }
    cairo_surface_t* GetSurface() const { return m_surface; }

    // A device drawing into the bitmap, y down, in points.
    std::unique_ptr<IGraphics> CreateGraphics();

private:
    cairo_surface_t* m_surface;
    double m_scale = 1;
};
