/*
 * Builds a GDK cursor by trying in turn the hidden state, a system name and an image with its hot
 * spot, and ends at the desktop's default arrow when none of these gives something to show.
 */
#include "GtkCursors.h"

#include "AppKit/NSCursor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

const char* GTKCURSOR_DesktopName(const std::string& systemName)
{
    // The match is exact and minds case: "IBeam" gives "text", while "ibeam" falls through to
    // "default".
    static constexpr struct {
        const char* ours;
        const char* desktop;
    } kNames[] = {
        { "arrow", "default" },
        { "IBeam", "text" },
        { "pointingHand", "pointer" },
        { "crosshair", "crosshair" },
        { "openHand", "grab" },
        { "closedHand", "grabbing" },
        { "resizeLeftRight", "col-resize" },
        { "resizeUpDown", "row-resize" },
        { "dragCopy", "copy" },
    };
    for (const auto& name : kNames) {
        if (systemName == name.ours)
            return name.desktop;
    }
    return "default";
}

GdkCursor* GTKCURSOR_Make(GdkDisplay* display, const NSCursor& cursor, bool hidden)
{
    if (hidden)
        return gdk_cursor_new_from_name(display, "none");
    if (!cursor.systemName().empty())
        return gdk_cursor_new_from_name(display, GTKCURSOR_DesktopName(cursor.systemName()));
    NSImage* image = cursor.image();
    cairo_surface_t* surface = image ? image->surface() : nullptr;
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return gdk_cursor_new_from_name(display, "default");
    // The hot spot is counted from the image's top left, in points.
    const CGSize size = image->size();
    // The hot spot is kept on the image: with a width of 16 an x of 20 becomes 15. The inner max
    // holds the upper bound at 0 for an empty image, as std::clamp needs a low bound no greater
    // than the high one.
    const double x = std::clamp(cursor.hotSpot().x, 0.0, std::max(0.0, size.width - 1));
    const double y = std::clamp(cursor.hotSpot().y, 0.0, std::max(0.0, size.height - 1));
    return gdk_cursor_new_from_surface(display, surface, x, y);
}
