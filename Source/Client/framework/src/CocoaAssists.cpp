#include "framework/CocoaAssists.h"

#include "framework/ScreenConversions.h"

#include "AppKit/NSScreen.h"
#include "AppKit/NSWindow.h"

#include <cerrno>
#include <cmath>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

// The light blue of selected text, the grey of an inactive selection and
// the window background of the default appearance.
RGBColor sPrimaryHighlight { 46517, 54741, 65535 };
RGBColor sSecondaryHighlight { 56540, 56540, 56540 };
RGBColor sWindowBackground { 60652, 60652, 60652 };

constexpr double kDoubleClickInterval = 0.5;

uint16_t Channel(double v)
{
    if (!(v > 0))
        return 0;
    if (v >= 1)
        return 65535;
    return uint16_t(v * 65535);
}

} // namespace

int GetSystemPrimaryHighlightColor(RGBColor& color)
{
    color = sPrimaryHighlight;
    return 0;
}

int GetSystemSecondaryHighlightColor(RGBColor& color)
{
    color = sSecondaryHighlight;
    return 0;
}

int GetSystemWindowBackGroundColor(RGBColor& color)
{
    color = sWindowBackground;
    return 0;
}

void AssistsSetSystemColors(RGBColor primaryHighlight, RGBColor secondaryHighlight, RGBColor windowBackground)
{
    sPrimaryHighlight = primaryHighlight;
    sSecondaryHighlight = secondaryHighlight;
    sWindowBackground = windowBackground;
}

void DeviceRGBFromNSColor(double red, double green, double blue, RGBColor& color)
{
    color = { Channel(red), Channel(green), Channel(blue) };
}

double GetSystemDoubleClickTime()
{
    return kDoubleClickInterval;
}

uint32_t XEvt::GetDblTime()
{
    return uint32_t(std::lround(GetSystemDoubleClickTime() * 60));
}

namespace {

bool Contains(CGRect outer, const Vireo::CoordRect& r)
{
    return r.left >= outer.origin.x && r.top >= outer.origin.y && r.Right() <= outer.origin.x + outer.size.width
        && r.Bottom() <= outer.origin.y + outer.size.height;
}

double IntersectionArea(CGRect a, const Vireo::CoordRect& r)
{
    Vireo::CoordRect frame { a.origin.x, a.origin.y, a.size.width, a.size.height };
    Vireo::CoordRect i = frame.Intersect(r);
    return i.width * i.height;
}

NSScreen* ScreenOfWindow(NSWindow* window)
{
    if (!window)
        return NSScreen::mainScreen();
    CGRect f = window->frame();
    Vireo::CoordRect r { f.origin.x, f.origin.y, f.size.width, f.size.height };
    NSScreen* best = nullptr;
    double bestArea = -1;
    for (const NSRef<NSScreen>& s : NSScreen::screens()) {
        double area = IntersectionArea(s->frame(), r);
        if (area > bestArea) {
            best = s.get();
            bestArea = area;
        }
    }
    return best ? best : NSScreen::mainScreen();
}

} // namespace

Vireo::CoordRect GetFrameForScreenContainingRect_Cocoa(const Vireo::CoordRect& rect)
{
    std::vector<NSRef<NSScreen>> screens = NSScreen::screens();
    if (screens.empty())
        return {};
    Vireo::CoordRect onScreen = FlipScreenRect(rect);
    NSScreen* chosen = nullptr;
    for (const NSRef<NSScreen>& s : screens) {
        if (Contains(s->frame(), onScreen)) {
            chosen = s.get();
            break;
        }
    }
    if (!chosen) {
        double best = -1;
        for (const NSRef<NSScreen>& s : screens) {
            double area = IntersectionArea(s->frame(), onScreen);
            if (area >= best) {
                best = area;
                chosen = s.get();
            }
        }
        if (best <= 0)
            chosen = screens.front().get();
    }
    CGRect v = chosen->visibleFrame();
    return FlipScreenRect({ v.origin.x, v.origin.y, v.size.width, v.size.height });
}

Vireo::XRect GetMainDeviceRect()
{
    NSScreen* main = NSScreen::mainScreen();
    if (!main)
        return {};
    CGRect v = main->visibleFrame();
    return { int16_t(v.origin.y), int16_t(v.origin.x), int16_t(v.origin.y + v.size.height),
        int16_t(v.origin.x + v.size.width) };
}

int GetNSScreenProperty(int property, NSWindow* window)
{
    NSScreen* screen = ScreenOfWindow(window);
    if (!screen)
        return 0;
    switch (property) {
    case kNSScreenDepth:
        return screen->depth() < 17 ? 16 : 32;
    case kNSScreenHeight:
        return int(screen->frame().size.height);
    case kNSScreenWidth:
        return int(screen->frame().size.width);
    default:
        return 0;
    }
}

bool LanchAppWithArgs(const std::string& path, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // The started program runs on its own; reap it when it ends.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
