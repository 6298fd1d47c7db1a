#pragma once

#include "DesignSurface/AbstractImageCacheEntryDelegate.h"

namespace Vireo {
class LayoutObject;
}
class LayoutObjectView;

// The box of a layout object's own component, as its view draws it.
class LayoutObjectImageCacheEntryDelegate : public AbstractImageCacheEntryDelegate {
public:
    LayoutObjectImageCacheEntryDelegate(const Vireo::LayoutObject& object, LayoutObjectView& view)
        : m_object(object), m_view(view) {}

    Vireo::CoordRect GetBounds() const override;
    Vireo::TNStyle::Component GetComponent() const override { return Vireo::TNStyle::kSelf; }
    CSSBlockView* GetComponentView() const override;
    CSSBlockView* GetShadowComponentView() const override;
    bool RenderAsButton() const override;
    StyleValues GetStyle(Vireo::TNStyle::Component component, Vireo::TNStyle::State state) const override;
    Vireo::TNStyle::State GetState() const override;
    bool IsInHeaderOrFooterOrNav() const override;
    Vireo::TNWindowModel* GetDocWindow() const override;
    bool IsShadowEnabled(CSSBlockView* block) const override;
    IView* GetView() const override;
    // The base insets, at least the borders of the object's blocks, grown by
    // what the fill effect takes off the box.
    void GetInsets(Vireo::Coord& top, Vireo::Coord& right, Vireo::Coord& bottom, Vireo::Coord& left) const override;

    const Vireo::LayoutObject& GetLayoutObject() const { return m_object; }
    LayoutObjectView& GetLayoutObjectView() const { return m_view; }

private:
    const Vireo::LayoutObject& m_object;
    LayoutObjectView& m_view;
};
