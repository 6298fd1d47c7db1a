#pragma once

#include "DesignSurface/TNScrollBar.h"
#include "Trellis/TNStyle.h"

namespace Vireo {
class TNTheme;
}

// The bar of fields, portals and text views, drawn with the scroll-bar
// style of the object's theme, or the plain look in the theme's colours.
class TNThemedScrollBar : public TNScrollBar {
public:
    TNThemedScrollBar(LayoutObjectView* owner, Vireo::TNWindowModel* window);

    static constexpr const char* kScrollbarStyleName = "kScrollbar";

    virtual bool UsingDefaultAppearance() const { return m_defaultAppearance; }
    void SetLayoutObject(const Vireo::LayoutObject* object) override;
    // The theme's scroll-bar style (none: the plain look, unstyled).
    void SetTheme(const Vireo::TNTheme* theme);
    Vireo::Coord GetPreferredScrollerSize() const override;
    const Vireo::TNStyle& GetStyle() const { return m_style; }
    int32_t GetHoveredPart() const { return m_hovered; }

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    void DrawPart(IGraphics& graphics, int32_t part, const Vireo::CoordRect& rect) override;
    void OnMouseEnter(const IMouseEnterEvent* event) override;
    void OnMouseMove(const IMouseMoveEvent* event) override;
    void OnMouseLeave(const IMouseLeaveEvent* event) override;
    std::string DebugStr() const override { return "TNThemedScrollBar"; }

    // The border colour and width the bar continues from its owner.
    void GetParentBorderInfo(igColor& color, double& width) const;

protected:
    ~TNThemedScrollBar() override = default;

private:
    void Hover(const Vireo::CoordPoint& point);
    void DrawThemedBox(IGraphics& graphics, const Vireo::CoordRect& rect, Vireo::TNStyle::Component component,
        Vireo::TNStyle::State state, int32_t part, double borderWidth);

    Vireo::TNStyle m_style;
    bool m_defaultAppearance = true;
    int32_t m_hovered = 0;
};
