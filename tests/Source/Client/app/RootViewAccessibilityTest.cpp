/*
 * Checks what a document window's top-level view tells assistive software and automation: its
 * attributes, the element under a point, its children, the focused element, and a delete request.
 * Each test runs inside a browse-mode window and reaches the native view through Root, then the
 * program's own view tree through that view's backEnd. Elements are tied to views by view ID, and
 * where no element exists for a view the native root itself is the expected answer. Calls such as
 * SetUserMode, GotoObject and ExitObject return something that tests false on success, hence the
 * ASSERT_FALSE around them.
 */
#include "ProgramShellFixture.h"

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

#include <gtest/gtest.h>

#include <string>

namespace {

using tn::test::HeadlessApp;
using View = Vireo::DataEntryView;

// The null check is an EXPECT because googletest's ASSERT macros return void and so cannot be used
// in a function that returns a value.
TNDocWindowTopLevelView& Root(TNDocWindow& window)
{
    TNDocWindowTopLevelView* root = window.GetWindowController()->GetCocoaController()->getTopLevelCocoaView();
    EXPECT_NE(root, nullptr);
    return *root;
}

// An attribute the view does not supply reads as "(none)", which keeps it apart from one that is
// supplied but empty.
std::string Attribute(TNDocWindow& window, const char* name)
{
    return Root(window).accessibilityAttributeValue(name).value_or("(none)");
}

TEST(RootViewAccessibilityTest, TheContentAreaIsDescribedByModeWithItsZoomLevel)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        const auto& names = TNTopLevelView::accessibilityAttributeNames();
        // Compares addresses, not contents: two equal lists built on separate calls would fail
        // here.
        EXPECT_EQ(&names, &TNTopLevelView::accessibilityAttributeNames()) << "one list for the process";
        // Pins the position as well as the name, so an attribute appended after the zoom level
        // breaks this line.
        EXPECT_EQ(names.back(), "TNAXZoomLevel");
        EXPECT_EQ(Attribute(window, "AXRole"), "AXGroup");
        EXPECT_EQ(Attribute(window, "AXSomethingElse"), "(none)");
        EXPECT_FALSE(Root(window).accessibilityIsAttributeSettable("AXDescription"));
        EXPECT_EQ(Root(window).backEnd()->Automation_GetAutomationIdentificationAsUTF8String(), "Content Area");

        // Browse comes last: the window starts in that mode, so each step is a real change, and
        // the zoom checks below run in browse mode again.
        struct Case {
            int16_t mode, text;
        } modes[] = { { View::kFindMode, 1304 }, { View::kLayoutMode, 1302 }, { View::kPreviewMode, 1303 },
            { View::kBrowseMode, 1301 } };
        for (const Case& c : modes) {
            SCOPED_TRACE(c.mode);
            ASSERT_FALSE(window.SetUserMode(c.mode));
            EXPECT_EQ(Attribute(window, "AXDescription"), XGetResString(129, c.text).ToUTF8());
            // Two empty strings would satisfy the comparison above, so the text must also be
            // there.
            EXPECT_FALSE(Attribute(window, "AXDescription").empty());
            EXPECT_EQ(Root(window).backEnd()->Automation_SetupMode(), c.mode == View::kLayoutMode);
        }

        // The level is a whole percentage without a sign: 0.333 is 33.3 percent and reads "33",
        // 1.5 reads "150".
        struct Zoom {
            float scale;
            const char* level;
        } zooms[] = { { 1.5f, "150" }, { 0.333f, "33" }, { 1.0f, "100" }, { 4.0f, "400" } };
        for (const Zoom& z : zooms) {
            window.GetControlMgr().SetScaleSetting(z.scale);
            // Stops here if the window did not take the scale, since the attribute would then be
            // compared with the wrong number.
            ASSERT_FLOAT_EQ(window.GetScaleSetting(), z.scale);
            EXPECT_EQ(Attribute(window, "TNAXZoomLevel"), z.level);
        }
        window.GetControlMgr().SetScaleSetting(1.0f);
    });
}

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
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(tree.getAccessibilityObject(), object);
        auto* rootElement = dynamic_cast<AccessibilityWrapper*>(object->getWrapper());
        ASSERT_NE(rootElement, nullptr);
        EXPECT_EQ(rootElement->viewID(), tree.GetViewID());
        EXPECT_EQ(rootElement->accessibilityParent(), &root);

        const CGRect b = root.bounds();
        // The centre of the root goes from view to window coordinates (a null view means the
        // window), then to the screen, because the accessibility hit test takes screen points
        // while the tree's own hit test starts from the window point.
        const CGPoint inWindow = root.convertPointToView({ b.size.width / 2, b.size.height / 2 }, nullptr);
        const CGPoint onScreen = native->convertBaseToScreen(inWindow);
        IView* under = tree.GetViewHit(tree.LocationInView(inWindow));
        ASSERT_NE(under, nullptr);
        // The point must fall on a descendant. If it fell on the root, an answer from the fallback
        // could not be told from a real hit.
        ASSERT_NE(under, &tree);
        EXPECT_EQ(root.accessibilityHitTest(onScreen), &root) << "a view without an element: the root answers";
        EXPECT_TRUE(root.accessibilityChildren().empty());

        // Once the view under the point and a child of the root have elements, they answer.
        IView* child = tree.GetChildren().front().get();
        // These references keep the accessibility objects alive. Clearing the vector is what makes
        // the lookup further down find nothing.
        std::vector<Vireo::RefCountedObjPtr<AccessibilityObject>> kept;
        // The order matters below: front is the object of the view under the point, back that of
        // the root's first child.
        for (IView* view : { under, child }) {
            kept.push_back(AccessibilityObject::createObject(view->GetViewID()));
            ASSERT_TRUE(kept.back());
            kept.back()->setWrapper(NSMake<AccessibilityWrapper>(view->GetViewID(), 0, rootElement));
        }
        EXPECT_EQ(AccessibilityObject::createObject(under->GetViewID()), kept.front()) << "one object a view";
        EXPECT_EQ(root.accessibilityHitTest(onScreen), kept.front()->getWrapper());
        EXPECT_EQ(root.accessibilityChildren(), (std::vector<NSObject*> { dynamic_cast<NSObject*>(kept.back()->getWrapper()) }));
        EXPECT_EQ(AccessibilityObject::createObject(IView::kNullViewID), nullptr) << "no view, no object";

        // Gone again: the root answers.
        kept.clear();
        // Uses the plain lookup, as createObject would make a fresh object and hide that the old
        // one is gone.
        EXPECT_EQ(AccessibilityObject::objectForView(under->GetViewID()), nullptr);
        EXPECT_EQ(root.accessibilityHitTest(onScreen), &root);
    });
}

TEST(RootViewAccessibilityTest, TheFocusedElementIsTheEditedFieldsAndOtherwiseTheRoot)
{
    WithBrowseWindow(0.3, [](HeadlessApp& app, TNDocWindow& window) {
        window.OnIdle(false);
        TNDocWindowTopLevelView& root = Root(window);
        Vireo::DataEntryModel& entry = window.GetDataEntryModel();
        ASSERT_EQ(entry.GetActiveObject(), nullptr);
        EXPECT_EQ(root.accessibilityFocusedUIElement(), &root) << "nothing entered";

        // A click into the first field of the layout.
        window.UpdateWindow();
        app.runFor(0.02);
        std::vector<LayoutObjectView*> shown;
        // Gathers the visible views that stand for a layout object, in traversal order, as
        // candidates for a field that can be entered.
        IView::TraverseViewAndDescendants(root.backEnd(), [&](IView* v) {
            auto* o = dynamic_cast<LayoutObjectView*>(v);
            if (o && o->IsVisibleInHierarchy() && o->GetLayoutObject())
                shown.push_back(o);
        });
        IView* fieldView = nullptr;
        // Tries each view until one can be entered and becomes active. Once fieldView is set, the
        // first operand is false and GotoObject is not called again, so entry stays in that field.
        for (LayoutObjectView* view : shown)
            if (!fieldView && !entry.GotoObject(view->GetLayoutObject()->GetKey()) && entry.GetActiveObject())
                fieldView = view;
        ASSERT_NE(fieldView, nullptr) << shown.size() << " object views shown";
        // Leaves the field again, so that the click below is what enters it.
        ASSERT_FALSE(entry.ExitObject(true));
        const Vireo::CoordPoint inRoot = fieldView->ConvertPointToView(
            { fieldView->GetFrame().width / 2, fieldView->GetFrame().height / 2 }, root.backEnd());
        // The two views count y from opposite edges, so it is flipped: in a root 600 high, a y of
        // 100 becomes 500.
        const CGPoint click = root.convertPointToView({ inRoot.x, root.bounds().size.height - inRoot.y }, nullptr);
        app.mouseDown(*root.window(), click);
        app.mouseUp(*root.window(), click);
        app.runFor(0.01);
        ASSERT_NE(entry.GetActiveObject(), nullptr);
        auto* element = dynamic_cast<AccessibilityWrapper*>(root.accessibilityFocusedUIElement());
        ASSERT_NE(element, nullptr);
        IView* focused = IView::ViewByIDIfExists(element->viewID());
        ASSERT_NE(focused, nullptr);
        EXPECT_NE(focused, root.backEnd());
        EXPECT_EQ(root.accessibilityFocusedUIElement(), element) << "one element while the focus stays";

        ASSERT_FALSE(entry.ExitObject(true));
        EXPECT_EQ(root.accessibilityFocusedUIElement(), &root) << "the field was left";
    });
}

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
        // The key, not a pointer or index, identifies the object through the later lock, unlock
        // and delete.
        const Vireo::LayoutObject::Key key = store.GetObjectAt(store.Count() - 1).GetKey();
        const size_t before = store.Count();
        EXPECT_FALSE(root.Automation_Delete()) << "nothing selected";

        // A locked object stays, and the refusal is shown.
        selection->SetSelection({ key });
        ASSERT_TRUE(AppExecuteCommand(&window, 51178, false, true));
        ASSERT_TRUE(window.GetLayout()->GetObjectStore().GetObject(key)->HasFlag(Vireo::LayoutObject::kLocked));
        NSModalAnswers::clear();
        // One answer is queued for the alert. An empty queue after the refused delete proves that
        // the alert ran and took it.
        NSModalAnswers::push({});
        EXPECT_FALSE(root.Automation_Delete());
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "an alert said why";
        EXPECT_EQ(window.GetLayout()->GetObjectStore().Count(), before);
        NSModalAnswers::clear();

        // Unlocked, it goes as one undoable step.
        selection->SetSelection({ key });
        ASSERT_TRUE(AppExecuteCommand(&window, 51179, false, true));
        // Selects the object anew, so the delete has exactly this key to work on whatever the
        // command did to the selection.
        selection->SetSelection({ key });
        EXPECT_TRUE(root.Automation_Delete());
        EXPECT_EQ(window.GetLayout()->GetObjectStore().Count(), before - 1);
        // With the count down by one, the missing key shows that the selected object went and no
        // other.
        EXPECT_EQ(window.GetLayout()->GetObjectStore().GetObject(key), nullptr);
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
    });
}

}
