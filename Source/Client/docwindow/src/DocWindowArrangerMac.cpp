/*
 * Arranges the visible document windows: it cascades or tiles them over each screen, and brings
 * back those that a change of screens left partly or wholly outside. Arrange first groups the
 * windows by screen, then hands each group with its screen's usable area to the cascade or tile
 * method; after a screen change it passes all groups on at once. AppKit frames are flipped on the
 * way in, so the arithmetic here has y growing downwards.
 */
#include "docwindow/DocWindowArrangerMac.h"

#include "docwindow/TNDocWindow.h"
#include "docwindow/TNDocWindowCocoa.h"
#include "framework/ScreenConversions.h"

#include "AppKit/NSScreen.h"
#include "AppKit/NSWindow.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kCascadeStep = 24;
constexpr int kLeastTileWidth = 240;
constexpr int kLeastTileHeight = 61;
// The title strip that must be on a screen.
constexpr double kTitleStrip = 32;
constexpr NSUInteger kResizableMask = 8;

std::unique_ptr<DocWindowController::DocWindowArranger>& PlatformArranger()
{
    static std::unique_ptr<DocWindowController::DocWindowArranger> arranger
        = std::make_unique<DocWinControllerMac::DocWindowArrangerMac>();
    return arranger;
}

Vireo::CoordRect Flipped(const CGRect& r)
{
    return FlipScreenRect({ r.origin.x, r.origin.y, r.size.width, r.size.height });
}

Vireo::CoordRect Intersection(const Vireo::CoordRect& a, const Vireo::CoordRect& b)
{
    const double left = std::max(a.left, b.left), top = std::max(a.top, b.top);
    const double right = std::min(a.Right(), b.Right()), bottom = std::min(a.Bottom(), b.Bottom());
    if (right <= left || bottom <= top)
        return {};
    return { left, top, right - left, bottom - top };
}

Vireo::CoordRect FrameOf(NSWindow* window)
{
    const CGRect f = window->frame();
    // AppKit puts a frame's origin at its lower left corner, so origin.y plus the height is the
    // upper edge, which becomes the top once flipped.
    return { f.origin.x, FlipScreenY(float(f.origin.y + f.size.height)), f.size.width, f.size.height };
}

// The screen that holds most of the window; the main screen for none.
NSScreen* ScreenOf(NSWindow* window)
{
    const Vireo::CoordRect frame = FrameOf(window);
    NSScreen* best = nullptr;
    double most = 0;
    for (const NSRef<NSScreen>& screen : NSScreen::screens()) {
        const Vireo::CoordRect part = Intersection(frame, Flipped(screen->frame()));
        // The strict comparison leaves best null when no screen overlaps the window and keeps the
        // first listed screen on a tie.
        if (part.width * part.height > most) {
            most = part.width * part.height;
            best = screen.get();
        }
    }
    return best ? best : NSScreen::mainScreen();
}

TNDocWindow* DocWindowOf(NSWindow* window)
{
    auto* cocoa = dynamic_cast<TNDocWindowCocoa*>(window);
    return cocoa ? cocoa->documentWindow() : nullptr;
}

bool IsResizable(NSWindow* window)
{
    return window->styleMask() & kResizableMask;
}

void Place(NSWindow* window, int x, int y, int width, int height)
{
    if (TNDocWindow* doc = DocWindowOf(window))
        doc->MoveResizeDocWindow({ double(x), double(y), double(width), double(height) });
}

// Rounds the edges, not the size, so rectangles that share an edge still share it: left 10.4 and
// width 20.4 give edges 10 and 31. The edges must fit in 16 bits.
Vireo::XRect Rounded(const Vireo::CoordRect& r)
{
    Vireo::XRect out;
    out.left = int16_t(std::lround(r.left));
    out.top = int16_t(std::lround(r.top));
    out.right = int16_t(std::lround(r.Right()));
    out.bottom = int16_t(std::lround(r.Bottom()));
    return out;
}

}

void DocWindowController::ArrangeDocWindows(WindowArrangement arrangement)
{
    PlatformArranger()->Arrange(arrangement);
}

void DocWindowController::ScreenParametersDidChange()
{
    ArrangeDocWindows(kScreensChanged);
}

// Holds each screen once, in the order in which its first window turns up. Hidden and miniaturized
// windows are left out, so no arrangement moves them.
std::vector<DocWinControllerMac::DocWindowArrangerMac::ScreenWindows> DocWinControllerMac::DocWindowArrangerMac::BuildScreenWindowMap()
{
    std::vector<ScreenWindows> map;
    for (NSWindow* window : NSWindow::allWindows()) {
        if (!DocWindowOf(window) || window->isMiniaturized() || !window->isVisible())
            continue;
        NSScreen* screen = ScreenOf(window);
        if (!screen)
            continue;
        auto at = std::find_if(map.begin(), map.end(), [screen](const ScreenWindows& s) { return s.screen == screen; });
        if (at == map.end())
            map.push_back({ screen, { window } });
        else
            at->windows.push_back(window);
    }
    return map;
}

void DocWinControllerMac::DocWindowArrangerMac::Arrange(WindowArrangement arrangement) const
{
    const std::vector<ScreenWindows> map = BuildScreenWindowMap();
    if (arrangement == kScreensChanged) {
        MoveWindowsOnScreen(map);
        return;
    }
    for (const ScreenWindows& s : map) {
        const Vireo::XRect area = Rounded(Flipped(s.screen->visibleFrame()));
        if (arrangement == kCascade)
            CascadeWindows(area, s.windows);
        else if (arrangement == kSideBySide || arrangement == kStacked)
            TileWindows(arrangement, area, s.windows);
    }
}

int16_t DocWinControllerMac::DocWindowArrangerMac::GetCascadeDelta(const DocWindowController& controller) const
{
    return int16_t(float(kCascadeStep) * controller.GetUserSpaceScaleFactor());
}

Vireo::CoordPoint DocWinControllerMac::DocWindowArrangerMac::GetCascadeDeltaForMenuScreen() const
{
    // Screens here draw one unit a point.
    return { double(kCascadeStep), double(kCascadeStep) };
}

void DocWinControllerMac::DocWindowArrangerMac::MoveWindowsOnScreen(const std::vector<ScreenWindows>& map) const
{
    const Vireo::CoordPoint step = GetCascadeDeltaForMenuScreen();
    // Kept across the screens, since the windows moved here all go to the same one. It grows only
    // when a window is moved: the first gets no offset, the second 24 units, the third 48.
    Vireo::CoordPoint offset { 0, 0 };
    for (const ScreenWindows& s : map) {
        for (auto it = s.windows.rbegin(); it != s.windows.rend(); ++it) {
            TNDocWindow* doc = DocWindowOf(*it);
            auto* controller = doc ? doc->GetWindowController() : nullptr;
            if (!controller || IsWindowRectCompletelyOnScreen(controller->GetFrame()))
                continue;
            controller->ConfineWindowToMenuScreen(offset);
            offset.x += step.x;
            offset.y += step.y;
        }
    }
}

void DocWinControllerMac::DocWindowArrangerMac::TileWindows(WindowArrangement arrangement, const Vireo::XRect& area,
    const std::vector<NSWindow*>& windows) const
{
    std::vector<NSWindow*> resizable;
    std::copy_if(windows.begin(), windows.end(), std::back_inserter(resizable), IsResizable);
    const int n = int(resizable.size());
    if (n == 0)
        return;
    // The whole root s never exceeds n / s. Stacked takes s as its number of columns, side by side
    // the larger n / s: eight windows make two columns of four, or four columns of two.
    const int s = int(std::floor(std::sqrt(double(n))));
    const int columns = arrangement == kStacked ? s : n / s;
    const int width = area.right - area.left;
    const int columnWidth = std::max(width / columns, kLeastTileWidth);
    // The step that makes the last column end at the area's right edge. Columns held at the least
    // width overlap: three in 600 units are 240 wide and start at 0, 180 and 360.
    const int across = columns >= 2 ? (width - columnWidth) / (columns - 1) : 0;
    int left = n;
    size_t next = 0;
    for (int i = 0; left > 0 && i < columns; ++i) {
        // Shares the windows left among the columns left, so a surplus goes to the later ones:
        // seven windows in three columns give 2, 2 and 3.
        const int k = left / (columns - i);
        const int height = area.bottom - area.top;
        const int rowHeight = std::max(k ? height / k : height, kLeastTileHeight);
        const int down = k >= 2 ? (height - rowHeight) / (k - 1) : 0;
        for (int j = 0; j < k && next < resizable.size(); ++j)
            Place(resizable[next++], area.left + i * across, area.top + j * down, columnWidth, rowHeight);
        left -= k;
    }
}

void DocWinControllerMac::DocWindowArrangerMac::CascadeWindows(const Vireo::XRect& area, const std::vector<NSWindow*>& windows) const
{
    if (windows.empty())
        return;
    TNDocWindow* last = DocWindowOf(windows.back());
    const int d = last && last->GetWindowController() ? GetCascadeDelta(*last->GetWindowController()) : kCascadeStep;
    if (d <= 0)
        return;
    const int width = area.right - area.left, height = area.bottom - area.top;
    const int leastWidth = std::max(2 * width / 3, kLeastTileWidth);
    const int leastHeight = std::max(2 * height / 3, kLeastTileHeight);
    const int n = int(windows.size());
    // The steps taken before the cascade starts again at the corner, limited so that windows keep
    // two thirds of the area or the least tile size. In 1200 by 800 with a step of 24, twenty
    // windows get min(16, 11, 19) = 11 steps and a size of 936 by 536.
    const int m = std::max(0, std::min({ (width - leastWidth) / d, (height - leastHeight) / d, n - 1 }));
    const int w = width - m * d, h = height - m * d;
    int p = 0;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!IsResizable(*it))
            continue;
        Place(*it, area.left + p * d, area.top + p * d, w, h);
        p = p == m ? 0 : p + 1;
    }
}

// Gives the bounding box of the parts that lie on screens, so a rectangle across two adjoining
// screens comes back whole: 100 units on one and 300 on the next make 400.
Vireo::CoordRect DocWinControllerMac::IntersectRectWithAllScreens(const Vireo::CoordRect& rect)
{
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const NSRef<NSScreen>& screen : NSScreen::screens()) {
        const Vireo::CoordRect part = Intersection(rect, Flipped(screen->visibleFrame()));
        if (part.IsEmpty())
            continue;
        left = any ? std::min(left, part.left) : part.left;
        top = any ? std::min(top, part.top) : part.top;
        right = any ? std::max(right, part.Right()) : part.Right();
        bottom = any ? std::max(bottom, part.Bottom()) : part.Bottom();
        any = true;
    }
    return any ? Vireo::CoordRect { left, top, right - left, bottom - top } : Vireo::CoordRect {};
}

bool DocWinControllerMac::IsWindowRectCompletelyOnScreen(const Vireo::CoordRect& rect)
{
    const Vireo::CoordRect on = IntersectRectWithAllScreens(rect);
    return on.width == rect.width && on.height == rect.height;
}

// Looks at the top strip only: its full height and more than half its width must show, so a window
// 800 wide needs over 400 units. The lower part may hang off the screen.
bool DocWinControllerMac::IsWindowRectMostlyOnScreen(const Vireo::CoordRect& rect)
{
    const Vireo::CoordRect strip { rect.left, rect.top, rect.width, kTitleStrip };
    const Vireo::CoordRect on = IntersectRectWithAllScreens(strip);
    return on.height == kTitleStrip && on.width > rect.width / 2;
}

void DocWinControllerMac::ConfineWindowRectToMenuScreen(Vireo::CoordRect& rect)
{
    const std::vector<NSRef<NSScreen>> screens = NSScreen::screens();
    if (screens.empty())
        return;
    // The first screen AppKit lists is the one with the menu bar. The size is only ever reduced,
    // to fit its visible area; with no screens the rectangle stays as it was.
    const Vireo::CoordRect visible = Flipped(screens.front()->visibleFrame());
    rect.left = visible.left;
    rect.top = visible.top;
    rect.width = std::min(rect.width, visible.width);
    rect.height = std::min(rect.height, visible.height);
}

void DocWinControllerMac::ConfineWindowToMenuScreen(const Vireo::CoordPoint& offset)
{
    Vireo::CoordRect frame = GetFrame();
    ConfineWindowRectToMenuScreen(frame);
    // Added after the confining, which puts left and top at the corner and would wipe out an
    // earlier offset.
    frame.left += offset.x;
    frame.top += offset.y;
    SetWindowBounds(Rounded(frame), false);
}

// Tests frame alone. When too little of its title strip shows, both rectangles get the same
// confined position and size; otherwise neither changes.
void DocWinControllerMac::EnsureWindowRectsAreOnScreen(Vireo::XRect& frame, Vireo::XRect& userState) const
{
    Vireo::CoordRect rect { double(frame.left), double(frame.top), double(frame.right - frame.left), double(frame.bottom - frame.top) };
    if (IsWindowRectMostlyOnScreen(rect))
        return;
    ConfineWindowRectToMenuScreen(rect);
    frame = Rounded(rect);
    userState = frame;
}
