#pragma once

#include "LayoutObjectImageCacheEntryDelegate.h"

class TabLayoutObjectView;
class TabPanelLayoutObjectView;

// The cached image of a tab control is its active panel's box: the tabs
// and the top of the body above the stretched middle, the bottom below it,
// and the full width stretched.
class TabImageCacheEntryDelegate : public LayoutObjectImageCacheEntryDelegate {
public:
    TabImageCacheEntryDelegate(const Vireo::LayoutObject& object, TabLayoutObjectView& view);

    CSSBlockView* GetComponentView() const override;
    StyleValues GetStyle(Vireo::TNStyle::Component component, Vireo::TNStyle::State state) const override;
    Vireo::TNStyle::State GetState() const override;
    int32_t GetTileType(const StyleConverter&) const override { return 1; }
    void GetInsets(Vireo::Coord& top, Vireo::Coord& right, Vireo::Coord& bottom, Vireo::Coord& left) const override;
    bool HasCacheableFill(const StyleConverter& converter) const override;
    bool HasCacheableImageSlice(const StyleConverter&) const override { return false; }

private:
    TabPanelLayoutObjectView* ActivePanel() const;

    TabLayoutObjectView& m_tab;
};
