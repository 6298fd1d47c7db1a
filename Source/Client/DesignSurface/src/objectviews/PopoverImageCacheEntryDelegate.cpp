/*
 * Tells the image cache how a popover's picture may be tiled, which insets to keep and whether
 * several passes are allowed. The popover's last edge sets the axis: edges 1 and 3 give top and
 * bottom insets, other values left and right. Fill and shadow come from the style converter and
 * the popover's component views.
 */
#include "PopoverImageCacheEntryDelegate.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "DesignSurface/StyleConverter.h"

#include <algorithm>

PopoverImageCacheEntryDelegate::PopoverImageCacheEntryDelegate(const Vireo::LayoutObject& object,
    PopoverLayoutObjectView& view)
    : LOWithContentsImageCacheEntryDelegate(object, view), m_popover(view)
{
}

bool PopoverImageCacheEntryDelegate::ArrowOnTopOrBottom() const
{
    const int32_t edge = m_popover.GetLastEdge();
    return edge == 1 || edge == 3;
}

CSSBlockView* PopoverImageCacheEntryDelegate::GetShadowComponentView() const
{
    return m_popover.GetContentsBlock();
}

int32_t PopoverImageCacheEntryDelegate::GetTileType(const StyleConverter& converter) const
{
    // Type 3 is the fallback when neither fill test passes, as with a gradient whose type doesn't
    // match the arrow's axis.
    if (!HasBasicFill(converter) && !HasGradientFill(converter))
        return 3;
    return ArrowOnTopOrBottom() ? 1 : 2;
}

bool PopoverImageCacheEntryDelegate::HasGradientFill(const StyleConverter& converter) const
{
    // The gradient type must be 1 for edges 1 and 3, and 2 otherwise.
    return converter.GetGraphicFillType() == 2 && converter.GetGradientType() == (ArrowOnTopOrBottom() ? 1 : 2);
}

void PopoverImageCacheEntryDelegate::GetInsets(Vireo::Coord& top, Vireo::Coord& right, Vireo::Coord& bottom,
    Vireo::Coord& left) const
{
    top = right = bottom = left = 0;
    CSSBlockView* self = m_popover.GetSelfComponent();
    CSSBlockView* contents = m_popover.GetContentsBlock();
    if (!self || !contents)
        return;
    // The part of the box that looks the same everywhere, in the view's coordinates.
    const Vireo::CoordRect a = self->ConvertRectToView(self->GetHomogeneousRect(), &m_popover);
    const Vireo::CoordRect b = contents->ConvertRectToView(contents->GetHomogeneousRect(), &m_popover);
    // The two homogeneous rectangles are intersected, so the insets cover whatever varies in
    // either block. With bounds from 0 to 100 and an overlap from 20 to 90, top is 20 and bottom
    // 10.
    const Vireo::Coord x0 = std::max(a.left, b.left), y0 = std::max(a.top, b.top);
    const Vireo::Coord x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
    const Vireo::CoordRect bounds = m_popover.GetBounds();
    if (ArrowOnTopOrBottom()) {
        top = std::max<Vireo::Coord>(y0 - bounds.top, 0);
        bottom = std::max<Vireo::Coord>(bounds.Bottom() - y1, 0);
    } else {
        left = std::max<Vireo::Coord>(x0 - bounds.left, 0);
        right = std::max<Vireo::Coord>(bounds.Right() - x1, 0);
    }
}

bool PopoverImageCacheEntryDelegate::AllowMultiPassRendering() const
{
    const CSSBlockView* self = m_popover.GetSelfComponent();
    // Multiple passes are refused only when the popover's own component has a shadow view.
    return !self || !self->GetShadowView();
}
