#pragma once

#include "DesignSurface/CSSBlockView.h"

#include <string>

class IGraphics;
class LayoutObjectView;
class SVGImage;

// The block view of a field's icon: its box like any block, then the
// field's icon (the arrow of lists and pop-up menus, the calendar) drawn
// from its SVG image in the icon colour.
class IconBlockView : public CSSBlockView {
public:
    IconBlockView() = default;

    void InitIcon(IBlockHostView* host, Component component, const Vireo::CoordRect& rect,
        IBlockViewDelegate* delegate);
    LayoutObjectView* GetOwner() const { return m_owner; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;

    // Parsed once per text and kept for the process; a text that does not
    // parse is remembered as no image.
    static const SVGImage* GetSVGImage(const std::string& svg);
    static void DrawSVGIcon(IGraphics& graphics, const std::string& svg, const Vireo::CoordRect& rect,
        const igColor& color);

protected:
    ~IconBlockView() override = default;

private:
    LayoutObjectView* m_owner = nullptr;
};
