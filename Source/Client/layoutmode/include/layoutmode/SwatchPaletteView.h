#pragma once

#include "layoutmode/ColorGridViewMac.h"

#include "AppKit/NSView.h"
#include "Trellis/TNStyle.h"

class NSMenu;
class XMenu;

namespace Vireo {
class TNLayout;
}

// The colour chooser a colour menu shows as the view of its first item: the
// layout theme's colours (in layout mode) above the fixed palette's 120.
// Subviews stack from the top. A click on a cell with a target sends the
// action; inside a menu it performs the item's command with the cell's
// index added to the item's tag (120 and up for theme colours) and closes
// the menu.
class SwatchPaletteView : public NSView, public ColorGridViewMacDelegate {
    NS_DECLARE_CLASS(SwatchPaletteView)
public:
    static constexpr CGFloat kCellSize = 14;
    static constexpr NSInteger kThemeIndexBase = 120;

    SwatchPaletteView();

    const Vireo::TNStyle::Color& color() const { return m_color; }
    void setColorPaletteColor(const Vireo::TNStyle::Color& color);
    NSObject* target() const { return m_target; }
    void setTarget(NSObject* target) { m_target = target; }
    SEL action() const { return m_action; }
    void setAction(SEL action) { m_action = action; }
    // -1 never, 1 always, 0 only in layout mode.
    int overrideThemeColors() const { return m_overrideThemeColors; }
    void setOverrideThemeColors(int value) { m_overrideThemeColors = value; }
    bool noTransparency() const { return m_noTransparency; }
    void setNoTransparency(bool value);
    bool isEnabled() const { return m_enabled; }

    bool needThemeColorsGrid() const;
    // Shows the theme grid when it is needed; re-stacks the subviews.
    void setupSubviews();
    // Marks the cell of the colour, the theme grid first; true when no
    // cell shows it.
    bool updateMarkedColor(const Vireo::TNStyle::Color& color);

    ColorGridViewMac& themeColorsGrid() const { return *m_themeGrid; }
    ColorGridViewMac& standardColorsGrid() const { return *m_standardGrid; }

    void drawRect(CGContext& context, CGRect dirtyRect) override;

    void colorGridViewLeftMouseClickedColorAtIndex(ColorGridViewMac& grid, NSInteger index) override;
    void colorGridViewRightMouseClickedColorAtIndex(ColorGridViewMac& grid, NSInteger index) override;
    Vireo::TNStyle::Color colorGridViewColorForIndex(ColorGridViewMac& grid, NSInteger index) override;

private:
    // The enabled state and transparency rule of the enclosing menu item.
    void takeMenuItemState();
    void resizeAndArrangeSubviews();
    const Vireo::TNLayout* themeLayout() const;

    Vireo::TNStyle::Color m_color = Vireo::TNStyle::kNoColor;
    NSObject* m_target = nullptr;
    SEL m_action;
    int m_overrideThemeColors = 0;
    bool m_noTransparency = false;
    bool m_enabled = true;
    NSRef<ColorGridViewMac> m_themeGrid;
    NSRef<ColorGridViewMac> m_standardGrid;
};

// Marks palettes placed in menus; the second leaves out the transparent
// colour.
class TNColorPaletteTopLevelView : public SwatchPaletteView {
    NS_DECLARE_CLASS(TNColorPaletteTopLevelView)
};

class TNColorPaletteTopLevelViewNoTransparency : public TNColorPaletteTopLevelView {
    NS_DECLARE_CLASS(TNColorPaletteTopLevelViewNoTransparency)
};

// For the update of a colour menu whose first of two items shows a
// palette: gives the palette the colour and tells whether one of its
// cells shows it.
bool ColorHandledByMacMenu(NSMenu* menu, const Vireo::TNStyle::Color& color);

// The colour menus of the table view's parts: 206 the part colour, 207 the
// alternate row colour. A palette item of the indexed group (0x8015,
// 0x8016) and the item that opens the colour dialog (50248, 50249). Null
// for any other id.
XMenu* CreateColorPaletteMenu(short menuID);
