/*
 * Hands out one shared object for each cursor name, remembers which cursor was set last and counts
 * the calls that hide it. The state is kept for the whole process.
 */
#include "AppKit/NSCursor.h"

#include <map>

NS_DEFINE_CLASS(NSCursor, NSObject, nullptr)

namespace {

NSRef<NSCursor>& Current()
{
    static NSRef<NSCursor> current;
    return current;
}

}

NSCursor* NSCursor::System(const char* name)
{
    static std::map<std::string, NSRef<NSCursor>> cursors;
    // The lookup makes an empty entry for a new name, which is filled at once. The map keeps the
    // reference, so the plain pointer returned stays valid.
    NSRef<NSCursor>& cursor = cursors[name];
    if (!cursor)
        cursor = NSRef<NSCursor>(new NSCursor(std::string(name)));
    return cursor.get();
}

NSCursor* NSCursor::arrowCursor() { return System("arrow"); }
NSCursor* NSCursor::IBeamCursor() { return System("IBeam"); }
NSCursor* NSCursor::crosshairCursor() { return System("crosshair"); }
NSCursor* NSCursor::openHandCursor() { return System("openHand"); }
NSCursor* NSCursor::closedHandCursor() { return System("closedHand"); }
NSCursor* NSCursor::pointingHandCursor() { return System("pointingHand"); }
NSCursor* NSCursor::resizeLeftRightCursor() { return System("resizeLeftRight"); }
NSCursor* NSCursor::resizeUpDownCursor() { return System("resizeUpDown"); }
NSCursor* NSCursor::dragCopyCursor() { return System("dragCopy"); }

void NSCursor::set() { Current() = NSRef<NSCursor>(this); }

NSCursor* NSCursor::currentCursor()
{
    return Current() ? Current().get() : arrowCursor();
}

namespace {

int sHideCount = 0;

}

void NSCursor::hide() { ++sHideCount; }

void NSCursor::unhide()
{
    // Hides nest, so two need two unhides; an extra unhide is ignored and the count stays at zero.
    if (sHideCount > 0)
        --sHideCount;
}

bool NSCursor::isHidden() { return sHideCount > 0; }
