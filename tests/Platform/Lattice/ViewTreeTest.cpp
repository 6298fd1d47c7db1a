/*
 * Checks the view tree itself: lifetime and look-up by ID, child order, mapping between coordinate
 * systems, hit testing, rectangle searches, resizing, clipping and scrolling. The tests build
 * small trees under a 200 by 200 root and compare results worked out by hand from frames, bounds
 * and transforms. Two rules run through them: a parent keeps its children alive, and later
 * children lie in front of earlier ones.
 */
#include "TestViews.h"

#include "Lattice/ScrollView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace tn::test;
using Vireo::CoordPoint;
using Vireo::CoordRect;

namespace {

class ViewTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetViewSystem();
        root = Vireo::MakeRefCounted<TestRootView>(&log);
        root->SetFrame({ 0, 0, 200, 200 });
    }
    void TearDown() override { ResetViewSystem(); }

    Vireo::RefCountedObjPtr<RecordingView> Add(IView* parent, const char* name, CoordRect frame)
    {
        auto v = Vireo::MakeRefCounted<RecordingView>(name, &log);
        v->SetFrame(frame);
        parent->AddChild(v.get());
        return v;
    }

    // Must stay ahead of root, so that it is destroyed after the views that point to it.
    std::vector<std::string> log;
    Vireo::RefCountedObjPtr<TestRootView> root;
};

TEST_F(ViewTreeTest, IdsAndWeakLookUpSurviveRemovalUntilTheLastReferenceGoes)
{
    auto child = Add(root.get(), "child", { 10, 10, 50, 50 });
    IView::ViewID id = child->GetViewID();
    // Does not keep the view alive; it turns empty when the last real reference goes.
    IView::weak_ptr<RecordingView> weak(child.get());
    ASSERT_NE(id, IView::kNullViewID);
    EXPECT_EQ(IView::ViewByIDIfExistsAndIsNotInOrphanedHierarchy(id), child.get());

    // Gives up only the parent's reference. The local one keeps the view findable by ID, but the
    // stricter look-up refuses it while no root is above it.
    child->RemoveFromParent();
    EXPECT_EQ(IView::ViewByIDIfExists(id), child.get());
    EXPECT_EQ(IView::ViewByIDIfExistsAndIsNotInOrphanedHierarchy(id), nullptr);
    EXPECT_EQ(weak.get(), child.get());

    root->AddChild(child.get());
    EXPECT_EQ(IView::ViewByIDIfExistsAndIsNotInOrphanedHierarchy(id), child.get());
    child->RemoveFromParent();
    // The view is already out of the tree, so this was the last reference.
    child.reset();
    EXPECT_EQ(IView::ViewByIDIfExists(id), nullptr);
    EXPECT_FALSE(weak);
}

TEST_F(ViewTreeTest, ParentKeepsChildrenAliveAndIdsAreNeverReused)
{
    auto child = Add(root.get(), "child", { 0, 0, 10, 10 });
    auto grandchild = Add(child.get(), "grandchild", { 0, 0, 5, 5 });
    IView::ViewID childID = child->GetViewID(), grandchildID = grandchild->GetViewID();
    // From here only the tree holds the two views: the root holds child, and child holds
    // grandchild.
    child.reset();
    grandchild.reset();
    EXPECT_NE(IView::ViewByIDIfExists(grandchildID), nullptr);

    // Removing the child destroys it, and the grandchild goes with it.
    root->RemoveAllChildren();
    EXPECT_EQ(IView::ViewByIDIfExists(childID), nullptr);
    EXPECT_EQ(IView::ViewByIDIfExists(grandchildID), nullptr);
    auto fresh = Add(root.get(), "fresh", { 0, 0, 1, 1 });
    // Greater, not merely different: IDs keep rising even after the views that had them are gone.
    EXPECT_GT(fresh->GetViewID(), grandchildID);
}

TEST_F(ViewTreeTest, AutoReleasedViewGoesAtFlushUnlessAddedOrRetained)
{
    RecordingView* loose = new RecordingView("loose", &log);
    RecordingView* added = new RecordingView("added", &log);
    RecordingView* retained = new RecordingView("retained", &log);
    // Read before the flush, after which the pointer to loose no longer refers to a view.
    IView::ViewID looseID = loose->GetViewID(), addedID = added->GetViewID(), retainedID = retained->GetViewID();
    ViewSystem::AutoReleaseView(loose);
    ViewSystem::AutoReleaseView(added);
    ViewSystem::AutoReleaseView(retained);
    root->AddChild(added);
    // Adds a reference of the test's own, which has to be given back by hand below.
    ViewSystem::RetainView(retained);

    // Drops the one reference handed over for each view. Nothing else holds loose; added has its
    // parent and retained has the extra reference.
    ViewSystem::ForceFlushAutoReleasedViews();
    EXPECT_EQ(IView::ViewByIDIfExists(looseID), nullptr);
    EXPECT_EQ(IView::ViewByIDIfExists(addedID), added);
    // An ASSERT, because the next step dereferences the pointer.
    ASSERT_EQ(IView::ViewByIDIfExists(retainedID), retained);
    retained->Release();
    EXPECT_EQ(IView::ViewByIDIfExists(retainedID), nullptr);
}

TEST_F(ViewTreeTest, ChildOrderFollowsAddSendToBackAndInsertBelow)
{
    auto a = Add(root.get(), "a", {});
    auto b = Add(root.get(), "b", {});
    auto c = Add(root.get(), "c", {});
    // Reads the names in list order, from back to front.
    auto names = [&] {
        std::string s;
        for (auto& v : root->GetChildren())
            s += static_cast<RecordingView*>(v.get())->name();
        return s;
    };
    EXPECT_EQ(names(), "abc");
    root->SendChildViewToBack(c.get());
    EXPECT_EQ(names(), "cab");
    // Puts b directly before a, leaving c at the back.
    root->InsertChildViewBelowChildView(b.get(), a.get());
    EXPECT_EQ(names(), "cba");
    // Adding a view that is already a child moves it to the front instead of listing it twice.
    root->AddChild(c.get());
    EXPECT_EQ(names(), "bac");
    // A view cannot become its own descendant's child.
    a->AddChild(root.get());
    // The root already contains a, so the call was refused; accepting it would have closed a cycle
    // of parents.
    EXPECT_EQ(root->GetParent(), nullptr);
}

TEST_F(ViewTreeTest, PointsMapThroughFramesBoundsAndTransforms)
{
    auto child = Add(root.get(), "child", { 10, 20, 50, 50 });
    child->SetAffineTransform(Vireo::Coord3x3Matrix::Scaling(2, 2));
    auto inner = Add(child.get(), "inner", { 5, 5, 10, 10 });
    // The corner of inner is now (100, 100) in its own coordinates, while its frame still places
    // it at (5, 5) in child.
    inner->SetExplicitBounds({ 100, 100, 10, 10 });

    // A null view stands for the root's coordinates. The point is (1, 2) from inner's corner, so
    // (6, 7) in child, doubled to (12, 14), and with child's origin (22, 34).
    CoordPoint inRoot = inner->ConvertPointToView({ 101, 102 }, nullptr);
    EXPECT_DOUBLE_EQ(inRoot.x, 10 + 2 * (5 + 1));
    EXPECT_DOUBLE_EQ(inRoot.y, 20 + 2 * (5 + 2));
    CoordPoint back = inner->ConvertPointFromView(inRoot, nullptr);
    EXPECT_DOUBLE_EQ(back.x, 101);
    EXPECT_DOUBLE_EQ(back.y, 102);

    auto rotated = Add(root.get(), "rotated", { 100, 100, 20, 10 });
    // A quarter turn about the view's own origin: its width of 20 runs down and its height of 10
    // runs left, so the box spans 90 to 100 across and 100 to 120 down.
    rotated->SetAffineTransform(Vireo::Coord3x3Matrix::Rotation(M_PI / 2));
    CoordRect box = rotated->ConvertRectToView(rotated->GetBounds(), nullptr);
    // Compared with a tolerance, because the sine and cosine of M_PI / 2 are not exact.
    EXPECT_NEAR(box.left, 90, 1e-9);
    EXPECT_NEAR(box.top, 100, 1e-9);
    EXPECT_NEAR(box.width, 10, 1e-9);
    EXPECT_NEAR(box.height, 20, 1e-9);
    // The direct way between views in different branches has to agree with the way through the
    // root.
    CoordPoint between = inner->ConvertPointToView({ 100, 100 }, rotated.get());
    CoordPoint viaRoot = rotated->ConvertPointFromView(inner->ConvertPointToView({ 100, 100 }, nullptr), nullptr);
    EXPECT_NEAR(between.x, viaRoot.x, 1e-9);
    EXPECT_NEAR(between.y, viaRoot.y, 1e-9);
}

TEST_F(ViewTreeTest, HitTestingHonoursTransformsHiddenViewsAndClipping)
{
    auto panel = Add(root.get(), "panel", { 10, 10, 100, 100 });
    auto scaled = Add(panel.get(), "scaled", { 0, 0, 20, 20 });
    // In the root, where the cases below are given, this is 10 to 50.
    scaled->SetAffineTransform(Vireo::Coord3x3Matrix::Scaling(2, 2)); // covers panel (0..40)
    auto hidden = Add(panel.get(), "hidden", { 50, 50, 20, 20 });
    hidden->SetVisible(false);
    // Reaches from 100 to 140 in the root, but the panel ends at 110.
    auto sticking = Add(panel.get(), "sticking", { 90, 90, 40, 40 }); // partly outside the panel
    auto glass = Add(panel.get(), "glass", { 60, 0, 20, 20 });
    // Lets hits through to what lies behind, while staying visible.
    glass->hitTestable = false;
    // Covers 40 to 60 in the root and so overlaps scaled between 40 and 50. It was added later and
    // wins there.
    auto front = Add(panel.get(), "front", { 30, 30, 20, 20 }); // over the scaled view's far corner

    struct Case {
        CoordPoint p;
        const char* expected;
    } cases[] = {
        { { 15, 15 }, "scaled" },
        { { 45, 45 }, "front" },
        { { 49, 12 }, "scaled" },
        { { 52, 12 }, "panel" },
        { { 65, 65 }, "panel" },    // hidden
        { { 105, 105 }, "sticking" },
        { { 115, 115 }, "root" },   // outside the panel, which clips
        { { 75, 15 }, "panel" },    // glass lets the hit through
        { { 250, 10 }, nullptr },
    };
    for (const Case& c : cases) {
        // Null when the point is outside the root, as at (250, 10).
        IView* hit = EventSystem::HitTestFrom(root.get(), c.p);
        std::string name = hit ? static_cast<RecordingView*>(hit)->name() : "";
        EXPECT_EQ(name, c.expected ? c.expected : "") << c.p.x << "," << c.p.y;
    }
    hidden->SetVisible(true);
    EXPECT_EQ(EventSystem::HitTestFrom(root.get(), { 65, 65 }), hidden.get());

    // A child the panel does not clip is hit beyond it, and in front of its clipped siblings.
    sticking->SetClippedByParent(false);
    EXPECT_EQ(EventSystem::HitTestFrom(root.get(), { 115, 115 }), sticking.get());
    // Now 30 to 70 in the root, over (45, 45) together with front. Front is later in the list, so
    // only being unclipped puts sticking ahead.
    sticking->SetFrame({ 20, 20, 40, 40 });
    EXPECT_EQ(EventSystem::HitTestFrom(root.get(), { 45, 45 }), sticking.get()) << "over front";
}

TEST_F(ViewTreeTest, AutoresizingChildrenFollowTheParentsSize)
{
    auto wide = Add(root.get(), "wide", { 0, 0, 100, 20 });
    wide->SetAutoresizingMask(IView::kWidthSizable);
    auto both = Add(root.get(), "both", { 0, 30, 100, 100 });
    both->SetAutoresizingMask(IView::kWidthSizable | IView::kHeightSizable);
    auto fixed = Add(root.get(), "fixed", { 0, 0, 10, 10 });
    // 50 wider and 50 lower than before. A sizable side takes the whole difference and origins
    // stay put: both goes from 100 by 100 to 150 by 50, while wide keeps its height of 20.
    root->SetFrame({ 0, 0, 250, 150 });
    EXPECT_EQ(wide->GetFrame(), (CoordRect { 0, 0, 150, 20 }));
    EXPECT_EQ(both->GetFrame(), (CoordRect { 0, 30, 150, 50 }));
    EXPECT_EQ(fixed->GetFrame(), (CoordRect { 0, 0, 10, 10 }));
}

}

namespace {

TEST(ViewVisibleBounds, AncestorsClipTheVisiblePart)
{
    // These views get no log, since only geometry is examined.
    auto root = Vireo::MakeRefCounted<TestRootView>(nullptr);
    root->SetFrame({ 0, 0, 200, 200 });
    auto panel = Vireo::MakeRefCounted<RecordingView>("panel", nullptr);
    panel->SetFrame({ 150, 100, 100, 100 });
    root->AddChild(panel.get());
    auto inner = Vireo::MakeRefCounted<RecordingView>("inner", nullptr);
    inner->SetFrame({ -20, 80, 100, 60 });
    panel->AddChild(inner.get());
    // The panel begins at 150 and the root ends at 200, so 50 of its width is left.
    EXPECT_EQ(panel->GetVisibleBounds(), (CoordRect { 0, 0, 50, 100 }));
    // Two limits meet here: in the panel, the root allows 0 to 50 across and the panel itself ends
    // at 100 down. With inner's origin at (-20, 80) that leaves 20 to 70 and 0 to 20.
    EXPECT_EQ(inner->GetVisibleBounds(), (CoordRect { 20, 0, 50, 20 }));
    // Within the panel, but past the 50 that the root leaves visible of it.
    inner->SetFrame({ 60, 0, 10, 10 });
    EXPECT_TRUE(inner->GetVisibleBounds().IsEmpty());
}

}

namespace {

// Records what a rectangle search asked, and keeps the named views.
class NamingVisitor : public IViewVisitor {
public:
    std::string skipChildrenOf;
    std::vector<std::pair<std::string, CoordRect>> asked;
    // Rejects the root and unnamed views before noting them, so they stay out of both lists; their
    // children are still searched. The flag is kept as a "!" after the name.
    bool Accept(IView& view, const CoordRect& rect, bool flag) override
    {
        auto* named = dynamic_cast<RecordingView*>(&view);
        if (!named || named->name() == "root")
            return false;
        asked.push_back({ named->name() + (flag ? "!" : ""), rect });
        return IViewVisitor::Accept(view, rect, flag);
    }
    // Independent of Accept: a view whose children are skipped can still be a hit itself.
    bool ShouldVisitChildren(IView& view) override
    {
        auto* named = dynamic_cast<RecordingView*>(&view);
        return !named || named->name() != skipChildrenOf;
    }
};

std::vector<std::string> Names(const std::vector<IView*>& views)
{
    std::vector<std::string> names;
    for (IView* v : views)
        names.push_back(static_cast<RecordingView*>(v)->name());
    return names;
}

}

TEST_F(ViewTreeTest, ARectangleSearchMeetsViewsInTheirOwnCoordinatesAndTheVisitorPrunesIt)
{
    auto panel = Add(root.get(), "panel", { 10, 10, 100, 100 });
    auto scaled = Add(panel.get(), "scaled", { 0, 0, 20, 20 });
    scaled->SetAffineTransform(Vireo::Coord3x3Matrix::Scaling(2, 2)); // covers panel (0..40)
    // In the root, inner covers 40 to 50, which is what the second and third cases tell apart.
    auto inner = Add(scaled.get(), "inner", { 15, 15, 5, 5 });        // panel (30..40)
    auto hidden = Add(panel.get(), "hidden", { 50, 50, 20, 20 });
    hidden->SetVisible(false);
    // The returned reference is dropped at once; the hidden parent keeps this view alive.
    Add(hidden.get(), "underHidden", { 0, 0, 20, 20 });
    auto far = Add(panel.get(), "far", { 80, 80, 10, 10 });

    struct Case {
        CoordRect rect; // in the root's coordinates
        std::string skip;
        std::vector<std::string> hit;
    } cases[] = {
        { { 0, 0, 200, 200 }, "", { "panel", "scaled", "inner", "far" } },
        { { 42, 42, 5, 5 }, "", { "panel", "scaled", "inner" } },
        { { 32, 32, 5, 5 }, "", { "panel", "scaled" } },             // scaled only
        { { 60, 60, 20, 20 }, "", { "panel" } },                      // only the hidden view is there
        { { 0, 0, 200, 200 }, "scaled", { "panel", "scaled", "far" } },
        { { 0, 0, 200, 200 }, "panel", { "panel" } },
        { { 300, 300, 10, 10 }, "", {} },
    };
    for (const Case& c : cases) {
        NamingVisitor visitor;
        visitor.skipChildrenOf = c.skip;
        std::vector<IView*> hit;
        root->GetAllViewsHit(c.rect, visitor, false, hit);
        EXPECT_EQ(Names(hit), c.hit) << c.rect.left << "," << c.rect.top << " skipping " << c.skip;
        // Looks at the views asked, not just those hit, so a needless descent into the hidden view
        // would show as well.
        for (const auto& [name, rect] : visitor.asked)
            EXPECT_NE(name, "underHidden") << "a hidden view's subtree is not searched";
    }

    // Each view is asked with the rectangle in its own coordinates, and the flag passes through.
    NamingVisitor visitor;
    std::vector<IView*> hit;
    root->GetAllViewsHit({ 40, 40, 10, 10 }, visitor, true, hit);
    // A name that was never asked would read as an empty rectangle below and fail its comparison.
    std::map<std::string, CoordRect> asked(visitor.asked.begin(), visitor.asked.end());
    EXPECT_EQ(asked["panel!"], (CoordRect { 30, 30, 10, 10 }));
    // Scaled is at the panel's origin, so its rectangle is the panel's (30, 30, 10, 10) halved.
    EXPECT_EQ(asked["scaled!"], (CoordRect { 15, 15, 5, 5 }));
    EXPECT_EQ(asked["inner!"], (CoordRect { 0, 0, 5, 5 }));
    // Asked although the rectangle misses it by far, so the overlap is judged in Accept, not
    // before it.
    EXPECT_EQ(asked["far!"], (CoordRect { -50, -50, 10, 10 }));
}

TEST_F(ViewTreeTest, ScrollingARectangleIntoViewMovesTheNearestScrollerAndOnRequestTheOnesAround)
{
    auto outer = Vireo::MakeRefCounted<ScrollView>();
    outer->SetFrame({ 0, 0, 100, 100 });
    // The document is ten times as large as the frame each way, so there is room to scroll.
    outer->SetDocumentBounds({ 0, 0, 1000, 1000 });
    root->AddChild(outer.get());
    auto inner = Vireo::MakeRefCounted<ScrollView>();
    inner->SetFrame({ 0, 300, 100, 100 });
    inner->SetDocumentBounds({ 0, 0, 1000, 1000 });
    outer->GetDocumentView()->AddChild(inner.get());
    auto target = Add(inner->GetDocumentView(), "target", { 0, 500, 10, 10 });
    auto loose = Add(root.get(), "loose", { 0, 0, 10, 10 });

    // False confines the search to the nearest scroller. The target ends at 510 and the view is
    // 100 high, hence 410. The result tells whether anything moved.
    EXPECT_TRUE(target->ScrollRectToVisible(target->GetBounds(), false));
    EXPECT_EQ(inner->GetScrollPosition(), (CoordPoint { 0, 410 })) << "the least move that shows it";
    EXPECT_EQ(outer->GetScrollPosition(), (CoordPoint { 0, 0 })) << "the enclosing scroller stays";
    EXPECT_FALSE(target->ScrollRectToVisible(target->GetBounds(), false)) << "already showing";

    // The inner scroller is already in place, so true comes from the outer one alone: inner ends
    // at 300 + 100 = 400 there, and 400 - 100 gives 300.
    EXPECT_TRUE(target->ScrollRectToVisible(target->GetBounds(), true));
    EXPECT_EQ(inner->GetScrollPosition(), (CoordPoint { 0, 410 }));
    EXPECT_EQ(outer->GetScrollPosition(), (CoordPoint { 0, 300 })) << "the inner scroller's shown part comes in";
    EXPECT_FALSE(loose->ScrollRectToVisible(loose->GetBounds(), true)) << "no scroller around it";
}

TEST_F(ViewTreeTest, ASetDefaultCursorShowsOnlyWhileEnabled)
{
    auto v = Add(root.get(), "v", { 0, 0, 10, 10 });
    EXPECT_EQ(v->GetDefaultCursor(), IView::kCursorArrow);
    // Setting a cursor and enabling it are separate steps; until both are done the arrow stays.
    v->SetDefaultCursor(IView::kCursorResizeUpDown);
    EXPECT_EQ(v->GetDefaultCursor(), IView::kCursorArrow) << "set but not enabled";
    v->SetDefaultCursorEnabled(true);
    EXPECT_EQ(v->GetDefaultCursor(), IView::kCursorResizeUpDown);
    v->SetDefaultCursorEnabled(false);
    EXPECT_EQ(v->GetDefaultCursor(), IView::kCursorArrow);
}
