/*
 * Flattens accessibility trees so that ignored elements are replaced by their nearest unignored
 * descendants, and passes notifications to a single listener, if one is set.
 */
#include "AppKit/NSAccessibility.h"

namespace {

NSAccessibilityListener& Listener()
{
    static NSAccessibilityListener listener;
    return listener;
}

// Depth first, so the order of the children is kept. Below an unignored element nothing is
// searched; objects that are not accessibility elements are dropped with their subtrees.
void AddUnignored(NSObject* child, std::vector<NSObject*>& out, int depth)
{
    auto* element = dynamic_cast<NSAccessibilityElement*>(child);
    if (!element)
        return;
    if (!element->accessibilityIsIgnored()) {
        out.push_back(child);
        return;
    }
    // A tree that comes back on itself ends somewhere.
    if (depth > 64)
        return;
    for (NSObject* grandchild : element->accessibilityChildren())
        AddUnignored(grandchild, out, depth + 1);
}

}

std::vector<NSObject*> NSAccessibilityUnignoredChildren(const std::vector<NSObject*>& children)
{
    std::vector<NSObject*> unignored;
    for (NSObject* child : children)
        AddUnignored(child, unignored, 0);
    return unignored;
}

void NSAccessibilitySetListener(NSAccessibilityListener listener)
{
    Listener() = std::move(listener);
}

void NSAccessibilityPostNotification(NSObject* element, const std::string& notification)
{
    if (Listener() && element)
        Listener()(element, notification);
}
