/*
 * Picks the presenter from three strings: a setting of exactly gtk or headless wins, otherwise
 * either display name being present selects Gtk.
 */
#include "AppKitGtk/PresenterChoice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// getenv gives null for an unset variable; an empty one counts the same, so an empty DISPLAY does
// not select Gtk.
bool Set(const char* value) { return value && *value; }

}

PresenterKind PRESENTER_Choose(const char* setting, const char* x11Display, const char* waylandDisplay)
{
    if (Set(setting)) {
        if (std::strcmp(setting, "gtk") == 0)
            return PresenterKind::Gtk;
        if (std::strcmp(setting, "headless") == 0)
            return PresenterKind::Headless;
        std::fprintf(stderr, "TN_PRESENTER: \"%s\" is neither gtk nor headless; the display decides\n", setting);
    }
    return Set(x11Display) || Set(waylandDisplay) ? PresenterKind::Gtk : PresenterKind::Headless;
}

PresenterKind PRESENTER_ChooseFromEnvironment()
{
    return PRESENTER_Choose(std::getenv("TN_PRESENTER"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
}
