/*
 * Checks how the accessibility elements of an AppKit window appear to GTK as ATK objects. The
 * fixture joins an NSWindow, whose content is a fake root view, to a GTK window holding an
 * accessible area for that window's number; the tests then walk the area's ATK tree and compare it
 * with what the fake elements supply or record. GTK is initialised once per process, so the
 * fixture's suite and the bus test share a flag that tells whether this has happened. The bus test
 * has a second process read the same kind of tree while this one runs its main loop.
 */
#include "XServer.h"

#include "AppKitGtk/GtkAccessibleArea.h"

#include "AppKit/NSAccessibility.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

// An element answering fixed attributes, with children of its own.
class FakeElement : public NSObject, public NSAccessibilityElement {
public:
    FakeElement(std::map<std::string, std::string> attributes, bool ignored = false)
        : m_attributes(std::move(attributes)), m_ignored(ignored)
    {
    }
    bool accessibilityIsIgnored() const override { return m_ignored; }
    std::vector<std::string> accessibilityActionNames() const override { return actions; }
    bool accessibilityPerformAction(const std::string& action) override
    {
        // Every action is accepted and noted, so the list shows which names reached the element
        // and when.
        performed.push_back(action);
        return true;
    }
    std::vector<std::string> actions;
    std::vector<std::string> performed;
    std::vector<NSObject*> accessibilityChildren() override
    {
        // The pointers are lent; the references in children keep the objects alive.
        std::vector<NSObject*> out;
        for (const NSRef<NSObject>& child : children)
            out.push_back(child.get());
        return out;
    }
    NSObject* accessibilityHitTest(CGPoint) override { return this; }
    std::optional<std::string> accessibilityAttributeValue(const std::string& attribute) const override
    {
        // An absent attribute gives no value at all, which stays distinct from one that is present
        // but empty.
        auto found = m_attributes.find(attribute);
        return found == m_attributes.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    // A value is taken unless it is the refused one; each one asked is kept.
    bool accessibilitySetValueForAttribute(const std::string& value, const std::string& attribute) override
    {
        // Noted before the refusal is decided, so refused values appear in the list too.
        asked.push_back(attribute + "=" + value);
        if (value == refuse)
            return false;
        // An accepted value replaces AXValue, so the next read through ATK returns it.
        m_attributes["AXValue"] = value;
        return true;
    }
    std::string refuse;
    std::vector<std::string> asked;

    std::vector<NSRef<NSObject>> children;

private:
    std::map<std::string, std::string> m_attributes;
    bool m_ignored;
};

// A content view that is an element: a group describing the content area.
class FakeRootView : public NSView, public NSAccessibilityElement {
public:
    explicit FakeRootView(CGRect frame) : NSView(frame) {}
    bool accessibilityIsIgnored() const override { return false; }
    std::vector<NSObject*> accessibilityChildren() override
    {
        std::vector<NSObject*> out;
        for (const NSRef<NSObject>& child : children)
            out.push_back(child.get());
        return out;
    }
    // The element named for every point, and the points asked (screen, lower left up).
    NSObject* accessibilityHitTest(CGPoint point) override
    {
        hitPoints.push_back(point);
        // With no hit set the view names itself, which tells the caller that no element below it
        // claims the point.
        return hit ? hit : this;
    }
    // Not an owning pointer: the test must hold its own reference to the element for as long as
    // this is set.
    NSObject* hit = nullptr;
    std::vector<CGPoint> hitPoints;
    std::optional<std::string> accessibilityAttributeValue(const std::string& attribute) const override
    {
        if (attribute == "AXRole")
            return std::string("AXGroup");
        if (attribute == "AXDescription")
            return std::string("Content Area");
        if (attribute == "TNAXZoomLevel")
            return std::string("150");
        return std::nullopt;
    }

    std::vector<NSRef<NSObject>> children;
};

// GTK decides once for the process whether it talks to an accessibility bus.
bool& GtkStarted()
{
    // One variable for the process, returned by reference so that both the fixture's suite and the
    // bus test can set it. The bus test reads it to decide whether it can still run.
    static bool started = false;
    return started;
}

// One X server and one GTK initialisation serve the whole suite, while each test gets its own
// window, root view and area.
class AccessibleAreaTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_server = std::make_unique<tn::test::XServer>();
        // Leaving here keeps s_gtk false, so each test skips, and leaves GtkStarted false because
        // GTK was not touched.
        if (!s_server->running())
            return;
        // gtk_init_check opens the display named in the environment, so the variable has to be set
        // before that call.
        setenv("DISPLAY", s_server->display().c_str(), 1);
        // The walk is in this process; no desktop bus is asked.
        setenv("NO_AT_BRIDGE", "1", 1);
        s_gtk = gtk_init_check(nullptr, nullptr);
        // Set whatever gtk_init_check answered, since the attempt already ran with the bridge
        // turned off.
        GtkStarted() = true;
    }

    void SetUp() override
    {
        if (!s_gtk)
            GTEST_SKIP() << "no X server: " << (s_server ? s_server->error() : std::string());
        m_window = NSMake<NSWindow>(CGRectMake(0, 0, 400, 300));
        m_root = NSMake<FakeRootView>(CGRectMake(0, 0, 400, 300));
        m_window->setContentView(m_root);
        m_gtkWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        // The area is given the window's number and not a reference, so it does not keep the
        // window alive. The test that drops m_window relies on this.
        m_area = GtkAccessibleArea_New(m_window->windowNumber());
        gtk_container_add(GTK_CONTAINER(m_gtkWindow), m_area);
        // The accessible belongs to the widget and is only borrowed here, so nothing releases it
        // in TearDown.
        m_accessible = gtk_widget_get_accessible(m_area);
    }

    void TearDown() override
    {
        // TearDown also runs after SetUp has skipped, and then no GTK window exists. Destroying
        // the window takes the area inside it along.
        if (m_gtkWindow)
            gtk_widget_destroy(m_gtkWindow);
    }

    static NSRef<FakeElement> element(std::map<std::string, std::string> attributes, bool ignored = false)
    {
        return NSMake<FakeElement>(std::move(attributes), ignored);
    }

    // The accessible child, released at once: the parent keeps it.
    static AtkObject* child(AtkObject* parent, int index)
    {
        AtkObject* object = atk_object_ref_accessible_child(parent, index);
        // An index without a child gives null, which must not reach g_object_unref.
        if (object)
            g_object_unref(object);
        return object;
    }

    static std::unique_ptr<tn::test::XServer> s_server;
    static bool s_gtk;
    NSRef<NSWindow> m_window;
    NSRef<FakeRootView> m_root;
    GtkWidget* m_gtkWindow = nullptr;
    GtkWidget* m_area = nullptr;
    AtkObject* m_accessible = nullptr;
};

std::unique_ptr<tn::test::XServer> AccessibleAreaTest::s_server;
bool AccessibleAreaTest::s_gtk = false;

std::string TextOf(AtkObject* object, int start = 0, int end = -1)
{
    if (!ATK_IS_TEXT(object))
        return "<no text>";
    // An end of -1 reads to the end of the text. ATK hands over a newly allocated string, so it is
    // copied and then freed; g_free accepts null.
    gchar* text = atk_text_get_text(ATK_TEXT(object), start, end);
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

std::set<AtkStateType> StatesOf(AtkObject* object)
{
    std::set<AtkStateType> out;
    // The state set comes with a reference of its own, released once its members are copied.
    AtkStateSet* states = atk_object_ref_state_set(object);
    for (int s = ATK_STATE_INVALID; s < ATK_STATE_LAST_DEFINED; ++s)
        if (atk_state_set_contains_state(states, static_cast<AtkStateType>(s)))
            out.insert(static_cast<AtkStateType>(s));
    g_object_unref(states);
    return out;
}

TEST_F(AccessibleAreaTest, TheContentViewsElementsReachAtkWithRolesNamesValuesAndStates)
{
    m_root->children.push_back(element({ { "AXRole", "AXTextField" }, { "AXTitle", "Last Name" },
        { "AXValue", "Zoë Ångström" }, { "AXFocused", "1" } }));
    // An ignored group stands aside for its children.
    auto group = element({ { "AXRole", "AXGroup" } }, true);
    group->children.push_back(element({ { "AXRole", "AXButton" }, { "AXDescription", "Find" } }));
    group->children.push_back(element({ { "AXRole", "AXCheckBox" }, { "AXTitle", "Active" }, { "AXEnabled", "0" } }));
    m_root->children.push_back(group);
    m_root->children.push_back(element({ { "AXRole", "AXSomethingNew" }, { "AXTitle", "Odd" } }));
    m_root->children.push_back(element({ { "AXRole", "AXTextField" }, { "AXSubrole", "AXSecureTextField" },
        { "AXTitle", "PIN" }, { "AXValue", "\u2022\u2022\u2022" }, { "AXEditable", "1" } }));
    m_root->children.push_back(element({ { "AXRole", "AXTextField" }, { "AXTitle", "<b>Total</b>" },
        { "AXValue", "12" }, { "AXEditable", "0" }, { "AXIdentifier", "Field: Total" } }));
    m_root->children.push_back(
        element({ { "AXRole", "AXRadioButton" }, { "AXTitle", "Week" }, { "AXSelected", "1" } }));
    m_root->children.push_back(element({ { "AXRole", "AXCheckBox" }, { "AXTitle", "Paid" }, { "AXValue", "1" } }));

    // The root view itself is what the area's own object describes: its AXGroup role gives the
    // panel and its description gives the name.
    EXPECT_EQ(atk_object_get_role(m_accessible), ATK_ROLE_PANEL);
    EXPECT_STREQ(atk_object_get_name(m_accessible), "Content Area");
    // Seven children were added to the root. The ignored group is replaced by its two, so 7 - 1 +
    // 2 = 8.
    ASSERT_EQ(atk_object_get_n_accessible_children(m_accessible), 8);

    struct Case {
        AtkRole role;
        const char* name;
        const char* text;
        std::set<AtkStateType> has;
        std::set<AtkStateType> hasNot;
    };
    // The rows follow the flattened child order, with the group's two children at 1 and 2. "Last
    // Name" gives no AXEditable and still counts as editable, while the "0" of "<b>Total</b>"
    // takes that away but leaves the field focusable. "Week" is selected without being checked;
    // "Paid" is checked through its value of 1.
    const Case cases[] = {
        { ATK_ROLE_ENTRY, "Last Name", "Zoë Ångström", { ATK_STATE_FOCUSED, ATK_STATE_EDITABLE, ATK_STATE_ENABLED },
            {} },
        { ATK_ROLE_PUSH_BUTTON, "Find", "", { ATK_STATE_ENABLED, ATK_STATE_SHOWING }, { ATK_STATE_FOCUSED } },
        { ATK_ROLE_CHECK_BOX, "Active", "", { ATK_STATE_SHOWING }, { ATK_STATE_ENABLED, ATK_STATE_SENSITIVE } },
        { ATK_ROLE_UNKNOWN, "Odd", "", {}, { ATK_STATE_EDITABLE } },
        { ATK_ROLE_PASSWORD_TEXT, "PIN", "\u2022\u2022\u2022", { ATK_STATE_EDITABLE, ATK_STATE_FOCUSABLE }, {} },
        // A name from the file is text, never markup.
        { ATK_ROLE_ENTRY, "<b>Total</b>", "12", { ATK_STATE_FOCUSABLE }, { ATK_STATE_EDITABLE } },
        { ATK_ROLE_RADIO_BUTTON, "Week", "", { ATK_STATE_SELECTED, ATK_STATE_SELECTABLE }, { ATK_STATE_CHECKED } },
        { ATK_ROLE_CHECK_BOX, "Paid", "1", { ATK_STATE_CHECKED }, { ATK_STATE_SELECTED } },
    };
    for (int i = 0; i < 8; ++i) {
        // Adds the index to failure messages, since the checks below are the same for each row.
        SCOPED_TRACE(i);
        AtkObject* object = child(m_accessible, i);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(atk_object_get_role(object), cases[i].role);
        EXPECT_STREQ(atk_object_get_name(object), cases[i].name);
        EXPECT_EQ(TextOf(object), cases[i].text);
        const std::set<AtkStateType> states = StatesOf(object);
        for (AtkStateType s : cases[i].has)
            EXPECT_TRUE(states.count(s)) << atk_state_type_get_name(s);
        for (AtkStateType s : cases[i].hasNot)
            EXPECT_FALSE(states.count(s)) << atk_state_type_get_name(s);
    }
    // The value is counted and cut in characters, not bytes.
    AtkObject* field = child(m_accessible, 0);
    // "Zoë" is 3, the space 1 and "Ångström" 8, which makes 12 characters; in UTF-8 the three
    // accented letters take two bytes each, 15 in all.
    EXPECT_EQ(atk_text_get_character_count(ATK_TEXT(field)), 12);
    EXPECT_EQ(TextOf(field, 0, 3), "Zoë");
    // Offset 4 is the first character after the space, and an end of 100 is cut back to the length
    // of 12.
    EXPECT_EQ(TextOf(field, 4, 100), "Ångström");
    // A start behind the end gives an empty text, not a swapped range.
    EXPECT_EQ(TextOf(field, 5, 2), "");
    EXPECT_STREQ(atk_object_get_accessible_id(child(m_accessible, 5)), "Field: Total");

    // The root's zoom level is an attribute of the area's object; its elements have none.
    auto attribute = [](AtkObject* object) {
        // The caller owns the returned list, so the value is copied into a string before the list
        // is freed.
        AtkAttributeSet* set = atk_object_get_attributes(object);
        std::string zoom = "(none)";
        for (GSList* at = set; at; at = at->next)
            if (std::string(static_cast<AtkAttribute*>(at->data)->name) == "zoom-level")
                zoom = static_cast<AtkAttribute*>(at->data)->value;
        atk_attribute_set_free(set);
        return zoom;
    };
    EXPECT_EQ(attribute(m_accessible), "150");
    EXPECT_EQ(attribute(child(m_accessible, 0)), "(none)");
}

TEST_F(AccessibleAreaTest, ElementsAnswerAsTheSameObjectsWithTheirParentsUntilTheWindowGoes)
{
    auto list = element({ { "AXRole", "AXList" }, { "AXTitle", "Values" } });
    list->children.push_back(element({ { "AXRole", "AXStaticText" }, { "AXValue", "one" } }));
    list->children.push_back(element({ { "AXRole", "AXStaticText" }, { "AXValue", "two" } }));
    m_root->children.push_back(list);

    AtkObject* listObject = child(m_accessible, 0);
    ASSERT_NE(listObject, nullptr);
    // The same pointer comes back although child() gave up its reference, so the object is kept
    // between questions and not made anew for each one.
    EXPECT_EQ(child(m_accessible, 0), listObject);
    EXPECT_EQ(atk_object_get_parent(listObject), m_accessible);
    EXPECT_EQ(atk_object_get_index_in_parent(listObject), 0);
    ASSERT_EQ(atk_object_get_n_accessible_children(listObject), 2);
    AtkObject* second = child(listObject, 1);
    // Parent and index must lead back to the place the object was fetched from, at the second
    // level as well as the first.
    EXPECT_EQ(atk_object_get_parent(second), listObject);
    EXPECT_EQ(atk_object_get_index_in_parent(second), 1);
    EXPECT_EQ(TextOf(second), "two");
    // The list has children 0 and 1, so 2 is one past the end. That and a negative index both give
    // null.
    EXPECT_EQ(child(listObject, 2), nullptr);
    EXPECT_EQ(child(m_accessible, -1), nullptr);

    // A window that is gone leaves the area with nothing under it.
    m_window = nullptr;
    // The fixture still holds m_root and its children, so the tree empties because the window is
    // gone, not because the elements are.
    EXPECT_EQ(atk_object_get_n_accessible_children(m_accessible), 0);
    EXPECT_EQ(child(m_accessible, 0), nullptr);
}

// What an ATK object told its listeners.
TEST_F(AccessibleAreaTest, AContentViewThatIsNoElementGivesWayToTheElementsAmongItsSubviews)
{
    // A document window's content: bars that are no elements beside the root view.
    auto content = NSMake<NSView>(CGRectMake(0, 0, 400, 300));
    auto bar = NSMake<NSView>(CGRectMake(0, 0, 400, 40));
    auto holder = NSMake<NSView>(CGRectMake(0, 40, 400, 260));
    content->addSubview(bar);
    content->addSubview(holder);
    // The root view moves two levels down, below a plain view, and no longer is the window's
    // content.
    holder->addSubview(m_root);
    m_root->children.push_back(element({ { "AXRole", "AXTextField" }, { "AXTitle", "City" }, { "AXValue", "Bern" } }));
    m_window->setContentView(content);

    // The bar contributes nothing and the holder gives way to the root view inside it, so one
    // child remains.
    ASSERT_EQ(atk_object_get_n_accessible_children(m_accessible), 1);
    AtkObject* root = child(m_accessible, 0);
    ASSERT_NE(root, nullptr);
    // Here the root view is a child of the area's object, whereas in the fixture's usual setup the
    // area's own object describes it.
    EXPECT_EQ(atk_object_get_role(root), ATK_ROLE_PANEL);
    ASSERT_EQ(atk_object_get_n_accessible_children(root), 1);
    EXPECT_STREQ(atk_object_get_name(child(root, 0)), "City");
    EXPECT_EQ(TextOf(child(root, 0)), "Bern");
}

TEST_F(AccessibleAreaTest, ActionsAreDoneFromTheMainLoopByTheirElements)
{
    auto button = element({ { "AXRole", "AXButton" }, { "AXTitle", "Print" } });
    button->actions = { "AXPress", "AXSomethingNew" };
    auto field = element({ { "AXRole", "AXTextField" } });
    field->actions = { "AXConfirm" };
    m_root->children.push_back(button);
    m_root->children.push_back(field);

    AtkAction* press = ATK_ACTION(child(m_accessible, 0));
    ASSERT_EQ(atk_action_get_n_actions(press), 1) << "an action ATK has no name for is left out";
    EXPECT_STREQ(atk_action_get_name(press, 0), "press");
    EXPECT_EQ(atk_action_get_name(press, 1), nullptr);
    AtkAction* confirm = ATK_ACTION(child(m_accessible, 1));
    EXPECT_STREQ(atk_action_get_name(confirm, 0), "confirm");

    // An index past the end is refused at once. A valid one is accepted at once but only queued,
    // so the element sees nothing until the main loop turns.
    EXPECT_FALSE(atk_action_do_action(press, 3));
    ASSERT_TRUE(atk_action_do_action(press, 0));
    EXPECT_TRUE(button->performed.empty()) << "not while the bus waits for its answer";
    EXPECT_TRUE(tn::test::WaitUntil(
        [&] {
            // Handles whatever is pending without blocking, then lets WaitUntil check the
            // condition and try again.
            while (g_main_context_iteration(nullptr, FALSE)) {}
            return !button->performed.empty();
        },
        30));
    EXPECT_EQ(button->performed, (std::vector<std::string> { "AXPress" }));
    // The other element has an action too, and it must not be touched by the press.
    EXPECT_TRUE(field->performed.empty());
}

// Records the signals of the objects it listens to as short strings, in the order they arrive. It
// holds plain pointers and disconnects in its destructor, so the objects must still exist then; in
// the tests it is a local, gone before TearDown destroys the GTK window.
struct Heard {
    std::vector<std::string> signals;
    std::vector<AtkObject*> objects;

    ~Heard()
    {
        for (AtkObject* object : objects)
            g_signal_handlers_disconnect_by_data(object, this);
    }

    static void OnState(AtkObject*, const gchar* state, gboolean set, gpointer self)
    {
        // The sign tells whether the state was gained or lost: gaining focus reads
        // "state:focused+".
        static_cast<Heard*>(self)->signals.push_back(std::string("state:") + state + (set ? "+" : "-"));
    }
    static void OnVisibleData(AtkObject*, gpointer self) { static_cast<Heard*>(self)->signals.push_back("shown"); }
    static void OnText(AtkObject*, gint position, gint length, gpointer self)
    {
        static_cast<Heard*>(self)->signals.push_back("text:" + std::to_string(position) + "," + std::to_string(length));
    }
    void listen(AtkObject* object)
    {
        objects.push_back(object);
        // The address of this object is the handlers' data, so it must stay in place once it
        // listens.
        g_signal_connect(object, "state-change", G_CALLBACK(&OnState), this);
        g_signal_connect(object, "visible-data-changed", G_CALLBACK(&OnVisibleData), this);
        // The text signal belongs to the ATK text interface, so it is connected only where the
        // object has that interface. The "insert" detail leaves removals out.
        if (ATK_IS_TEXT(object))
            g_signal_connect(object, "text-changed::insert", G_CALLBACK(&OnText), this);
    }
};

TEST_F(AccessibleAreaTest, FocusAndValueNoticesReachTheObjectsOfTheirElements)
{
    // Has to come before the first notice is posted; the empty listener set at the end of the test
    // undoes it, so that later tests are not affected.
    GtkAccessibleArea_ListenForNotices();
    auto field = element({ { "AXRole", "AXTextField" }, { "AXValue", "Ada" } });
    auto other = element({ { "AXRole", "AXButton" } });
    m_root->children.push_back(field);
    m_root->children.push_back(other);
    Heard onField, onOther, onArea;
    // Fetching the children here also creates their ATK objects, which the notices below need in
    // order to be heard.
    onField.listen(child(m_accessible, 0));
    onOther.listen(child(m_accessible, 1));
    onArea.listen(m_accessible);

    NSAccessibilityPostNotification(field.get(), NSAccessibilityFocusedUIElementChangedNotification);
    NSAccessibilityPostNotification(field.get(), NSAccessibilityValueChangedNotification);
    NSAccessibilityPostNotification(other.get(), NSAccessibilitySelectedChildrenChangedNotification);
    NSAccessibilityPostNotification(other.get(), NSAccessibilityLayoutChangedNotification);
    // The root view tells of focus moving inside it for itself.
    NSAccessibilityPostNotification(m_root.get(), NSAccessibilityFocusedUIElementChangedNotification);
    // An element that has no object yet, and a notice nobody knows, are let be.
    NSAccessibilityPostNotification(element({}).get(), NSAccessibilityFocusedUIElementChangedNotification);
    NSAccessibilityPostNotification(field.get(), "AXSomethingElse");

    // Focus gives the first signal. The value notice gives the other two: the whole text counts as
    // inserted, from 0 with the 3 characters of "Ada", and the visible data as changed. The
    // unknown notice adds nothing.
    EXPECT_EQ(onField.signals, (std::vector<std::string> { "state:focused+", "text:0,3", "shown" }));
    // The selection notice becomes a gained selected state, and the layout notice a change of
    // visible data.
    EXPECT_EQ(onOther.signals, (std::vector<std::string> { "state:selected+", "shown" }));
    EXPECT_EQ(onArea.signals, (std::vector<std::string> { "state:focused+" }));
    NSAccessibilitySetListener({});
}

// Another process reads the window's fields over a private session bus and
// the accessibility bus it starts.
TEST(AccessibleAreaBusTest, AnotherProcessReadsTheFieldsNamesAndValues)
{
    // The fixture's suite initialises GTK with the bridge turned off, and that cannot be undone.
    // This test therefore runs only in a process where it comes first, for example with a filter
    // that names it alone.
    if (GtkStarted())
        GTEST_SKIP() << "GTK was started without the accessibility bus in this process";
    tn::test::XServer server;
    ASSERT_TRUE(server.running()) << server.error();
    // The process id keeps runs that share a temporary directory from using each other's files.
    const std::string busFile = testing::TempDir() + "tn-a11y-bus-" + std::to_string(getpid());
    // The daemon prints its address to standard output, which is collected in busFile.
    tn::test::ChildProcess bus({ "dbus-daemon", "--session", "--nofork", "--print-address=1" }, server.display(), {},
        busFile);
    ASSERT_TRUE(bus.started());
    std::string address;
    ASSERT_TRUE(tn::test::WaitUntil(
        [&] {
            // The file is opened afresh on each try, because the daemon may not have written its
            // line yet.
            std::ifstream in(busFile);
            std::getline(in, address);
            return !address.empty();
        },
        30));
    // Both variables must be in place before gtk_init_check, which is when GTK connects to the
    // display and the bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    setenv("DISPLAY", server.display().c_str(), 1);
    // The same name is passed to the reader below as its argument, so the two strings must be
    // changed together.
    g_set_prgname("tn-accessible-area-test");
    GtkStarted() = true;
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));

    auto window = NSMake<NSWindow>(CGRectMake(0, 0, 400, 300));
    auto root = NSMake<FakeRootView>(CGRectMake(0, 0, 400, 300));
    window->setContentView(root);
    root->children.push_back(NSMake<FakeElement>(std::map<std::string, std::string> { { "AXRole", "AXTextField" },
        { "AXTitle", "First Name" }, { "AXValue", "Ada" }, { "AXFocused", "1" } }));
    root->children.push_back(NSMake<FakeElement>(std::map<std::string, std::string> { { "AXRole", "AXTextField" },
        { "AXTitle", "City" }, { "AXValue", "Zürich" } }));
    GtkWidget* gtkWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_container_add(GTK_CONTAINER(gtkWindow), GtkAccessibleArea_New(window->windowNumber()));
    gtk_widget_show_all(gtkWindow);

    const std::string outFile = busFile + ".out";
    tn::test::ChildProcess reader({ "/usr/bin/python3", TN_ATSPI_READER, "tn-accessible-area-test" }, server.display(),
        {}, outFile);
    ASSERT_TRUE(reader.started());
    // The reader's questions are answered from this process's main loop.
    const bool ended = tn::test::WaitUntil(
        [&] {
            // Waiting without running the loop would leave the reader's questions unanswered, and
            // both sides would stand still until the time ran out.
            while (g_main_context_iteration(nullptr, FALSE)) {}
            return reader.poll();
        },
        60, 0.02);
    std::ifstream in(outFile);
    const std::string tree((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The clean-up comes before the assertions, because a failed ASSERT leaves the test at once
    // and would skip it.
    gtk_widget_destroy(gtkWindow);
    bus.terminate();
    std::remove(busFile.c_str());
    std::remove(outFile.c_str());
    ASSERT_TRUE(ended);
    EXPECT_EQ(reader.exitStatus(), 0) << tree;
    // Each line of the reader's output holds role, name, text and a focus mark, split by bars. The
    // panel has neither text nor focus, so its last two parts are empty.
    EXPECT_NE(tree.find("panel|Content Area||"), std::string::npos) << tree;
    EXPECT_NE(tree.find("entry|First Name|Ada|focused"), std::string::npos) << tree;
    // The line break right after the last bar shows that this field is not marked as focused.
    EXPECT_NE(tree.find("entry|City|Zürich|\n"), std::string::npos) << tree;
}

// A text's value is set through its element; the bus hears no answer of a
// set, so a refused one marks the object an invalid entry until one is taken.
TEST_F(AccessibleAreaTest, ATextIsSetThroughItsElementAndARefusalMarksItAnInvalidEntry)
{
    auto field = element({ { "AXRole", "AXTextField" }, { "AXValue", "Becker" } });
    field->refuse = "bad";
    auto combo = element({ { "AXRole", "AXComboBox" }, { "AXValue", "3/14/1961" } });
    auto label = element({ { "AXRole", "AXStaticText" }, { "AXTitle", "Last name" } });
    m_root->children = { field, combo, label };
    AtkObject* fieldObject = child(m_accessible, 0);
    ASSERT_NE(fieldObject, nullptr);
    EXPECT_TRUE(ATK_IS_EDITABLE_TEXT(fieldObject));
    EXPECT_TRUE(ATK_IS_EDITABLE_TEXT(child(m_accessible, 1))) << "a combo box takes typing";
    EXPECT_FALSE(ATK_IS_EDITABLE_TEXT(child(m_accessible, 2))) << "a label takes no text";

    Heard heard;
    heard.listen(fieldObject);
    // The rows build on each other and must stay in this order: the refused "bad" leaves "Ott" in
    // place and raises the mark, a second refusal finds the mark already set and signals nothing,
    // and "Kraus" is taken and clears it.
    const struct {
        const char* text;
        const char* value; // read afterwards
        bool invalid;
        std::vector<std::string> signals; // heard by this set
    } sets[] = {
        { "Ott", "Ott", false, {} },
        { "bad", "Ott", true, { "state:invalid-entry+" } },
        { "bad", "Ott", true, {} }, // said once
        { "Kraus", "Kraus", false, { "state:invalid-entry-" } },
    };
    for (const auto& c : sets) {
        SCOPED_TRACE(c.text);
        // Drops what the previous row caused, so each row is compared with its own signals only.
        heard.signals.clear();
        atk_editable_text_set_text_contents(ATK_EDITABLE_TEXT(fieldObject), c.text);
        EXPECT_EQ(TextOf(fieldObject), c.value);
        EXPECT_EQ(StatesOf(fieldObject).count(ATK_STATE_INVALID_ENTRY), c.invalid ? 1u : 0u);
        std::vector<std::string> stateSignals;
        // A set may cause other signals too, such as those for text; rfind at position 0 tests for
        // the prefix and keeps only the invalid-entry ones.
        for (const std::string& s : heard.signals)
            if (s.rfind("state:invalid", 0) == 0)
                stateSignals.push_back(s);
        EXPECT_EQ(stateSignals, c.signals);
    }
    // The second "bad" is here as well: an object already marked invalid still passes each attempt
    // on to its element.
    EXPECT_EQ(field->asked,
        (std::vector<std::string> { "AXValue=Ott", "AXValue=bad", "AXValue=bad", "AXValue=Kraus" }));
}

// The object at a point is the one the content's own hit test names, asked
// with the point of the window's screen; without a name, ATK's walk of the
// children's boxes answers.
TEST_F(AccessibleAreaTest, TheObjectAtAPointIsTheOneTheContentsHitTestNames)
{
    auto first = element({ { "AXRole", "AXTextField" }, { "AXIdentifier", "first" } });
    auto second = element({ { "AXRole", "AXButton" }, { "AXIdentifier", "second" } });
    m_root->children = { first, second };
    AtkObject* secondObject = child(m_accessible, 1);
    ASSERT_NE(secondObject, nullptr);
    m_root->hit = second.get();
    // The window's lower left corner in screen coordinates, the base for the expected point below.
    const CGPoint origin = m_window->convertBaseToScreen(CGPointMake(0, 0));
    AtkObject* at = atk_component_ref_accessible_at_point(ATK_COMPONENT(m_accessible), 30, 40, ATK_XY_WINDOW);
    EXPECT_EQ(at, secondObject);
    if (at)
        g_object_unref(at);
    ASSERT_EQ(m_root->hitPoints.size(), 1u);
    EXPECT_DOUBLE_EQ(m_root->hitPoints.front().x, origin.x + 30);
    // ATK counts down from the top and the hit test counts up from the bottom, so 40 down in a
    // content 300 high becomes 260 above the origin.
    EXPECT_DOUBLE_EQ(m_root->hitPoints.front().y, origin.y + 300 - 40) << "the window's content, lower left up";

    // Without a hit the root view names itself, so no element below it is named and the fallback
    // walk is tried. The fake elements supply no frame, so that finds nothing either.
    m_root->hit = nullptr;
    at = atk_component_ref_accessible_at_point(ATK_COMPONENT(m_accessible), 30, 40, ATK_XY_WINDOW);
    EXPECT_EQ(at, nullptr) << "no element names the point and none has a box";
    if (at)
        g_object_unref(at);
}

}
