#pragma once

#include "AppKit/NSObject.h"
#include "CoreGraphics/CGGeometry.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Toolkit widgets a presenter shows over a window's content (a web
// engine's view), by window number. Where one lies is asked each time the
// window is brought up to date: its frame and the part of it that shows
// (clip), in window coordinates (origin lower left of the content), and
// whether it shows; none when its host let it go. A widget lies in one
// window at a time; set again, it is taken over by the new host.
class NSWindowNativeChildren {
public:
    struct Placement {
        CGRect frame {};
        CGRect clip {};
        bool visible = false;
    };
    using Locator = std::function<std::optional<Placement>()>;
    // A button press or release over a widget, at its place in the widget
    // (origin upper left); the toolkit's modifier state as it came.
    struct Press {
        CGPoint location {};
        int button = 1; // 1 left, 2 middle, 3 right
        bool down = true;
        int clickCount = 1;
        unsigned toolkitState = 0;
    };
    // Whether the widget takes the press itself (true), or the window's
    // views alone hear it.
    using PressFilter = std::function<bool(const Press&)>;

    static void set(NSInteger windowNumber, void* widget, Locator locator, PressFilter filter = {});
    static void remove(NSInteger windowNumber, void* widget);
    // The window's widgets and where each lies now; those whose host let
    // them go are forgotten.
    static std::vector<std::pair<void*, Placement>> place(NSInteger windowNumber);
    static bool has(NSInteger windowNumber, void* widget);
    // A widget without a filter takes every press.
    static bool takesPress(void* widget, const Press& press);
    static bool filtersPresses(void* widget);
};
