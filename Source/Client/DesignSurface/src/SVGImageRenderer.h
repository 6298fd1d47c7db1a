#pragma once

#include "Lattice/IImage.h"
#include "Plinth/Coord3x3Matrix.h"

#include <memory>

class SVGImage;
class SVGRenderStyle;

class SVGImageRenderer {
public:
    // A new bitmap of the image; a zero size takes the root's own size.
    static std::unique_ptr<IImage> RenderAsBitmapImage(const SVGImage& image, const Vireo::CoordSize& size,
        const SVGRenderStyle* rs);
};
