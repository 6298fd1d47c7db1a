#include "AppKit/NSScreen.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSWindow.h"

#include <algorithm>

NS_DEFINE_CLASS(NSScreen, NSObject, nullptr)

namespace {

std::vector<NSRef<NSScreen>> DefaultScreens()
{
    return { NSMake<NSScreen>(CGRectMake(0, 0, 1440, 900), CGRectMake(0, 0, 1440, 878), 1) };
}

std::vector<NSRef<NSScreen>>& Screens()
{
    static std::vector<NSRef<NSScreen>> screens = DefaultScreens();
    return screens;
}

double Overlap(CGRect a, CGRect b)
{
    double w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    double h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return w > 0 && h > 0 ? w * h : 0;
}

}

std::vector<NSRef<NSScreen>> NSScreen::screens() { return Screens(); }
void NSScreen::setScreens(std::vector<NSRef<NSScreen>> screens) { Screens() = std::move(screens); }
void NSScreen::resetScreens() { Screens() = DefaultScreens(); }

NSScreen* NSScreen::mainScreen()
{
    std::vector<NSRef<NSScreen>>& all = Screens();
    if (all.empty())
        return nullptr;
    NSWindow* key = NSApp ? NSApp->keyWindow() : nullptr;
    if (key) {
        NSScreen* best = nullptr;
        double bestArea = 0;
        for (const NSRef<NSScreen>& s : all) {
            double area = Overlap(s->frame(), key->frame());
            if (area > bestArea) {
                best = s.get();
                bestArea = area;
            }
        }
        if (best)
            return best;
    }
    return all.front().get();
}
