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
// hooks; without them nothing is shown.
class NativeWidgetHosting {
public:
    using Frame = std::function<std::optional<Vireo::CoordRect>(IView& host)>;
    struct Hooks {
        std::function<void(void* widget, IView& host, Frame frame)> host;
        std::function<void(void* widget, const IView& host)> unhost;
    };
    static Hooks& Installed();

    static void Host(void* widget, IView& host, Frame frame);
    // Nothing when another view hosts the widget now.
    static void Unhost(void* widget, const IView& host);
};
