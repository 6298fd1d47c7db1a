#pragma once

#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/Error.h"
#include "Plinth/QuadChar.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IImage;

namespace Vireo {

// A picture as the support library hands it out: file icons loaded at a
// size, and thumbnails encoded from a picture.
class Image2D {
public:
    explicit Image2D(std::unique_ptr<IImage> image);
    ~Image2D();
    Image2D(const Image2D&) = delete;
    Image2D& operator=(const Image2D&) = delete;

    // The icon image file (PNG) drawn at the pixel size; null when it
    // cannot be read or decoded.
    static std::unique_ptr<Image2D> LoadFileIconImage(const std::string& iconFile, const CoordSize& pixels);
    // The picture encoded as a PNG or a JPEG (quality 0 to 1), scaled to fit
    // the pixel size keeping its proportions (a zero size keeps its own);
    // 734 for another type or when it cannot be encoded.
    Error CreateThumbnail(QuadChar type, double quality, const CoordSize& pixels, std::vector<uint8_t>& out) const;
    // The TIFF preview a DOS EPS binary file carries after its PostScript;
    // false for a plain EPS, a WMF preview, or a header that points outside
    // the bytes.
    static bool GetEPSPreview(const uint8_t* bytes, size_t length, std::vector<uint8_t>& tiff);

    const IImage& GetImage() const { return *m_image; }

private:
    std::unique_ptr<IImage> m_image;
};

}
