#pragma once

#include "DesignSurface/AbstractImageCacheEntryDelegate.h"

class PortalRowView;

// The box of a portal row in the row style of its look: plain, alternate or
// active, normal, hovered or pressed. The row has no block views of its own.
class PortalRowViewImageCacheEntryDelegate : public AbstractImageCacheEntryDelegate {
public:
    explicit PortalRowViewImageCacheEntryDelegate(PortalRowView& row) : m_row(row) {}

    Vireo::CoordRect GetBounds() const override;
    Vireo::TNStyle::Component GetComponent() const override;
    CSSBlockView* GetComponentView() const override { return nullptr; }
    CSSBlockView* GetShadowComponentView() const override { return nullptr; }
    bool RenderAsButton() const override { return false; }
    StyleValues GetStyle(Vireo::TNStyle::Component component, Vireo::TNStyle::State state) const override;
    Vireo::TNStyle::State GetState() const override;
    bool IsInHeaderOrFooterOrNav() const override;
    Vireo::TNWindowModel* GetDocWindow() const override;
    bool IsShadowEnabled(CSSBlockView*) const override { return false; }
    IView* GetView() const override;
    // From the row's render style, as the row draws its box.
    void GetInsets(Vireo::Coord& top, Vireo::Coord& right, Vireo::Coord& bottom, Vireo::Coord& left) const override;

private:
    PortalRowView& m_row;
};
