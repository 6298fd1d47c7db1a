#pragma once

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/StyleValues.h"

#include <string>

class IGraphics;
class LayoutObjectView;
class SVGImage;

namespace Vireo {
class FieldLayoutObject;
}

// The block view of a field's icon: its box like any block, then the
// field's icon (the arrow of lists and pop-up menus, the calendar, the marks
// of check boxes and radio buttons) drawn from its SVG image in the icon
// colour. The icon type comes from the icon style; the classic look adds
// the classic separator and outlines.
class IconBlockView : public CSSBlockView {
public:
    enum IconType : int32_t {
        kNoIcon = 0, kUpArrow = 1, kDropDownArrow = 2, kCalendarIcon = 3, kClassicMark = 4, kClassicMarkToo = 5,
        kModernCheck = 6, kModernX = 7
    };

    IconBlockView() = default;

    // The owner is the host when it is a layout object view.
    void InitIcon(IBlockHostView* host, Component component, const Vireo::CoordRect& rect,
        IBlockViewDelegate* delegate, LayoutObjectView* owner = nullptr);
    LayoutObjectView* GetOwner() const { return m_owner; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;

    // The resolved icon style of an object's icon component in a state: its
    // type (0 to 7) and whether it takes the classic look.
    struct IconStyle {
        int32_t type = kNoIcon;
        bool defaultAppearance = true;
        // The width the style gives the icon's box; 0 for none.
        Vireo::Coord width = 0;
        // The box and the icon colour of the component.
        StyleValues values;
    };
    static IconStyle ResolveIconStyle(const LayoutObjectView& owner, State state);

    // Where DrawArrow and DrawCalendar put their image.
    static Vireo::CoordRect ArrowRect(const Vireo::CoordRect& rect, Vireo::Coord lineHeight, bool square);
    static Vireo::CoordRect CalendarRect(const Vireo::CoordRect& rect, Vireo::Coord lineHeight, bool defaultAppearance);

    static void DrawArrow(IGraphics& graphics, const IconStyle& style, const Vireo::CoordRect& rect,
        Vireo::Coord lineHeight, bool dropDown, bool square, const igColor* color);
    static void DrawCalendar(IGraphics& graphics, const IconStyle& style, const Vireo::CoordRect& rect,
        Vireo::Coord lineHeight, const igColor* color);
    // The marks of checked options; unchecked ones draw nothing.
    static void DrawModernCheckbox(IGraphics& graphics, bool checked, const Vireo::CoordRect& rect,
        const IconStyle& style, const igColor* color);
    static void DrawCheckmark(IGraphics& graphics, bool checked, const Vireo::CoordRect& rect, const IconStyle& style,
        const igColor* color);
    static void DrawCheckboxRadio(IGraphics& graphics, bool checked, bool checkBoxes, const Vireo::CoordRect& rect,
        const IconStyle& style, const igColor& color);

    // One option item's mark in the option view's coordinates: the box (its
    // own style, or the classic outline) and the mark while checked. The
    // state bits are those of OptionItemController.
    static void DrawOptionMark(IGraphics& graphics, const LayoutObjectView& owner, const Vireo::CoordRect& rect,
        uint8_t itemState);

    // Parsed once per text and kept for the process; a text that does not
    // parse is remembered as no image.
    static const SVGImage* GetSVGImage(const std::string& svg);
    // Without a colour the icon takes the style's icon colour or gradient.
    static void DrawSVGIcon(IGraphics& graphics, const std::string& svg, const Vireo::CoordRect& rect,
        const IconStyle* style, const igColor* color);
    static void DrawSVGIcon(IGraphics& graphics, const std::string& svg, const Vireo::CoordRect& rect,
        const igColor& color)
    {
        DrawSVGIcon(graphics, svg, rect, nullptr, &color);
    }

    // The colour the icon is drawn in when one overrides the style's.
    static bool GetOverrideColor(const LayoutObjectView& owner, const IBlockHostView& host, Component component,
        const IconStyle& icon, const StyleValues& field, const StyleValues& border, igColor& color);

protected:
    ~IconBlockView() override = default;

private:
    // Draws the classic separator and outlines; false when the icon must
    // not be drawn.
    bool RenderClassicBordersIfNeeded(IGraphics& graphics, const Vireo::CoordRect& rect,
        const Vireo::FieldLayoutObject& field, const IconStyle& icon, const StyleValues& fieldStyle,
        const StyleValues& border) const;

    LayoutObjectView* m_owner = nullptr;
};
