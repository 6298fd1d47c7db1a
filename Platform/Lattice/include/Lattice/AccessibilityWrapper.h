#pragma once

#include "Lattice/IView.h"

#include "AppKit/NSAccessibility.h"
#include "AppKit/NSObject.h"
#include "Plinth/RefCountedObj.h"

#include <map>

class AccessibilityObject;

// The native element of a view of the tree: answers for the view by its id,
// so it outlives the view harmlessly. Its children are the elements of the
// view's visible children, made on first ask and kept while they are its
// children; a view that shows one value (a field, a button) has none.
class AccessibilityWrapper : public NSObject, public NSAccessibilityElement {
    NS_DECLARE_CLASS(AccessibilityWrapper)
public:
    // The parent (the native view of a root, or the parent's element) is not retained.
    AccessibilityWrapper(IView::ViewID id, int32_t viewType, NSObject* parent)
        : m_id(id), m_viewType(viewType), m_parent(parent)
    {
    }

    IView::ViewID viewID() const { return m_id; }
    int32_t viewType() const { return m_viewType; }
    NSObject* accessibilityParent() const { return m_parent; }

    // The role the view system's view types read as: "AXGroup" for a type
    // it does not know.
    static const char* RoleForViewType(int32_t viewType);
    // One mask character for each character of a UTF-8 text.
    static std::string MaskOf(const std::string& text);

    bool accessibilityIsIgnored() const override;
    std::vector<NSObject*> accessibilityChildren() override;
    NSObject* accessibilityHitTest(CGPoint) override { return this; }
    // "AXRole", "AXSubrole" (a password's "AXSecureTextField"), "AXTitle",
    // "AXDescription", "AXIdentifier", "AXValue", "AXFocused", "AXSelected", "AXEnabled"
    // and "AXEditable" ("1" or "0"); "AXPosition" (the lower left corner)
    // and "AXSize" as "x y" and "width height" in screen coordinates, once
    // the tree's root view is in a window; nothing once the view has gone.
    std::optional<std::string> accessibilityAttributeValue(const std::string& attribute) const override;
    std::vector<std::string> accessibilityActionNames() const override;
    bool accessibilityPerformAction(const std::string& action) override;
    // "AXValue" of a view that takes a value now; the set goes through the
    // view's own checks.
    bool accessibilityIsAttributeSettable(const std::string& attribute) const override;
    bool accessibilitySetValueForAttribute(const std::string& value, const std::string& attribute) override;
    // The view's rectangle in screen coordinates; false outside a window.
    bool screenFrame(CGRect& frame) const;

private:
    IView::ViewID m_id;
    int32_t m_viewType;
    NSObject* m_parent;
    std::map<IView::ViewID, Vireo::RefCountedObjPtr<AccessibilityObject>> m_children;
};
