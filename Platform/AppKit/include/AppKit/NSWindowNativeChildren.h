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

    static void set(NSInteger windowNumber, void* widget, Locator locator);
    static void remove(NSInteger windowNumber, void* widget);
    // The window's widgets and where each lies now; those whose host let
    // them go are forgotten.
    static std::vector<std::pair<void*, Placement>> place(NSInteger windowNumber);
    static bool has(NSInteger windowNumber, void* widget);
};
