/*
 * Adjusts the tile type and insets that a layout object gives for its cached image to what a field
 * adds: active borders, an icon or a scroll bar.
 */
#include "FieldImageCacheEntryDelegate.h"

#include "DesignSurface/FieldTextView.h"
#include "DesignSurface/IconBlockView.h"
#include "Lattice/ImageCacheEntry.h"
#include "Trellis/FieldLayoutObject.h"

FieldImageCacheEntryDelegate::FieldImageCacheEntryDelegate(const Vireo::FieldLayoutObject& field, FieldTextView& view)
    : LayoutObjectImageCacheEntryDelegate(field, view), m_field(field), m_fieldView(view)
{
}

int32_t FieldImageCacheEntryDelegate::GetTileType(const StyleConverter& converter) const
{
    if (m_fieldView.DrawActiveBorders())
        return kCenterFixed;
    const int32_t base = LayoutObjectImageCacheEntryDelegate::GetTileType(converter);
    // With an icon or scroll bar a horizontal base type becomes fixed, and any other base becomes
    // vertical, so the result is never horizontal.
    if (m_field.HasIcon() || (m_field.GetFieldFlags() & kVerticalScrollBar))
        return base == kCenterHorizontal ? kCenterFixed : kCenterVertical;
    return base;
}

void FieldImageCacheEntryDelegate::GetInsets(Vireo::Coord& top, Vireo::Coord& right, Vireo::Coord& bottom,
    Vireo::Coord& left) const
{
    LayoutObjectImageCacheEntryDelegate::GetInsets(top, right, bottom, left);
    // Added to what the base class has just set: an inset of 4 and an icon 16 wide give 20.
    if (const IconBlockView* icon = m_fieldView.GetIconView())
        right += icon->GetFrame().width;
}
