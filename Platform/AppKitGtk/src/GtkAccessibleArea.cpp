/*
 * Answers ATK's questions about a window's drawing area from the window's own accessibility
 * elements. The area's object is the root; the objects below it are made when first asked for,
 * cached by their parent, and each retains its element. Roles, states, text and children are read
 * from the elements at each call, so what is cached is chiefly the objects' identity. Two
 * registries, of live element objects and of live areas, lead from an element back to its ATK
 * objects for notices and hit tests.
 */
#include "AppKitGtk/GtkAccessibleArea.h"

#include "AppKit/NSAccessibility.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The accessible objects made for the elements under one object, kept so
// an element answers as the same object every time.
using ElementCache = std::map<NSObject*, AtkObject*>;

// Every element object alive, and every area's, so notices find them.
std::multimap<NSObject*, AtkObject*>& LiveElements()
{
    // A multimap, since one element may have an object in more than one parent's cache. The
    // pointers hold no reference; ElementFinalize takes each entry out before its object goes.
    static std::multimap<NSObject*, AtkObject*> live;
    return live;
}

std::set<AtkObject*>& LiveAreas()
{
    // Holds no reference either: an area's object enters at init and leaves at finalize.
    static std::set<AtkObject*> live;
    return live;
}

struct ElementRole {
    const char* role;
    AtkRole atkRole;
};

// RoleOf searches this table; a new element role needs a row here, or assistive applications hear
// it as unknown.
constexpr ElementRole kRoles[] = {
    { "AXGroup", ATK_ROLE_PANEL },
    { "AXTextField", ATK_ROLE_ENTRY },
    { "AXTextArea", ATK_ROLE_TEXT },
    { "AXStaticText", ATK_ROLE_LABEL },
    { "AXButton", ATK_ROLE_PUSH_BUTTON },
    { "AXCheckBox", ATK_ROLE_CHECK_BOX },
    { "AXRadioButton", ATK_ROLE_RADIO_BUTTON },
    { "AXPopUpButton", ATK_ROLE_COMBO_BOX },
    { "AXComboBox", ATK_ROLE_COMBO_BOX },
    { "AXList", ATK_ROLE_LIST },
    { "AXTable", ATK_ROLE_TABLE },
    { "AXRow", ATK_ROLE_TABLE_ROW },
    { "AXCell", ATK_ROLE_TABLE_CELL },
    { "AXTabGroup", ATK_ROLE_PAGE_TAB_LIST },
    { "AXScrollArea", ATK_ROLE_SCROLL_PANE },
    { "AXImage", ATK_ROLE_IMAGE },
    { "AXSlider", ATK_ROLE_SLIDER },
    { "AXRadioGroup", ATK_ROLE_GROUPING },
    { "AXScrollBar", ATK_ROLE_SCROLL_BAR },
};

AtkRole RoleOf(const NSAccessibilityElement* element, AtkRole otherwise)
{
    const std::optional<std::string> role = element ? element->accessibilityAttributeValue("AXRole") : std::nullopt;
    // A concealed field: the bus hears that it holds a password.
    if (role && *role == "AXTextField" && element->accessibilityAttributeValue("AXSubrole") == "AXSecureTextField")
        return ATK_ROLE_PASSWORD_TEXT;
    if (role)
        for (const ElementRole& known : kRoles)
            if (*role == known.role)
                return known.atkRole;
    // The fallback serves only a missing element or one that names no role.
    return role ? ATK_ROLE_UNKNOWN : otherwise;
}

// A missing element, a missing attribute and an empty value all read as the empty string. A caller
// that must tell them apart asks the element itself, as ElementStates does for AXEditable.
std::string Attribute(const NSAccessibilityElement* element, const char* attribute)
{
    const std::optional<std::string> value = element ? element->accessibilityAttributeValue(attribute) : std::nullopt;
    return value ? *value : std::string();
}

// Just "1" and "true" count as on; a missing attribute is off.
bool IsOn(const NSAccessibilityElement* element, const char* attribute)
{
    const std::string value = Attribute(element, attribute);
    return value == "1" || value == "true";
}

// The child count and the child at an index both come from this list, so they agree as long as the
// elements do not change between the two calls.
std::vector<NSObject*> ChildrenOf(NSAccessibilityElement* element)
{
    return element ? NSAccessibilityUnignoredChildren(element->accessibilityChildren()) : std::vector<NSObject*> {};
}

// Gives up the cache's own reference to each object. One that the bus still holds lives on, with
// its element retained, until that reference goes too. The map itself is left for the caller to
// delete.
void ClearCache(ElementCache* cache)
{
    if (!cache)
        return;
    for (auto& [element, accessible] : *cache)
        g_object_unref(accessible);
    cache->clear();
}

AtkObject* ChildAccessible(AtkObject* parent, ElementCache& cache, NSObject* child);

// ---- One element of the tree.

struct TnElementAccessible {
    // GObject needs the parent instance first: one pointer is cast to AtkObject and back.
    AtkObject parent;
    NSObject* element; // retained
    // A pointer, because GObject allocates this struct as plain memory and runs no C++ constructor
    // or destructor; init makes the map and finalize deletes it.
    ElementCache* cache;
};

struct TnElementAccessibleClass {
    AtkObjectClass parentClass;
};

void tn_element_accessible_text_init(AtkTextIface* iface);
void tn_element_accessible_component_init(AtkComponentIface* iface);
void tn_element_accessible_action_init(AtkActionIface* iface);

// clang-format off
G_DEFINE_TYPE_WITH_CODE(TnElementAccessible, tn_element_accessible, ATK_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, tn_element_accessible_text_init)
    G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, tn_element_accessible_component_init)
    G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, tn_element_accessible_action_init))
// clang-format on

NSAccessibilityElement* ElementOf(AtkObject* object)
{
    auto* self = reinterpret_cast<TnElementAccessible*>(object);
    // Null when no element is set yet and also when the object is no accessibility element.
    // Attribute, IsOn, RoleOf and ChildrenOf all take null, so most callers need no check of their
    // own.
    return dynamic_cast<NSAccessibilityElement*>(self->element);
}

void tn_element_accessible_init(TnElementAccessible* self)
{
    // Filled in by ChildAccessible just after the object is made.
    self->element = nullptr;
    self->cache = new ElementCache;
}

// The order matters: the registry entry is found by the element's address, so the element is
// released after that, and the parent's finalize runs last because the instance ends with it.
void ElementFinalize(GObject* object)
{
    auto* self = reinterpret_cast<TnElementAccessible*>(object);
    ClearCache(self->cache);
    delete self->cache;
    // Other objects may stand for the same element, so the range is searched for this object's own
    // entry.
    auto [first, last] = LiveElements().equal_range(self->element);
    for (auto it = first; it != last; ++it)
        if (it->second == ATK_OBJECT(self)) {
            // The loop must end here, since an erased iterator cannot be advanced.
            LiveElements().erase(it);
            break;
        }
    if (self->element)
        self->element->Release();
    G_OBJECT_CLASS(tn_element_accessible_parent_class)->finalize(object);
}

const gchar* ElementName(AtkObject* object)
{
    // A name set on the ATK object itself wins, then the element's title, then its description.
    // With none of them the answer is an empty string, not null.
    if (const gchar* set = ATK_OBJECT_CLASS(tn_element_accessible_parent_class)->get_name(object))
        return set;
    NSAccessibilityElement* element = ElementOf(object);
    std::string name = Attribute(element, "AXTitle");
    if (name.empty())
        name = Attribute(element, "AXDescription");
    // ATK keeps the returned text; the object holds it until the next ask.
    g_object_set_data_full(G_OBJECT(object), "tn-name", g_strdup(name.c_str()), g_free);
    return static_cast<const gchar*>(g_object_get_data(G_OBJECT(object), "tn-name"));
}

// A root view's zoom level, in per cent, as the object attribute "zoom-level".
AtkAttributeSet* WithZoomLevel(AtkAttributeSet* attributes, const NSAccessibilityElement* element)
{
    const std::optional<std::string> zoom = element ? element->accessibilityAttributeValue("TNAXZoomLevel")
                                                    : std::nullopt;
    if (!zoom)
        return attributes;
    // Whoever asked for the set frees it with atk_attribute_set_free, which calls g_free on the
    // attribute, its name and its value, so all three must come from GLib's allocator.
    auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    attribute->name = g_strdup("zoom-level");
    attribute->value = g_strdup(zoom->c_str());
    // A null list is GLib's empty list, so this also works when nothing was inherited. The result
    // may be a new head and must be used in place of the old one.
    return g_slist_append(attributes, attribute);
}

AtkAttributeSet* ElementAttributes(AtkObject* object)
{
    // The slot may be empty in the parent class, so it is tested before it is called.
    const auto inherited = ATK_OBJECT_CLASS(tn_element_accessible_parent_class)->get_attributes;
    return WithZoomLevel(inherited ? inherited(object) : nullptr, ElementOf(object));
}

AtkRole ElementRoleOf(AtkObject* object) { return RoleOf(ElementOf(object), ATK_ROLE_PANEL); }

gint ElementChildCount(AtkObject* object) { return static_cast<gint>(ChildrenOf(ElementOf(object)).size()); }

AtkObject* ElementChild(AtkObject* object, gint index)
{
    const std::vector<NSObject*> children = ChildrenOf(ElementOf(object));
    // The elements may have changed since the caller asked for the count, so an index that was
    // good then can be out of range now.
    if (index < 0 || static_cast<size_t>(index) >= children.size())
        return nullptr;
    auto* self = reinterpret_cast<TnElementAccessible*>(object);
    // The caller of ref_child owns the reference it gets. Without one of its own, its unref would
    // free an object the cache still lists.
    return g_object_ref(ChildAccessible(object, *self->cache, children[index]));
}

AtkStateSet* ElementStates(AtkObject* object)
{
    AtkStateSet* states = ATK_OBJECT_CLASS(tn_element_accessible_parent_class)->ref_state_set(object);
    NSAccessibilityElement* element = ElementOf(object);
    // An element that says nothing about AXEnabled counts as enabled; "0" or "false" turns it off.
    // IsOn would not do here, as it reads a missing attribute as off.
    const std::string enabled = Attribute(element, "AXEnabled");
    if (enabled != "0" && enabled != "false") {
        atk_state_set_add_state(states, ATK_STATE_ENABLED);
        atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
    }
    atk_state_set_add_state(states, ATK_STATE_VISIBLE);
    atk_state_set_add_state(states, ATK_STATE_SHOWING);
    if (IsOn(element, "AXFocused"))
        atk_state_set_add_state(states, ATK_STATE_FOCUSED);
    if (IsOn(element, "AXSelected")) {
        atk_state_set_add_state(states, ATK_STATE_SELECTABLE);
        atk_state_set_add_state(states, ATK_STATE_SELECTED);
    }
    // RoleOf answers a concealed field with the password role, which therefore has to be among the
    // text roles below, or such a field would lose its focusable and editable states.
    const AtkRole role = RoleOf(element, ATK_ROLE_PANEL);
    const bool text = role == ATK_ROLE_ENTRY || role == ATK_ROLE_TEXT || role == ATK_ROLE_PASSWORD_TEXT;
    if (text)
        atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
    // A text says whether it takes typing; one that does not say does.
    const std::optional<std::string> editable = element ? element->accessibilityAttributeValue("AXEditable")
                                                        : std::nullopt;
    if (text && (!editable || IsOn(element, "AXEditable")))
        atk_state_set_add_state(states, ATK_STATE_EDITABLE);
    if ((role == ATK_ROLE_CHECK_BOX || role == ATK_ROLE_RADIO_BUTTON) && IsOn(element, "AXValue"))
        atk_state_set_add_state(states, ATK_STATE_CHECKED);
    // The mark ElementSetTextContents leaves after a refused value, so the state set agrees with
    // the signal sent then.
    if (g_object_get_data(G_OBJECT(object), "tn-refused"))
        atk_state_set_add_state(states, ATK_STATE_INVALID_ENTRY);
    return states;
}

// Compares pointers, which works because the parent's cache answers an element with the same
// object each time. The parent lists its children anew at every step: finding the last of 100
// takes 101 listings, one for the count and one for each child. An element no longer among the
// children gives -1.
gint ElementIndexInParent(AtkObject* object)
{
    AtkObject* parent = atk_object_get_parent(object);
    if (!parent)
        return -1;
    const gint count = atk_object_get_n_accessible_children(parent);
    for (gint i = 0; i < count; ++i) {
        AtkObject* child = atk_object_ref_accessible_child(parent, i);
        // The reference can go before the comparison, since only the address is compared and the
        // parent's cache still holds the object.
        if (child)
            g_object_unref(child);
        if (child == object)
            return i;
    }
    return -1;
}

void tn_element_accessible_class_init(TnElementAccessibleClass* klass)
{
    G_OBJECT_CLASS(klass)->finalize = ElementFinalize;
    // Slots not set here keep AtkObject's own answers, such as the description and the relation
    // set.
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = ElementName;
    atk->get_role = ElementRoleOf;
    atk->get_n_children = ElementChildCount;
    atk->ref_child = ElementChild;
    atk->ref_state_set = ElementStates;
    atk->get_index_in_parent = ElementIndexInParent;
    atk->get_attributes = ElementAttributes;
}

// The element's value as its text, counted in characters.
gchar* ElementText(AtkText* text, gint start, gint end)
{
    const std::string value = Attribute(ElementOf(ATK_OBJECT(text)), "AXValue");
    const glong length = g_utf8_strlen(value.c_str(), -1);
    // By ATK's convention an end of -1 means the end of the text; one past the end is cut back to
    // it. For "Grüße", five characters in seven bytes, 1 to 3 gives "rü" and 0 to -1 the whole
    // word.
    if (end < 0 || end > length)
        end = static_cast<gint>(length);
    if (start < 0)
        start = 0;
    // The caller frees the result, so even an empty one is allocated.
    if (start >= end)
        return g_strdup("");
    return g_utf8_substring(value.c_str(), start, end);
}

gint ElementCharacterCount(AtkText* text)
{
    // Counted in characters like the offsets of ElementText; a byte count would let clients ask
    // past the end.
    const std::string value = Attribute(ElementOf(ATK_OBJECT(text)), "AXValue");
    return static_cast<gint>(g_utf8_strlen(value.c_str(), -1));
}

void tn_element_accessible_text_init(AtkTextIface* iface)
{
    iface->get_text = ElementText;
    iface->get_character_count = ElementCharacterCount;
}

// Declared early because the extents need it, while its definition needs the area's type from
// further down.
GtkWidget* AreaWidgetOf(AtkObject* object);

// Two numbers of an attribute ("x y"); false when it has none.
bool Pair(const NSAccessibilityElement* element, const char* attribute, double& a, double& b)
{
    const std::string value = Attribute(element, attribute);
    // Both numbers must be read. When only the first can be, a is already overwritten although the
    // answer is false.
    return !value.empty() && std::sscanf(value.c_str(), "%lf %lf", &a, &b) == 2;
}

// Where the element lies: its screen rectangle (the lower left corner up)
// through its window into the drawing area, which shows the window's
// content top down, then into the toplevel or onto the screen.
void ElementExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType type)
{
    *x = *y = *width = *height = 0;
    // The zeros just set are the answer whenever something is missing: the area, its window, the
    // content view, or the element's position or size.
    AtkObject* object = ATK_OBJECT(component);
    GtkWidget* area = AreaWidgetOf(object);
    // The area carries the window's number, not a pointer, and it is looked up at each call, so a
    // window that is gone reads as null and is not followed.
    const auto number = area ? static_cast<NSInteger>(GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(area), "tn-window")))
                             : NSInteger(0);
    NSWindow* window = area ? NSWindow::windowWithNumber(number) : nullptr;
    NSView* content = window ? window->contentView() : nullptr;
    double left = 0, bottom = 0, w = 0, h = 0;
    NSAccessibilityElement* element = ElementOf(object);
    if (!content || !Pair(element, "AXPosition", left, bottom) || !Pair(element, "AXSize", w, h))
        return;
    const CGPoint base = window->convertScreenToBase(CGPointMake(left, bottom));
    const int inAreaX = int(std::lround(base.x));
    // Turns the lower left corner counted up into the top left counted down. In content 500 points
    // high, an element 30 high at y = 100 starts 500 - 100 - 30 = 370 below the top.
    const int inAreaY = int(std::lround(content->bounds().size.height - base.y - h));
    GtkWidget* top = gtk_widget_get_toplevel(area);
    // Preset with the area's own coordinates, because gtk_widget_translate_coordinates stores
    // nothing when it fails.
    gint tx = inAreaX, ty = inAreaY;
    if (top && top != area)
        gtk_widget_translate_coordinates(area, top, inAreaX, inAreaY, &tx, &ty);
    // Other coordinate types keep the position within the toplevel; for the screen the origin of
    // the toplevel's window is added.
    if (type == ATK_XY_SCREEN && top && gtk_widget_get_window(top)) {
        gint ox = 0, oy = 0;
        gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
        tx += ox;
        ty += oy;
    }
    *x = tx;
    *y = ty;
    *width = int(std::lround(w));
    *height = int(std::lround(h));
}

// A point the bus gives (the screen's or the toplevel's, top down) as a
// point of the window's screen, lower left up; false outside the area.
bool ScreenPointOf(AtkObject* object, gint x, gint y, AtkCoordType type, CGPoint& out)
{
    // Undoes the steps of ElementExtents in reverse order: off the screen into the toplevel, into
    // the area, then flipped. The answer is false without an area, window or content view; the
    // point itself is not held against the area's bounds.
    GtkWidget* area = AreaWidgetOf(object);
    const auto number = area ? static_cast<NSInteger>(GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(area), "tn-window")))
                             : NSInteger(0);
    NSWindow* window = area ? NSWindow::windowWithNumber(number) : nullptr;
    NSView* content = window ? window->contentView() : nullptr;
    GtkWidget* top = area ? gtk_widget_get_toplevel(area) : nullptr;
    if (!content || !top)
        return false;
    if (type == ATK_XY_SCREEN && gtk_widget_get_window(top)) {
        gint ox = 0, oy = 0;
        gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
        x -= ox;
        y -= oy;
    }
    gint ax = x, ay = y;
    if (top != area)
        gtk_widget_translate_coordinates(top, area, x, y, &ax, &ay);
    // The element of ElementExtents' sum, 370 below the top of content 500 high, has its top edge
    // at 500 - 370 = 130, which is its y of 100 plus its height of 30.
    const CGPoint base = CGPointMake(ax, content->bounds().size.height - ay);
    out = window->convertBaseToScreen(base);
    return true;
}

// The object of the element the window's own hit test names, once the bus
// has met it; else ATK's walk over the children's extents.
AtkObject* HitObject(AtkObject* object, NSAccessibilityElement* element, gint x, gint y, AtkCoordType type)
{
    CGPoint point;
    NSObject* hit = element && ScreenPointOf(object, x, y, type, point) ? element->accessibilityHitTest(point) : nullptr;
    // A hit on the asking element itself names no child, so the walk below still gets its turn.
    if (hit && hit != dynamic_cast<NSObject*>(element)) {
        // Only looked up, not made: a new object needs its parent's object, which is not known
        // here. An element not met yet is left to the walk, which makes the children's objects as
        // it goes.
        auto found = LiveElements().find(hit);
        if (found != LiveElements().end())
            return g_object_ref(found->second);
    }
    const gint count = atk_object_get_n_accessible_children(object);
    // Goes from the last child to the first, so where children overlap the later one wins.
    for (gint i = count - 1; i >= 0; --i) {
        AtkObject* child = atk_object_ref_accessible_child(object, i);
        // ATK's default contains test works from ElementExtents. The reference to a child that
        // matches passes to the caller; those of the others are dropped.
        if (child && ATK_IS_COMPONENT(child) && atk_component_contains(ATK_COMPONENT(child), x, y, type))
            return child;
        if (child)
            g_object_unref(child);
    }
    return nullptr;
}

AtkObject* ElementAtPoint(AtkComponent* component, gint x, gint y, AtkCoordType type)
{
    AtkObject* object = ATK_OBJECT(component);
    return HitObject(object, ElementOf(object), x, y, type);
}

void tn_element_accessible_component_init(AtkComponentIface* iface)
{
    iface->get_extents = ElementExtents;
    iface->ref_accessible_at_point = ElementAtPoint;
}

// The element's actions by ATK's names.
struct ElementAction {
    const char* action;
    const char* atkName;
};
// An action without a row here is not offered over the bus at all.
constexpr ElementAction kActions[] = { { "AXPress", "press" }, { "AXConfirm", "confirm" } };

// The place in this list is the index ATK uses, so the count, the names and the doing of an action
// all start from it. An element offering AXShowMenu and then AXPress has one action, AXPress, at
// index 0.
std::vector<std::string> ActionsOf(AtkAction* action)
{
    NSAccessibilityElement* element = ElementOf(ATK_OBJECT(action));
    std::vector<std::string> known;
    if (element)
        for (const std::string& name : element->accessibilityActionNames())
            for (const ElementAction& a : kActions)
                if (name == a.action)
                    known.push_back(name);
    return known;
}

gint ElementActionCount(AtkAction* action) { return static_cast<gint>(ActionsOf(action).size()); }

const gchar* ElementActionName(AtkAction* action, gint index)
{
    const std::vector<std::string> actions = ActionsOf(action);
    if (index < 0 || static_cast<size_t>(index) >= actions.size())
        return nullptr;
    // Answers with the table's string, which outlives the call; the strings in the list go when
    // this function returns.
    for (const ElementAction& a : kActions)
        if (actions[size_t(index)] == a.action)
            return a.atkName;
    return nullptr;
}

struct PendingAction {
    // The ATK object may be finalized before the idle callback runs, so the pending action holds a
    // reference of its own.
    NSObject* element; // retained
    std::string action;
};

// Done from the main loop, after the bus has had its answer: an action may
// run a modal loop of its own.
gboolean RunPendingAction(gpointer data)
{
    auto* pending = static_cast<PendingAction*>(data);
    if (auto* element = dynamic_cast<NSAccessibilityElement*>(pending->element))
        element->accessibilityPerformAction(pending->action);
    // Released only after the action, which may itself drop the last other reference to the
    // element.
    pending->element->Release();
    delete pending;
    // Removes the idle source, so the action runs once; the data it points to is already deleted.
    return G_SOURCE_REMOVE;
}

gboolean ElementDoAction(AtkAction* action, gint index)
{
    const std::vector<std::string> actions = ActionsOf(action);
    if (index < 0 || static_cast<size_t>(index) >= actions.size())
        return FALSE;
    auto* self = reinterpret_cast<TnElementAccessible*>(action);
    // Paid back by RunPendingAction.
    self->element->Retain();
    g_idle_add(RunPendingAction, new PendingAction { self->element, actions[size_t(index)] });
    // TRUE tells the bus that the action is queued; whether the element then carries it out is not
    // reported.
    return TRUE;
}

void tn_element_accessible_action_init(AtkActionIface* iface)
{
    iface->get_n_actions = ElementActionCount;
    iface->get_name = ElementActionName;
    iface->do_action = ElementDoAction;
}

// ---- An element that takes text: its value may be set over the bus.

struct TnEditableElementAccessible {
    // Adds no data. The type exists to carry AtkEditableText, so clients can tell by the interface
    // which elements take text.
    TnElementAccessible parent;
};

struct TnEditableElementAccessibleClass {
    TnElementAccessibleClass parentClass;
};

void tn_editable_element_accessible_editable_init(AtkEditableTextIface* iface);

// clang-format off
G_DEFINE_TYPE_WITH_CODE(TnEditableElementAccessible, tn_editable_element_accessible, tn_element_accessible_get_type(),
    G_IMPLEMENT_INTERFACE(ATK_TYPE_EDITABLE_TEXT, tn_editable_element_accessible_editable_init))
// clang-format on

void tn_editable_element_accessible_init(TnEditableElementAccessible*) {}

// Nothing to set: GObject starts a class from a copy of its parent's, so names, roles, states and
// children are answered as for other elements.
void tn_editable_element_accessible_class_init(TnEditableElementAccessibleClass*) {}

// The bus hears no answer of a set: a refused one leaves the value as it
// was and marks the object an invalid entry until a set is taken.
void ElementSetTextContents(AtkEditableText* text, const gchar* contents)
{
    AtkObject* object = ATK_OBJECT(text);
    NSAccessibilityElement* element = ElementOf(object);
    // A missing element or null contents count as refused too.
    const bool taken = element && contents && element->accessibilitySetValueForAttribute(contents, "AXValue");
    // Must be read before the mark is overwritten on the next line.
    const bool wasRefused = g_object_get_data(G_OBJECT(object), "tn-refused") != nullptr;
    g_object_set_data(G_OBJECT(object), "tn-refused", taken ? nullptr : GINT_TO_POINTER(1));
    // The two are equal just when the mark changes: taken after a refusal clears the state, and
    // refused after none sets it. A second refusal in a row, or a second success, sends nothing.
    if (taken == wasRefused)
        atk_object_notify_state_change(object, ATK_STATE_INVALID_ENTRY, !taken);
}

void tn_editable_element_accessible_editable_init(AtkEditableTextIface* iface)
{
    iface->set_text_contents = ElementSetTextContents;
}

// Asked once, when the object is made, because a GObject's type is fixed from then on. A concealed
// field has the role AXTextField and so takes text as well.
bool TakesText(NSObject* element)
{
    const std::string role = Attribute(dynamic_cast<NSAccessibilityElement*>(element), "AXRole");
    return role == "AXTextField" || role == "AXTextArea" || role == "AXComboBox";
}

// The object returned is borrowed from the cache; a caller that passes it on to ATK adds a
// reference first.
AtkObject* ChildAccessible(AtkObject* parent, ElementCache& cache, NSObject* child)
{
    auto found = cache.find(child);
    if (found != cache.end())
        return found->second;
    const GType type = TakesText(child) ? tn_editable_element_accessible_get_type() : tn_element_accessible_get_type();
    auto* accessible = static_cast<TnElementAccessible*>(g_object_new(type, nullptr));
    // Besides keeping the element usable, this keeps its address from being reused while it serves
    // as a key in the cache and in LiveElements.
    child->Retain();
    accessible->element = child;
    atk_object_initialize(ATK_OBJECT(accessible), nullptr);
    // AreaWidgetOf climbs this link to find the drawing area, and through it the window; without
    // it the element would have no extents.
    atk_object_set_parent(ATK_OBJECT(accessible), parent);
    const std::string id = Attribute(dynamic_cast<NSAccessibilityElement*>(child), "AXIdentifier");
    if (!id.empty())
        atk_object_set_accessible_id(ATK_OBJECT(accessible), id.c_str());
    // The reference from g_object_new becomes the cache's, given back by ClearCache; LiveElements
    // takes none.
    cache.emplace(child, ATK_OBJECT(accessible));
    LiveElements().emplace(child, ATK_OBJECT(accessible));
    return ATK_OBJECT(accessible);
}

// ---- The drawing area's accessible object: the window's content view.

struct TnAreaAccessible {
    GtkWidgetAccessible parent;
    ElementCache* cache;
};

struct TnAreaAccessibleClass {
    GtkWidgetAccessibleClass parentClass;
};

void tn_area_accessible_component_init(AtkComponentIface* iface);

// clang-format off
G_DEFINE_TYPE_WITH_CODE(TnAreaAccessible, tn_area_accessible, GTK_TYPE_WIDGET_ACCESSIBLE,
    G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, tn_area_accessible_component_init))
// clang-format on

NSView* ContentOf(AtkObject* object)
{
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
    // A client can hold the accessible object longer than the widget lives; GTK then answers null
    // here, and the area has no content or children.
    if (!widget)
        return nullptr;
    const auto number = static_cast<NSInteger>(GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(widget), "tn-window")));
    NSWindow* window = NSWindow::windowWithNumber(number);
    return window ? window->contentView() : nullptr;
}

// Null when the window is gone and also when the content view is no element; ElementsUnder handles
// the second case.
NSAccessibilityElement* RootOf(AtkObject* object) { return dynamic_cast<NSAccessibilityElement*>(ContentOf(object)); }

// A content view that is no element gives way to the elements among its
// subviews (a document window's holds its root view beside its bars).
std::vector<NSObject*> ElementsUnder(NSView* view)
{
    if (!view)
        return {};
    // The area's object already stands for this view, so the list starts with the view's children
    // and not with the view.
    if (auto* element = dynamic_cast<NSAccessibilityElement*>(view))
        return ChildrenOf(element);
    std::vector<NSObject*> found;
    for (const NSRef<NSView>& sub : view->subviews()) {
        if (dynamic_cast<NSAccessibilityElement*>(sub.get())) {
            found.push_back(sub.get());
        } else {
            // Plain views are looked through, while an element ends the search on its branch,
            // since its own object lists what is below it. Content holding a plain bar with one
            // button, then a root element, gives the button and the root, in subview order.
            const std::vector<NSObject*> inner = ElementsUnder(sub.get());
            found.insert(found.end(), inner.begin(), inner.end());
        }
    }
    return NSAccessibilityUnignoredChildren(found);
}

GtkWidget* AreaWidgetOf(AtkObject* object)
{
    // Starts with the object itself, so it serves the area's own object as well as the elements
    // under it.
    for (AtkObject* at = object; at; at = atk_object_get_parent(at))
        if (G_TYPE_CHECK_INSTANCE_TYPE(at, tn_area_accessible_get_type()))
            return gtk_accessible_get_widget(GTK_ACCESSIBLE(at));
    return nullptr;
}

void tn_area_accessible_init(TnAreaAccessible* self)
{
    self->cache = new ElementCache;
    LiveAreas().insert(ATK_OBJECT(self));
}

void AreaFinalize(GObject* object)
{
    auto* self = reinterpret_cast<TnAreaAccessible*>(object);
    // Out of the registry first, so a notice that comes while the children are torn down does not
    // reach this object.
    LiveAreas().erase(ATK_OBJECT(self));
    ClearCache(self->cache);
    delete self->cache;
    G_OBJECT_CLASS(tn_area_accessible_parent_class)->finalize(object);
}

const gchar* AreaName(AtkObject* object)
{
    // Like ElementName, but the content view is asked for its description alone. The copy is
    // stored on the object because ATK does not free the returned text.
    if (const gchar* set = ATK_OBJECT_CLASS(tn_area_accessible_parent_class)->get_name(object))
        return set;
    const std::string name = Attribute(RootOf(object), "AXDescription");
    g_object_set_data_full(G_OBJECT(object), "tn-name", g_strdup(name.c_str()), g_free);
    return static_cast<const gchar*>(g_object_get_data(G_OBJECT(object), "tn-name"));
}

AtkAttributeSet* AreaAttributes(AtkObject* object)
{
    const auto inherited = ATK_OBJECT_CLASS(tn_area_accessible_parent_class)->get_attributes;
    return WithZoomLevel(inherited ? inherited(object) : nullptr, RootOf(object));
}

AtkRole AreaRole(AtkObject* object) { return RoleOf(RootOf(object), ATK_ROLE_PANEL); }

gint AreaChildCount(AtkObject* object) { return static_cast<gint>(ElementsUnder(ContentOf(object)).size()); }

AtkObject* AreaChild(AtkObject* object, gint index)
{
    // The same list as AreaChildCount's, built anew, so the index is checked against the elements
    // as they are now.
    const std::vector<NSObject*> children = ElementsUnder(ContentOf(object));
    if (index < 0 || static_cast<size_t>(index) >= children.size())
        return nullptr;
    auto* self = reinterpret_cast<TnAreaAccessible*>(object);
    return g_object_ref(ChildAccessible(object, *self->cache, children[index]));
}

// The element under a point: the content view's own hit test when it is
// an element, else the first of the elements under it that answers.
AtkObject* AreaAtPoint(AtkComponent* component, gint x, gint y, AtkCoordType type)
{
    AtkObject* object = ATK_OBJECT(component);
    NSView* content = ContentOf(object);
    // With a content view that is an element, one hit test covers the whole window; otherwise each
    // element found under it is asked in turn.
    const std::vector<NSObject*> askers
        = RootOf(object) ? std::vector<NSObject*> { content } : ElementsUnder(content);
    CGPoint point;
    if (ScreenPointOf(object, x, y, type, point))
        for (NSObject* child : askers) {
            auto* element = dynamic_cast<NSAccessibilityElement*>(child);
            NSObject* hit = element ? element->accessibilityHitTest(point) : nullptr;
            // An element that names itself says only that the point is within it, so the next one
            // is asked, and the walk at the end may still find it by its extents.
            if (!hit || hit == child)
                continue;
            auto found = LiveElements().find(hit);
            if (found != LiveElements().end())
                return g_object_ref(found->second);
        }
    // The null element skips a second hit test and goes straight to the walk over the children.
    return HitObject(object, nullptr, x, y, type);
}

void tn_area_accessible_component_init(AtkComponentIface* iface)
{
    // The widget's own answers for the rest.
    if (const auto* inherited = static_cast<const AtkComponentIface*>(g_type_interface_peek_parent(iface)))
        std::memcpy(reinterpret_cast<char*>(iface) + sizeof(GTypeInterface),
            reinterpret_cast<const char*>(inherited) + sizeof(GTypeInterface),
            sizeof(AtkComponentIface) - sizeof(GTypeInterface));
    // Set after the copy, which would overwrite it. The copy leaves out the GTypeInterface header,
    // because that names the type this table belongs to.
    iface->ref_accessible_at_point = AreaAtPoint;
}

void tn_area_accessible_class_init(TnAreaAccessibleClass* klass)
{
    G_OBJECT_CLASS(klass)->finalize = AreaFinalize;
    // States and the index in the parent are not set here and stay GTK's answers for the widget.
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = AreaName;
    atk->get_role = AreaRole;
    atk->get_n_children = AreaChildCount;
    atk->ref_child = AreaChild;
    atk->get_attributes = AreaAttributes;
}

// ---- The drawing area itself, only to name its accessible type.

struct TnAccessibleArea {
    GtkDrawingArea parent;
};

struct TnAccessibleAreaClass {
    GtkDrawingAreaClass parentClass;
};

G_DEFINE_TYPE(TnAccessibleArea, tn_accessible_area, GTK_TYPE_DRAWING_AREA)

void tn_accessible_area_init(TnAccessibleArea*) {}

void tn_accessible_area_class_init(TnAccessibleAreaClass* klass)
{
    // From this, gtk_widget_get_accessible makes a TnAreaAccessible for the widget, which ties the
    // drawing area to everything above.
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), tn_area_accessible_get_type());
}

}

namespace {

// Notifications not named here are dropped.
void Notify(AtkObject* object, const std::string& notification)
{
    if (notification == NSAccessibilityFocusedUIElementChangedNotification) {
        // Only the gain of focus is sent; the element that loses it gets no signal from here.
        atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
    } else if (notification == NSAccessibilityValueChangedNotification) {
        // An area's object has no text interface, hence the test. What changed within the value is
        // not known, so the whole new text is reported as inserted: a value of five characters
        // gives position 0 and length 5.
        if (ATK_IS_TEXT(object))
            g_signal_emit_by_name(object, "text-changed::insert", 0, atk_text_get_character_count(ATK_TEXT(object)));
        g_signal_emit_by_name(object, "visible-data-changed");
    } else if (notification == NSAccessibilitySelectedChildrenChangedNotification) {
        atk_object_notify_state_change(object, ATK_STATE_SELECTED, TRUE);
    } else if (notification == NSAccessibilityLayoutChangedNotification) {
        g_signal_emit_by_name(object, "visible-data-changed");
    }
}

}

void GtkAccessibleArea_ListenForNotices()
{
    NSAccessibilitySetListener([](NSObject* element, const std::string& notification) {
        // Targets are gathered before the first signal goes out, because a handler may ask for
        // children and so change LiveElements while it is being walked.
        std::vector<AtkObject*> targets;
        auto [first, last] = LiveElements().equal_range(element);
        for (auto it = first; it != last; ++it)
            targets.push_back(it->second);
        // A content view that is an element is shown by its area's object, which LiveElements does
        // not list, so the areas are compared by their root.
        for (AtkObject* area : LiveAreas())
            if (dynamic_cast<NSObject*>(RootOf(area)) == element)
                targets.push_back(area);
        for (AtkObject* target : targets)
            Notify(target, notification);
    });
}

GtkWidget* GtkAccessibleArea_New(NSInteger windowNumber)
{
    GtkWidget* area = GTK_WIDGET(g_object_new(tn_accessible_area_get_type(), nullptr));
    // ContentOf, ElementExtents and ScreenPointOf read the number back from here; without it they
    // would look up window 0.
    g_object_set_data(G_OBJECT(area), "tn-window", GSIZE_TO_POINTER(static_cast<gsize>(windowNumber)));
    return area;
}
