#pragma once

#include "Plinth/CoordGeometry.h"

#include <memory>
#include <vector>

class IGraphicsTextImplementation;
class IImage;
class IView;

// The views drawn in their order, each at its place in `in`, into a bitmap
// of the rectangle (in `in`'s coordinates) at the scale and the opacity;
// null for an empty rectangle or one too large for a bitmap.
std::unique_ptr<IImage> CreateImageFromViews(const std::vector<IView*>& views, const IView& in,
    const Vireo::CoordRect& rect, double scale, double alpha, IGraphicsTextImplementation* text = nullptr);
