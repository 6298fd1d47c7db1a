// View trees of the practice solution's layouts and their drawing.
#include "GoldenImage.h"
#include "SurfacePixels.h"
#include "TempDir.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/ILayoutViewEventTarget.h"
#include "DesignSurface/LayoutBackgroundView.h"
#include "DesignSurface/LayoutPartBlockView.h"
#include "DesignSurface/LayoutPartBlockViewController.h"
#include "DesignSurface/DSDocSlideMgr.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewBuilder.h"
#include "DesignSurface/LayoutViewController.h"
#include "DesignSurface/MultiRowViewBuilder.h"
#include "DesignSurface/MultiRowViewStackedViewProvider.h"
#include "DesignSurface/IRenderProxyView.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/PortalLayoutObjectView.h"
#include "DesignSurface/PortalRowView.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"
#include "DesignSurface/FieldTextView.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/ScrollableViewStackManager.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSRunLoop.h"
#include "Lattice/EventSystem.h"
#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"
#include "Lattice/ViewSystem.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNRowSet.h"
#include "AdminSession.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XGraphicsTextStyle.h"
#include "PrimaryFileCopy.h"
#include "OldLayoutFile.h"
#include "files/DBFileConverter.h"

#include <cairo.h>
#include <functional>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using tn::test::Pixel;

namespace {

// Font lookup is pinned before any test looks a font up.
const bool kFontsPinned = [] {
    // The lambda runs during static initialisation, before main starts a test. The final argument
    // 1 replaces a value that the environment already holds. It returns true just so that there is
    // a constant to initialise, which the golden tests then assert.
    setenv("FONTCONFIG_FILE", TN_TEXT_FONTS_CONF, 1);
    return true;
}();

using Rect = Vireo::CoordRect;
using DEV = Vireo::DataEntryView;

using AdminSession = tn::test::AdminSession;

// Looks at direct children only, in child order, and matches by dynamic_cast, so views of a
// derived type are included. The result is a separate vector of plain pointers: a loop over it may
// remove the children from the view, but the pointers don't keep the views alive.
template <class T>
std::vector<T*> ChildrenOf(const IView& view)
{
    std::vector<T*> out;
    for (const auto& c : view.GetChildren())
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    return out;
}

// The fields of the patient form's two portals.
constexpr int kAppointmentObjects = 6, kInvoiceObjects = 3;

// Unlike ChildrenOf, this walks the whole subtree, root included. The comparison yields a bool, so
// each view adds 0 or 1.
size_t CountObjectViews(IView* root)
{
    size_t n = 0;
    IView::TraverseViewAndDescendants(root, [&n](IView* v) { n += dynamic_cast<LayoutObjectView*>(v) != nullptr; });
    return n;
}

// Searches one level only, so nested objects are reached step by step: the tab control, then its
// panel, then the panel's container. If an object has several repetitions, the first child with
// the key is returned; with no match the result is null.
LayoutObjectView* ObjectView(const IView& parent, uint32_t key)
{
    for (auto* v : ChildrenOf<LayoutObjectView>(parent))
        if (v->GetLayoutObject() && v->GetLayoutObject()->GetKey() == key)
            return v;
    return nullptr;
}

// The least controller a window gives its layout view.
class TestController : public LayoutViewController {
public:
    // The window and the manager are held by reference, so both must outlive the controller. The
    // fixture's CloseLayoutView therefore drops the controller before TearDown drops the manager.
    TestController(Vireo::TNWindowModel& window, LayoutObjectRenderProxyManager& manager)
        : m_window(window), m_manager(manager)
    {
    }
    IView* GetActiveObjectView() const override { return nullptr; }
    Vireo::TNWindowModel* GetWindowModel() const override { return &m_window; }
    LayoutObjectViewFactory* GetLayoutObjectViewFactory() const override { return nullptr; }
    LayoutObjectRenderProxyManager* GetRenderProxyManager() const override { return &m_manager; }
    // Gives out whatever the test last stored in the field. To scroll, a test assigns a new rect
    // and then calls UpdateViewport on the multi-row builder, as the assignment by itself notifies
    // nobody.
    Vireo::CoordRect GetScrollableViewportBoundsInTermsOfLayoutView() const override { return viewport; }
    void NeedsToUpdateMultiRowView(bool refresh) override { updates.push_back(refresh); }
    void AutoScroll(TrackObjectType type) override { scrolls.push_back(type); }
    // The increment comes before the comparison, so one expression counts the call and also
    // returns true, telling the caller that the drop was handled. OnMouseDown works the same way.
    bool OnDragTargetDrop(XInternalDragReference*&) override { return ++drops > 0; }
    bool OnMouseDown(const IMouseButtonDownEvent*) override { return ++presses > 0; }
    IView::CursorType GetCursor() const override { return IView::kCursorCrosshair; }
    bool TableViewShouldShowCreateNewFieldColumn() const override { return newFieldColumn; }
    double GetAvailableContentFrameHeight() const override { return available; }

    // With the initial -1 the patient form's background keeps the 510 of its parts. A test that
    // sets 300 gets a background that ends at 300.
    double available = -1;

    bool newFieldColumn = false;
    Vireo::CoordRect viewport {};
    // One entry for each call, holding the flag it was given, so that a test can check both how
    // often the update was requested and with what value.
    std::vector<bool> updates;
    // One entry for each auto-scroll tick that reaches the controller, so its length is the number
    // of ticks.
    std::vector<TrackObjectType> scrolls;
    int drops = 0;
    int presses = 0;

private:
    Vireo::TNWindowModel& m_window;
    LayoutObjectRenderProxyManager& m_manager;
};

// A window over a copy of the primary file, with its layout view in a live root.
class LayoutViewTest : public ::testing::Test {
protected:
    // The calls under ASSERT_FALSE return an error value that tests true on failure. A fatal
    // failure here skips the test body, but TearDown still runs, so that has to cope with members
    // that were never set.
    void SetUp() override
    {
        ViewSystem::Reset();
        auto copy = m_dir / "Praxis.tnp12";
        // Tests change layouts, parts and logins in place, so they work on a copy in the temporary
        // directory and leave the shared file as it was.
        tn::test::CopySmallPractice(copy);
        ASSERT_FALSE(m_session.OpenFileUser(m_file, { copy }));
        // A plain pointer into the object that m_file holds. It has to be fetched again whenever
        // m_file is given another file.
        m_fu = dynamic_cast<Vireo::TNFileUser*>(m_file.get());
        ASSERT_NE(m_fu, nullptr);
        m_root = Vireo::MakeRefCounted<IView>();
        // The root has no parent that would make it part of a window, so it is marked as attached
        // by hand.
        m_root->SetOrphaned(false);
    }

    // Runs from the dependants to what they depend on: the layout view and controller, then the
    // proxy manager, the root, and last the file whose window and layouts the others refer to.
    void TearDown() override
    {
        CloseLayoutView();
        m_manager.reset();
        m_root = nullptr;
        ViewSystem::Reset();
        // The file is null if SetUp failed before it was opened.
        if (m_file)
            m_session.CloseFileUser(m_file);
    }

    // Object views give their proxies back before the manager goes.
    void CloseLayoutView()
    {
        // Null if the test never opened a layout or has already closed it, so this function can be
        // called repeatedly.
        if (m_layoutView) {
            // The walk has to come before RemoveAllLayoutChildren: once the children are detached,
            // a traversal from the layout view no longer reaches them and their proxies would stay
            // out.
            IView::TraverseViewAndDescendants(m_layoutView.get(), [](IView* v) {
                if (auto* o = dynamic_cast<LayoutObjectView*>(v))
                    o->Uninstall();
            });
            m_layoutView->RemoveAllLayoutChildren();
            m_layoutView->RemoveFromParent();
        }
        // Drops the fixture's reference only. A test that holds one of its own keeps the view
        // alive past the controller.
        m_layoutView = nullptr;
        m_controller.reset();
    }

    // Opens a window on the named layout and creates the manager, controller and empty layout view
    // for it. No part or object views exist until Build. To open a second layout in one test, call
    // CloseLayoutView and reset the manager first, as the conversion test does.
    void Open(const char16_t* layoutName, int16_t viewStyle = DEV::kFormView, int16_t mode = DEV::kBrowseMode)
    {
        auto layout = m_fu->GetLayoutCatalog().FindLayoutByName(layoutName);
        ASSERT_TRUE(layout);
        ASSERT_FALSE(m_session.OpenWindow(*m_fu, layout->GetKey(), nullptr, nullptr, 0, &m_window));
        // Style and mode are set before the manager and controller are made, so these start out
        // with the window in its final state. Form view and browse mode are what a new window is
        // taken to have, so they need no call.
        if (viewStyle != DEV::kFormView) {
            ASSERT_FALSE(m_window->SetViewStyle(viewStyle));
        }
        if (mode != DEV::kBrowseMode) {
            ASSERT_FALSE(m_window->SetUserMode(mode));
        }
        m_manager = std::make_unique<NovaLayoutObjectRenderProxyManager>(*m_window, "screen");
        m_controller = std::make_unique<TestController>(*m_window, *m_manager);
        // Init comes first because it is given the root under which the layout view is placed; the
        // view is then taken from the controller.
        m_controller->Init(m_root.get());
        m_layoutView = m_controller->GetView();
    }

    // Lays the current layout out for a viewport at the top left corner that is as wide as the
    // layout. It can be called again after any change to the layout, window mode or print flags,
    // and replaces the earlier views.
    void Build(double viewportHeight = 600)
    {
        LayoutViewBuilder* builder = m_controller->GetLayoutViewBuilder();
        ASSERT_NE(builder, nullptr);
        const double width = m_window->GetLayout()->GetLayoutWidth();
        // The viewport has to be in place before Rebuild and UpdateViewport, since the number of
        // rows that a list or table gets depends on it.
        m_controller->viewport = { 0, 0, width, viewportHeight };
        m_root->SetFrame({ 0, 0, width, viewportHeight });
        m_layoutView->Rebuild(*builder);
        // A form's builder has made its views by now, while a list's or table's rows come from the
        // viewport update. The cast is null for a form, which skips the step.
        if (auto* rows = dynamic_cast<MultiRowViewBuilder*>(builder))
            rows->UpdateViewport();
        const Rect bg = m_layoutView->GetBackgroundRect(false);
        // Taken after the rebuild, when the parts' extent is known. The view is at least as tall
        // as the viewport: the patient form's background is 510 high, so Build(600) gives a frame
        // of 720 by 600 with 90 free below the parts.
        m_layoutView->SetFrame({ 0, 0, bg.width, std::max(bg.height, viewportHeight) });
    }

    // The parts views that stand for the viewport's part instances, top to bottom.
    std::vector<PartsView*> ViewportRows() const
    {
        // Uses the getter that doesn't create a builder, so asking has no effect on the window.
        // For a form, or before the first Build, the result is empty. For a list the first entry
        // may be the header instead of a record.
        std::vector<PartsView*> out;
        if (auto* rows = m_controller->GetExistingMultiRowViewBuilder(); rows && rows->GetStackManager())
            for (IView* v : rows->GetStackManager()->GetViewsInViewport())
                out.push_back(dynamic_cast<PartsView*>(v));
        return out;
    }

    // Declared first and so destroyed last: the directory outlives the session and file that use
    // what is in it.
    tn::test::TempDir m_dir;
    AdminSession m_session;
    Vireo::DBFileUserPtr m_file;
    Vireo::TNFileUser* m_fu = nullptr;
    // Filled in by OpenWindow and not owned here. Each Open overwrites it.
    Vireo::TNWindowModel* m_window = nullptr;
    // Stands before the controller because members are destroyed in reverse order and the
    // controller keeps a reference to the manager.
    std::unique_ptr<NovaLayoutObjectRenderProxyManager> m_manager;
    std::unique_ptr<TestController> m_controller;
    Vireo::RefCountedObjPtr<IView> m_root;
    Vireo::RefCountedObjPtr<LayoutView> m_layoutView;
};

// Checks a form from the outside in: the single parts view, its three part blocks, the number of
// object views, and one chain of nested objects down to the rows of a portal.
TEST_F(LayoutViewTest, FormBuildsOnePartsViewWithItsPartsAndObjects)
{
    Open(u"Patient Form");
    Build();
    auto partsViews = ChildrenOf<PartsView>(*m_layoutView);
    ASSERT_EQ(partsViews.size(), 1u);
    PartsView* pv = partsViews[0];
    EXPECT_EQ(m_layoutView->GetPartsView(), pv);
    EXPECT_EQ(pv->GetFrame(), (Rect { 0, 0, 720, 510 }));
    // The sum of the parts: header 60, body 420 and footer 30.
    EXPECT_EQ(pv->GetTotalHeight(false, true), 510);
    EXPECT_EQ(m_layoutView->GetBackgroundRect(false), (Rect { 0, 0, 720, 510 }));

    // Header, body and footer, each a block over the layout's width.
    auto blocks = ChildrenOf<LayoutPartBlockView>(*pv);
    ASSERT_EQ(blocks.size(), 3u);
    // The order of the children isn't taken to be the order of the parts, so the blocks are sorted
    // before they are compared by position.
    std::sort(blocks.begin(), blocks.end(), [](auto* a, auto* b) { return a->GetPartIndex() < b->GetPartIndex(); });
    // Each top is the sum of the heights above it: 60 for the body and 60 + 420 = 480 for the
    // footer.
    const Rect expected[] = { { 0, 0, 720, 60 }, { 0, 60, 720, 420 }, { 0, 480, 720, 30 } };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(blocks[i]->GetController()->GetHostBounds(), expected[i]);
        EXPECT_EQ(blocks[i]->Frame(), expected[i]);
        ASSERT_NE(blocks[i]->GetController()->GetStyle(expected[i], Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal),
            nullptr);
        // A modern theme gives every part an inner-border block.
        EXPECT_EQ(ChildrenOf<CSSBlockView>(*blocks[i]).size(), 1u);
    }
    EXPECT_TRUE(blocks[0]->GetController()->IsInHeaderOrFooterOrNav());
    EXPECT_FALSE(blocks[1]->GetController()->IsInHeaderOrFooterOrNav());

    // Nineteen top-level objects; the tab control holds its panels and
    // portals, whose rows hold their fields: one set of them for each
    // related record (the first patient has two appointments, no invoices),
    // and one for the row that takes a new appointment.
    // The popover and its two objects are built when it first opens.
    EXPECT_EQ(ChildrenOf<LayoutObjectView>(*pv).size(), 19u);
    // The store counts each object once. Off come 3 for the popover with its two objects and 3 for
    // the invoice fields, which have no row. The 6 appointment fields are counted once but appear
    // in three rows, two records and the new one, so two more sets are added: -3 - 3 + 12.
    EXPECT_EQ(CountObjectViews(m_layoutView.get()),
        m_window->GetLayout()->GetObjectStore().Count() - 3 - kInvoiceObjects + 2 * kAppointmentObjects);
    // The numbers passed to ObjectView are object keys in the copied file: 4 is a field, 13 the
    // tab control, 14 a panel and 15 the portal on it.
    LayoutObjectView* lastName = ObjectView(*pv, 4);
    ASSERT_NE(lastName, nullptr);
    EXPECT_EQ(lastName->GetFrame(), (Rect { 160, 80, 240, 20 }));
    ASSERT_NE(lastName->GetSelfComponent(), nullptr);
    // The component has the size of its view but starts at 0, 0, because its frame is in the
    // view's own coordinates.
    EXPECT_EQ(lastName->GetSelfComponent()->Frame(), (Rect { 0, 0, 240, 20 }));
    LayoutObjectView* tabs = ObjectView(*pv, 13);
    ASSERT_NE(tabs, nullptr);
    auto* panel = dynamic_cast<TabPanelLayoutObjectView*>(ObjectView(*tabs, 14));
    ASSERT_NE(panel, nullptr);
    // A panel covers its whole tab control; its objects sit at its own bounds.
    EXPECT_EQ(panel->GetFrame(), (Rect { 0, 0, 680, 230 }));
    ASSERT_NE(panel->GetObjectsContainer(), nullptr);
    // The tab strip takes the top 22 of the panel's 230, which leaves 208 for the objects.
    EXPECT_EQ(panel->GetObjectsContainer()->GetFrame(), (Rect { 0, 22, 680, 208 }));
    LayoutObjectView* portal = ObjectView(*panel->GetObjectsContainer(), 15);
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->GetFrame(), (Rect { 10, 8, 660, 190 }));
    EXPECT_EQ(ChildrenOf<LayoutObjectView>(*portal).size(), 0u) << "its objects are in its rows";
    auto* rows = dynamic_cast<PortalLayoutObjectView*>(portal);
    ASSERT_NE(rows, nullptr);
    // The portal has eight row views although just two records are related; rows without a record
    // are there as well, but hold no object views.
    ASSERT_EQ(rows->GetRowViewsInViewport().size(), 8u);
    // Index 1 is the second appointment, the last row that has a record.
    EXPECT_EQ(ChildrenOf<LayoutObjectView>(*rows->GetRowViewsInViewport()[1]).size(), size_t(kAppointmentObjects));
    EXPECT_EQ(ChildrenOf<LayoutObjectView>(*rows->GetRowViewsInViewport()[2]).size(), size_t(kAppointmentObjects))
        << "the row for a new record";
    EXPECT_EQ(ChildrenOf<LayoutObjectView>(*rows->GetRowViewsInViewport()[3]).size(), 0u) << "a row without a record";
}

TEST_F(LayoutViewTest, ControllerKeepsOneBuilderPerViewTypeAndRebuildsTheSameTree)
{
    // The list shown as a form first.
    m_fu->GetLayoutCatalog().FindLayoutByName(u"Patient List")->SetAllowedViews(7);
    // Opened in form style so that the later switch to a list happens within one window and one
    // controller.
    Open(u"Patient List");
    LayoutViewBuilder* form = m_controller->GetLayoutViewBuilder();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(dynamic_cast<MultiRowViewBuilder*>(form), nullptr);
    // The "existing" getter answers null here, where GetMultiRowViewBuilder further down hands out
    // a builder.
    EXPECT_EQ(m_controller->GetExistingMultiRowViewBuilder(), nullptr);
    EXPECT_EQ(m_controller->GetLayoutBackgroundViewParent(), m_root.get());
    EXPECT_EQ(m_layoutView->GetParent(), m_root.get());
    EXPECT_EQ(m_layoutView->GetController(), m_controller.get());

    // Building a form sets the prefetch itself, so the 3 stored here gives way to 25.
    m_manager->SetCursorPrefetch(3);
    Build();
    EXPECT_EQ(m_manager->GetCursorPrefetch(), 25);
    const size_t views = CountObjectViews(m_layoutView.get());
    Build();
    // An equal count after the second build shows that the views of the first were replaced and
    // not added to.
    EXPECT_EQ(CountObjectViews(m_layoutView.get()), views);
    EXPECT_EQ(ChildrenOf<PartsView>(*m_layoutView).size(), 1u);

    ASSERT_FALSE(m_window->SetViewStyle(DEV::kListView));
    MultiRowViewBuilder* rows = m_controller->GetMultiRowViewBuilder();
    ASSERT_NE(rows, nullptr);
    // After the change of style the general getter returns the same object as the specific one:
    // the builder is kept, not made anew for each request.
    EXPECT_EQ(m_controller->GetLayoutViewBuilder(), rows);

    // The view outlives its controller and forwards nothing.
    Vireo::RefCountedObjPtr<LayoutView> keep = m_layoutView;
    // The object views go while the controller still exists; after that, the view survives through
    // the two references held by this test and the fixture.
    keep->RemoveAllLayoutChildren();
    m_controller.reset();
    // The view's way back to its controller is cleared when the controller goes, so it reads as
    // null and doesn't dangle.
    EXPECT_EQ(keep->GetController(), nullptr);
}

// Counts the notifications and ignores their subject and payload. It must be unregistered before
// it goes out of scope, since the layout view is still there at that point.
class ClearingObserver : public Vireo::NotificationObserver {
public:
    int cleared = 0;
    void Update(Vireo::NotificationSubject*, void*) override { ++cleared; }
};

// Follows the calls that the layout view passes to its controller, with the counters of
// TestController as evidence, and then the popover references, which the view keeps itself.
TEST_F(LayoutViewTest, AutoScrollDragsAndPopoversGoThroughTheController)
{
    Open(u"Patient Form");
    Build();
    // Every tick of the auto-scroll timer scrolls for what is tracked, until it stops.
    m_layoutView->StartAutoScrollTimer(LayoutViewController::kTrackNewField);
    EXPECT_EQ(ViewSystem::TimerCount(), 1u);
    // What is tracked decides the answer: for a new field it is false, while for kTrackNone in
    // browse mode it is true. The last line of the test shows that layout mode makes it false
    // again.
    EXPECT_FALSE(m_layoutView->IsTrackingDragForScrolling());
    m_layoutView->StopAutoScrollTimer();
    EXPECT_EQ(ViewSystem::TimerCount(), 0u);
    m_layoutView->StartAutoScrollTimer(LayoutViewController::kTrackNone);
    EXPECT_TRUE(m_layoutView->IsTrackingDragForScrolling()) << "a browse-mode drag";
    {
        // The clock starts at 100 and stands still until the run loop moves it, so the ticks are
        // exact and the test doesn't wait in real time.
        auto clock = std::make_shared<NSVirtualClock>(100);
        NSClock::Install(clock);
        m_layoutView->StartAutoScrollTimer(LayoutViewController::kTrackNewPart);
        EXPECT_EQ(ViewSystem::TimerCount(), 1u) << "a second start replaces the timer";
        // Three ticks fall within these 0.35 seconds, which fits an interval of 0.1: at 100.1,
        // 100.2 and 100.3.
        NSRunLoop::currentRunLoop().runUntilDate(100.35);
        m_layoutView->StopAutoScrollTimer();
        // Runs on for another 0.65 seconds after the stop. A timer still alive would add more
        // entries to the three expected below.
        NSRunLoop::currentRunLoop().runUntilDate(101);
        // Takes the virtual clock out again, so that later tests don't run on a stopped one.
        NSClock::Install(nullptr);
        // The value matters as well as the count: the replaced timer was started for kTrackNone,
        // and no entry of that kind may turn up.
        EXPECT_EQ(m_controller->scrolls, std::vector<LayoutViewController::TrackObjectType>(3,
            LayoutViewController::kTrackNewPart));
    }
    m_root->SetFrame({ 0, 0, 720, 510 });

    // Drops, presses on the background and the cursor are the controller's.
    EXPECT_FALSE(m_layoutView->CanBeDragTarget());
    // The drop gets through although CanBeDragTarget has just said no for browse mode: the two
    // calls are independent, and this one forwards without checking the mode.
    EXPECT_TRUE(m_layoutView->OnDragTargetDrop(nullptr));
    EXPECT_EQ(m_controller->drops, 1);
    EXPECT_EQ(m_layoutView->GetDefaultCursor(), IView::kCursorCrosshair);
    IMouseButtonDownEvent press;
    m_layoutView->OnMouseDown(&press);
    EXPECT_EQ(m_controller->presses, 1);

    // A popover is active only while the layout says one is; clearing drops it.
    Vireo::RefCountedObjPtr<IView> popover = Vireo::MakeRefCounted<IView>();
    m_layoutView->AddChild(popover.get());
    m_layoutView->SetActivePopoverView(popover.get());
    m_layoutView->SetPopoverAnchor(popover.get());
    // The view has been set, but the layout's store names no active popover yet, so the getter
    // holds it back. GetLastActivePopoverView doesn't ask the store and returns it.
    EXPECT_EQ(m_layoutView->GetActivePopoverView(), nullptr);
    EXPECT_EQ(m_layoutView->GetLastActivePopoverView(), popover.get());
    auto& store = m_window->GetLayout()->GetObjectStore();
    // Object 4 is a field, not a popover: what counts for the getter is that the store names an
    // active object.
    store.SetActivePopover(4);
    EXPECT_EQ(m_layoutView->GetActivePopoverView(), popover.get());
    ClearingObserver observer;
    m_layoutView->Register(&observer, true, nullptr);
    m_layoutView->RemoveAllLayoutChildren();
    // Has to happen here, because TearDown clears the layout view again after the observer has
    // gone out of scope.
    m_layoutView->UnRegister(&observer);
    store.SetActivePopover(Vireo::LayoutObject::kNoObjectKey);
    // One clearing of the view sends exactly one notification, whatever the number of children
    // removed.
    EXPECT_EQ(observer.cleared, 1);
    // The popover was added as an ordinary child and goes with the rest. The local reference keeps
    // it alive for this check.
    EXPECT_EQ(popover->GetParent(), nullptr);
    EXPECT_EQ(m_layoutView->GetLastActivePopoverView(), nullptr);
    EXPECT_EQ(m_layoutView->GetPopoverAnchor(), nullptr);

    ASSERT_FALSE(m_window->SetUserMode(DEV::kLayoutMode));
    EXPECT_TRUE(m_layoutView->CanBeDragTarget());
    EXPECT_FALSE(m_layoutView->IsTrackingDragForScrolling());
}

// Works in layout mode because GetView relies on a registry that browse mode doesn't fill.
TEST_F(LayoutViewTest, RepetitionsAndFlaggedObjectsOfAPart)
{
    Open(u"Patient Form", DEV::kFormView, DEV::kLayoutMode);
    auto& store = m_window->GetLayout()->GetObjectStore();
    auto* lastName = dynamic_cast<Vireo::FieldLayoutObject*>(store.GetObject(4));
    ASSERT_NE(lastName, nullptr);
    // The popover and its two objects are built only when it opens; the
    // Invoices portal on the hidden panel builds its row when it is shown.
    const size_t all = store.Count() - 3 - kInvoiceObjects;
    // A negative count gives as many repetitions as the positive one. With the first repetition at
    // 2 and a count of 3 or -3, the views are numbered 2, 3 and 4, and asking for 1 finds nothing.
    for (int16_t count : { int16_t(3), int16_t(-3) }) {
        SCOPED_TRACE(count);
        lastName->SetFirstRepetition(2);
        lastName->SetRepetitionCount(count);
        Build();
        EXPECT_EQ(m_layoutView->GetView(4, 1), nullptr);
        for (int16_t r = 2; r <= 4; ++r) {
            auto* v = dynamic_cast<LayoutObjectView*>(m_layoutView->GetView(4, r));
            ASSERT_NE(v, nullptr) << r;
            EXPECT_EQ(v->GetRepetition(), r);
            // The flag has to be on the view of repetition 2 and off on those of 3 and 4.
            EXPECT_EQ((v->GetFlags() & LayoutObjectView::kDynamicGuides) != 0, r == 2) << "only the first snaps";
        }
        // One of the three repetitions is already part of the normal count, so two are added. In
        // layout mode a portal's fields aren't repeated for each record, so the total lacks the
        // extra term of the browse-mode test.
        EXPECT_EQ(CountObjectViews(m_layoutView.get()), all + 2);
    }
    // Back to a single repetition, as the checks below compare with the plain total.
    lastName->SetRepetitionCount(1);
    lastName->SetFirstRepetition(1);

    // Objects flagged never to be built get no view; the new-field column only when the window shows it.
    Vireo::LayoutObject* label = store.GetObject(3);
    // The original flags are kept so that each step starts from them and just one build flag is
    // added at a time.
    const uint32_t flags = label->GetFlags();
    label->SetFlags(flags | LayoutViewBuilder::kNotBuiltFlag);
    Build();
    EXPECT_EQ(m_layoutView->GetView(3, 1), nullptr);
    label->SetFlags(flags | LayoutViewBuilder::kNewFieldColumnFlag);
    Build();
    EXPECT_EQ(m_layoutView->GetView(3, 1), nullptr);
    // The flag on the object stays the same; only the controller's answer changes, and the next
    // Build takes it into account.
    m_controller->newFieldColumn = true;
    Build();
    EXPECT_NE(m_layoutView->GetView(3, 1), nullptr);
    EXPECT_EQ(CountObjectViews(m_layoutView.get()), all);
    label->SetFlags(flags);
}

// Shows the two ways of asking for a view: with two arguments GetView just looks it up, while a
// third argument of true lets it build the children of a container that hasn't got them yet.
TEST_F(LayoutViewTest, AskingForANestedViewBuildsTheMissingContainerChildren)
{
    Open(u"Patient Form", DEV::kFormView, DEV::kLayoutMode);
    Build();
    const size_t all = CountObjectViews(m_layoutView.get());
    auto* panel = dynamic_cast<LayoutObjectView*>(m_layoutView->GetView(14, 1));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(m_layoutView->GetView(15, 1, true), m_layoutView->GetView(15, 1)) << "an existing view is only found";
    EXPECT_EQ(CountObjectViews(m_layoutView.get()), all);
    // The panel forgets its children, as one not yet shown would not have them.
    IView* objects = dynamic_cast<TabPanelLayoutObjectView&>(*panel).GetObjectsContainer();
    ASSERT_NE(objects, nullptr);
    // The vector is a copy of the child list, so taking children out inside the loop doesn't
    // disturb it.
    for (auto* child : ChildrenOf<LayoutObjectView>(*objects)) {
        // Three separate steps: the registry forgets the child and everything below it, the proxy
        // is given back, and the view leaves its parent. If the first were left out, GetView would
        // still find views that are no longer in the tree.
        IView::TraverseViewAndDescendants(child, [this](IView* v) { m_layoutView->RemoveView(v); });
        child->Uninstall();
        child->RemoveFromParent();
    }
    // This flag records that the container has been filled. While it is set, the panel counts as
    // complete and the lookup below would have no reason to build.
    panel->SetFlag(LayoutObjectView::kChildViewsCreated, false);
    ASSERT_EQ(m_layoutView->GetView(15, 1), nullptr);
    IView* portal = m_layoutView->GetView(15, 1, true);
    ASSERT_NE(portal, nullptr);
    // The new view goes into the container that is already there, not into a new panel.
    EXPECT_EQ(portal->GetParent(), objects);
    // The full count is back, so the request for one portal restored everything that had been
    // taken off the panel.
    EXPECT_EQ(CountObjectViews(m_layoutView.get()), all);
    // Browse mode keeps no registry: nothing is found or made.
    ASSERT_FALSE(m_window->SetUserMode(DEV::kBrowseMode));
    EXPECT_EQ(m_layoutView->GetView(15, 1, true), nullptr);
}

// Changes the available height, the part list and the mode in turn. Each change needs a new Build
// before the background rect is read.
TEST_F(LayoutViewTest, BackgroundFitsTheContentFrameBetweenTheNavigationParts)
{
    Open(u"Patient Form");
    m_controller->available = 300;
    Build(600);
    EXPECT_EQ(m_layoutView->GetBackgroundRect(false), (Rect { 0, 0, 720, 300 }));
    // The added part takes 20 off the top of the 300 available, so the background starts at 20 and
    // is 280 high.
    m_window->GetLayout()->GetPartList().AddPart(Vireo::LayoutPart(Vireo::LayoutPart::kTopNavigation, 20));
    Build(600);
    EXPECT_EQ(m_layoutView->GetBackgroundRect(false), (Rect { 0, 20, 720, 280 }));
    EXPECT_EQ(m_layoutView->GetPartsView()->GetPartIndexes().size(), 3u) << "no view for the navigation part";
    // Preview lays the whole layout out from the top.
    ASSERT_FALSE(m_window->SetUserMode(DEV::kPreviewMode));
    Build(600);
    // Preview ignores both the 300 available and the navigation part: 510 is again the sum of
    // header, body and footer.
    EXPECT_EQ(m_layoutView->GetBackgroundRect(false), (Rect { 0, 0, 720, 510 }));
}

TEST_F(LayoutViewTest, FieldViewsShowTheirProxyText)
{
    Open(u"Patient Form");
    Build();
    LayoutObjectView* lastName = ObjectView(*m_layoutView->GetPartsView(), 4);
    LayoutObjectView* label = ObjectView(*m_layoutView->GetPartsView(), 3);
    ASSERT_TRUE(lastName && label);
    ASSERT_NE(lastName->GetProxy(), nullptr);
    // A form's objects aren't in a row of their own, so their proxies work on the window's current
    // record.
    EXPECT_EQ(lastName->GetMainRow(), m_window->GetCurrentRecordID());
    auto* field = dynamic_cast<FieldTextView*>(lastName);
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->GetTextData(true).empty());
    // The label also has an object view but is not a FieldTextView, so this cast tells fields from
    // labels.
    EXPECT_EQ(dynamic_cast<FieldTextView*>(label), nullptr);
}

// One view style to run the row test with, and the numbers that differ between a list and a table.
struct RowsCase {
    const char16_t* layout;
    int16_t viewStyle;
    // Object views directly in one body row. Those in a list's header aren't included.
    size_t objectsPerRow;
    double width;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay next to
// the type. Without it a failing case would be reported as raw bytes.
void PrintTo(const RowsCase& c, std::ostream* os) { *os << (c.viewStyle == DEV::kListView ? "list" : "table"); }

class RowsTest : public LayoutViewTest, public ::testing::WithParamInterface<RowsCase> {};

// Checks how many row views a viewport gets and where each one lies. The expected values are
// worked out from the part heights, so a list and a table go through the same code.
TEST_P(RowsTest, HeaderAndOneRowViewPerVisibleRecord)
{
    const RowsCase& c = GetParam();
    Open(c.layout, c.viewStyle);
    const double viewport = 200;
    Build(viewport);
    auto partsViews = ViewportRows();
    const int64_t records = m_window->GetRowSet()->GetRowCount();
    ASSERT_GT(records, 0);
    // A list's header of 30 scrolls with its rows; a table's column headers
    // stand in for it. Then bodies of 24 while they start inside the viewport.
    const bool list = c.viewStyle == DEV::kListView;
    const double top = list ? 30 : 0;
    // Adding 23 before dividing by 24 rounds up, so a row that is partly visible counts. In a list
    // (170 + 23) / 24 gives 8, in a table (200 + 23) / 24 gives 9. The smaller of that and the
    // record count applies: with the four patients of the list it is 4.
    const size_t rows = size_t(std::min<int64_t>(records, (int64_t(viewport - top) + 23) / 24));
    // In a list or table the parts views hang under the stack manager's document view, so none is
    // a direct child of the layout view.
    EXPECT_EQ(ChildrenOf<PartsView>(*m_layoutView).size(), 0u);
    ASSERT_EQ(partsViews.size(), (list ? 1 : 0) + rows);
    if (list) {
        PartsView* header = partsViews[0];
        // The header belongs to no record and therefore has a default row.
        EXPECT_EQ(header->GetRow(), PartsView::Row {});
        EXPECT_EQ(header->GetFrame(), (Rect { 0, 0, c.width, 30 }));
        EXPECT_EQ(ChildrenOf<LayoutPartBlockView>(*header).size(), 1u);
        EXPECT_EQ(ChildrenOf<LayoutObjectView>(*header).size(), 3u);
    }
    for (size_t i = 0; i < rows; ++i) {
        SCOPED_TRACE(i);
        PartsView* row = partsViews[(list ? 1 : 0) + i];
        ASSERT_TRUE(row->HasOwnRow());
        // Offsets count from 1 and the row set from 0, so the first row has offset 1 and shows the
        // record at index 0.
        EXPECT_EQ(row->GetRecOffset(), int64_t(i + 1));
        EXPECT_EQ(row->GetRow().recordID, m_window->GetRowSet()->GetRowAt(int64_t(i)));
        // In a list the rows start at 30, 54 and 78, in a table at 0, 24 and 48.
        EXPECT_EQ(row->GetFrame(), (Rect { 0, top + 24.0 * double(i), c.width, 24 }));
        auto blocks = ChildrenOf<LayoutPartBlockView>(*row);
        ASSERT_EQ(blocks.size(), 1u);
        // The block is placed in the coordinates of its row, so its top is 0 in every row.
        EXPECT_EQ(blocks[0]->Frame(), (Rect { 0, 0, c.width, 24 }));
        auto objects = ChildrenOf<LayoutObjectView>(*row);
        // Fatal on purpose: the next lines read objects[0].
        ASSERT_EQ(objects.size(), c.objectsPerRow);
        // Body objects sit at their place within the row, and show its record.
        EXPECT_EQ(objects[0]->GetFrame().top, 2);
        EXPECT_EQ(objects[0]->GetMainRow(), row->GetRow().recordID);
    }
}

// Find mode shows its requests, however many records were found before:
// a row each, known by its number, showing its own request's criteria.
TEST_F(LayoutViewTest, FindModeListsOneRowPerRequest)
{
    Open(u"Patient List", DEV::kListView);
    // More records than there will be requests. If rows were still built from the records, the
    // counts below wouldn't match.
    ASSERT_GT(m_window->GetRowSet()->GetRowCount(), 3);
    ASSERT_FALSE(m_window->SetUserMode(DEV::kFindMode));
    Build(200);
    auto rows = ViewportRows();
    // Entering find mode already provides one empty request.
    ASSERT_EQ(rows.size(), 2u) << "the header and the request";
    EXPECT_EQ(rows[1]->GetRecOffset(), 1);

    auto& schema = m_fu->GetSchema();
    const uint64_t field = schema.FindField(schema.FindTable(u"Patients"), u"LastName");
    auto& entry = m_window->GetDataEntryModel();
    const char16_t* names[] = { u"Becker", u"Peters", u"Wolf" };
    for (size_t i = 0; i < 3; ++i) {
        // The first request exists, so a new one is needed only for the second and third name.
        if (i > 0) {
            ASSERT_FALSE(entry.CreateRow());
        }
        // Goes to the current request, which after CreateRow is the new one.
        entry.GetCurrentRequest()->Add(field, names[i]);
    }
    // The argument counts from 0, so the second request becomes current. That is the row with
    // offset 2, which the loop checks with i == 2.
    ASSERT_FALSE(entry.SelectRow(1));
    Build(200);
    // Fetched again after the rebuild, since the pointers collected earlier belong to the previous
    // build.
    rows = ViewportRows();
    ASSERT_EQ(rows.size(), 4u) << "the header and three requests";
    for (size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->GetRecOffset(), int64_t(i));
        // In find mode the record ID of a row is the request's number, not the key of a stored
        // record.
        EXPECT_EQ(rows[i]->GetRow().recordID, uint64_t(i));
        EXPECT_EQ(rows[i]->IsCurrentRow(), i == 2);
        LayoutObjectView* lastName = ObjectView(*rows[i], 4);
        ASSERT_NE(lastName, nullptr);
        ASSERT_NE(lastName->GetProxy(), nullptr);
        // Index 0 of the rows is the header, so row i shows names[i - 1]: row 1 has Becker and row
        // 3 has Wolf.
        EXPECT_EQ(lastName->GetProxy()->GetText(true), Vireo::unistring(names[i - 1]));
    }
}

// The lambda supplies the last part of each test's name, which has to be unique within the suite
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(ListAndTable, RowsTest,
    ::testing::Values(RowsCase { u"Patient List", DEV::kListView, 3, 720 },
        RowsCase { u"Appointments", DEV::kTableView, 9, 900 }),
    [](const auto& info) { return std::string(info.param.viewStyle == DEV::kListView ? "list" : "table"); });

// The container and its child lie in different parts, so they end up in different parts views: the
// group in the header's, the field once in each record's row.
TEST_F(LayoutViewTest, ARowBuildsTheObjectsOfItsPartWhoseContainerLiesInAnotherPart)
{
    Open(u"Patient List", DEV::kListView);
    auto& store = m_window->GetLayout()->GetObjectStore();
    // A group in the header holding a field that lies in the body.
    auto group = std::make_unique<Vireo::GroupLayoutObject>();
    // The bounds run top, left, bottom, right. The group starts at 2, inside the header, which
    // ends at 30, and reaches down to 50 in the body.
    group->SetBounds({ 2, 500, 50, 700 });
    Vireo::LayoutObject::Key groupKey = 0, fieldKey = 0;
    ASSERT_FALSE(store.AddObject(std::move(group), 0, &groupKey));
    auto field = std::make_unique<Vireo::FieldLayoutObject>();
    field->SetFieldName(u"Patients::FirstName");
    // The top of 34 lies in the body, which starts at 30. In each row the field's top is therefore
    // 34 - 30 = 4, while its left edge of 520 needs no conversion.
    field->SetBounds({ 34, 520, 48, 680 });
    // The group's key makes the field its child. The store takes over ownership, so from here on
    // the field is known by the key it returns.
    ASSERT_FALSE(store.AddObject(std::move(field), groupKey, &fieldKey));
    Build(200);
    auto rows = ViewportRows();
    ASSERT_GE(rows.size(), 2u);
    LayoutObjectView* groupView = ObjectView(*rows[0], groupKey);
    ASSERT_NE(groupView, nullptr);
    EXPECT_EQ(ObjectView(*groupView, fieldKey), nullptr) << "not in the header's group";
    for (size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        LayoutObjectView* v = ObjectView(*rows[i], fieldKey);
        ASSERT_NE(v, nullptr);
        // The flag marks a view that is placed by the layout's coordinates because its container
        // has no view in this row.
        EXPECT_TRUE(v->GetFlags() & LayoutObjectView::kUseGlobalBounds);
        // Placed by its own bounds in the row, not by the group's.
        EXPECT_EQ(v->GetFrame().top, 4);
        EXPECT_EQ(v->GetFrame().left, 520);
        EXPECT_EQ(v->GetMainRow(), rows[i]->GetRow().recordID);
    }
}

// The registry is filled while views are built, so changing the print flags takes effect with the
// next Build and not before.
TEST_F(LayoutViewTest, RegistryOnlyInLayoutModeOrWhilePrinting)
{
    Open(u"Patient Form");
    Build();
    EXPECT_EQ(m_layoutView->GetRegisteredViewCount(), 0u);
    EXPECT_EQ(m_layoutView->GetView(4, 1), nullptr);
    m_layoutView->SetPrintFlags(LayoutView::kPrinting);
    Build();
    IView* v = m_layoutView->GetView(4, 1);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v, ObjectView(*m_layoutView->GetPartsView(), 4));
    // There is no extra term for repeated portal rows here, unlike the count of all views in the
    // browse form.
    EXPECT_EQ(m_layoutView->GetRegisteredViewCount(), m_window->GetLayout()->GetObjectStore().Count() - 3 - kInvoiceObjects)
        << "all but the popover and its objects, and the invoices portal's without invoices";
    // Takes the view out of the registry, and the next lookup finds nothing. Clearing the layout
    // view empties the rest of the registry and drops the parts view.
    m_layoutView->RemoveView(v);
    EXPECT_EQ(m_layoutView->GetView(4, 1), nullptr);
    m_layoutView->RemoveAllLayoutChildren();
    EXPECT_EQ(m_layoutView->GetRegisteredViewCount(), 0u);
    EXPECT_EQ(m_layoutView->GetPartsView(), nullptr);
}

// Sliding works in two passes over one slide manager: CalculateShrinkage records what each object
// gives up, then ApplySlidingShrinkingAndHiding reads those records and changes the views.
TEST_F(LayoutViewTest, PrintingHidesWhatIsNotPrintedAndSlidesTheRest)
{
    Open(u"Patient Form");
    auto& store = m_window->GetLayout()->GetObjectStore();
    using LO = Vireo::LayoutObject;
    // Object 3 (a label) is not printed and slides up; object 4 (a field) prints.
    LO& label = *store.GetObject(3);
    label.SetFlags(label.GetFlags() | LO::kNonPrinting | LO::kSlideUp);
    // Set before Build, as the views have to be registered for printing.
    m_layoutView->SetPrintFlags(LayoutView::kPrinting);
    Build();
    PartsView& parts = *m_layoutView->GetPartsView();
    // Parts are indexed from the top: 0 is the header, 1 the body and 2 the footer.
    const Vireo::LayoutPart& body = m_window->GetLayout()->GetPartList().GetPart(1);

    DSDocSlideMgr slides(nullptr, nullptr);
    m_layoutView->CalculateShrinkage(slides, body);
    const auto* item = slides.GetLayoutObjShrinkItem(3, 1);
    ASSERT_NE(item, nullptr) << "the hidden sliding label gives up its frame";
    // An object that isn't printed gives up its full width and height, not just the amount by
    // which its content is smaller than its frame.
    EXPECT_EQ(item->horizontal, label.GetBounds().Width());
    EXPECT_EQ(item->vertical, label.GetBounds().bottom - label.GetBounds().top);
    m_layoutView->ApplySlidingShrinkingAndHiding(slides);
    EXPECT_FALSE(ObjectView(parts, 3)->IsVisible());
    EXPECT_TRUE(ObjectView(parts, 4)->IsVisible());

    // A blank form measures nothing.
    m_layoutView->SetPrintFlags(LayoutView::kPrinting | LayoutView::kBlankForm);
    // A new manager, so that the zero below can't be affected by the items of the first pass.
    DSDocSlideMgr blank(nullptr, nullptr);
    m_layoutView->CalculateShrinkage(blank, body);
    EXPECT_EQ(blank.GetShrinkItemCount(), 0u);
}

// Counts the clicks that reach it, by button.
class ClickCounter : public IView {
public:
    // Index 1 is for the secondary button, which the event reports as button 1, and index 0 for
    // any other.
    int clicks[2] = { 0, 0 };
    void OnMouseDown(const IMouseButtonDownEvent* e) override { ++clicks[e->button == 1]; }
};

// Uses real mouse events sent through the root, so hit testing and the layout view's own check
// both take part before a click is counted.
TEST_F(LayoutViewTest, SecondaryClickInBrowseModeNeedsTheContextMenuRight)
{
    Open(u"Patient Form");
    Build(600);
    Vireo::RefCountedObjPtr<ClickCounter> counter(new ClickCounter);
    // Covers 600 to 650 across and 100 to 150 down, so the click at 620, 120 hits it.
    counter->SetFrame({ 600, 100, 50, 50 });
    m_layoutView->AddChild(counter.get());
    m_root->SetFrame({ 0, 0, 720, 600 });
    // Sends the release as well as the press, so that each click is complete before the next one
    // starts.
    auto click = [&](int button) {
        EventSystem::Get().SystemEventRelativeToView_MouseDown(m_root.get(), { 620, 120 }, 0, button, 0, 1, true);
        EventSystem::Get().SystemEventRelativeToView_MouseUp(m_root.get(), { 620, 120 }, 0, button, 0, 1, true);
    };
    // The account has the right to begin with. Without this check, the first half of the test
    // could not show a difference.
    ASSERT_TRUE(m_fu->HasAccess(LayoutView::kContextMenuAccess));
    click(1);
    click(0);
    EXPECT_EQ(counter->clicks[1], 1);
    EXPECT_EQ(counter->clicks[0], 1);
    // Signs the same account in again with an access value of 0, which takes the context menu
    // right away.
    m_fu->SetLogin(m_fu->GetAccountName(), m_fu->GetPrivilegesKey(), 0);
    click(1);
    click(0);
    // Still 1: the secondary click was stopped on the way. The primary count goes up to 2, so
    // other clicks aren't affected.
    EXPECT_EQ(counter->clicks[1], 1);
    EXPECT_EQ(counter->clicks[0], 2);
    // Outside browse mode the right does not matter.
    ASSERT_FALSE(m_window->SetUserMode(DEV::kFindMode));
    click(1);
    EXPECT_EQ(counter->clicks[1], 2);
}

// A button of the window's own inside the layout view.
class ButtonLikeView : public ClickCounter, public ILayoutViewEventTarget {};

// Runs with the right taken away throughout, so a secondary click arrives only if the layout view
// recognises its target as one of the window's own.
TEST_F(LayoutViewTest, PressesOnTheWindowsOwnButtonsGoThroughWhateverTheContextMenuRight)
{
    Open(u"Patient Form");
    Build(600);
    m_root->SetFrame({ 0, 0, 720, 600 });
    m_fu->SetLogin(m_fu->GetAccountName(), m_fu->GetPrivilegesKey(), 0);
    ASSERT_FALSE(m_fu->HasAccess(LayoutView::kContextMenuAccess));
    struct Case {
        const char* what;
        // The first flag makes the outer view a button; the second puts a plain counter inside it.
        bool button, insideButton;
        // Number of secondary clicks expected to arrive. The primary click is expected once in
        // each case.
        int secondary;
    } cases[] = {
        { "a plain view: the secondary click is stopped", false, false, 0 },
        { "the button itself", true, false, 1 },
        { "a view inside the button", true, true, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vireo::RefCountedObjPtr<ClickCounter> outer(c.button ? new ButtonLikeView : new ClickCounter);
        Vireo::RefCountedObjPtr<ClickCounter> inner(new ClickCounter);
        outer->SetFrame({ 600, 100, 50, 50 });
        m_layoutView->AddChild(outer.get());
        if (c.insideButton) {
            // Fills the outer view completely, so the hit test finds the inner one. This one is no
            // event target itself and has to be let through because of its parent.
            inner->SetFrame({ 0, 0, 50, 50 });
            outer->AddChild(inner.get());
        }
        // The view under the pointer gets the click, so the counts are read from the inner view
        // when there is one.
        ClickCounter& hit = c.insideButton ? *inner : *outer;
        for (int button : { 1, 0 }) {
            EventSystem::Get().SystemEventRelativeToView_MouseDown(m_root.get(), { 620, 120 }, 0, button, 0, 1, true);
            EventSystem::Get().SystemEventRelativeToView_MouseUp(m_root.get(), { 620, 120 }, 0, button, 0, 1, true);
        }
        EXPECT_EQ(hit.clicks[1], c.secondary);
        EXPECT_EQ(hit.clicks[0], 1);
        // The next case puts its view in the same place, so the old one has to go first.
        outer->RemoveFromParent();
    }
}

// The frames are a state of the parts view that lasts from press to release. Each press is paired
// with its release, so that the next one starts afresh.
TEST_F(LayoutViewTest, PressOnThePartBackgroundShowsFieldFramesUntilRelease)
{
    Open(u"Patient Form");
    Build(600);
    m_root->SetFrame({ 0, 0, 720, 600 });
    PartsView* pv = m_layoutView->GetPartsView();
    // A point in the body, which runs from 60 to 480, but not on an object; on an object the press
    // would not reach the part's background.
    const Vireo::CoordPoint background { 600, 150 };
    EventSystem::Get().SystemEventRelativeToView_MouseDown(m_root.get(), background, 0, 0, 0, 1, true);
    EXPECT_TRUE(pv->GetShowFieldFrames());
    EventSystem::Get().SystemEventRelativeToView_MouseUp(m_root.get(), background, 0, 0, 0, 1, true);
    EXPECT_FALSE(pv->GetShowFieldFrames());
    // Not for the secondary button, nor in preview mode.
    EventSystem::Get().SystemEventRelativeToView_MouseDown(m_root.get(), background, 0, 1, 0, 1, true);
    EXPECT_FALSE(pv->GetShowFieldFrames());
    EventSystem::Get().SystemEventRelativeToView_MouseUp(m_root.get(), background, 0, 1, 0, 1, true);
    // The views aren't rebuilt for the change of mode, so the parts view fetched above is still
    // the one to ask.
    ASSERT_FALSE(m_window->SetUserMode(DEV::kPreviewMode));
    EventSystem::Get().SystemEventRelativeToView_MouseDown(m_root.get(), background, 0, 0, 0, 1, true);
    EXPECT_FALSE(pv->GetShowFieldFrames());
    EventSystem::Get().SystemEventRelativeToView_MouseUp(m_root.get(), background, 0, 0, 0, 1, true);
}

// Anchors of one object and, optionally, one nested in it, with the answers expected for them.
struct AnchorCase {
    const char* name;
    uint32_t outer, inner; // inner 0: no nested object
    bool popover;
    // The overall answer is true when at least one of the two directions is.
    bool result, horizontal, vertical;
};

// Needs no window or fixture, as the function is static and works on a plain object store.
TEST(LayoutViewAutosizing, AnchorsOtherThanLeftTopMoveOrResize)
{
    using O = Vireo::LayoutObject;
    // The anchors that hold an object in place when the window grows. Adding the right or bottom
    // anchor makes it stretch in that direction, and with no anchor it moves in both.
    const uint32_t LT = O::kAnchorLeft | O::kAnchorTop;
    // The last two rows belong together. In both the outer object stays in place, and the nested
    // one alone would give true; inside a popover it is passed over.
    const AnchorCase cases[] = {
        { "left top", LT, 0, false, false, false, false },
        { "left top right", LT | O::kAnchorRight, 0, false, true, true, false },
        { "left top bottom", LT | O::kAnchorBottom, 0, false, true, false, true },
        { "none", 0, 0, false, true, true, true },
        { "nested right", LT, LT | O::kAnchorRight, false, true, true, false },
        { "in a popover", LT, LT | O::kAnchorRight | O::kAnchorBottom, true, false, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vireo::LayoutObjectStore store;
        auto outer = O::Create(c.popover ? O::kPopover : O::kRectangle);
        outer->SetBounds({ 10, 10, 100, 200 });
        outer->SetFlags(c.outer);
        O::Key outerKey = 0;
        ASSERT_FALSE(store.AddObject(std::move(outer), O::kNoObjectKey, &outerKey));
        // Zero stands for no nested object, so a nested object without anchors can't be described
        // in this table.
        if (c.inner) {
            auto inner = O::Create(O::kRectangle);
            inner->SetBounds({ 20, 20, 40, 60 });
            inner->SetFlags(c.inner);
            ASSERT_FALSE(store.AddObject(std::move(inner), outerKey));
        }
        bool h = false, v = false;
        EXPECT_EQ(LayoutView::DoesObjectInListHaveAutosizing(store, O::kNoObjectKey, &h, &v, false), c.result);
        EXPECT_EQ(h, c.horizontal);
        EXPECT_EQ(v, c.vertical);
        // Both result pointers may be null if only the overall answer is wanted.
        EXPECT_EQ(LayoutView::DoesObjectInListHaveAutosizing(store, O::kNoObjectKey, nullptr, nullptr, false), c.result);
    }
}

// Makes parts views by hand, without a Build, to test them apart from the row machinery.
TEST_F(LayoutViewTest, PartsViewAnswersForItsParts)
{
    Open(u"Patient List", DEV::kListView);
    Vireo::RefCountedObjPtr<PartsView> empty(new PartsView(*m_window, *m_manager, true));
    empty->Init(*m_layoutView);
    // A view without part indexes has a height and offset of 0 and no last part, and an index of
    // -1 gives null too.
    EXPECT_EQ(empty->GetTotalHeight(true, true), 0);
    EXPECT_EQ(empty->GetLayoutPartOffset(), 0);
    EXPECT_EQ(empty->GetLastLayoutPart(), nullptr);
    EXPECT_EQ(empty->GetLayoutPart(-1), nullptr);

    // A body of alternate rows styles even rows, and says so in the image key.
    auto& body = m_window->GetLayout()->GetPartList().GetPart(1);
    ASSERT_EQ(body.GetType(), Vireo::LayoutPart::kBody);
    body.SetFlags(body.GetFlags() | Vireo::LayoutPart::kAlternateRows);
    Vireo::RefCountedObjPtr<PartsView> row(new PartsView(*m_window, *m_manager, true));
    row->Init(*m_layoutView);
    // The part index comes first, then the frame, then the block views, which are made from the
    // indexes and sized from the frame.
    row->AddPartIndex(1);
    row->SetFrame({ 0, 0, 720, 24 });
    row->InstallPartViewsIfNeeded();
    auto* block = ChildrenOf<LayoutPartBlockView>(*row).at(0);
    // The first value is the record ID and the second the offset, which decides between the two
    // styles: 3 is odd and takes the normal one, 4 below is even and takes the alternate one.
    row->SetRow({ 11, 3 });
    EXPECT_FALSE(row->IsAltInstance(nullptr));
    EXPECT_EQ(row->GetPartStyle(1), &body.GetStyle());
    EXPECT_EQ(block->GetImageCacheKey(), "LayoutPartBlockView;index:1");
    row->SetRow({ 12, 4 });
    EXPECT_TRUE(row->IsAltInstance(nullptr));
    EXPECT_EQ(row->GetPartStyle(1), &body.GetAlternateStyle());
    // The same block changes its key with the row. If the key stayed the same, an image cached for
    // an odd row would be drawn for an even one.
    EXPECT_EQ(block->GetImageCacheKey(), "LayoutPartBlockView;index:1_Alt");
    // The body starts below the 30 of the header in the layout, yet the block's bounds on the next
    // line start at 0, as they are relative to the row.
    EXPECT_EQ(row->GetLayoutPartOffset(), 30);
    EXPECT_EQ(block->GetController()->GetHostBounds(), (Rect { 0, 0, 720, 24 }));
}

TEST_F(LayoutViewTest, RetiringARowViewWhilePrintingTakesItOutOfTheTree)
{
    Open(u"Patient List", DEV::kListView);
    Build();
    auto rows = ViewportRows();
    ASSERT_GE(rows.size(), 3u);
    IView* document = rows[0]->GetParent();
    // On screen a retired view stays a child of the document view, ready to be used again, so the
    // child count doesn't change.
    rows[1]->SetRetiredToPool(true);
    EXPECT_EQ(ChildrenOf<PartsView>(*document).size(), rows.size());
    m_layoutView->SetPrintFlags(LayoutView::kPrinting);
    rows[2]->SetRetiredToPool(true);
    // One less: rows[2], retired while printing, has left, while rows[1], retired before, is still
    // there.
    EXPECT_EQ(ChildrenOf<PartsView>(*document).size(), rows.size() - 1);
}

// Pixels are read as alpha, red, green and blue, from the highest byte to the lowest.
constexpr uint32_t kMagenta = 0xFFFF00FF;
constexpr uint32_t kGreen = 0xFF008000;

// Gives the body part of the window's layout an opaque green background.
void PaintBodyGreen(Vireo::TNWindowModel& window)
{
    auto& parts = window.GetLayout()->GetPartList();
    // The body is looked up by type, so this works for a form as well as for a list. The layout
    // must have a body, since the index is used without a check.
    auto& body = parts.GetPart(size_t(parts.FindPart(Vireo::LayoutPart::kBody)));
    body.GetStyle().local.Set(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kBackgroundColor,
        Vireo::TNStyle::Color { 0, 128 / 255.0f, 0, 1 });
}

// Draws the layout view over a magenta page, so that what it leaves alone shows.
std::unique_ptr<Surface> DrawOverMagenta(IView& view, int w, int h)
{
    // The surface is owned by the returned object and outlives the cairo context, which is
    // destroyed here.
    auto surface = std::make_unique<Surface>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* cr = cairo_create(surface->s);
    cairo_set_source_rgb(cr, 1, 0, 1);
    cairo_paint(cr);
    {
        // The inner block ends the graphics object before cairo_destroy takes away the context
        // that it draws on.
        IGraphics g(cr, w, h);
        view.DrawTree(g, { 0, 0, double(w), double(h) });
    }
    cairo_destroy(cr);
    return surface;
}

TEST_F(LayoutViewTest, PreviewModeFillsAroundThePagesInGrey)
{
    Open(u"Patient Form", DEV::kFormView, DEV::kPreviewMode);
    Build(600);
    // Wider and taller than the 720 by 510 of the parts, which leaves a strip of 80 on the right
    // and 90 below for the two pixels tested.
    m_layoutView->SetFrame({ 0, 0, 800, 600 });
    auto s = DrawOverMagenta(*m_layoutView, 800, 600);
    EXPECT_EQ(Pixel(s->s, 780, 300), 0xFF9F9F9Fu);
    EXPECT_EQ(Pixel(s->s, 300, 590), 0xFF9F9F9Fu);
}

constexpr uint32_t kBackgroundGrey = 0xFFE6E6E6;

// The layout view paints nothing beside a form's parts; the background view
// behind it shows there.
TEST_F(LayoutViewTest, BrowseFormLeavesTheAreaBesideItsPartsAlone)
{
    Open(u"Patient Form");
    PaintBodyGreen(*m_window);
    Build(600);
    m_root->SetFrame({ 0, 0, 800, 600 });
    m_layoutView->SetFrame({ 0, 0, 800, 600 });
    // Draws the layout view alone. The root is drawn further down, and the same pixels that were
    // magenta then show the background view.
    auto s = DrawOverMagenta(*m_layoutView, 800, 600);
    EXPECT_EQ(Pixel(s->s, 710, 300), kGreen);
    EXPECT_EQ(Pixel(s->s, 780, 300), kMagenta);
    EXPECT_EQ(Pixel(s->s, 300, 590), kMagenta);
    auto window = DrawOverMagenta(*m_root, 800, 600);
    EXPECT_EQ(Pixel(window->s, 710, 300), kGreen);
    EXPECT_EQ(Pixel(window->s, 780, 300), kBackgroundGrey);
    EXPECT_EQ(Pixel(window->s, 300, 590), kBackgroundGrey);
}

TEST_F(LayoutViewTest, ListFillsBelowItsLastRowInTheBodyStyle)
{
    Open(u"Patient List", DEV::kListView);
    PaintBodyGreen(*m_window);
    const double viewport = 3000;
    Build(viewport);
    const int64_t records = m_window->GetRowSet()->GetRowCount();
    // Header plus rows: with four records 30 + 4 * 24 = 126.
    const int bottom = int(30 + 24 * records);
    // Leaves at least 20 below the last row. With more records the pixel tested below might still
    // lie in a row and prove nothing.
    ASSERT_LT(bottom + 20, int(viewport));
    auto s = DrawOverMagenta(*m_layoutView, 720, int(viewport));
    // The first pixel lies in the last row, the other two below it, and all have the body's
    // colour.
    EXPECT_EQ(Pixel(s->s, 700, bottom - 10), kGreen);
    EXPECT_EQ(Pixel(s->s, 360, bottom + 10), kGreen);
    EXPECT_EQ(Pixel(s->s, 360, int(viewport) - 2), kGreen);
    // The filler spans the background, not the view.
    m_layoutView->SetFrame({ 0, 0, 760, viewport });
    auto wide = DrawOverMagenta(*m_layoutView, 760, int(viewport));
    // The view is now 760 wide but the background still 720, so the pixel at 740 is not painted.
    EXPECT_EQ(Pixel(wide->s, 740, bottom + 10), kMagenta);
}

TEST_F(LayoutViewTest, LayoutModeDrawsTheBottomEdgeOfTheParts)
{
    Open(u"Patient Form", DEV::kFormView, DEV::kLayoutMode);
    Build(600);
    auto s = DrawOverMagenta(*m_layoutView, 720, 600);
    // The parts end at 510, and the line is drawn right there. Two pixels further down the page
    // shows again, so the line is at most two thick.
    EXPECT_EQ(Pixel(s->s, 300, 510), 0xFF666666u);
    EXPECT_EQ(Pixel(s->s, 300, 512), kMagenta);
}

// Draws the layout view (or the view that holds it) with text into a white page of w by h.
std::unique_ptr<Surface> Render(LayoutView& view, int w, int h, IView* drawn = nullptr)
{
    // The view takes over the style, which it keeps after this function returns, unlike the text
    // implementation below.
    view.SetPlainTextStyle(std::make_unique<XGraphicsTextStyle>(0, 12, 0, igColor::kBlack, false));
    XGraphicsTextEmulation text;
    auto surface = std::make_unique<Surface>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* cr = cairo_create(surface->s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    {
        IGraphics g(cr, w, h);
        // The graphics object gets just a pointer, so the emulation is declared outside the block
        // and taken off again before the block ends.
        g.SetTextImplementation(&text);
        (drawn ? *drawn : static_cast<IView&>(view)).DrawTree(g, { 0, 0, double(w), double(h) });
        g.SetTextImplementation(nullptr);
    }
    cairo_destroy(cr);
    return surface;
}

// Counts dark pixels, those of glyphs, in a rectangle.
int DarkPixels(cairo_surface_t* s, const Rect& r)
{
    // Tests the lowest byte, which is blue. Black text on white or a light fill is counted, but so
    // would be any strong colour without blue, so the rectangle should hold just text.
    return tn::test::CountPixels(s, { int(r.left), int(r.top), int(r.Right()), int(r.Bottom()) }, [](uint32_t p) { return (p & 0xFF) < 0x60; });
}

// One picture: the layout to open, its size, and where text must appear in it.
struct GoldenCase {
    const char* golden;
    const char16_t* layout;
    int16_t viewStyle;
    // The height is also used as the viewport, so it decides how many rows a list or table shows.
    int width, height;
    Rect text; // a field of the first record, which shows its text
};

// Prints the golden's name, so that a failing case can be matched to its picture.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << '"' << c.golden << '"'; }

class LayoutGoldenTest : public LayoutViewTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(LayoutGoldenTest, RendersToPngAndMatchesGolden)
{
    ASSERT_TRUE(kFontsPinned);
    const GoldenCase& c = GetParam();
    Open(c.layout, c.viewStyle);
    Build(c.height);
    // As the window shows it: the layout view over its background.
    auto surface = Render(*m_layoutView, c.width, c.height, m_root.get());
    // The picture is written and read back to check that it makes a valid PNG of the right width.
    // The comparison with the golden uses the surface in memory.
    auto png = m_dir / "layout.png";
    ASSERT_EQ(cairo_surface_write_to_png(surface->s, png.c_str()), CAIRO_STATUS_SUCCESS);
    Surface back(cairo_image_surface_create_from_png(png.c_str()));
    ASSERT_EQ(cairo_surface_status(back.s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(back.s), c.width);
    // Checked apart from the golden: a picture without glyphs fails here even if the golden had
    // been made without them too.
    EXPECT_GT(DarkPixels(surface->s, c.text), 10);
    EXPECT_TRUE(MatchesGolden(surface->s, c.golden, 8));
}

// The test's name is what follows the last hyphen of the golden: patient-form becomes form and
// appointments-table becomes table. A new golden needs an ending that isn't taken yet, without
// characters that GoogleTest refuses.
INSTANTIATE_TEST_SUITE_P(FormListAndTable, LayoutGoldenTest,
    ::testing::Values(GoldenCase { "patient-form", u"Patient Form", DEV::kFormView, 720, 510, { 164, 82, 232, 16 } },
        GoldenCase { "patient-list", u"Patient List", DEV::kListView, 720, 160, { 0, 32, 720, 20 } },
        GoldenCase { "appointments-table", u"Appointments", DEV::kTableView, 900, 160, { 0, 32, 900, 20 } }),
    [](const auto& info) { const std::string g = info.param.golden; return g.substr(g.rfind('-') + 1); });

// Layouts of an older file, converted, draw as the file's own layouts do:
// a form of fields, a group and a line; a tab control beside a rounded
// rectangle.
TEST_F(LayoutViewTest, ConvertedOlderLayoutsMatchTheirGoldens)
{
    ASSERT_TRUE(kFontsPinned);
    using R = Nova11::LayoutObject;
    const auto older = m_dir / "Older.tnp12", converted = m_dir / "Older converted.tnp12";
    tn::test::MakeOldFile(older, tn::test::PeopleSolution(""), 1204, [](Vireo::DBFile& f) {
        // The keys of the table, field and occurrence are read from the file just made, so the
        // layouts refer to what is really in it.
        const tn::test::PeopleKeys k = tn::test::KeysOf(f);
        tn::test::OldLayout tabs;
        tabs.key = 2;
        tabs.name = "Tabs";
        tabs.occurrence = k.occurrence;
        // The list is flat, and closing entries express the nesting: the first panel is closed at
        // once and stays empty, the second holds the field, and the rounded rectangle follows the
        // end of the tab control and so lies outside it. The order of the entries must be kept.
        tabs.objects = { tn::test::Tab(20, 10, 220, 150, 1, 1), tn::test::Panel(22, 30, 218, 148, 2),
            tn::test::Closing(R::kTabPanelEnd), tn::test::Panel(22, 30, 218, 148, 3),
            tn::test::Field(40, 60, 200, 80, 4, k.occurrence, k.name, 1, 0), tn::test::Closing(R::kTabPanelEnd),
            tn::test::Closing(R::kTabControlEnd), tn::test::Shape(R::kRoundRect, 240, 20, 340, 90, 5, 2) };
        tabs.parts = { { .kind = 4, .second = 170, .fill = { 2, 0, 250, 250, 240, 0 }, .objects = {} } };
        return std::vector<tn::test::OldLayout> { tn::test::FormLayout(k), tabs };
    });
    Vireo::DBFileConverter::AppInterface app(m_dir / "conversion.log", true);
    ASSERT_FALSE(Vireo::DBFileConverter(older, converted, &app).Convert());
    // The file opened by SetUp is closed before m_file is used for the converted one, which
    // TearDown then closes.
    ASSERT_FALSE(m_session.CloseFileUser(m_file));
    ASSERT_FALSE(m_session.OpenFileUser(m_file, { converted }));
    // The old pointer belonged to the closed file.
    m_fu = dynamic_cast<Vireo::TNFileUser*>(m_file.get());
    ASSERT_NE(m_fu, nullptr);
    const struct {
        const char16_t* layout;
        const char* golden;
        int width, height;
    } cases[] = { { u"Form", "converted-form", 360, 160 }, { u"Tabs", "converted-tabs", 360, 180 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        // In this order the views of the previous layout give their proxies back while their
        // manager still exists. In the first round there is nothing to close.
        CloseLayoutView();
        m_manager.reset();
        Open(c.layout);
        Build(c.height);
        auto surface = Render(*m_layoutView, c.width, c.height, m_root.get());
        EXPECT_TRUE(MatchesGolden(surface->s, c.golden, 8));
    }
}

// Follows one row view through scrolling down, a change of data and scrolling back up. The numbers
// depend on a header of 30, rows of 24 and exactly four records.
TEST_F(LayoutViewTest, ScrollingRecyclesRowViewsAndChangesReachOnlyTheirRecord)
{
    Open(u"Patient List", DEV::kListView);
    // The header and two rows fit.
    Build(60);
    auto* builder = m_controller->GetExistingMultiRowViewBuilder();
    ASSERT_NE(builder, nullptr);
    const auto& records = *m_window->GetRowSet();
    ASSERT_EQ(records.GetRowCount(), 4);
    // 60 / 24 is 2 in whole numbers, and two more rows make 4.
    EXPECT_EQ(m_manager->GetCursorPrefetch(), 60 / 24 + 2);
    // The bounds cover 30 + 96 = 126, although just part of it has views.
    EXPECT_EQ(builder->GetProvider()->GetDocumentBounds(), (Rect { 0, 0, 720, 30 + 4 * 24 }));
    EXPECT_EQ(m_controller->updates, (std::vector<bool> { false }));
    auto before = ViewportRows();
    // The header at 0 and the rows at 30 and 54 start within the 60; the next row would start at
    // 78.
    ASSERT_EQ(before.size(), 3u);
    PartsView* firstRow = before[1];
    EXPECT_EQ(firstRow->GetRow().recordID, records.GetRowAt(0));

    // Down to rows 2 to 4: the header and row 1 leave, row 1's view comes back for a later row.
    m_controller->viewport = { 0, 54, 720, 60 };
    // The viewport now covers 54 to 114, where the rows at 54, 78 and 102 start.
    builder->UpdateViewport();
    EXPECT_EQ(m_manager->GetCursorPrefetch(), 4);
    auto after = ViewportRows();
    ASSERT_EQ(after.size(), 3u);
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        // After scrolling, entry 0 is the second record: index 1 in the row set, offset 2.
        EXPECT_EQ(after[i]->GetRow(), (PartsView::Row { records.GetRowAt(int64_t(i) + 1), int64_t(i) + 2 }));
        EXPECT_EQ(after[i]->GetFrame().top, 54 + 24.0 * double(i));
    }
    // Compares the pointers: one of the three current views is the object that showed the first
    // record.
    EXPECT_NE(std::find(after.begin(), after.end(), firstRow), after.end());
    EXPECT_EQ(builder->GetStackManager()->GetDocumentViewCount(), 3u);
    // Of the three views in use before, row 1's was taken for another row, while the header's
    // suits no record and waits in the pool.
    EXPECT_EQ(builder->GetStackManager()->GetPoolCount(), 1u);
    EXPECT_EQ(ChildrenOf<PartsView>(*builder->GetStackManager()->GetDocumentView()).size(), 4u)
        << "the header's view waits in the pool, hidden";

    // A change of a field in one record reaches the views of that record only.
    m_root->SetFrame({ 0, 0, 720, 200 });
    m_layoutView->SetFrame({ 0, 0, 720, 200 });
    // Drawn for its effect on the proxies, which fetch their text while drawing; the picture
    // itself isn't used.
    Render(*m_layoutView, 720, 200);
    IRenderProxyView* field = nullptr;
    for (auto* v : ChildrenOf<IRenderProxyView>(*firstRow))
        if (v->GetLayoutObject()->GetKind() == Vireo::LayoutObject::kField && !field)
            field = v;
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->GetProxy(), nullptr);
    // The view now belongs to a different record than at the start, and its fields have to follow
    // it.
    EXPECT_EQ(field->GetMainRow(), firstRow->GetRow().recordID);
    const uint32_t key = field->GetLayoutObject()->GetKey();
    // Returns the record IDs of the rows whose copy of this field needs its text fetched again. It
    // looks at the views in `after`, so it has to be used before the next viewport update.
    auto dirtyRows = [&] {
        std::vector<uint64_t> out;
        for (auto* row : after)
            for (auto* v : ChildrenOf<IRenderProxyView>(*row))
                if (v->GetLayoutObject()->GetKey() == key && v->GetProxy()->IsTextDirty())
                    out.push_back(row->GetRow().recordID);
        return out;
    };
    // Drawing fetched every row's text.
    EXPECT_EQ(dirtyRows(), std::vector<uint64_t> {});
    // Names both the object and the record. The other rows hold a view of the same object, and
    // theirs must stay up to date.
    m_manager->NotifyChangeInLayoutObjectFieldData(key, firstRow->GetRow().recordID);
    EXPECT_EQ(dirtyRows(), (std::vector<uint64_t> { firstRow->GetRow().recordID }));

    // Back up: the prefetch runs the other way.
    m_controller->viewport = { 0, 0, 720, 60 };
    builder->UpdateViewport();
    // The size is the same as on the way down, and the sign gives the direction.
    EXPECT_EQ(m_manager->GetCursorPrefetch(), -4);
    EXPECT_EQ(ViewportRows().front()->GetPartIndexes(), std::vector<int16_t> { 0 });
    // The header is back at the front. An offset of 0 marks a view without a record.
    EXPECT_EQ(ViewportRows().front()->GetRecOffset(), 0);
}

// A view taken from the pool must come from a row of the same parity, since the style and the
// cached image depend on it.
TEST_F(LayoutViewTest, OddAndEvenRowsOfAnAlternatingBodyNeverShareAView)
{
    Open(u"Patient List", DEV::kListView);
    auto& body = m_window->GetLayout()->GetPartList().GetPart(1);
    body.SetFlags(body.GetFlags() | Vireo::LayoutPart::kAlternateRows);
    Build(60);
    auto* builder = m_controller->GetExistingMultiRowViewBuilder();
    // Moves down and then back up in steps that aren't all multiples of two rows, so that rows
    // leave and enter with changing parity.
    for (double top : { 24.0, 54.0, 78.0, 30.0, 0.0 }) {
        m_controller->viewport = { 0, top, 720, 60 };
        builder->UpdateViewport();
        for (PartsView* row : ViewportRows()) {
            // The header has offset 0, which would count as even although it has no alternate
            // style here.
            if (row->GetRecOffset() == 0)
                continue;
            SCOPED_TRACE(row->GetRecOffset());
            EXPECT_EQ(row->IsAltInstance(nullptr), row->GetRecOffset() % 2 == 0);
            EXPECT_EQ(ChildrenOf<LayoutPartBlockView>(*row).at(0)->GetImageCacheKey(),
                row->GetRecOffset() % 2 == 0 ? "LayoutPartBlockView;index:1_Alt" : "LayoutPartBlockView;index:1");
        }
    }
}

TEST_F(LayoutViewTest, PrefetchCoversTheViewportAndTwoRows)
{
    Open(u"Patient List", DEV::kListView);
    // Static and computed from the body's height alone, so no Build is needed: 25 rows fit into
    // 600, plus 2 makes 27.
    EXPECT_EQ(MultiRowViewBuilder::GetViewPrefetchRowCount(*m_window, 600), 600 / 24 + 2);
    m_window->GetLayout()->GetPartList().GetPart(1).SetHeight(40);
    // With a body of 40 it is 600 / 40 = 15, plus 2.
    EXPECT_EQ(MultiRowViewBuilder::GetViewPrefetchRowCount(*m_window, 600), 17);
    m_window->GetLayout()->GetPartList().GetPart(1).SetHeight(0);
    // A body without height can't be divided by, so a fixed 50 is returned.
    EXPECT_EQ(MultiRowViewBuilder::GetViewPrefetchRowCount(*m_window, 600), 50);
}

// Each rebuild puts the window's background view back behind the parts; it
// takes no clicks, follows the layout view's size and hears of style changes
// through the layout view.
TEST_F(LayoutViewTest, TheLayoutViewKeepsItsBackgroundViewBehindTheParts)
{
    Open(u"Patient Form");
    // It exists as soon as the layout is opened, before the first Build.
    LayoutBackgroundView* background = m_layoutView->GetBackgroundView();
    ASSERT_NE(background, nullptr);
    for (int build = 0; build < 2; ++build) {
        Build(600);
        ASSERT_FALSE(m_root->GetChildren().empty());
        // The first child is drawn first, so whatever comes after it covers it. The loop runs
        // twice because a rebuild must neither move it nor add a second one.
        EXPECT_EQ(m_root->GetChildren().front().get(), background) << build;
        EXPECT_EQ(ChildrenOf<LayoutBackgroundView>(*m_root).size(), 1u);
    }
    m_root->SetFrame({ 0, 0, 800, 600 });
    m_layoutView->SetFrame({ 0, 0, 800, 600 });
    EXPECT_EQ(background->GetFrame(), (Rect { 0, 0, 800, 600 })) << "it follows the layout view";
    // The point lies below the parts, where just the layout view and its background are. The hit
    // goes to the layout view.
    EXPECT_EQ(EventSystem::HitTestFrom(m_root.get(), { 300, 590 }), m_layoutView.get());
    EXPECT_FALSE(background->GetBackgroundBlock()->NeedsLayout()) << "laid out with the layout view";

    Vireo::TNStyle::Color blue;
    ASSERT_TRUE(blue.InitFromCSS("#0000ff"));
    Vireo::TNStyle::Gradient gradient;
    // Both stops have the same colour, so the result looks plain. It still counts as not uniform,
    // because the kind of fill decides and not the colours.
    gradient.stops = { { 0, blue }, { 1, blue } };
    EXPECT_FALSE(background->IsNonUniformBackground());
    m_window->GetLayout()->BackgroundStyle().local.Set(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal,
        Vireo::TNStyle::kBackgroundGradient, gradient);
    // The style was changed directly in the layout, which tells no view. This call on the layout
    // view passes the change on to the background view.
    m_layoutView->ScheduleComponentLayout(true, true);
    EXPECT_TRUE(background->IsNonUniformBackground());
    m_layoutView->LayoutComponentsIfNeeded(false);
    EXPECT_FALSE(background->GetBackgroundBlock()->NeedsLayout());
    // The themed block covers the layout's area, the grey the rest.
    auto painted = DrawOverMagenta(*background, 800, 600);
    EXPECT_EQ(Pixel(painted->s, 100, 100), 0xFF0000FFu);
    // The layout is 720 wide, so 780 lies beside the themed block and shows the grey fill.
    EXPECT_EQ(Pixel(painted->s, 780, 300), kBackgroundGrey);

    // It refers to the layout view: it goes with it.
    Vireo::RefCountedObjPtr<LayoutBackgroundView> kept(background);
    // The extra reference keeps the background view alive, so its parent can still be checked
    // after closing.
    CloseLayoutView();
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_TRUE(ChildrenOf<LayoutBackgroundView>(*m_root).empty());
}

// Behind the parts: a light grey, the table's own background over it in a
// table, nothing in layout mode; the themed blocks above, whose styles are
// cached by rect and whose fill tells whether the layout view may scroll by
// moving what it has drawn.
TEST_F(LayoutViewTest, TheLayoutBackgroundPaintsBehindThePartsAsTheModeAndViewSay)
{
    using S = Vireo::TNStyle;
    Open(u"Patient Form");
    Build();
    // A second background view, apart from the one that the layout view keeps. It has no parent,
    // so the test sizes it and calls ObjectStyleChanged after each change itself.
    auto background = Vireo::MakeRefCounted<LayoutBackgroundView>(*m_window, *m_layoutView);
    background->SetFrame(m_layoutView->GetBounds());
    // A colour at half opacity, so that the mixing with the grey below can be seen in the numbers
    // further down.
    background->SetTableViewBackgroundColorSource([] { return igColor { 0.2f, 0.4f, 0.6f, 0.5f }; });
    // 0.9 of 255 is 229.5, which is drawn as 230 or 0xE6 and gives the grey pixel expected below.
    const igColor grey { 0.9f, 0.9f, 0.9f, 1 };
    EXPECT_EQ(background->GetBackgroundColor(), grey);

    // The fill of the background's own style decides uniformity.
    Vireo::TNStyle::Color blue;
    ASSERT_TRUE(blue.InitFromCSS("#0000ff"));
    Vireo::TNStyle::Gradient gradient;
    gradient.stops = { { 0, blue }, { 1, blue } };
    struct Case {
        const char* what;
        std::function<void(Vireo::TNStyle&)> set;
        bool nonUniform;
    } const cases[] = {
        { "no fill", [](Vireo::TNStyle&) {}, false },
        { "a colour", [&](Vireo::TNStyle& t) { t.Set(S::kSelf, S::kNormal, S::kBackgroundColor, blue); }, false },
        { "a gradient", [&](Vireo::TNStyle& t) { t.Set(S::kSelf, S::kNormal, S::kBackgroundGradient, gradient); }, true },
        { "an image", [](Vireo::TNStyle& t) {
              t.Set(S::kSelf, S::kNormal, S::kBackgroundImage, S::Image { "FindTemplate", S::Image::kTile });
          }, true },
    };
    for (const Case& c : cases) {
        // Emptied first so that the fill of the previous case doesn't remain. Case 1 is used again
        // below to set a plain blue.
        m_window->GetLayout()->BackgroundStyle() = {};
        c.set(m_window->GetLayout()->BackgroundStyle().local);
        background->ObjectStyleChanged();
        EXPECT_EQ(background->IsNonUniformBackground(), c.nonUniform) << c.what;
    }

    // The style cache: another width builds anew, another state does not.
    LayoutBackgroundBlockHostView& host = background->GetBackgroundHost();
    const Rect r { 0, 0, 720, 510 };
    const RenderStyle* first = host.GetStyle(r, S::kSelf, S::kNormal);
    ASSERT_NE(first, nullptr);
    // Compares pointers: asking for the hover state returns the style already cached.
    EXPECT_EQ(host.GetStyle(r, S::kSelf, S::kHover), first);
    // The host has a style for itself only, so a request for its contents gives null.
    EXPECT_EQ(host.GetStyle(r, S::kContents, S::kNormal), nullptr);
    // The new width replaces the cached entry, so `first` must not be used after this line.
    EXPECT_EQ(host.GetStyle({ 0, 0, 700, 510 }, S::kSelf, S::kNormal)->GetRect().width, 700) << "the old one is gone";
    EXPECT_EQ(host.GetHostBounds(), m_layoutView->GetBackgroundRect(true));

    // Draws the background over white and returns the pixel at 100, 100. White as a result means
    // that nothing was painted.
    auto paint = [&] {
        auto image = IImage::CreateWithSize({ 0, 0, 720, 510 }, true, false, 1);
        {
            auto g = image->CreateGraphics();
            g->SetFillColor(igColor::kWhite);
            g->FillRect({ 0, 0, 720, 510 });
            background->DrawTree(*g, { 0, 0, 720, 510 });
        }
        cairo_surface_t* s = image->GetSurface();
        cairo_surface_flush(s);
        // The stride is in bytes, so the row is found first and the column is then counted in
        // whole pixels. The value is copied before the image goes out of scope.
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + 100 * cairo_image_surface_get_stride(s))[100];
    };
    m_window->GetLayout()->BackgroundStyle() = {};
    background->ObjectStyleChanged();
    EXPECT_EQ(paint(), 0xffe6e6e6u) << "browse: the grey";
    cases[1].set(m_window->GetLayout()->BackgroundStyle().local);
    background->ObjectStyleChanged();
    EXPECT_EQ(paint(), 0xff0000ffu) << "the themed background over it";

    // A table outside layout mode: the table's colour over the grey, and no themed block.
    ASSERT_FALSE(m_window->SetViewStyle(DEV::kTableView));
    background->ObjectStyleChanged();
    const igColor table = background->GetBackgroundColor();
    // Half of the table's colour plus half of the grey: 0.1 + 0.45 = 0.55, then 0.2 + 0.45 = 0.65
    // and 0.3 + 0.45 = 0.75. The result is opaque because the grey is.
    EXPECT_NEAR(table.red, 0.55, 1e-6);
    EXPECT_NEAR(table.green, 0.65, 1e-6);
    EXPECT_NEAR(table.blue, 0.75, 1e-6);
    EXPECT_EQ(table.alpha, 1);
    EXPECT_FALSE(background->GetBackgroundBlock()->IsVisible());
    // In layout mode the view fills nothing and the block shows, even for a table.
    ASSERT_FALSE(m_window->SetUserMode(DEV::kLayoutMode));
    background->ObjectStyleChanged();
    // The getter still reports the plain grey, without the table's colour, even though this mode
    // doesn't paint it; the white pixel at the end shows that.
    EXPECT_EQ(background->GetBackgroundColor(), grey);
    EXPECT_TRUE(background->GetBackgroundBlock()->IsVisible());
    // Without a themed fill the visible block has nothing to draw either, so the last paint tests
    // the view's own fill alone.
    m_window->GetLayout()->BackgroundStyle() = {};
    background->ObjectStyleChanged();
    EXPECT_EQ(paint(), 0xffffffffu);
}

}
