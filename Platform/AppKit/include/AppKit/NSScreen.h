#pragma once

#include "AppKit/NSObject.h"
#include "CoreGraphics/CGGeometry.h"

#include <vector>

// A screen. Headless, the list is configurable: tests and the presenter
// set it; by default there is one 1440 by 900 screen whose menu bar takes
// the top 22 points.
class NSScreen : public NSObject {
    NS_DECLARE_CLASS(NSScreen)
public:
    NSScreen(CGRect frame, CGRect visibleFrame, int number, int depth = 32, bool active = true, bool mirrors = false)
        : m_frame(frame), m_visible(visibleFrame), m_number(number), m_depth(depth), m_active(active), m_mirrors(mirrors)
    {
    }

    // The first screen carries the menu bar.
    static std::vector<NSRef<NSScreen>> screens();
    static void setScreens(std::vector<NSRef<NSScreen>> screens);
    static void resetScreens();
    // The screen of the key window, else the first screen; null without screens.
    static NSScreen* mainScreen();

    CGRect frame() const { return m_frame; }
    CGRect visibleFrame() const { return m_visible; }
    int screenNumber() const { return m_number; }
    int depth() const { return m_depth; }
    bool isActive() const { return m_active; }
    bool mirrorsAnotherDisplay() const { return m_mirrors; }

private:
    CGRect m_frame;
    CGRect m_visible;
    int m_number;
    int m_depth;
    bool m_active;
    bool m_mirrors;
};
