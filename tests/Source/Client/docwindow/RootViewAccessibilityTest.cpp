/*
 * Opens a document window in a headless app and checks what an assistive application gets from its
 * root view: attributes, hit tests, the focused element, notices, and values or deletes sent back.
 * A request enters at the native root view, goes to the view tree behind it, and comes back as a
 * wrapper that names its view by ID, or as the root itself when no element answers. The tests let
 * the window update and idle before they read, since elements follow the views as laid out.
 * Entering a field takes the layout afresh, so views, elements and layout objects are looked up
 * again by ID, identifier or key. Mode, zoom and listener are process or window state, and the
 * tests that change them put them back.
 */
#include "../app/ProgramShellFixture.h"

#include "app/AppCommand.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/TNDocWindowControllerCocoa.h"
#include "docwindow/TNDocWindowTopLevelView.h"
#include "framework/XResString.h"
#include "layoutmode/SelectionViewManager.h"
#include "Trellis/DataEntryModel.h"
#include "DesignSurface/LayoutObjectView.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSWindow.h"
#include "Lattice/AccessibilityObject.h"
#include "Lattice/AccessibilityWrapper.h"
#include "DesignSurface/DotPanelLayoutObjectView.h"
#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/LayoutViewController.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"
#include "layoutmode/PartLabel.h"
#include "layoutmode/PartManager.h"
#include "AppKit/NSAccessibility.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBData.h"
#include "Stratum/DBLockMgr.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSession.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/TNFileUser.h"

#include "Trellis/FieldLayoutObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include <string>
#include <utility>

namespace {

using tn::test::HeadlessApp;
using View = Vireo::DataEntryView;

// Goes from the window through its controllers to the native view. The tests put their
// accessibility questions to this view, and reach the view tree behind it with backEnd().
TNDocWindowTopLevelView& Root(TNDocWindow& window)
{
    TNDocWindowTopLevelView* root = window.GetWindowController()->GetCocoaController()->getTopLevelCocoaView();
    EXPECT_NE(root, nullptr);
    return *root;
}

// Turns a missing attribute into "(none)", so that a test can tell it from one that is there but
// empty: an unknown name gives "(none)", an empty description gives "".
std::string Attribute(TNDocWindow& window, const char* name)
{
    return Root(window).accessibilityAttributeValue(name).value_or("(none)");
}

// The middle of the root view, in screen coordinates.
CGPoint MiddleOnScreen(TNDocWindowTopLevelView& root)
{
    // The point takes two steps: from the view's own coordinates to the window's, which is what a
    // null target view means, and from there to the screen, where accessibility hit tests are
    // asked. In bounds of 200 by 100 it starts as (100, 50).
    const CGRect b = root.bounds();
    return root.window()->convertBaseToScreen(root.convertPointToView({ b.size.width / 2, b.size.height / 2 }, nullptr));
}

// An element for the view, as the view system makes them.
Vireo::RefCountedObjPtr<AccessibilityObject> GiveElement(const IView& view, NSObject* parent)
{
    // The caller has to hold the returned pointer for as long as the element should answer. Once
    // the last reference goes, the view has no object again and hit tests pass it by.
    Vireo::RefCountedObjPtr<AccessibilityObject> object = AccessibilityObject::createObject(view.GetViewID());
    EXPECT_TRUE(object);
    // EXPECT_TRUE records a failure but lets the function run on, so the null case needs its own
    // check before the wrapper is set.
    if (object)
        object->setWrapper(NSMake<AccessibilityWrapper>(view.GetViewID(), 0, parent));
    return object;
}

// A view over the whole tree, ignored or not as the test says.
class ProbeView : public IView {
public:
    // Read at the time of each hit test, so a test sets it before it asks.
    bool ignored = false;
    bool Automation_IsIgnored() const override { return ignored; }
};

// A panel view that takes every point and draws nothing, with no object behind it.
template <typename Panel>
class ProbePanel : public Panel {
public:
    // Taking every point makes the panel the view that is hit wherever the test asks, once it lies
    // in front of the tree.
    bool HitTest(const Vireo::CoordPoint&) const override { return true; }
    // There is no layout object to take a look from, so the inherited drawing is replaced by
    // nothing.
    void DrawView(IGraphics&, const Vireo::CoordRect&) override {}
};

// A root view whose tree takes the keyboard itself, or not.
class KeyboardRoot : public TopLevelViewMac {
public:
    // The answer is fixed at construction. The view passes itself on to the base class, which ties
    // this tree to its native view.
    KeyboardRoot(TNTopLevelView* view, bool takes) : TopLevelViewMac(view), m_takes(takes) {}
    bool Automation_CanReceiveKeyboardFocus() const override { return m_takes; }

private:
    bool m_takes;
};

// A native root view that puts a KeyboardRoot behind itself in place of the usual tree, so that a
// test can choose whether the tree takes the keyboard. The choice travels from create() through
// the constructor to createTopLevelView().
class KeyboardRootView : public TNTopLevelView {
public:
    static NSRef<KeyboardRootView> create(bool takes)
    {
        // Construction and set-up are two steps. While a base constructor runs, virtual calls do
        // not reach this class, so commonInit() is called on the finished object, when the
        // override of createTopLevelView() and m_takes are both in place.
        NSRef<KeyboardRootView> view(new KeyboardRootView(takes));
        view->commonInit();
        return view;
    }

protected:
    explicit KeyboardRootView(bool takes) : TNTopLevelView(CGRectMake(0, 0, 200, 100)), m_takes(takes) {}
    // Reads m_takes, so it must not be called before the constructor has set it.
    NSRef<TopLevelViewMac> createTopLevelView() override { return NSRef<TopLevelViewMac>(new KeyboardRoot(this, m_takes)); }

private:
    bool m_takes;
};

// Clicks the middle of a view the way a user would, with a press and a release sent to the native
// window, so that the whole event path is used and not a shortcut into the entry model.
void ClickInto(HeadlessApp& app, TNDocWindowTopLevelView& root, const IView& view)
{
    // The middle is taken in the view's own coordinates, hence half the frame's size without its
    // origin, and is then expressed in those of the tree's root.
    const Vireo::CoordPoint inRoot
        = view.ConvertPointToView({ view.GetFrame().width / 2, view.GetFrame().height / 2 }, root.backEnd());
    // The tree counts y downwards from the top and the native view upwards from the bottom, so y
    // is turned over before it goes to the window. In a root 400 high, a tree y of 30 becomes 370.
    const CGPoint click = root.convertPointToView({ inRoot.x, root.bounds().size.height - inRoot.y }, nullptr);
    app.mouseDown(*root.window(), click);
    app.mouseUp(*root.window(), click);
    // Lets the run loop turn briefly after the release, so that work queued by the click is done
    // before the caller looks at the result.
    app.runFor(0.01);
}

// The window's active object after a click into the first field that can be entered.
IView* ClickIntoFirstField(HeadlessApp& app, TNDocWindow& window)
{
    // Finds the field by trying: it enters the shown objects through the entry model until one
    // becomes active, leaves that one, and then clicks it. The trial tells which object can be
    // entered; the click is the entry the tests build on.
    TNDocWindowTopLevelView& root = Root(window);
    Vireo::DataEntryModel& entry = window.GetDataEntryModel();
    // The object views have to be laid out before the tree is searched for them.
    window.UpdateWindow();
    app.runFor(0.02);
    std::vector<LayoutObjectView*> shown;
    // Views are gathered first and tried afterwards, so that the traversal is over before an
    // object is entered. Hidden views and views without a layout object are left out, as they have
    // no key to go to.
    IView::TraverseViewAndDescendants(root.backEnd(), [&](IView* v) {
        auto* o = dynamic_cast<LayoutObjectView*>(v);
        if (o && o->IsVisibleInHierarchy() && o->GetLayoutObject())
            shown.push_back(o);
    });
    IView* fieldView = nullptr;
    // GotoObject() returns an error, so a false result is success. The test of fieldView comes
    // first and stops further entries once one object has been entered; the active object is
    // checked too, since going to an object need not make it active.
    for (LayoutObjectView* view : shown)
        if (!fieldView && !entry.GotoObject(view->GetLayoutObject()->GetKey()) && entry.GetActiveObject())
            fieldView = view;
    EXPECT_NE(fieldView, nullptr) << shown.size() << " object views shown";
    // Leaves the object entered on trial, so that the click below starts with nothing active. If
    // no field was found, or leaving it fails, the caller gets null.
    if (!fieldView || entry.ExitObject(true))
        return nullptr;
    ClickInto(app, root, *fieldView);
    // This is the view that was clicked. Callers that need the active object or its editing view
    // ask the entry model or the layout view controller for it.
    return fieldView;
}

// Switches the window through its four modes and several scales, and reads the root's attributes
// after each change. Nothing is refreshed in between, so the attributes must follow the window's
// present state.
TEST(RootViewAccessibilityTest, TheContentAreaIsDescribedByModeWithItsZoomLevel)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        const auto& names = TNTopLevelView::accessibilityAttributeNames();
        // The addresses are compared, not the contents: two equal lists built separately would
        // fail.
        EXPECT_EQ(&names, &TNTopLevelView::accessibilityAttributeNames()) << "one list for the process";
        EXPECT_EQ(names.back(), "TNAXZoomLevel");
        EXPECT_EQ(Attribute(window, "AXRole"), "AXGroup");
        EXPECT_EQ(Attribute(window, "AXSomethingElse"), "(none)");
        EXPECT_FALSE(Root(window).accessibilityIsAttributeSettable("AXDescription"));
        EXPECT_EQ(Root(window).backEnd()->Automation_GetAutomationIdentificationAsUTF8String(), "Content Area");

        // Pairs each mode with the index of its string in resource list 129. Browse mode stands
        // last, so the loop leaves the window in the mode it was opened in.
        struct Case {
            int16_t mode, text;
        } modes[] = { { View::kFindMode, 1304 }, { View::kLayoutMode, 1302 }, { View::kPreviewMode, 1303 },
            { View::kBrowseMode, 1301 } };
        for (const Case& c : modes) {
            SCOPED_TRACE(c.mode);
            ASSERT_FALSE(window.SetUserMode(c.mode));
            // The expected text comes from the same resource as the description, so the test does
            // not depend on its wording. The check for an empty text below is needed because two
            // missing strings would be equal as well.
            EXPECT_EQ(Attribute(window, "AXDescription"), XGetResString(129, c.text).ToUTF8());
            EXPECT_FALSE(Attribute(window, "AXDescription").empty());
            EXPECT_EQ(Root(window).backEnd()->Automation_SetupMode(), c.mode == View::kLayoutMode);
        }

        // The level is the scale in percent as a whole number without a sign: 1.5 reads "150", and
        // 0.333, which is 33.3 percent, reads "33".
        struct Zoom {
            float scale;
            const char* level;
        } zooms[] = { { 1.5f, "150" }, { 0.333f, "33" }, { 1.0f, "100" }, { 4.0f, "400" } };
        for (const Zoom& z : zooms) {
            window.GetControlMgr().SetScaleSetting(z.scale);
            // Checks that the window took the scale as given, so that a scale it limited would
            // fail here and not look like a wrongly written level.
            ASSERT_FLOAT_EQ(window.GetScaleSetting(), z.scale);
            EXPECT_EQ(Attribute(window, "TNAXZoomLevel"), z.level);
        }
        window.GetControlMgr().SetScaleSetting(1.0f);
    });
}

// Hit tests first fall back to the root, then find elements once the test has made them, and fall
// back again when the test lets them go. The elements' lifetime is thus in the test's hands
// through the vector of references.
TEST(RootViewAccessibilityTest, HitTestsAndChildrenGoToTheElementsOfTheTree)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        window.OnIdle(false);
        TNDocWindowTopLevelView& root = Root(window);
        TopLevelViewMac& tree = *root.backEnd();
        NSWindow* native = root.window();
        ASSERT_NE(native, nullptr);

        // The root's element is made once, for the tree's root, under the native view.
        AccessibilityObject* object = tree.getAccessibilityObject();
        // Asking twice must give the same object, since an assistive application may hold on to
        // the first one and compare it with later answers.
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(tree.getAccessibilityObject(), object);
        auto* rootElement = dynamic_cast<AccessibilityWrapper*>(object->getWrapper());
        ASSERT_NE(rootElement, nullptr);
        EXPECT_EQ(rootElement->viewID(), tree.GetViewID());
        EXPECT_EQ(rootElement->accessibilityParent(), &root);

        const CGRect b = root.bounds();
        const CGPoint inWindow = root.convertPointToView({ b.size.width / 2, b.size.height / 2 }, nullptr);
        const CGPoint onScreen = native->convertBaseToScreen(inWindow);
        // The expected view is found by the tree's own hit test from the same point. It must be a
        // view below the root, or the fallback to the root checked next would show nothing.
        IView* under = tree.GetViewHit(tree.LocationInView(inWindow));
        ASSERT_NE(under, nullptr);
        ASSERT_NE(under, &tree);
        EXPECT_EQ(root.accessibilityHitTest(onScreen), &root) << "a view without an element: the root answers";

        // Once the view under the point and a child of the root have elements, they answer.
        IView* child = tree.GetChildren().front().get();
        // These references keep the elements alive. The order of the loop matters to the checks
        // below: front() belongs to the view under the point and back() to the root's first child.
        std::vector<Vireo::RefCountedObjPtr<AccessibilityObject>> kept;
        for (IView* view : { under, child }) {
            kept.push_back(AccessibilityObject::createObject(view->GetViewID()));
            ASSERT_TRUE(kept.back());
            kept.back()->setWrapper(NSMake<AccessibilityWrapper>(view->GetViewID(), 0, rootElement));
        }
        // Asking to create an object for a view that has one returns the existing object, so no
        // second element can come to stand for the same view.
        EXPECT_EQ(AccessibilityObject::createObject(under->GetViewID()), kept.front()) << "one object a view";
        EXPECT_EQ(root.accessibilityHitTest(onScreen), kept.front()->getWrapper());
        // The root's children: the elements of the tree's visible children,
        // the one given above kept, the others made as they are asked for.
        const std::vector<NSObject*> children = rootElement->accessibilityChildren();
        // The expected list is built after accessibilityChildren() has run, because that call
        // makes the elements still lacking; before it, objectForView() could be null for a child.
        // Hidden children are left out, and the order is that of the tree.
        std::vector<NSObject*> shown;
        for (const auto& view : tree.GetChildren())
            if (view->IsVisible())
                shown.push_back(
                    dynamic_cast<NSObject*>(AccessibilityObject::objectForView(view->GetViewID())->getWrapper()));
        EXPECT_EQ(children, shown);
        EXPECT_EQ(children.front(), kept.back()->getWrapper());
        EXPECT_EQ(AccessibilityObject::createObject(IView::kNullViewID), nullptr) << "no view, no object";

        // Gone again: the root answers.
        kept.clear();
        // With the last reference gone the lookup by view ID finds nothing. The view is still
        // under the point, yet the root answers for it as it did at the start.
        EXPECT_EQ(AccessibilityObject::objectForView(under->GetViewID()), nullptr);
        EXPECT_EQ(root.accessibilityHitTest(onScreen), &root);
    });
}

// Follows the focused element through a whole edit: the root while nothing is entered, the field's
// element while it is edited, and the root again after it is left.
TEST(RootViewAccessibilityTest, TheFocusedElementIsTheEditedFieldsAndOtherwiseTheRoot)
{
    WithBrowseWindow(0.3, [](HeadlessApp& app, TNDocWindow& window) {
        window.OnIdle(false);
        TNDocWindowTopLevelView& root = Root(window);
        Vireo::DataEntryModel& entry = window.GetDataEntryModel();
        ASSERT_EQ(entry.GetActiveObject(), nullptr);
        EXPECT_EQ(root.accessibilityFocusedUIElement(), &root) << "nothing entered";

        // A click into the first field of the layout.
        ASSERT_NE(ClickIntoFirstField(app, window), nullptr);
        ASSERT_NE(entry.GetActiveObject(), nullptr);
        auto* element = dynamic_cast<AccessibilityWrapper*>(root.accessibilityFocusedUIElement());
        ASSERT_NE(element, nullptr);
        // An element knows its view by ID, not by pointer, so the view is looked up and may be
        // gone by the time someone asks.
        IView* focused = IView::ViewByIDIfExists(element->viewID());
        ASSERT_NE(focused, nullptr);
        EXPECT_NE(focused, root.backEnd());
        // A new element for each question would look like a moved focus to whoever compares them,
        // so repeated questions must give the same one.
        EXPECT_EQ(root.accessibilityFocusedUIElement(), element) << "one element while the focus stays";

        ASSERT_FALSE(entry.ExitObject(true));
        EXPECT_EQ(root.accessibilityFocusedUIElement(), &root) << "the field was left";
    });
}

TEST(RootViewAccessibilityTest, HitTestsPassIgnoredViewsAndPanelsToTheViewsThatStandForThem)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        window.OnIdle(false);
        TNDocWindowTopLevelView& root = Root(window);
        TopLevelViewMac& tree = *root.backEnd();
        const CGPoint onScreen = MiddleOnScreen(root);
        auto stand = Vireo::MakeRefCounted<ProbeView>();
        const auto standElement = GiveElement(*stand, &root);

        enum Kind { kPlain, kTabPanel, kSlidePanel };
        enum Answer { kRoot, kOwn, kStand };
        struct Case {
            const char* what;
            Kind kind;
            bool ignored, linked;
            Answer answer;
        } cases[] = {
            { "an ignored view without a stand-in: the root, though it has an element", kPlain, true, false, kRoot },
            { "an ignored view goes on with its stand-in", kPlain, true, true, kStand },
            { "a view that is not ignored answers itself", kPlain, false, true, kOwn },
            { "a tab panel is replaced by its stand-in", kTabPanel, false, true, kStand },
            { "a slide panel is replaced by its stand-in", kSlidePanel, false, true, kStand },
            { "a tab panel without a stand-in: the root, a panel being ignored", kTabPanel, false, false, kRoot },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Vireo::RefCountedObjPtr<IView> probe;
            if (c.kind == kPlain) {
                // The probe is made under its own type first, because the ignored flag is not a
                // member of IView, through which the rest of the loop handles it.
                auto plain = Vireo::MakeRefCounted<ProbeView>();
                plain->ignored = c.ignored;
                probe = plain;
            } else if (c.kind == kTabPanel) {
                probe = Vireo::MakeRefCounted<ProbePanel<TabPanelLayoutObjectView>>();
                // Confirms that the case runs with a view of the panel's own type, which the probe
                // template leaves as it is.
                EXPECT_EQ(probe->Automation_GetViewType(), 4);
            } else {
                probe = Vireo::MakeRefCounted<ProbePanel<DotPanelLayoutObjectView>>();
                EXPECT_EQ(probe->Automation_GetViewType(), 28);
            }
            // The probe covers the tree's bounds and is added last, which puts it in front of the
            // other children at every point.
            probe->SetFrame(tree.GetBounds());
            probe->SetAccessibilityIView(c.linked ? stand.get() : nullptr);
            tree.AddChild(probe.get());
            // Makes sure that the plain hit test lands on the probe. Whatever answers below is
            // then the result of passing the hit on, not of another view lying under the point.
            ASSERT_EQ(tree.GetViewHit(tree.LocationInView(root.window()->convertScreenToBase(onScreen))), probe.get());
            // The probe gets its own element in every case. Where the root is expected, it
            // therefore answers although an element was there to be found.
            const auto ownElement = GiveElement(*probe, &root);
            NSObject* expected = c.answer == kRoot ? static_cast<NSObject*>(&root)
                : c.answer == kOwn                 ? dynamic_cast<NSObject*>(ownElement->getWrapper())
                                                   : dynamic_cast<NSObject*>(standElement->getWrapper());
            EXPECT_EQ(root.accessibilityHitTest(onScreen), expected);
            // The tree is shared by the cases and belongs to the window, so each probe is taken
            // out before the next one goes in.
            probe->RemoveFromParent();
        }

        // The stand-in's link does not keep it.
        auto gone = Vireo::MakeRefCounted<ProbeView>();
        auto linked = Vireo::MakeRefCounted<ProbeView>();
        // The link is weak: setting it does not count as a reference. When the only owner lets go,
        // the link reads as null instead of pointing at a view that is gone.
        linked->SetAccessibilityIView(gone.get());
        gone = nullptr;
        EXPECT_EQ(linked->GetAccessibilityIView(), nullptr);
    });
}

// An edited field has two views, the original in the layout and the copy that takes the typing. A
// hit that leads to either must name the copy while the edit lasts, and the original again once it
// is over.
TEST(RootViewAccessibilityTest, TheEditedCopyOfTheActiveObjectAnswersForItsOriginal)
{
    WithBrowseWindow(0.3, [](HeadlessApp& app, TNDocWindow& window) {
        window.OnIdle(false);
        TNDocWindowTopLevelView& root = Root(window);
        TopLevelViewMac& tree = *root.backEnd();
        ASSERT_NE(ClickIntoFirstField(app, window), nullptr);
        auto* active = dynamic_cast<IActiveObjectView*>(window.GetLayoutViewController()->GetActiveObjectView());
        ASSERT_NE(active, nullptr);
        LayoutObjectView* original = active->GetOriginalView();
        LayoutObjectView* interactive = active->GetInteractiveView();
        ASSERT_NE(original, nullptr);
        ASSERT_NE(interactive, nullptr);
        // If the two were one view, the checks below could not tell which of them answered.
        ASSERT_NE(original, interactive) << "the field is edited in a copy";
        EXPECT_TRUE(original->IsActiveOriginalView());
        EXPECT_FALSE(interactive->IsActiveOriginalView());
        EXPECT_EQ(original->Automation_GetActiveInteractiveView(), interactive);

        // An ignored view in front that stands for the original: the copy's element answers.
        auto probe = Vireo::MakeRefCounted<ProbeView>();
        // Being ignored, the probe passes the hit on to its link. This leads the hit test to the
        // chosen view wherever that view stands in the layout.
        probe->ignored = true;
        probe->SetFrame(tree.GetBounds());
        tree.AddChild(probe.get());
        // Both views get an element, so the answer shows a choice between them and not that one
        // had nothing to answer with.
        const auto originalElement = GiveElement(*original, &root);
        const auto copyElement = GiveElement(*interactive, &root);
        const CGPoint onScreen = MiddleOnScreen(root);
        probe->SetAccessibilityIView(original);
        EXPECT_EQ(root.accessibilityHitTest(onScreen), copyElement->getWrapper());
        probe->SetAccessibilityIView(interactive);
        EXPECT_EQ(root.accessibilityHitTest(onScreen), copyElement->getWrapper());

        // Once the field is left, the original answers for itself.
        ASSERT_FALSE(window.GetDataEntryModel().ExitObject(true));
        // The link was last set to the copy, so it is pointed back at the original. The question
        // is the same one that gave the copy's element during the edit.
        probe->SetAccessibilityIView(original);
        EXPECT_FALSE(original->IsActiveOriginalView());
        EXPECT_EQ(root.accessibilityHitTest(onScreen), originalElement->getWrapper());
        probe->RemoveFromParent();
    });
}

// With the object selection empty, the focus is expected to follow the part labels' selected
// state. The labels are set directly, without clicks, and the root is asked after each change.
TEST(RootViewAccessibilityTest, InLayoutModeWithNoObjectSelectedTheFocusIsTheSelectedPartLabel)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        window.OnIdle(false);
        TNDocWindowTopLevelView& root = Root(window);
        // Gives null when the root itself has the focus, since the root view is no
        // AccessibilityWrapper, and also when the element's view no longer exists.
        auto focusedView = [&]() -> IView* {
            auto* element = dynamic_cast<AccessibilityWrapper*>(root.accessibilityFocusedUIElement());
            return element ? IView::ViewByIDIfExists(element->viewID()) : nullptr;
        };

        // In layout mode with no object selected, the selected part label.
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        window.OnIdle(false);
        SelectionViewManager* selection = window.GetSelectionViewManager();
        ASSERT_NE(selection, nullptr);
        // A mode change may leave objects selected, so the selection is emptied before the labels
        // are looked at.
        selection->SetSelection({});
        const std::vector<PartLabel*> labels = selection->GetPartManager().GetPartLabels();
        // The loop below selects the last label and then the first, which is a move of the focus
        // only if they are two different labels.
        ASSERT_GE(labels.size(), 2u);
        EXPECT_EQ(root.accessibilityFocusedUIElement(), &root) << "nothing selected";
        for (PartLabel* label : { labels.back(), labels.front() }) {
            // Sets every label in each round, selecting one and clearing the others, so that
            // exactly one is selected when the focus is read.
            for (PartLabel* other : labels)
                other->SetSelected(other == label);
            EXPECT_EQ(focusedView(), label);
        }
        labels.front()->SetSelected(false);
        EXPECT_EQ(root.accessibilityFocusedUIElement(), &root) << "the label was deselected";
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
    });
}

// Asks a root view to give up the keyboard, once with a tree that does not take it and once with
// one that does. The first lets go silently; the second refuses and sends one notice that the
// focus moved to the view.
TEST(RootViewAccessibilityTest, ARootThatTakesTheKeyboardKeepsItAndTellsTheFocusMoved)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow&) {
        std::vector<std::pair<NSObject*, std::string>> notices;
        // The listener is set for the whole process and holds a reference to the local vector, so
        // it has to be taken off before the vector goes out of scope, as is done after the loop.
        NSAccessibilitySetListener([&](NSObject* element, const std::string& notice) { notices.emplace_back(element, notice); });
        struct Case {
            bool takesKeyboard;
            bool resigns;
        } cases[] = { { false, true }, { true, false } };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.takesKeyboard);
            // Creating a view may send notices of its own kind, but the comparison below is with
            // the exact list, so the list is emptied for each case first.
            notices.clear();
            NSRef<KeyboardRootView> view = KeyboardRootView::create(c.takesKeyboard);
            EXPECT_EQ(view->resignFirstResponder(), c.resigns);
            if (c.resigns)
                EXPECT_TRUE(notices.empty());
            else
                EXPECT_EQ(notices, (std::vector<std::pair<NSObject*, std::string>> {
                                       { view.get(), NSAccessibilityFocusedUIElementChangedNotification } }));
            // Without its tree there is nothing left that could want the keyboard, so both cases
            // must now let go, including the one that refused a moment ago.
            view->disconnectTopLevelView();
            notices.clear();
            EXPECT_TRUE(view->resignFirstResponder()) << "without a tree it lets go";
            EXPECT_TRUE(notices.empty());
        }
        NSAccessibilitySetListener(nullptr);
    });
}

// Sends a delete through the root four times, with one condition changed each time: wrong mode,
// nothing selected, a locked object, and the same object unlocked. The last alone may change the
// object count.
TEST(RootViewAccessibilityTest, AnAccessibilityDeleteIsRefusedWhereTheKeysWouldBeAndSaysSo)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        TopLevelViewMac& root = *Root(window).backEnd();
        EXPECT_FALSE(root.Automation_Delete()) << "browse mode deletes no layout objects";
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        window.OnIdle(false);
        SelectionViewManager* selection = window.GetSelectionViewManager();
        ASSERT_NE(selection, nullptr);
        const Vireo::LayoutObjectStore& store = window.GetLayout()->GetObjectStore();
        ASSERT_GT(store.Count(), 0u);
        // Remembers the object by its key, since commands and deletes can change the store and its
        // order. Taking the last one by Count() - 1 relies on the check above that the store is
        // not empty.
        const Vireo::LayoutObject::Key key = store.GetObjectAt(store.Count() - 1).GetKey();
        const size_t before = store.Count();
        EXPECT_FALSE(root.Automation_Delete()) << "nothing selected";

        // A locked object stays, and the refusal is shown.
        selection->SetSelection({ key });
        // The command's effect is checked on the object right after it, so a command that did
        // nothing would not pass for a refused delete.
        ASSERT_TRUE(AppExecuteCommand(&window, 51178, Scripted::No, Confirm::Yes));
        ASSERT_TRUE(window.GetLayout()->GetObjectStore().GetObject(key)->HasFlag(Vireo::LayoutObject::kLocked));
        // Old answers are dropped and exactly one is queued. An alert uses up an answer, so a
        // count of zero after the delete shows that one was put up, and its answer also keeps the
        // test from waiting on it.
        NSModalAnswers::clear();
        NSModalAnswers::push({});
        EXPECT_FALSE(root.Automation_Delete());
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "an alert said why";
        EXPECT_EQ(window.GetLayout()->GetObjectStore().Count(), before);
        NSModalAnswers::clear();

        // Unlocked, it goes as one undoable step.
        selection->SetSelection({ key });
        ASSERT_TRUE(AppExecuteCommand(&window, 51179, Scripted::No, Confirm::Yes));
        // The selection is set again after the command, so that the delete has the object to work
        // on whatever the command did to the selection.
        selection->SetSelection({ key });
        EXPECT_TRUE(root.Automation_Delete());
        EXPECT_EQ(window.GetLayout()->GetObjectStore().Count(), before - 1);
        EXPECT_EQ(window.GetLayout()->GetObjectStore().GetObject(key), nullptr);
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
    });
}

}

namespace {

// What one walk read for an identifier. Several elements can share one, such as a field's rows in
// a portal or an original and its edited copy; then the single members describe the last one read
// and values holds them all in walk order.
struct ReadElement {
    std::string role, subrole, value;
    IView::ViewID view = IView::kNullViewID;
    // Every value read under the identifier (an edited field's copy too).
    std::vector<std::string> values;
};

// The fields of the tree as an assistive application walks it from the
// root view, by identifier.
std::map<std::string, ReadElement> ReadFields(TNDocWindowTopLevelView& root)
{
    std::map<std::string, ReadElement> read;
    // A std::function, because the lambda has to call itself by name for the next level down.
    std::function<void(const std::vector<NSObject*>&)> walk = [&](const std::vector<NSObject*>& children) {
        for (NSObject* child : children) {
            // A child that is no wrapper has no attributes to read here, so it is left out
            // together with whatever lies below it.
            auto* element = dynamic_cast<AccessibilityWrapper*>(child);
            if (!element)
                continue;
            const std::string id = element->accessibilityAttributeValue("AXIdentifier").value_or("");
            // True when the identifier begins with the prefix: "Field: LastName" is taken, "Tab
            // Panel: " and an empty identifier are not.
            if (id.rfind("Field: ", 0) == 0) {
                // The earlier values are copied out before the entry is replaced as a whole below,
                // which would drop them. After rows "A" and "B" the entry holds the value "B" and
                // the values "A", "B".
                std::vector<std::string> values = read[id].values;
                values.push_back(element->accessibilityAttributeValue("AXValue").value_or(""));
                read[id] = { element->accessibilityAttributeValue("AXRole").value_or(""),
                    element->accessibilityAttributeValue("AXSubrole").value_or(""), values.back(), element->viewID(),
                    values };
            }
            // The walk goes on below fields as well as other elements. Ignored children are
            // replaced by what lies under them, so the result is the tree as an assistive
            // application sees it.
            walk(NSAccessibilityUnignoredChildren(element->accessibilityChildren()));
        }
    };
    walk(root.accessibilityChildren());
    return read;
}

}

// Reads the form as it stands, then conceals the first name and reads it again, first shown and
// then while it is edited. In both states its role stays that of a text field, while its subrole
// and value must change.
TEST(RootViewAccessibilityTest, TheFormsFieldsReadWithTheirRolesAndValuesAndAConcealedOneOnlyAsItsMask)
{
    WithBrowseWindow(0.5, [](HeadlessApp& app, TNDocWindow& window) {
        window.UpdateWindow();
        window.OnIdle(false);
        app.runFor(0.02);
        TNDocWindowTopLevelView& root = Root(window);
        std::map<std::string, ReadElement> fields = ReadFields(root);
        struct Case {
            const char* id;
            const char* role;
            const char* value;
        } cases[] = {
            { "Field: LastName", "AXTextField", "Becker" },
            { "Field: FirstName", "AXTextField", "Anna" },
            { "Field: BirthDate", "AXComboBox", "3/14/1961" },
            { "Field: InsuranceCarrier", "AXPopUpButton", "AOK" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            // Checked before the entries are read with [], which would add an empty one for a
            // missing identifier and blur the failure.
            ASSERT_TRUE(fields.count(c.id)) << fields.size() << " fields read";
            EXPECT_EQ(fields[c.id].role, c.role);
            EXPECT_EQ(fields[c.id].value, c.value);
            EXPECT_EQ(fields[c.id].subrole, "");
        }

        // First name concealed: shown and while it is edited, the bus hears its mask only.
        auto* view = dynamic_cast<LayoutObjectView*>(IView::ViewByIDIfExists(fields["Field: FirstName"].view));
        ASSERT_NE(view, nullptr);
        // The key outlives a change of layout, whereas the view and the layout object found
        // through it may be replaced.
        const Vireo::LayoutObject::Key key = view->GetLayoutObject()->GetKey();
        // Entering a field takes the layout afresh: the object is looked up each time.
        auto conceal = [&](uint8_t display) {
            auto* field = dynamic_cast<Vireo::FieldLayoutObject*>(window.GetLayout()->GetObjectStore().GetObject(key));
            ASSERT_NE(field, nullptr);
            field->SetDisplayType(display);
        };
        conceal(Vireo::FieldLayoutObject::kConcealed);
        // One bullet for each character of "Anna", so four.
        const std::string mask = "\u2022\u2022\u2022\u2022";
        for (bool edited : { false, true }) {
            SCOPED_TRACE(edited ? "edited" : "shown");
            if (edited) {
                // The view is looked up by a fresh walk, since the ID read at the start may belong
                // to a view that has been replaced by now.
                auto* shown = dynamic_cast<LayoutObjectView*>(
                    IView::ViewByIDIfExists(ReadFields(root)["Field: FirstName"].view));
                ASSERT_NE(shown, nullptr);
                ClickInto(app, root, *shown);
                ASSERT_NE(window.GetDataEntryModel().GetActiveObject(), nullptr);
                // Entering the field took the layout afresh and with it the display type set
                // before the loop, so the field is concealed again before it is read.
                conceal(Vireo::FieldLayoutObject::kConcealed);
            }
            fields = ReadFields(root);
            EXPECT_EQ(fields["Field: FirstName"].role, "AXTextField");
            EXPECT_EQ(fields["Field: FirstName"].subrole, "AXSecureTextField");
            EXPECT_EQ(fields["Field: FirstName"].value, mask);
            // During the edit the original and its copy may both be read under this identifier.
            // The single value is just the last of them, so each one is compared with the mask.
            for (const std::string& value : fields["Field: FirstName"].values)
                EXPECT_EQ(value, mask);
            EXPECT_EQ(fields["Field: LastName"].value, "Becker");
        }
        // The edited field offers to be left, as Enter leaves it; the others offer nothing.
        fields = ReadFields(root);
        // Uses the map as read just before, so it must be refreshed whenever the views may have
        // changed. The walk has made the elements; here they are merely looked up, and null means
        // that there is none.
        auto elementOf = [&](const char* id) {
            AccessibilityObject* made = AccessibilityObject::objectForView(fields[id].view);
            return made ? dynamic_cast<AccessibilityWrapper*>(made->getWrapper()) : nullptr;
        };
        ASSERT_NE(elementOf("Field: LastName"), nullptr);
        EXPECT_TRUE(elementOf("Field: LastName")->accessibilityActionNames().empty());
        EXPECT_FALSE(elementOf("Field: LastName")->accessibilityPerformAction("AXConfirm"));
        AccessibilityWrapper* edited = elementOf("Field: FirstName");
        ASSERT_NE(edited, nullptr);
        // Compared with the whole list, so an additional action on the edited field fails too.
        EXPECT_EQ(edited->accessibilityActionNames(), (std::vector<std::string> { "AXConfirm" }));
        EXPECT_TRUE(edited->accessibilityPerformAction("AXConfirm"));
        // The action has to do what Enter does and leave the field, not just report success.
        EXPECT_EQ(window.GetDataEntryModel().GetActiveObject(), nullptr);
        conceal(Vireo::FieldLayoutObject::kEditBox);
    });
}

// Listens to the notices while a field is clicked, and looks for one that reports the focus on an
// element with that field's identifier.
TEST(RootViewAccessibilityTest, EnteringAFieldTellsTheBusOfTheFocusOnItsNewElement)
{
    WithBrowseWindow(0.5, [](HeadlessApp& app, TNDocWindow& window) {
        window.UpdateWindow();
        window.OnIdle(false);
        app.runFor(0.02);
        TNDocWindowTopLevelView& root = Root(window);
        std::map<std::string, ReadElement> fields = ReadFields(root);
        ASSERT_TRUE(fields.count("Field: LastName"));
        std::vector<std::pair<std::string, std::string>> heard;
        // The identifier is read while the notice arrives, because the element may be gone when
        // the list is checked. A sender that is no wrapper is noted as "(other)", a wrapper
        // without an identifier as an empty string.
        NSAccessibilitySetListener([&](NSObject* element, const std::string& notice) {
            auto* wrapper = dynamic_cast<AccessibilityWrapper*>(element);
            heard.emplace_back(wrapper ? wrapper->accessibilityAttributeValue("AXIdentifier").value_or("") : "(other)",
                notice);
        });
        auto* shown = dynamic_cast<LayoutObjectView*>(IView::ViewByIDIfExists(fields["Field: LastName"].view));
        ASSERT_NE(shown, nullptr);
        ClickInto(app, root, *shown);
        ASSERT_NE(window.GetDataEntryModel().GetActiveObject(), nullptr);
        const auto focus = std::make_pair(std::string("Field: LastName"),
            std::string(NSAccessibilityFocusedUIElementChangedNotification));
        // Entering a field can send other notices before and after, so the pair is searched for in
        // the list and not expected at a fixed place.
        EXPECT_NE(std::find(heard.begin(), heard.end(), focus), heard.end()) << heard.size() << " notices";
        // The listener refers to the local list, so it is removed before the list goes out of
        // scope.
        NSAccessibilitySetListener({});
        window.GetDataEntryModel().ExitObject(false);
    });
}

namespace {

// The element assistive applications see for the field, made by walking the tree.
AccessibilityWrapper* FieldElement(TNDocWindowTopLevelView& root, const char* id)
{
    // Each call walks the whole tree, which makes elements that are lacking and finds the present
    // ones. The caller does not own the result and should ask again after a field was entered or
    // left.
    std::map<std::string, ReadElement> fields = ReadFields(root);
    AccessibilityObject* made = fields.count(id) ? AccessibilityObject::objectForView(fields[id].view) : nullptr;
    return made ? dynamic_cast<AccessibilityWrapper*>(made->getWrapper()) : nullptr;
}

// The value the file holds for the window's current patient.
std::string StoredPatient(TNDocWindow& window, const char16_t* field)
{
    // Reads the record from the file through its table, past the views and the entry model. This
    // tells a value that was stored from one that is merely shown or still being typed.
    Vireo::TNFileUser& user = window.GetFileUser();
    Vireo::DBSchema& schema = user.GetSchema();
    const uint64_t alias = schema.FindTableAlias(u"Patients");
    Vireo::DBData value;
    EXPECT_FALSE(Vireo::DBTableProxy(user, alias)
                     .GetField(window.GetCurrentRecordID(), schema.FindField(schema.GetAliasTable(alias), field), 1,
                         value));
    return value.GetAsText().ToUTF8();
}

}

// A value set through a field's element goes the way typing goes: it is
// kept in the record, or refused where typing would be refused, and then
// the record is as it was and nothing is left being edited.
TEST(RootViewAccessibilityTest, AValueSetOverTheBusIsKeptOrRefusedAsTypingWouldBe)
{
    WithBrowseWindow(0.5, [](HeadlessApp& app, TNDocWindow& window) {
        window.UpdateWindow();
        window.OnIdle(false);
        app.runFor(0.02);
        TNDocWindowTopLevelView& root = Root(window);
        Vireo::DataEntryModel& entry = window.GetDataEntryModel();
        // Goes from the element to its view, and uses the view's layout object just for its key.
        // The object itself is taken from the window's current layout, so a change made to it is
        // made where the window will look.
        auto object = [&](const char* id) {
            AccessibilityWrapper* element = FieldElement(root, id);
            auto* view = element ? dynamic_cast<LayoutObjectView*>(IView::ViewByIDIfExists(element->viewID())) : nullptr;
            return view ? dynamic_cast<Vireo::FieldLayoutObject*>(
                       window.GetLayout()->GetObjectStore().GetObject(view->GetLayoutObject()->GetKey()))
                        : nullptr;
        };
        // Brings the window up to date after a change of data, layout or mode, so that the
        // elements read next show the new state.
        auto settle = [&] {
            window.UpdateWindow();
            window.OnIdle(false);
            app.runFor(0.02);
        };

        // Taken: the value is in the file and the field is left.
        {
            AccessibilityWrapper* last = FieldElement(root, "Field: LastName");
            ASSERT_NE(last, nullptr);
            // Asked before the set: the element must announce that it can be changed and that its
            // text takes typing. The refusals further down ask the same and expect other answers.
            EXPECT_TRUE(last->accessibilityIsAttributeSettable("AXValue"));
            EXPECT_EQ(last->accessibilityAttributeValue("AXEditable"), "1");
            EXPECT_TRUE(last->accessibilitySetValueForAttribute("Ott", "AXValue"));
            // Read straight after the call and before settle(), so the value must have been stored
            // by the time the set returns, without help from idle time.
            EXPECT_EQ(StoredPatient(window, u"LastName"), "Ott");
            EXPECT_EQ(entry.GetActiveObject(), nullptr);
            EXPECT_FALSE(entry.IsRecordOpen());
            settle();
            EXPECT_EQ(FieldElement(root, "Field: LastName")->accessibilityAttributeValue("AXValue"), "Ott");
        }

        // A concealed field takes the value and reads only as its mask.
        {
            // Entering a field takes the layout afresh: the display is set again after the set.
            object("Field: FirstName")->SetDisplayType(Vireo::FieldLayoutObject::kConcealed);
            AccessibilityWrapper* first = FieldElement(root, "Field: FirstName");
            ASSERT_NE(first, nullptr);
            ASSERT_EQ(first->accessibilityAttributeValue("AXSubrole"), "AXSecureTextField");
            EXPECT_TRUE(first->accessibilitySetValueForAttribute("Zoë", "AXValue"));
            EXPECT_EQ(StoredPatient(window, u"FirstName"), "Zoë");
            settle();
            object("Field: FirstName")->SetDisplayType(Vireo::FieldLayoutObject::kConcealed);
            // The mask has three bullets for "Zoë": it counts characters, not the four bytes the
            // name takes in UTF-8.
            EXPECT_EQ(FieldElement(root, "Field: FirstName")->accessibilityAttributeValue("AXValue"),
                "\u2022\u2022\u2022");
            object("Field: FirstName")->SetDisplayType(Vireo::FieldLayoutObject::kEditBox);
            settle();
        }

        // While the field is edited, the set replaces what was typed and
        // the field stays edited until it is confirmed.
        {
            auto* shown = dynamic_cast<LayoutObjectView*>(
                IView::ViewByIDIfExists(FieldElement(root, "Field: LastName")->viewID()));
            ASSERT_NE(shown, nullptr);
            ClickInto(app, root, *shown);
            ASSERT_NE(entry.GetActiveObject(), nullptr);
            // The element is looked up again after the click, because the field is now edited in a
            // copy that has an element of its own.
            AccessibilityWrapper* edited = FieldElement(root, "Field: LastName");
            EXPECT_TRUE(edited->accessibilitySetValueForAttribute("Kraus", "AXValue"));
            ASSERT_NE(entry.GetActiveObject(), nullptr) << "still edited";
            EXPECT_EQ(FieldElement(root, "Field: LastName")->accessibilityAttributeValue("AXValue"), "Kraus");
            EXPECT_EQ(StoredPatient(window, u"LastName"), "Ott") << "not kept before it is confirmed";
            // Confirming leaves the field; the record is then committed as a separate step, and
            // after that the new name is found in the file.
            EXPECT_TRUE(FieldElement(root, "Field: LastName")->accessibilityPerformAction("AXConfirm"));
            ASSERT_FALSE(entry.CommitRecord());
            EXPECT_EQ(StoredPatient(window, u"LastName"), "Kraus");
        }

        // In find mode the set is the field's criterion as typed, no value of its type.
        {
            ASSERT_FALSE(window.SetUserMode(View::kFindMode));
            settle();
            AccessibilityWrapper* date = FieldElement(root, "Field: BirthDate");
            ASSERT_NE(date, nullptr);
            // With its leading sign this text is no date. It is accepted because find mode keeps
            // it as a criterion, whereas in browse mode the same field refuses "no date" below.
            EXPECT_TRUE(date->accessibilitySetValueForAttribute(">1/1/1960", "AXValue"));
            const Vireo::DBFindRequest* request = entry.GetCurrentRequest();
            ASSERT_NE(request, nullptr);
            ASSERT_EQ(request->criteria.size(), 1u);
            EXPECT_EQ(request->criteria.front().text.ToUTF8(), ">1/1/1960");
            EXPECT_EQ(entry.GetActiveObject(), nullptr);
            ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
            settle();
        }

        // Refused: each leaves the record as it was.
        Vireo::TNFileUser& user = window.GetFileUser();
        // A second session on the same file gives a second user, whose record lock stands against
        // the window's own. It is declared outside the loop so that it lives through the case that
        // needs it.
        Vireo::DBSession other;
        Vireo::DBFileUserPtr second;
        ASSERT_FALSE(other.OpenFileUser(second, { user.GetFile().GetPath() }));
        // Filled in when the case for viewing only creates the privilege set, and used again by
        // the case after it, so those two have to run in this order.
        Vireo::HBAbstractKey reception;
        // Writes the access level for one field of the patients table into the privilege set,
        // commits it, and then logs the window's user in under that set. The login comes last so
        // that it finds the new level.
        auto fieldAccess = [&](const char16_t* field, int32_t level) {
            Vireo::DBSchema& schema = user.GetSchema();
            const uint64_t table = schema.GetAliasTable(schema.FindTableAlias(u"Patients"));
            Vireo::DBCatalog sets(user.GetFile(), Vireo::DBCatalogKeys::kPrivileges);
            Vireo::DBPrivileges privileges(sets, reception);
            ASSERT_FALSE(privileges.Open(true));
            ASSERT_FALSE(privileges.SetFieldAccess(Vireo::HBAbstractKey::Serial(table),
                Vireo::HBAbstractKey::Serial(schema.FindField(table, field)), level));
            ASSERT_FALSE(privileges.Commit(true, nullptr));
            user.SetLogin(u"Desk", reception, Vireo::DBAccess::kViewRecords | Vireo::DBAccess::kEditRecords);
        };
        const struct {
            const char* why;
            const char* id;
            const char16_t* field;
            // What the element says before: a set would be tried, and the
            // text takes typing ("" for no text).
            bool settable;
            const char* editable;
            // Run around each attempt to bring about the reason for the refusal and to take it
            // back. The last two cases undo nothing, so the restricted account stays in force
            // after them; that is why they stand at the end.
            std::function<void()> before, after;
        } refusals[] = {
            { "a date that is no date", "Field: BirthDate", u"BirthDate", true, "1", [] {}, [] {} },
            { "a pop-up menu takes no typing", "Field: InsuranceCarrier", u"InsuranceCarrier", false, "", [] {},
                [] {} },
            { "no entry in browse mode", "Field: LastName", u"LastName", false, "0",
                [&] { object("Field: LastName")->SetFieldFlags(32 | Vireo::FieldLayoutObject::kNoEntryInBrowse); },
                [&] { object("Field: LastName")->SetFieldFlags(32); } },
            { "another user edits the record", "Field: LastName", u"LastName", false, "0",
                [&] {
                    ASSERT_FALSE(Vireo::DBLockMgr::sLockMgr.Lock(*second, window.GetLayoutTable(),
                        window.GetCurrentRecordID()));
                },
                [&] { Vireo::DBLockMgr::sLockMgr.Unlock(*second, window.GetLayoutTable(), window.GetCurrentRecordID()); } },
            { "the account may only view the field", "Field: LastName", u"LastName", false, "0",
                [&] {
                    ASSERT_FALSE(Vireo::DBPrivileges::Create(user.GetFile(), u"Reception",
                        Vireo::DBAccess::kViewRecords | Vireo::DBAccess::kEditRecords, reception));
                    fieldAccess(u"LastName", 2);
                },
                [] {} },
            { "the account may not see the field", "Field: FirstName", u"FirstName", false, "0",
                [&] { fieldAccess(u"FirstName", 1); }, [] {} },
        };
        for (const auto& c : refusals) {
            SCOPED_TRACE(c.why);
            // Redrawing the window takes the layout afresh: the change comes after.
            settle();
            c.before();
            // Read after before() has run, so that this reading and the one after the attempt are
            // made under the same account and lock.
            const std::string stored = StoredPatient(window, c.field);
            AccessibilityWrapper* element = FieldElement(root, c.id);
            ASSERT_NE(element, nullptr);
            const std::string shown = element->accessibilityAttributeValue("AXValue").value_or("");
            EXPECT_EQ(element->accessibilityIsAttributeSettable("AXValue"), c.settable);
            // An empty entry in the table means that the case makes no statement about the
            // attribute, so nothing is compared.
            if (*c.editable)
                EXPECT_EQ(element->accessibilityAttributeValue("AXEditable"), c.editable);
            // One text serves all cases. For the date it is the text itself that is refused; a
            // name field would take it, so there the refusal comes from the condition set up by
            // before().
            EXPECT_FALSE(element->accessibilitySetValueForAttribute("no date", "AXValue"));
            EXPECT_EQ(StoredPatient(window, c.field), stored);
            // A refused set must not leave a half-finished edit behind, neither an entered field
            // nor an open record.
            EXPECT_EQ(entry.GetActiveObject(), nullptr);
            EXPECT_FALSE(entry.IsRecordOpen());
            EXPECT_EQ(FieldElement(root, c.id)->accessibilityAttributeValue("AXValue"), shown);
            c.after();
        }
    });
}


// Each element is named as a reader expects: a field by the label beside or
// above it, a button, segment and tab by the text it shows. A hit test at
// the middle of each, through the root, names that element.
TEST(RootViewAccessibilityTest, ElementsAreNamedByTheirLabelsAndTextsAndAHitTestFindsEach)
{
    WithBrowseWindow(0.5, [](HeadlessApp& app, TNDocWindow& window) {
        window.UpdateWindow();
        window.OnIdle(false);
        app.runFor(0.02);
        TNDocWindowTopLevelView& root = Root(window);
        std::vector<AccessibilityWrapper*> elements;
        std::function<void(const std::vector<NSObject*>&)> walk = [&](const std::vector<NSObject*>& children) {
            for (NSObject* child : children)
                if (auto* element = dynamic_cast<AccessibilityWrapper*>(child)) {
                    elements.push_back(element);
                    walk(NSAccessibilityUnignoredChildren(element->accessibilityChildren()));
                }
        };
        walk(root.accessibilityChildren());
        // Gives the first element in walk order with this role and title. An element that lacks
        // either attribute cannot match, as a missing value is unequal to any string.
        auto find = [&](const std::string& role, const std::string& title) -> AccessibilityWrapper* {
            for (AccessibilityWrapper* element : elements)
                if (element->accessibilityAttributeValue("AXRole") == role
                    && element->accessibilityAttributeValue("AXTitle") == title)
                    return element;
            return nullptr;
        };
        // The identifier tells which field a label was matched to, so a label given to the
        // neighbouring field would fail. Buttons, segments and tabs have null there and are known
        // by role and title alone.
        const struct {
            const char* role;
            const char* title;
            const char* id; // when it says which field
            bool hit = true;
        } named[] = {
            { "AXTextField", "Last name", "Field: LastName" }, // beside it
            { "AXTextField", "First name", "Field: FirstName" },
            { "AXComboBox", "Date of birth", "Field: BirthDate" },
            { "AXTextField", "Insurance number", "Field: SocialInsuranceNumber" },
            { "AXPopUpButton", "Carrier", "Field: InsuranceCarrier" },
            { "AXTextField", "Notes", "Field: Notes" }, // above it
            { "AXButton", "Patient List", nullptr },
            { "AXRadioButton", "List", nullptr }, // segments
            { "AXRadioButton", "New Appointment", nullptr },
            { "AXRadioButton", "Appointments", nullptr }, // tabs, read through their labels
            { "AXRadioButton", "Invoices", nullptr },
        };
        for (const auto& c : named) {
            SCOPED_TRACE(c.title);
            AccessibilityWrapper* element = find(c.role, c.title);
            ASSERT_NE(element, nullptr) << elements.size() << " elements read";
            if (c.id)
                EXPECT_EQ(element->accessibilityAttributeValue("AXIdentifier"), c.id);
            if (!c.hit)
                continue;
            CGRect frame;
            // The frame is already in screen coordinates, the ones a hit test expects, so its
            // middle needs no conversion: at (100, 40) with a size of 80 by 20 it is (140, 50).
            ASSERT_TRUE(element->screenFrame(frame));
            const CGPoint middle = CGPointMake(frame.origin.x + frame.size.width / 2,
                frame.origin.y + frame.size.height / 2);
            auto* hit = dynamic_cast<AccessibilityWrapper*>(root.accessibilityHitTest(middle));
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit->accessibilityAttributeValue("AXTitle"), c.title);
            EXPECT_EQ(hit->accessibilityAttributeValue("AXRole"), c.role);
        }
    });
}

// A tab control reads as its tabs, each named by its label and selected
// while its panel shows, and the active panel's objects: the rows of the
// portal on it are read as any field is, the hidden panel's are not.
TEST(RootViewAccessibilityTest, TabsReadAsTheirLabelsAndTheShownPanelsRowsAsTheControlsContents)
{
    WithBrowseWindow(0.5, [](HeadlessApp& app, TNDocWindow& window) {
        window.UpdateWindow();
        window.OnIdle(false);
        app.runFor(0.02);
        TNDocWindowTopLevelView& root = Root(window);
        // An element together with whether it was reached through a tab control, which its own
        // attributes do not tell.
        struct Read {
            AccessibilityWrapper* element;
            bool inTabControl;
        };
        std::vector<Read> read;
        // The flag is handed down: it turns true for the children of a tab group and stays true
        // for everything below them. The group itself is recorded with the flag of its parent.
        std::function<void(const std::vector<NSObject*>&, bool)> walk = [&](const std::vector<NSObject*>& children, bool in) {
            for (NSObject* child : children)
                if (auto* element = dynamic_cast<AccessibilityWrapper*>(child)) {
                    read.push_back({ element, in });
                    walk(NSAccessibilityUnignoredChildren(element->accessibilityChildren()),
                        in || element->accessibilityAttributeValue("AXRole") == "AXTabGroup");
                }
        };
        walk(root.accessibilityChildren(), false);
        auto value = [](AccessibilityWrapper* element, const char* attribute) {
            return element->accessibilityAttributeValue(attribute).value_or("-");
        };
        std::vector<std::string> tabs;
        std::map<std::string, std::vector<std::string>> fields; // identification: values, one per row
        for (const Read& r : read) {
            const std::string role = value(r.element, "AXRole"), id = value(r.element, "AXIdentifier");
            // Stands before the filter on the tab control, so radio buttons and check boxes
            // anywhere in the window are checked for an empty title.
            if (role == "AXRadioButton" || role == "AXCheckBox")
                EXPECT_NE(value(r.element, "AXTitle"), "") << "an unnamed " << role << " " << id;
            if (!r.inTabControl)
                continue;
            if (role == "AXRadioButton" && id.starts_with("Tab Panel: "))
                tabs.push_back(value(r.element, "AXTitle") + " selected " + value(r.element, "AXSelected"));
            else if (id.starts_with("Field: "))
                fields[id].push_back(value(r.element, "AXValue"));
        }
        // Sorted so that the comparison does not depend on the order in which the tabs are walked.
        std::sort(tabs.begin(), tabs.end());
        EXPECT_EQ(tabs, (std::vector<std::string> { "Appointments selected 1", "Invoices selected 0" }));
        std::vector<std::string> names;
        // The map keeps its keys in alphabetical order, so the names come out sorted and the
        // expected list has to be written that way.
        for (const auto& [id, values] : fields)
            names.push_back(id);
        EXPECT_EQ(names,
            (std::vector<std::string> { "Field: Date", "Field: Diagnosis", "Field: Method", "Field: Quantity",
                "Field: ServiceCode", "Field: TransferStatus" }))
            << "the appointments' columns, none of the hidden invoices";
        const std::vector<std::string>& dates = fields["Field: Date"];
        ASSERT_FALSE(dates.empty());
        EXPECT_NE(dates.front(), "") << "the first row holds an appointment";
        // Each row adds one value to each column, so the columns must be equally long: with three
        // rows each of the six fields has three values, empty ones included.
        for (const auto& [id, values] : fields)
            EXPECT_EQ(values.size(), dates.size()) << id << ": a value in every row";
    });
}
