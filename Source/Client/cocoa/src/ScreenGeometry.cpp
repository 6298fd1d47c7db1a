/*
 * Answers questions about screens and keeps windows on them. AppKit rectangles count y upwards,
 * while XRect counts it downwards in 16-bit values, so the screen queries flip them using the
 * height of the screen with the menu bar. Window placement stays in AppKit coordinates throughout.
 */
#include "cocoa/ScreenGeometry.h"

#include "AppKit/NSScreen.h"
#include "AppKit/NSWindow.h"
#include "AppKit/NSWindowFrameAutosave.h"

#include <algorithm>
#include <cstdint>

namespace {

// With h 900, a rectangle at y 100 and 200 high gets top 600 and bottom 800.
Vireo::XRect Flipped(CGRect r, double h)
{
    Vireo::XRect x;
    x.left = int16_t(int(r.origin.x));
    x.right = int16_t(int(r.origin.x + r.size.width));
    x.top = int16_t(int(h - r.origin.y - r.size.height));
    x.bottom = int16_t(int(h - r.origin.y));
    return x;
}

// Rectangles that are apart or only touch give 0, so two negative sides can't multiply into a
// positive area.
long Overlap(const Vireo::XRect& a, const Vireo::XRect& b)
{
    long w = long(std::min(a.right, b.right)) - std::max(a.left, b.left);
    long h = long(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

CGRect Intersection(CGRect a, CGRect b)
{
    double x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
    double y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0)
        return {};
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

}

CGRect GetBoundsForScreenWithMenuBar()
{
    std::vector<NSRef<NSScreen>> screens = NSScreen::screens();
    if (!screens.empty())
        return screens.front()->frame();
    NSScreen* main = NSScreen::mainScreen();
    return main ? main->frame() : CGRect {};
}

bool Get_ScreenDepthBoundsAndWinBounds(const NSScreen& screen, Vireo::XRect& screenBounds, Vireo::XRect& usableBounds,
    short& depth)
{
    double h = GetBoundsForScreenWithMenuBar().size.height;
    screenBounds = Flipped(screen.frame(), h);
    CGRect v = screen.visibleFrame();
    int height = screenBounds.bottom - screenBounds.top;
    usableBounds.left = int16_t(int(v.origin.x));
    usableBounds.right = int16_t(int(v.origin.x + v.size.width));
    usableBounds.top = int16_t(height - int(v.origin.y + v.size.height));
    usableBounds.bottom = int16_t(height - int(v.origin.y));
    // A depth other than 8, 16 or 32 is reported as 0.
    depth = short(screen.depth() == 32 || screen.depth() == 16 || screen.depth() == 8 ? screen.depth() : 0);
    return &screen == NSScreen::mainScreen();
}

bool Get_GDeviceInfo(const Vireo::XRect& rect, Vireo::XRect& screenBounds, Vireo::XRect& usableBounds, short& depth,
    bool& isMain)
{
    // These values stand when no screen is found at all; the two bounds are then left untouched.
    depth = 1;
    isMain = false;
    double h = GetBoundsForScreenWithMenuBar().size.height;
    const NSScreen* chosen = nullptr;
    long best = 0;
    for (const NSRef<NSScreen>& s : NSScreen::screens()) {
        if (!s->isActive() || s->mirrorsAnotherDisplay())
            continue;
        long area = Overlap(Flipped(s->frame(), h), rect);
        // The first screen wins a tie. A rectangle that overlaps no screen leaves chosen null, and
        // the main screen is used.
        if (area > best) {
            best = area;
            chosen = s.get();
        }
    }
    if (!chosen)
        chosen = NSScreen::mainScreen();
    if (!chosen)
        return isMain;
    isMain = Get_ScreenDepthBoundsAndWinBounds(*chosen, screenBounds, usableBounds, depth);
    return isMain;
}

void Get_UseableDesktopBounds(Vireo::XRect& usableBounds, bool includeDockArea)
{
    NSScreen* main = NSScreen::mainScreen();
    if (!main)
        return;
    Vireo::XRect screen;
    short depth = 0;
    Get_ScreenDepthBoundsAndWinBounds(*main, screen, usableBounds, depth);
    if (!includeDockArea)
        return;
    // Widens the area to the screen's edges at the left, right and bottom, where the Dock can be.
    // The top is left alone, so the menu bar stays excluded.
    usableBounds.left = std::min(usableBounds.left, screen.left);
    usableBounds.right = std::max(usableBounds.right, screen.right);
    usableBounds.bottom = std::max(usableBounds.bottom, screen.bottom);
}

void RepositionWholeWindowToScreen(NSWindow& window)
{
    CGRect w = window.frame();
    CGRect target {};
    double best = 0;
    for (const NSRef<NSScreen>& s : NSScreen::screens()) {
        CGRect v = s->visibleFrame();
        CGRect i = Intersection(v, w);
        // A window that covers a screen's whole visible frame settles the choice at once;
        // otherwise the largest overlap wins.
        if (i == v && v.size.width > 0) {
            target = v;
            break;
        }
        double area = i.size.width * i.size.height;
        if (area > best) {
            best = area;
            target = v;
        }
    }
    if (target.size.width <= 0 || target.size.height <= 0) {
        NSWindowCenter(window);
        return;
    }
    // A side that is too long is cut to the target's length and lined up with its origin.
    if (w.size.width > target.size.width || w.size.height > target.size.height) {
        if (w.size.width > target.size.width) {
            w.size.width = target.size.width;
            w.origin.x = target.origin.x;
        }
        if (w.size.height > target.size.height) {
            w.size.height = target.size.height;
            w.origin.y = target.origin.y;
        }
        window.setFrame(w);
        return;
    }
    CGRect i = Intersection(w, target);
    float dx, dy;
    // The window's size less the overlap is the part that sticks out. With the origin inside, that
    // part is at the right or top, so the window moves back: on a target from 0 to 1000, x 900 and
    // width 300 overlap by 100, dx is -200 and x becomes 700.
    if (target.contains(w.origin)) {
        dx = -float(w.size.width - i.size.width);
        dy = -float(w.size.height - i.size.height);
    } else {
        // Each axis moves towards the target: x -50 with width 300 overlaps by 250, so dx is +50
        // and x becomes 0.
        dx = float(w.size.width - i.size.width) * (w.origin.x < target.origin.x ? 1 : -1);
        dy = float(w.size.height - i.size.height) * (w.origin.y < target.origin.y ? 1 : -1);
    }
    w.origin.x += dx;
    w.origin.y += dy;
    window.setFrame(w);
}
