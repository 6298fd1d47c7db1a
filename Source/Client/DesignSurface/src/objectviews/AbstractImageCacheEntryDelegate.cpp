/*
 * Answers from a StyleConverter which fills, image slices and borders qualify as cacheable, and
 * works out the insets an object needs on each edge. GetInsets builds a box renderer from the
 * component view's style and leaves the arithmetic to GetInsetsImpl. The renderer needs a graphics
 * object, so a shared one on a one-pixel surface is used for measuring.
 */
#include "DesignSurface/AbstractImageCacheEntryDelegate.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/StyleConverter.h"
#include "Lattice/IGraphics.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/TNWindowModel.h"

#include <cairo.h>

#include <algorithm>

IGraphics& AbstractImageCacheEntryDelegate::MeasuringGraphics()
{
    // Main thread only; lives for the program.
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    // The context needs the surface and the graphics needs the context, so the order of these
    // statics matters.
    static cairo_t* cr = cairo_create(surface);
    static IGraphics graphics(cr, 1, 1);
    return graphics;
}

bool AbstractImageCacheEntryDelegate::IsCoreTableView() const
{
    // Without a window the answer is false, and so it is for a table view in layout mode.
    const Vireo::TNWindowModel* window = GetDocWindow();
    return window && window->GetViewStyle() == Vireo::DataEntryView::kTableView
        && window->GetUserMode() != Vireo::DataEntryView::kLayoutMode;
}

int32_t AbstractImageCacheEntryDelegate::GetTileType(const StyleConverter& converter) const
{
    const int32_t gradient = converter.GetGradientType();
    // Gradient types other than 1 and 2 are reported as 0.
    return gradient == 1 || gradient == 2 ? gradient : 0;
}

bool AbstractImageCacheEntryDelegate::HasCacheableFill(const StyleConverter& converter) const
{
    const int32_t fill = converter.GetGraphicFillType();
    const int32_t gradient = converter.GetGradientType();
    // Fill types 0 and 1 qualify whatever the gradient; another fill needs gradient 1 or 2. Fill 3
    // with gradient 0 fails here and is left to HasCacheableImageSlice.
    return fill == 0 || fill == 1 || gradient == 1 || gradient == 2;
}

bool AbstractImageCacheEntryDelegate::HasCacheableImageSlice(const StyleConverter& converter) const
{
    return converter.GetGraphicFillType() == 3 && converter.GetImageSizingType() == 3;
}

bool AbstractImageCacheEntryDelegate::HasCacheableBorder(const StyleConverter& converter) const
{
    // Sides 0 top, 2 bottom, 3 left, 1 right, in that order.
    for (int side : { 0, 2, 3, 1 }) {
        // One side of type 2, 3 or 6 rules out the whole border.
        const int32_t type = converter.GetLineStyleType(side);
        if (type == 2 || type == 3 || type == 6)
            return false;
        // A side that has a line must have a positive width. Type 0 passes at any width, so a
        // border with no lines at all is cacheable.
        if (type != 0 && !(converter.Values().sides[size_t(side)].width > 0))
            return false;
    }
    return true;
}

void AbstractImageCacheEntryDelegate::GetInsets(Vireo::Coord& top, Vireo::Coord& right, Vireo::Coord& bottom,
    Vireo::Coord& left) const
{
    const CSSBlockView* block = GetComponentView();
    const RenderStyle* style = block ? block->GetStyle() : nullptr;
    // The four outputs are left untouched without a style, so the caller must set them beforehand.
    if (!style)
        return;
    CSSBoxRenderer renderer(MeasuringGraphics(), *style, IsCoreTableView(), false, IsInHeaderOrFooterOrNav(), false);
    GetInsetsImpl(renderer, top, right, bottom, left);
}

void AbstractImageCacheEntryDelegate::GetInsetsImpl(const CSSBoxRenderer& r, Vireo::Coord& top, Vireo::Coord& right,
    Vireo::Coord& bottom, Vireo::Coord& left) const
{
    // Each inset is the largest of the border width and the two corner radii on that edge: a
    // border of 2 with radii 8 and 5 gives 8. Left and right use radius widths, top and bottom use
    // radius heights.
    left = std::max({ double(r.BorderLeftWidth()), r.TopLeftRadii().width, r.BottomLeftRadii().width });
    right = std::max({ double(r.BorderRightWidth()), r.TopRightRadii().width, r.BottomRightRadii().width });
    top = std::max({ double(r.BorderTopWidth()), r.TopLeftRadii().height, r.TopRightRadii().height });
    bottom = std::max({ double(r.BorderBottomWidth()), r.BottomLeftRadii().height, r.BottomRightRadii().height });
}
