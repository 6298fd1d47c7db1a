/*
 * Converts between Cocoa's screen coordinates, which start at the bottom left, and coordinates
 * that start at the top left. Both directions use the same flip against the height of the menu
 * bar's screen.
 */
#include "framework/ScreenConversions.h"

#include "framework/CocoaBridge.h"

#include "AppKit/NSScreen.h"

namespace {

float MenuScreenHeight()
{
    return float(CocoaScreenWithMenuBarFrame().size.height);
}

Vireo::CoordRect FlipCocoa(CGRect r)
{
    return FlipScreenRect({ r.origin.x, r.origin.y, r.size.width, r.size.height });
}

}

float FlipScreenY(const float& y)
{
    return MenuScreenHeight() - y;
}

Vireo::CoordRect FlipScreenRect(const Vireo::CoordRect& r)
{
    float h = MenuScreenHeight();
    // On a screen 1000 high, a top of 100 and height of 200 give 700; flipping again gives 100.
    return { r.left, double(h - float(r.top) - float(r.height)), r.width, r.height };
}

Vireo::CoordRect GetMainScreenFrame()
{
    NSScreen* main = NSScreen::mainScreen();
    return main ? FlipCocoa(main->frame()) : Vireo::CoordRect {};
}

Vireo::CoordRect GetMenuScreenVisibleFrame()
{
    std::vector<NSRef<NSScreen>> screens = NSScreen::screens();
    // The first screen holds the menu bar, whereas mainScreen is the one with the key window.
    return screens.empty() ? Vireo::CoordRect {} : FlipCocoa(screens.front()->visibleFrame());
}

CGPoint MakeCGPoint(const Vireo::XPoint& p)
{
    return CGPointMake(p.h, p.v);
}
