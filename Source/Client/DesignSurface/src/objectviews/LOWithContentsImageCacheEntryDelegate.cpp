/*
 * Decides whether an object drawn as a box plus a contents component can be cached as one picture.
 * The fill and border tests look at both styles, and one unsuitable style rules the picture out.
 */
#include "LOWithContentsImageCacheEntryDelegate.h"

#include "DesignSurface/StyleConverter.h"

LOWithContentsImageCacheEntryDelegate::LOWithContentsImageCacheEntryDelegate(const Vireo::LayoutObject& object,
    LayoutObjectView& view)
    : LayoutObjectImageCacheEntryDelegate(object, view)
{
    // Built once, for the state at construction, so a later change of state is not reflected here.
    // The cache tests below read it next to the box's converter.
    m_contents = std::make_unique<StyleConverter>(GetBounds(), GetStyle(Vireo::TNStyle::kContents, GetState()));
}

LOWithContentsImageCacheEntryDelegate::~LOWithContentsImageCacheEntryDelegate() = default;

bool LOWithContentsImageCacheEntryDelegate::HasBasicFill(const StyleConverter& c) const
{
    const int32_t fill = c.GetGraphicFillType();
    return fill == 0 || fill == 1;
}

bool LOWithContentsImageCacheEntryDelegate::HasGradientFill(const StyleConverter& c) const
{
    return c.GetGraphicFillType() == 2 && c.GetGradientType() == 1;
}

bool LOWithContentsImageCacheEntryDelegate::HasBasicFill(const StyleConverter& box, const StyleConverter& contents) const
{
    return HasBasicFill(box) && HasBasicFill(contents);
}

bool LOWithContentsImageCacheEntryDelegate::HasGradientFill(const StyleConverter& box,
    const StyleConverter& contents) const
{
    // Accepts basic with gradient, gradient with basic and gradient with gradient. Basic with
    // basic is left to HasBasicFill, so HasCacheableFill takes all four pairs by asking both.
    return (HasBasicFill(box) && HasGradientFill(contents))
        || (HasGradientFill(box) && (HasBasicFill(contents) || HasGradientFill(contents)));
}

bool LOWithContentsImageCacheEntryDelegate::HasCacheableFill(const StyleConverter& converter) const
{
    return HasBasicFill(converter, *m_contents) || HasGradientFill(converter, *m_contents);
}

bool LOWithContentsImageCacheEntryDelegate::HasCacheableBorder(const StyleConverter& converter) const
{
    return LayoutObjectImageCacheEntryDelegate::HasCacheableBorder(converter)
        && LayoutObjectImageCacheEntryDelegate::HasCacheableBorder(*m_contents);
}
