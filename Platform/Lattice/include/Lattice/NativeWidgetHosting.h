#pragma once

#include "Plinth/CoordGeometry.h"

#include <functional>
#include <optional>

class IView;

// Shows a toolkit widget (a web engine's view) over a view tree at a
// rectangle of its host view, clipped to what shows of the host, moved and
// hidden with it. The frame is asked each time the window is brought up to
// date: an empty one hides the widget, none lets it go. A widget hosted
// again is taken over by the new host. The window system installs the
// hooks; without them nothing is shown. A press over the widget goes to
// the widget only where the host's filter lets it; else the views alone
// hear it.
class NativeWidgetHosting {
public:
    using Frame = std::function<std::optional<Vireo::CoordRect>(IView& host)>;
    // A press or release in the widget's coordinates (origin upper left);
    // the toolkit's modifier state as it came.
    struct Press {
        Vireo::CoordPoint location;
        int button = 1; // 1 left, 2 middle, 3 right
        bool down = true;
        int clickCount = 1;
        unsigned toolkitState = 0;
    };
    using PressFilter = std::function<bool(IView& host, const Press& press)>;
    struct Hooks {
        std::function<void(void* widget, IView& host, Frame frame, PressFilter filter)> host;
        std::function<void(void* widget, const IView& host)> unhost;
    };
    static Hooks& Installed();

    static void Host(void* widget, IView& host, Frame frame, PressFilter filter = {});
    // Nothing when another view hosts the widget now.
    static void Unhost(void* widget, const IView& host);
};
