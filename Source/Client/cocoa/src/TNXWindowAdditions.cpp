/*
 * Helpers for windows: keyboard access and full-screen checks, content rectangles, and placing a
 * window beside a given rectangle. Placement tries the right side first and then the left, and
 * leaves the last adjustment to RepositionWholeWindowToScreen.
 */
#include "cocoa/TNXWindowAdditions.h"

#include "cocoa/ScreenGeometry.h"

#include "AppKit/NSScreen.h"
#include "AppKit/NSUserDefaults.h"
#include "AppKit/NSWindow.h"

#include <algorithm>

namespace {

constexpr double kGap = 20;

// The width and area the two rectangles share (0 when apart).
double SharedWidth(CGRect a, CGRect b) { return std::max(0.0, std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX())); }
double SharedHeight(CGRect a, CGRect b) { return std::max(0.0, std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY())); }

// The screen holding most of the rectangle; null when none does.
NSScreen* ScreenOf(CGRect rect)
{
    NSScreen* best = nullptr;
    // Starting at 0 with a strict comparison rules out screens that only touch the rectangle. On a
    // tie the first screen wins.
    double bestArea = 0;
    for (const auto& screen : NSScreen::screens()) {
        double area = SharedWidth(rect, screen->frame()) * SharedHeight(rect, screen->frame());
        if (area > bestArea) {
            best = screen.get();
            bestArea = area;
        }
    }
    return best;
}

}

bool isFullKeyboardAccessEnabled()
{
    // Tests a single bit, so 2 and 3 count as enabled while 0 and 1 do not.
    return (NSUserDefaults::standardUserDefaults().integerForKey("AppleKeyboardUIMode") & 2) != 0;
}

bool isFullScreen(const NSWindow& window) { return (window.styleMask() & NSWindowStyleMaskFullScreen) != 0; }

void positionFrameToRightOfScreenRect(NSWindow& window, CGRect rect)
{
    CGRect frame = window.frame();
    frame.origin.x = rect.maxX() + kGap;
    // The origin is the lower left corner, so this puts the window's top level with the
    // rectangle's bottom.
    frame.origin.y = rect.origin.y - frame.size.height;
    if (NSScreen* screen = ScreenOf(window.frame())) {
        CGRect visible = screen->visibleFrame();
        // Goes to the left when the right side lacks room. With a rectangle from 1500 to 1800, a
        // window 300 wide and a visible area ending at 1920, the right side starts at 1820 and
        // only 100 fits, so x becomes 1500 - 20 - 300 = 1180.
        if (SharedHeight(frame, visible) <= 0 || SharedWidth(frame, visible) < frame.size.width)
            frame.origin.x = rect.origin.x - kGap - frame.size.width;
    }
    window.setFrame(frame);
    RepositionWholeWindowToScreen(window);
}

// The whole frame serves as the content rectangle here, and setContentRect matches that. A null
// window gives an empty rectangle.
CGRect contentRect(const NSWindow* window) { return window ? window->frame() : CGRect {}; }

void setContentRect(NSWindow& window, CGRect rect) { window.setFrame(rect); }
