#pragma once

#include "DesignSurface/IBlockHostView.h"
#include "DesignSurface/StyleValues.h"

#include <memory>

class LayoutView;
class RenderStyle;

namespace Vireo {
struct ObjectStyle;
}

// The host of the blocks behind a layout's parts: their render styles come
// from one outside style of the layout through its theme, one cached per
// component (self and inner border) for the rect last asked for.
class LayoutBackgroundBlockHostView : public IBlockHostView {
public:
    LayoutBackgroundBlockHostView(LayoutView& layoutView, const Vireo::ObjectStyle& style);
    ~LayoutBackgroundBlockHostView() override;
    LayoutBackgroundBlockHostView(const LayoutBackgroundBlockHostView&) = delete;
    LayoutBackgroundBlockHostView& operator=(const LayoutBackgroundBlockHostView&) = delete;

    Vireo::CoordRect GetHostBounds() const override;
    State GetState() const override { return Vireo::TNStyle::kNormal; }
    void ScheduleComponentLayout(bool now, bool force) override;
    // Self and inner border only; a cached style is reused for any state.
    RenderStyle* GetWritableStyle(const Vireo::CoordRect& rect, Component component, State state) override;
    const RenderStyle* GetStyle(const Vireo::CoordRect& rect, Component component, State state) const override;
    void InstallShadowView(IView* shadow, CSSBlockView* block) override;

    void ClearStyleCache();
    // The outside style's values for a component, through the layout's theme.
    StyleValues GetValues(Component component, State state) const;

private:
    LayoutView& m_layoutView;
    const Vireo::ObjectStyle& m_style;
    std::unique_ptr<RenderStyle> m_self, m_innerBorder;
};
