#pragma once

#include "LOWithContentsImageCacheEntryDelegate.h"

class PopoverLayoutObjectView;

// The cached image of a popover stretches along the side its arrow leaves
// from: across for an arrow on top or below, down for one at a side.
class PopoverImageCacheEntryDelegate : public LOWithContentsImageCacheEntryDelegate {
public:
    PopoverImageCacheEntryDelegate(const Vireo::LayoutObject& object, PopoverLayoutObjectView& view);

    CSSBlockView* GetShadowComponentView() const override;
    int32_t GetTileType(const StyleConverter& converter) const override;
    using LOWithContentsImageCacheEntryDelegate::HasGradientFill;
    bool HasGradientFill(const StyleConverter& converter) const override;
    void GetInsets(Vireo::Coord& top, Vireo::Coord& right, Vireo::Coord& bottom, Vireo::Coord& left) const override;
    bool AllowMultiPassRendering() const override;

private:
    bool ArrowOnTopOrBottom() const;

    PopoverLayoutObjectView& m_popover;
};
