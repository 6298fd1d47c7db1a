#pragma once

#include "AppKit/NSObject.h"
#include "CoreGraphics/CGGeometry.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* NSAccessibilityFocusedUIElementChangedNotification = "AXFocusedUIElementChanged";
inline constexpr const char* NSAccessibilityValueChangedNotification = "AXValueChanged";
inline constexpr const char* NSAccessibilitySelectedChildrenChangedNotification = "AXSelectedChildrenChanged";
inline constexpr const char* NSAccessibilityLayoutChangedNotification = "AXLayoutChanged";

// What an element of the user interface answers assistive applications.
// There is no desktop accessibility bus here: elements are asked directly.
class NSAccessibilityElement {
public:
    virtual bool accessibilityIsIgnored() const = 0;
    // Ignored ones included; NSAccessibilityUnignoredChildren filters them.
    virtual std::vector<NSObject*> accessibilityChildren() = 0;
    // The deepest element under the point, in screen coordinates.
    virtual NSObject* accessibilityHitTest(CGPoint screenPoint) = 0;
    // What the element says of itself under an attribute ("AXRole",
    // "AXTitle", "AXDescription", "AXValue", "AXFocused"...); nothing when
    // it has no answer.
    virtual std::optional<std::string> accessibilityAttributeValue(const std::string&) const { return std::nullopt; }
    // The actions it takes now ("AXPress", "AXConfirm"), and doing one:
    // false when it was not done.
    virtual std::vector<std::string> accessibilityActionNames() const { return {}; }
    virtual bool accessibilityPerformAction(const std::string&) { return false; }
    // Whether an attribute ("AXValue") may be set now, and setting it:
    // false when it was refused.
    virtual bool accessibilityIsAttributeSettable(const std::string&) const { return false; }
    virtual bool accessibilitySetValueForAttribute(const std::string&, const std::string&) { return false; }

protected:
    ~NSAccessibilityElement() = default;
};

// The children with each ignored one replaced by its own unignored
// children; objects that are no elements are left out.
std::vector<NSObject*> NSAccessibilityUnignoredChildren(const std::vector<NSObject*>& children);

// Tells the listener (a desktop bridge, or a test) of a notice about an element.
using NSAccessibilityListener = std::function<void(NSObject* element, const std::string& notification)>;
void NSAccessibilitySetListener(NSAccessibilityListener listener);
void NSAccessibilityPostNotification(NSObject* element, const std::string& notification);
