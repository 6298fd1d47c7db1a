/*
 * Presents a view to assistive clients as an element with a role, attributes, actions and
 * children. The element stores the view's id and looks the view up on each call, so it may outlive
 * the view and then answers with nothing. Children are built on demand through
 * AccessibilityObject, and each gets this element as its parent; screenFrame climbs those parents
 * to reach the native view. Values and actions come from IAccessibleView, which a view need not
 * implement.
 */
#include "Lattice/AccessibilityWrapper.h"

#include "Lattice/AccessibilityObject.h"
#include "Lattice/IAccessibleView.h"

#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(AccessibilityWrapper, NSObject, nullptr)

namespace {

struct ViewTypeRole {
    int32_t viewType;
    const char* role;
    // A view of the type shows one thing: the views inside it are its parts.
    bool leaf;
};

// A type missing from this table gets no entry from RoleOf: its role is then AXGroup and its
// children are read, as for a type that is not a leaf.
constexpr ViewTypeRole kRoles[] = {
    { 0, "AXGroup", false },
    { 1, "AXStaticText", true },
    { 2, "AXButton", true },
    { 3, "AXTabGroup", false },
    { 4, "AXRadioButton", true },
    { 6, "AXTextField", true },
    { 7, "AXComboBox", true },
    { 8, "AXPopUpButton", true },
    { 9, "AXGroup", false },
    { 10, "AXCheckBox", true },
    { 11, "AXRadioGroup", false },
    { 12, "AXRadioButton", true },
    { 14, "AXComboBox", true },
    { 15, "AXList", false },
    { 16, "AXTable", false },
    { 25, "AXImage", true },
    { 26, "AXImage", true },
    { 28, "AXRadioButton", true },
    { 29, "AXScrollBar", true },
};

const ViewTypeRole* RoleOf(int32_t viewType)
{
    for (const ViewTypeRole& known : kRoles)
        if (known.viewType == viewType)
            return &known;
    return nullptr;
}

std::string Flag(bool on) { return on ? "1" : "0"; }

}

const char* AccessibilityWrapper::RoleForViewType(int32_t viewType)
{
    const ViewTypeRole* known = RoleOf(viewType);
    return known ? known->role : "AXGroup";
}

// One bullet for each UTF-8 character, not each byte: bytes of the form 10xxxxxx continue a
// character and are skipped. "é" is C3 A9; C3 & C0 is C0 and counts, A9 & C0 is 80 and does not,
// so the result is one bullet.
std::string AccessibilityWrapper::MaskOf(const std::string& text)
{
    std::string mask;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            mask += "\u2022";
    return mask;
}

bool AccessibilityWrapper::accessibilityIsIgnored() const
{
    const IView* view = IView::ViewByIDIfExists(m_id);
    return view && view->Automation_IsIgnored();
}

std::vector<NSObject*> AccessibilityWrapper::accessibilityChildren()
{
    std::vector<NSObject*> children;
    IView* view = IView::ViewByIDIfExists(m_id);
    const ViewTypeRole* role = view ? RoleOf(view->Automation_GetViewType()) : nullptr;
    // An ignored view's children are read in its place, whatever its type.
    if (!view || (role && role->leaf && !view->Automation_IsIgnored())) {
        // A view that is gone or shows one thing gives up the references to children it read
        // earlier.
        m_children.clear();
        return children;
    }
    // The new set is filled while the old one still holds its references, so a child present in
    // both keeps its object and wrapper. Swapping first could destroy them and hand clients a
    // different element for the same view.
    std::map<IView::ViewID, Vireo::RefCountedObjPtr<AccessibilityObject>> kept;
    for (const auto& child : view->GetChildren()) {
        if (!child->IsVisible())
            continue;
        const IView::ViewID id = child->GetViewID();
        Vireo::RefCountedObjPtr<AccessibilityObject> object = AccessibilityObject::createObject(id);
        if (!object)
            continue;
        // The wrapper is made once per object and reused by later reads.
        if (!object->getWrapper())
            object->setWrapper(NSMake<AccessibilityWrapper>(id, child->Automation_GetViewType(), this));
        if (auto* element = dynamic_cast<NSObject*>(object->getWrapper()))
            children.push_back(element);
        kept[id] = std::move(object);
    }
    // Children that were removed or hidden since the last read lose this element's reference here.
    m_children = std::move(kept);
    return children;
}

// A missing view and one without IAccessibleView both give a null cast, hence an empty list.
std::vector<std::string> AccessibilityWrapper::accessibilityActionNames() const
{
    const auto* accessible = dynamic_cast<const IAccessibleView*>(IView::ViewByIDIfExists(m_id));
    return accessible ? accessible->Automation_GetActionNames() : std::vector<std::string> {};
}

bool AccessibilityWrapper::accessibilityPerformAction(const std::string& action)
{
    // Only an action the view offers at this moment.
    const std::vector<std::string> offered = accessibilityActionNames();
    if (std::find(offered.begin(), offered.end(), action) == offered.end())
        return false;
    auto* accessible = dynamic_cast<IAccessibleView*>(IView::ViewByIDIfExists(m_id));
    return accessible && accessible->Automation_PerformAction(action);
}

bool AccessibilityWrapper::accessibilityIsAttributeSettable(const std::string& attribute) const
{
    const auto* accessible = dynamic_cast<const IAccessibleView*>(IView::ViewByIDIfExists(m_id));
    return attribute == "AXValue" && accessible && accessible->Automation_CanSetValue();
}

bool AccessibilityWrapper::accessibilitySetValueForAttribute(const std::string& value, const std::string& attribute)
{
    auto* accessible = dynamic_cast<IAccessibleView*>(IView::ViewByIDIfExists(m_id));
    // Whether the value can be set is asked again here, as a caller may not have asked
    // accessibilityIsAttributeSettable first or the answer may have changed.
    return attribute == "AXValue" && accessible && accessible->Automation_CanSetValue()
        && accessible->Automation_SetValueFromUTF8String(value);
}

// Finds the view's rectangle on the screen; false, with `frame` untouched, when the view is gone
// or its tree is in no window.
bool AccessibilityWrapper::screenFrame(CGRect& frame) const
{
    const IView* view = IView::ViewByIDIfExists(m_id);
    // The native view of the tree's root is the parent of the root's element.
    const NSObject* parent = m_parent;
    // Steps over parent wrappers until something else is reached, which has to be an NSView for
    // the conversion to go on.
    while (const auto* element = dynamic_cast<const AccessibilityWrapper*>(parent))
        parent = element->m_parent;
    const auto* native = dynamic_cast<const NSView*>(parent);
    NSWindow* window = native ? native->window() : nullptr;
    if (!view || !window)
        return false;
    const IView* root = view;
    while (root->GetParent())
        root = root->GetParent();
    const Vireo::CoordRect r = view->ConvertRectToView(view->GetBounds(), root);
    // The view tree's y runs down. In a native view whose y runs up, the origin is the rectangle's
    // lower edge: top 10 and height 20 in a view 100 high give 100 - 10 - 20 = 70.
    const double bottom = native->isFlipped() ? r.top + r.height : native->bounds().size.height - r.top - r.height;
    const CGRect inWindow = native->convertRectToView(CGRectMake(r.left, bottom, r.width, r.height), nullptr);
    frame = inWindow;
    // Only the origin is moved to screen coordinates; the size stays as measured in the window.
    frame.origin = window->convertBaseToScreen(inWindow.origin);
    return true;
}

std::optional<std::string> AccessibilityWrapper::accessibilityAttributeValue(const std::string& attribute) const
{
    const IView* view = IView::ViewByIDIfExists(m_id);
    if (!view)
        return std::nullopt;
    if (attribute == "AXPosition" || attribute == "AXSize") {
        CGRect frame;
        if (!screenFrame(frame))
            return std::nullopt;
        const auto number = [](double v) { return std::to_string(std::lround(v)); };
        return attribute == "AXPosition" ? number(frame.origin.x) + " " + number(frame.origin.y)
                                         : number(frame.size.width) + " " + number(frame.size.height);
    }
    const auto* accessible = dynamic_cast<const IAccessibleView*>(view);
    const bool password = accessible && accessible->Automation_IsPassword();
    // A password field reads as AXTextField whatever its view type; the subrole below tells it
    // apart.
    if (attribute == "AXRole")
        return std::string(password ? "AXTextField" : RoleForViewType(view->Automation_GetViewType()));
    if (attribute == "AXSubrole")
        return password ? std::optional<std::string>("AXSecureTextField") : std::nullopt;
    if (attribute == "AXEnabled")
        return Flag(true);
    // Role, subrole and enabled are answered for plain views too; what follows needs
    // IAccessibleView.
    if (!accessible)
        return std::nullopt;
    if (attribute == "AXTitle")
        return accessible->Automation_GetMeaningfulTitleForUserAsUTF8String();
    if (attribute == "AXDescription")
        return accessible->Automation_GetAutomationDescriptionAsUTF8String();
    if (attribute == "AXIdentifier")
        return accessible->Automation_GetAutomationIdentificationAsUTF8String();
    if (attribute == "AXValue") {
        const std::string value = accessible->Automation_GetValueAsUTF8String();
        // A password's value leaves as bullets, which give away its length but not its text.
        return password ? MaskOf(value) : value;
    }
    if (attribute == "AXFocused")
        return Flag(accessible->Automation_HasFocus());
    if (attribute == "AXSelected")
        return Flag(accessible->Automation_IsSelected());
    if (attribute == "AXEditable")
        return Flag(!accessible->Automation_IsReadOnly());
    return std::nullopt;
}
