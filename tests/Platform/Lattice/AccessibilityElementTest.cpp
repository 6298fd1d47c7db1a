// The elements the view system gives its views, as assistive applications
// read them.
#include "Lattice/AccessibilityObject.h"
#include "Lattice/AccessibilityWrapper.h"
#include "Lattice/BaseBackedView.h"
#include "Lattice/IAccessibleView.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A view that says what the test gives it.
class SpeakingView : public BaseBackedView, public IAccessibleView {
public:
    // The answers below read these fields at the time of the call, so a test can change a view
    // after its element was made and see the element follow.
    int32_t type = 0;
    bool ignored = false;
    std::string title, description, value;
    bool password = false, readOnly = true, focused = false, selected = false;

    int32_t Automation_GetViewType() const override { return type; }
    bool Automation_IsIgnored() const override { return ignored; }
    std::string Automation_GetMeaningfulTitleForUserAsUTF8String() const override { return title; }
    std::string Automation_GetAutomationDescriptionAsUTF8String() const override { return description; }
    std::string Automation_GetAutomationIdentificationAsUTF8String() const override { return "Probe: " + title; }
    std::string Automation_GetValueAsUTF8String() const override { return value; }
    bool Automation_IsPassword() const override { return password; }
    bool Automation_IsReadOnly() const override { return readOnly; }
    bool Automation_HasFocus() const override { return focused; }
    bool Automation_IsSelected() const override { return selected; }
    // What the view offers, set by the test, and what actually reached it, in order of arrival.
    std::vector<std::string> actions;
    std::vector<std::string> performed;
    std::vector<std::string> Automation_GetActionNames() const override { return actions; }
    bool Automation_PerformAction(const std::string& action) override
    {
        // The view accepts whatever action it is handed, so a refusal seen by a test must come
        // from the element and not from here.
        performed.push_back(action);
        return true;
    }
};

// Collects the attributes that have a value at all. One the element does not answer is left out of
// the map, while one answered with an empty text stays in, so the two cases can be told apart.
std::map<std::string, std::string> Read(const AccessibilityWrapper& element)
{
    std::map<std::string, std::string> read;
    for (const char* attribute : { "AXRole", "AXSubrole", "AXTitle", "AXDescription", "AXIdentifier", "AXValue",
             "AXFocused", "AXSelected", "AXEnabled", "AXEditable" })
        if (auto value = element.accessibilityAttributeValue(attribute))
            read[attribute] = *value;
    return read;
}

TEST(AccessibilityElementTest, AnElementReadsItsViewsRoleTextsAndStatesAndMasksAPassword)
{
    struct Case {
        const char* what;
        int32_t type;
        const char* title;
        const char* value;
        bool password, readOnly, focused, selected;
        // The complete expected reading: the maps are compared whole, so an attribute too many
        // fails just as a missing one does.
        std::map<std::string, std::string> read;
    } cases[] = {
        { "an edit box being edited", 6, "Last name", "Ångström", false, false, true, false,
            { { "AXRole", "AXTextField" }, { "AXTitle", "Last name" }, { "AXDescription", "about Last name" },
                { "AXIdentifier", "Probe: Last name" }, { "AXValue", "Ångström" }, { "AXFocused", "1" },
                { "AXSelected", "0" }, { "AXEnabled", "1" }, { "AXEditable", "1" } } },
        { "a concealed box gives one mask character a character, whatever its view answers", 6, "PIN", "zö1", true,
            false, false, false,
            { { "AXRole", "AXTextField" }, { "AXSubrole", "AXSecureTextField" }, { "AXTitle", "PIN" },
                { "AXDescription", "about PIN" }, { "AXIdentifier", "Probe: PIN" }, { "AXValue", "\u2022\u2022\u2022" },
                { "AXFocused", "0" }, { "AXSelected", "0" }, { "AXEnabled", "1" }, { "AXEditable", "1" } } },
        { "a selected segment", 12, "Week", "", false, true, false, true,
            { { "AXRole", "AXRadioButton" }, { "AXTitle", "Week" }, { "AXDescription", "about Week" },
                { "AXIdentifier", "Probe: Week" }, { "AXValue", "" }, { "AXFocused", "0" }, { "AXSelected", "1" },
                { "AXEnabled", "1" }, { "AXEditable", "0" } } },
        { "markup in a title is text", 1, "<b>x</b>", "<i>y</i>", false, true, false, false,
            { { "AXRole", "AXStaticText" }, { "AXTitle", "<b>x</b>" }, { "AXDescription", "about <b>x</b>" },
                { "AXIdentifier", "Probe: <b>x</b>" }, { "AXValue", "<i>y</i>" }, { "AXFocused", "0" },
                { "AXSelected", "0" }, { "AXEnabled", "1" }, { "AXEditable", "0" } } },
        { "a type the table does not know is a group", 99, "", "", false, true, false, false,
            { { "AXRole", "AXGroup" }, { "AXTitle", "" }, { "AXDescription", "about " }, { "AXIdentifier", "Probe: " },
                { "AXValue", "" }, { "AXFocused", "0" }, { "AXSelected", "0" }, { "AXEnabled", "1" },
                { "AXEditable", "0" } } },
    };
    // The concealed value "zö1" is four bytes in UTF-8 but three characters, and three bullets are
    // expected, so the mask must count characters. In all cases AXEditable is the opposite of
    // readOnly, and AXSubrole is present only for the password box.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = Vireo::MakeRefCounted<SpeakingView>();
        view->type = c.type;
        view->title = c.title;
        view->description = std::string("about ") + c.title;
        view->value = c.value;
        view->password = c.password;
        view->readOnly = c.readOnly;
        view->focused = c.focused;
        view->selected = c.selected;
        // The element is given the view's ID and not a reference, so it does not keep the view
        // alive and has to find it again for every reading.
        auto element = NSMake<AccessibilityWrapper>(view->GetViewID(), c.type, nullptr);
        EXPECT_EQ(Read(*element), c.read);
        // Drops the test's reference, which ends the view while the element lives on. From then on
        // the element must answer nothing, not even its role.
        view = nullptr;
        EXPECT_TRUE(Read(*element).empty()) << "the view has gone";
    }

    // A view that says nothing more than its type.
    auto plain = Vireo::MakeRefCounted<BaseBackedView>();
    auto element = NSMake<AccessibilityWrapper>(plain->GetViewID(), 0, nullptr);
    // Title, value, focus and the other texts and states must be missing here, not empty or 0; the
    // role and AXEnabled are all that remains.
    EXPECT_EQ(Read(*element), (std::map<std::string, std::string> { { "AXRole", "AXGroup" }, { "AXEnabled", "1" } }));
}

TEST(AccessibilityElementTest, AnElementDoesOnlyTheActionsItsViewOffersNow)
{
    auto view = Vireo::MakeRefCounted<SpeakingView>();
    auto element = NSMake<AccessibilityWrapper>(view->GetViewID(), 2, nullptr);
    EXPECT_TRUE(element->accessibilityActionNames().empty());
    EXPECT_FALSE(element->accessibilityPerformAction("AXPress")) << "not offered";
    // Set after the element was made and had already answered with an empty list, so the element
    // must ask its view again and may not keep the first answer.
    view->actions = { "AXPress" };
    EXPECT_EQ(element->accessibilityActionNames(), view->actions);
    // The view would have accepted AXConfirm, so the element itself has to compare the name with
    // the actions on offer.
    EXPECT_FALSE(element->accessibilityPerformAction("AXConfirm"));
    EXPECT_TRUE(element->accessibilityPerformAction("AXPress"));
    // One entry for three requests: the two refused ones never got as far as the view.
    EXPECT_EQ(view->performed, (std::vector<std::string> { "AXPress" }));
    view = nullptr;
    EXPECT_TRUE(element->accessibilityActionNames().empty());
    EXPECT_FALSE(element->accessibilityPerformAction("AXPress")) << "the view has gone";
}

TEST(AccessibilityElementTest, ChildrenAreTheVisibleViewsElementsMadeOnceAndNoneUnderAOneValueView)
{
    // The tree is root with an ignored group and a hidden view; the group holds a field, and the
    // field holds a part of its own. Each view stands for one rule on which children get elements.
    auto root = Vireo::MakeRefCounted<SpeakingView>();
    auto group = Vireo::MakeRefCounted<SpeakingView>();
    group->ignored = true;
    auto field = Vireo::MakeRefCounted<SpeakingView>();
    // Type 6 is the text field of the first test, a view that shows one value and therefore
    // reports no children.
    field->type = 6;
    auto hidden = Vireo::MakeRefCounted<SpeakingView>();
    hidden->SetVisible(false);
    auto partOfField = Vireo::MakeRefCounted<SpeakingView>();
    root->AddChild(group.get());
    root->AddChild(hidden.get());
    group->AddChild(field.get());
    field->AddChild(partOfField.get());

    Vireo::RefCountedObjPtr<AccessibilityObject> object = AccessibilityObject::createObject(root->GetViewID());
    ASSERT_TRUE(object);
    // The root needs its object and wrapper set by hand. The elements below it are made by asking
    // for children, so nothing further down exists yet.
    object->setWrapper(NSMake<AccessibilityWrapper>(root->GetViewID(), 0, nullptr));
    auto* rootElement = dynamic_cast<AccessibilityWrapper*>(object->getWrapper());
    ASSERT_NE(rootElement, nullptr);

    const std::vector<NSObject*> children = rootElement->accessibilityChildren();
    ASSERT_EQ(children.size(), 1u) << "the hidden view has none";
    auto* groupElement = dynamic_cast<AccessibilityWrapper*>(children[0]);
    ASSERT_NE(groupElement, nullptr);
    EXPECT_EQ(groupElement->viewID(), group->GetViewID());
    EXPECT_EQ(groupElement->accessibilityParent(), rootElement);
    // An ignored view still gets an element and is still listed among the children; leaving it out
    // is the work of NSAccessibilityUnignoredChildren further down.
    EXPECT_TRUE(groupElement->accessibilityIsIgnored());
    // The vectors hold pointers, so equality means the very same elements and not just equal ones.
    // An assistive application that remembers an element relies on this.
    EXPECT_EQ(rootElement->accessibilityChildren(), children) << "the same element on every ask";
    // The object made for a child is also found by its view's ID, which is how events reach it.
    EXPECT_EQ(AccessibilityObject::objectForView(group->GetViewID())->getWrapper(), groupElement);

    // The ignored group gives way to the field, which shows one value.
    const std::vector<NSObject*> shown = NSAccessibilityUnignoredChildren(children);
    ASSERT_EQ(shown.size(), 1u);
    auto* fieldElement = dynamic_cast<AccessibilityWrapper*>(shown[0]);
    ASSERT_NE(fieldElement, nullptr);
    EXPECT_EQ(fieldElement->viewID(), field->GetViewID());
    EXPECT_TRUE(fieldElement->accessibilityChildren().empty());
    // Since the field reports no children, no object was ever made for the view inside it.
    EXPECT_EQ(AccessibilityObject::objectForView(partOfField->GetViewID()), nullptr);

    // A child taken out loses its element; one shown again gets one.
    group->RemoveFromParent();
    hidden->SetVisible(true);
    const std::vector<NSObject*> after = rootElement->accessibilityChildren();
    // The count is one as before, but for another view: the group has gone and the formerly hidden
    // view has come in, so the size alone would prove nothing.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(dynamic_cast<AccessibilityWrapper*>(after[0])->viewID(), hidden->GetViewID());
    EXPECT_EQ(AccessibilityObject::objectForView(group->GetViewID()), nullptr);
    // The field was never removed from the group itself; it loses its object because the whole
    // branch left the root.
    EXPECT_EQ(AccessibilityObject::objectForView(field->GetViewID()), nullptr);
}

}

namespace {

TEST(AccessibilityElementTest, AViewsEventsPostTheNoticesOfItsElementAndReachTheListener)
{
    // Two channels are recorded: notices name an element and go to assistive applications, while
    // events name a view and go to the listener whether or not that view has an element.
    std::vector<std::pair<NSObject*, std::string>> notices;
    NSAccessibilitySetListener(
        [&](NSObject* element, const std::string& notice) { notices.emplace_back(element, notice); });
    std::vector<std::pair<IView::ViewID, int32_t>> events;
    AccessibilityObject::setEventListener([&](IView::ViewID view, int32_t type) { events.emplace_back(view, type); });

    auto withElement = Vireo::MakeRefCounted<SpeakingView>();
    auto without = Vireo::MakeRefCounted<SpeakingView>();
    Vireo::RefCountedObjPtr<AccessibilityObject> object = AccessibilityObject::createObject(withElement->GetViewID());
    ASSERT_TRUE(object);
    object->setWrapper(NSMake<AccessibilityWrapper>(withElement->GetViewID(), 6, nullptr));
    // Notices carry NSObject pointers, so the wrapper is cast once here to be compared with them.
    auto* element = dynamic_cast<NSObject*>(object->getWrapper());

    // A null notice marks an event that only the listener hears about; kInvokedEvent is the one
    // such case here.
    struct Case {
        int32_t type;
        const char* notice;
    } cases[] = {
        { AccessibilityObject::kFocusChangedEvent, NSAccessibilityFocusedUIElementChangedNotification },
        { AccessibilityObject::kValueChangedEvent, NSAccessibilityValueChangedNotification },
        { AccessibilityObject::kSelectedEvent, NSAccessibilitySelectedChildrenChangedNotification },
        { AccessibilityObject::kPageShownEvent, NSAccessibilityLayoutChangedNotification },
        { AccessibilityObject::kInvokedEvent, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        notices.clear();
        events.clear();
        // The same event is sent for a view with an element and for one without. Both must show up
        // in events, in this order, but the second may not post a notice.
        AccessibilityObject::notifyEvent(*withElement, c.type);
        AccessibilityObject::notifyEvent(*without, c.type);
        EXPECT_EQ(events,
            (std::vector<std::pair<IView::ViewID, int32_t>> { { withElement->GetViewID(), c.type },
                { without->GetViewID(), c.type } }));
        if (c.notice)
            EXPECT_EQ(notices, (std::vector<std::pair<NSObject*, std::string>> { { element, c.notice } }));
        else
            EXPECT_TRUE(notices.empty());
    }

    // A new view under a tree already read gets its element when it gains
    // the focus; one under no element stays without.
    auto root = Vireo::MakeRefCounted<SpeakingView>();
    auto group = Vireo::MakeRefCounted<SpeakingView>();
    auto field = Vireo::MakeRefCounted<SpeakingView>();
    field->type = 6;
    root->AddChild(group.get());
    group->AddChild(field.get());
    // The event listener refers to the local events vector and is no longer needed, so it is taken
    // off before the second half.
    AccessibilityObject::setEventListener(nullptr);
    notices.clear();
    // No view in this tree has an element yet, so the focus event neither posts a notice nor makes
    // an object for the field.
    AccessibilityObject::notifyEvent(*field, AccessibilityObject::kFocusChangedEvent);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(AccessibilityObject::objectForView(field->GetViewID()), nullptr);
    Vireo::RefCountedObjPtr<AccessibilityObject> rootObject = AccessibilityObject::createObject(root->GetViewID());
    // Now the root has an element, though nobody has asked it for children. The group between root
    // and field still has none, so the event has to work its way down through it.
    rootObject->setWrapper(NSMake<AccessibilityWrapper>(root->GetViewID(), 0, nullptr));
    // The focus event comes first and makes the field's element; the value event then finds it
    // there. Either way exactly one notice is posted, and it names the field's element.
    for (int32_t type : { AccessibilityObject::kFocusChangedEvent, AccessibilityObject::kValueChangedEvent }) {
        SCOPED_TRACE(type);
        notices.clear();
        AccessibilityObject::notifyEvent(*field, type);
        AccessibilityObject* made = AccessibilityObject::objectForView(field->GetViewID());
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].first, dynamic_cast<NSObject*>(made->getWrapper()));
    }
    // The listener refers to the local notices vector, so it has to be taken off before the test
    // returns.
    NSAccessibilitySetListener({});
}

}
