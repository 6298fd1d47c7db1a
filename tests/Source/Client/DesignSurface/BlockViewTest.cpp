// Hosting, invalidation and events, and sizing.
#include "TestHost.h"

#include "Lattice/IEvent.h"
#include "Lattice/ITopLevelViewBackEnd.h"

#include <gtest/gtest.h>

namespace {

using T = Vireo::TNStyle;

// All four sides get the same border, so a block loses twice the width on both axes: Bordered(2)
// takes 4 from width and from height.
StyleValues Bordered(double width)
{
    StyleValues v;
    for (auto& s : v.sides)
        s = { igColor::kBlack, width, 5 };
    return v;
}

// Parent of the block under test: mouse events the block does not hand to its delegate are
// expected here.
class RecordingParent : public BaseBackedView {
public:
    int downs = 0, ups = 0;
    void OnMouseDown(const IMouseButtonDownEvent*) override { ++downs; }
    void OnMouseUp(const IMouseButtonUpEvent*) override { ++ups; }
};

class CountingDelegate : public IBlockViewDelegate {
public:
    int downs = 0, ups = 0;
    void OnMouseDown(CSSBlockView*, const IMouseButtonDownEvent*) override { ++downs; }
    void OnMouseUp(CSSBlockView*, const IMouseButtonUpEvent*) override { ++ups; }
};

// toDelegate is the expected result, not an input; when false, the parent must receive both press
// and release.
struct EventCase {
    bool delegateEvents;
    int button;
    bool toDelegate;
};

// googletest needs unique names made of letters, digits and underscores; { true, 1, false } gives
// DelegatingButton1.
std::string EventCaseName(const EventCase& c)
{
    return std::string(c.delegateEvents ? "Delegating" : "NotDelegating") + "Button" + std::to_string(c.button);
}

void PrintTo(const EventCase& c, std::ostream* os) { *os << EventCaseName(c); }

class BlockEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(BlockEvents, GoToDelegateOrParent)
{
    const EventCase& c = GetParam();
    TestHost host;
    host.Add(T::kSelf);
    CountingDelegate delegate;
    Vireo::RefCountedObjPtr<RecordingParent> parent(new RecordingParent);
    parent->SetFrame({ 0, 0, 100, 100 });
    Vireo::RefCountedObjPtr<CSSBlockView> block(new CSSBlockView);
    block->Init(&host, T::kSelf, { 10, 10, 50, 50 }, &delegate, c.delegateEvents);
    parent->AddChild(block.get());

    // The point counts from the block's own corner: in the parent's coordinates { 5, 5 } would
    // miss a frame starting at { 10, 10 }.
    EXPECT_EQ(block->HitTest({ 5, 5 }), c.delegateEvents);
    IMouseButtonDownEvent down;
    down.button = c.button;
    IMouseButtonUpEvent up;
    up.button = c.button;
    // The handlers are called directly, not through hit testing, so the block that is never hit
    // can still show that it passes events to its parent.
    block->OnMouseDown(&down);
    block->OnMouseUp(&up);
    EXPECT_EQ(delegate.downs, c.toDelegate ? 1 : 0);
    EXPECT_EQ(delegate.ups, c.toDelegate ? 1 : 0);
    EXPECT_EQ(parent->downs, c.toDelegate ? 0 : 1);
    EXPECT_EQ(parent->ups, c.toDelegate ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockEvents,
    ::testing::Values(EventCase { true, 0, true }, EventCase { true, 1, false }, EventCase { false, 0, false }),
    [](const auto& info) { return EventCaseName(info.param); });

TEST(BlockHosting, PositionedBlockMarksParentAndContainingBlock)
{
    BlockTree t;
    CSSBlockView* root = t.Add(nullptr, [](RenderStyle& s) { s.BlockLayout().position = 3; });
    CSSBlockView* mid = t.Add(root);
    // mid is not positioned, so the child's containing block is root while its parent is mid; the
    // marks below must reach both.
    CSSBlockView* child = t.Add(mid, [](RenderStyle& s) {
        s.BlockLayout().position = 3;
        s.SetWidthLength(Fixed(20));
        s.SetHeightLength(Fixed(10));
    });
    root->Layout();
    ASSERT_FALSE(root->NeedsLayout());
    ASSERT_EQ(child->ContainingBlock(false), root);
    child->SetNeedsLayout(true);
    EXPECT_TRUE(mid->NormalChildNeedsLayout());
    EXPECT_TRUE(root->PositionedChildNeedsLayout());
    EXPECT_EQ(t.HostOf(2).scheduled, 1);
}

TEST(BlockHosting, RelayoutBoundaryStopsTheWalkAndSchedulesOnce)
{
    BlockTree t;
    CSSBlockView* root = t.Add(nullptr);
    // With width and height both fixed, mid's size cannot depend on its child, so the upward walk
    // can end here. With an auto height the child could still resize it.
    CSSBlockView* mid = t.Add(root, [](RenderStyle& s) {
        s.SetWidthLength(Fixed(100));
        s.SetHeightLength(Fixed(50));
    });
    CSSBlockView* child = t.Add(mid, [](RenderStyle& s) { s.SetHeightLength(Fixed(10)); });
    root->Layout();
    child->SetNeedsLayout(true);
    EXPECT_TRUE(mid->NormalChildNeedsLayout());
    EXPECT_FALSE(root->NormalChildNeedsLayout());
    EXPECT_EQ(t.HostOf(2).scheduled, 1);
    child->SetNeedsLayout(true); // already marked: nothing further
    EXPECT_EQ(t.HostOf(2).scheduled, 1);
}

TEST(BlockHosting, CachedFramesAreStoredAndReused)
{
    BlockTree t;
    CSSBlockView* root = t.Add(nullptr, [](RenderStyle& s) { s.SetHeightLength(Fixed(40)); });
    root->SetNeedsLayout(true, false);
    root->LayoutIfNeeded(true);
    ASSERT_EQ(t.HostOf(0).cache.size(), 1u);
    EXPECT_EQ(t.HostOf(0).cache.begin()->second, (Vireo::CoordRect { 0, 0, 200, 40 }));

    // Layout could not compute this frame from the style, so finding it on the block after the
    // second pass proves that it was read from the cache.
    t.HostOf(0).cache.begin()->second = { 5, 6, 70, 80 };
    root->SetNeedsLayout(true, false);
    root->LayoutIfNeeded(true);
    EXPECT_EQ(root->GetFrame(), (Vireo::CoordRect { 5, 6, 70, 80 }));
    EXPECT_FALSE(root->NeedsLayout());
}

TEST(BlockHosting, HostWithoutCacheLaysOutInFullAndStoresNothing)
{
    BlockTree t;
    CSSBlockView* root = t.Add(nullptr, [](RenderStyle& s) { s.SetHeightLength(Fixed(40)); });
    t.HostOf(0).useCache = false;
    root->SetNeedsLayout(true, false);
    root->LayoutIfNeeded(true);
    EXPECT_TRUE(t.HostOf(0).cache.empty());
    EXPECT_EQ(root->Height(), 40);
}

TEST(BlockHosting, OnePointReserveAndSuppressedSides)
{
    TestHost host;
    host.Add(T::kSelf);
    host.reserveOnePt = true;
    Vireo::RefCountedObjPtr<CSSBlockView> b(new CSSBlockView);
    b->Init(&host, T::kSelf, { 0, 0, 50, 50 }, nullptr, false);
    EXPECT_EQ(b->BorderTop(), 1);
    // Index 0 is the top, 3 the left. The style has no border, so the widths read here are the
    // reserved point alone; suppression removes it at the top but not on the left.
    b->SetSuppressedBorder(0, true);
    b->SetSuppressedBorder(3, true);
    EXPECT_EQ(b->BorderTop(), 0);
    EXPECT_EQ(b->BorderLeft(), 1);
}

TEST(BlockHosting, ClassicFocusLayoutKeepsTheNormalBorder)
{
    TestHost host;
    host.Add(T::kSelf, Bordered(1));
    // The current style has a border of 1 and the normal style one of 3, so the width tells which
    // of them BorderTop has read.
    host.normalStyles[T::kSelf] = std::make_unique<RenderStyle>(Vireo::CoordRect { 0, 0, 10, 10 }, Bordered(3),
        T::kSelf, kRenderBoxNormal, RenderStyleContext {});
    host.state = T::kFocus;
    Vireo::RefCountedObjPtr<CSSBlockView> b(new CSSBlockView);
    b->Init(&host, T::kSelf, { 0, 0, 50, 50 }, nullptr, false);
    EXPECT_EQ(b->BorderTop(), 1);
    // Changed after Init with no layout in between: the border must follow the host's present
    // setting, not a value fixed at Init.
    host.classicFocus = true;
    EXPECT_EQ(b->BorderTop(), 3);
}

class Window : public ITopLevelViewBackEnd {
public:
    IView* root = nullptr;
    IView* GetRootIView() override { return root; }
};

TEST(BlockHosting, LayoutChangesReachTheDirtyRectangles)
{
    Window window;
    Vireo::RefCountedObjPtr<BaseBackedView> top(new BaseBackedView);
    top->SetFrame({ 0, 0, 300, 200 });
    top->SetTopLevelBackEnd(&window);
    top->SetOrphaned(false);
    window.root = top.get();
    BlockTree t;
    CSSBlockView* root = t.Add(nullptr, [](RenderStyle& s) { s.SetHeightLength(Fixed(30)); });
    top->AddChild(root);
    root->Layout();
    // Drops what the first layout made dirty, leaving only the change from 30 to 60 to be checked.
    window.DiscardPendingDisplay();
    // The style is changed inside the host, so ObjectStyleChanged has to tell the block before the
    // next layout.
    t.HostOf(0).styles[T::kSelf]->SetHeightLength(Fixed(60));
    root->ObjectStyleChanged();
    root->Layout();
    ASSERT_TRUE(window.HasPendingDisplay());
    // The dirty area may come in several pieces, so their union is compared. The first piece
    // replaces the empty start value instead of being joined with it.
    Vireo::CoordRect all;
    for (auto& r : window.GetPendingDisplayRects())
        all = all.IsEmpty() ? r : all.Union(r);
    EXPECT_EQ(all, (Vireo::CoordRect { 0, 0, 200, 60 }));
    top->SetTopLevelBackEnd(nullptr);
}

TEST(BlockHosting, PositionedBlockLeavingItsHostLeavesThePositionedSet)
{
    BlockTree t;
    CSSBlockView* root = t.Add(nullptr, [](RenderStyle& s) { s.BlockLayout().position = 3; });
    CSSBlockView* child = t.Add(root, [](RenderStyle& s) { s.BlockLayout().position = 3; });
    root->Layout();
    ASSERT_NE(root->PositionedObjects(), nullptr);
    ASSERT_EQ(root->PositionedObjects()->count(child), 1u);
    // The tree still holds a reference, so the block is not destroyed here and its destructor
    // cannot be what clears the set.
    child->WillRemoveFromHost();
    child->RemoveFromParent();
    EXPECT_EQ(root->PositionedObjects()->count(child), 0u);
    root->ObjectStyleChanged();
    root->Layout(); // would touch the removed block otherwise
    EXPECT_EQ(root->PositionedObjects()->count(child), 0u);
}

TEST(BlockHosting, DestroyedPositionedBlockLeavesThePositionedSet)
{
    BlockTree t;
    CSSBlockView* root = t.Add(nullptr, [](RenderStyle& s) { s.BlockLayout().position = 3; });
    CSSBlockView* child = t.Add(root, [](RenderStyle& s) { s.BlockLayout().position = 3; });
    root->Layout();
    // Without WillRemoveFromHost, leaving the set is up to the block's destruction. The parent's
    // reference must go first, or pop_back would not drop the last one.
    child->RemoveFromParent();
    t.blocks.pop_back(); // the last reference: the block is destroyed
    EXPECT_TRUE(root->PositionedObjects()->empty());
}

// ---- Sizing ----

TEST(BlockSizing, AutoWidthFloatTakesContainingWidthPlusBordersForContentBox)
{
    // The float takes the containing width of 200. With sizing 0 that is its content, and padding
    // and borders come on top: 200 + 2 * 3 + 2 * 2 = 210. With 1 they are included.
    for (int32_t sizing : { 0, 1 }) {
        BlockTree t;
        CSSBlockView* root = t.Add(nullptr);
        CSSBlockView* f = t.Add(root, [&](RenderStyle& s) {
            s.BlockLayout().floatValue = 1;
            s.BlockLayout().boxSizing = sizing;
            for (int i = 0; i < 4; ++i)
                s.SetPaddingLength(i, Fixed(3));
        }, Bordered(2));
        root->Layout();
        EXPECT_EQ(f->Width(), sizing == 0 ? 210 : 200) << "box sizing " << sizing;
    }
}

TEST(BlockSizing, AbsoluteBlockWithAutoOffsetsStartsAtContainerBorderTwice)
{
    StyleValues leftBorder;
    leftBorder.sides[3] = { igColor::kBlack, 2, 5 };
    BlockTree t;
    CSSBlockView* root = t.Add(nullptr, [](RenderStyle& s) { s.BlockLayout().position = 3; }, leftBorder);
    CSSBlockView* child = t.Add(root, [](RenderStyle& s) {
        s.BlockLayout().position = 3;
        s.SetWidthLength(Fixed(50));
    });
    root->Layout();
    // The root's left border of 2 counts twice: 2 + 2 = 4.
    EXPECT_EQ(child->Left(), 4);
    EXPECT_EQ(child->Width(), 50);
}

// Expected margins in a root 200 wide. left is also the child's position, since the root has no
// border or padding to shift it.
struct MarginCase {
    double width;
    double left, right;
};

void PrintTo(const MarginCase& c, std::ostream* os) { *os << "width " << c.width; }

class AutoMargins : public ::testing::TestWithParam<MarginCase> {};

TEST_P(AutoMargins, CentreOrResolveToTheRight)
{
    BlockTree t;
    CSSBlockView* root = t.Add(nullptr);
    double w = GetParam().width;
    CSSBlockView* child = t.Add(root, [&](RenderStyle& s) {
        s.SetWidthLength(Fixed(w));
        s.SetMarginLength(1, AutoLength());
        s.SetMarginLength(3, AutoLength());
    });
    root->Layout();
    EXPECT_EQ(child->MarginLeft(), GetParam().left);
    EXPECT_EQ(child->MarginRight(), GetParam().right);
    EXPECT_EQ(child->Left(), GetParam().left);
}

// Width 100 leaves 100 free, split into 50 and 50; 300 is 100 too wide, so left stays 0 and right
// becomes -100; 200 leaves nothing. Names use an int because a test name cannot hold a decimal
// point.
INSTANTIATE_TEST_SUITE_P(Cases, AutoMargins,
    ::testing::Values(MarginCase { 100, 50, 50 }, MarginCase { 300, 0, -100 }, MarginCase { 200, 0, 0 }),
    [](const auto& info) { return "Width" + std::to_string(int(info.param.width)); });

TEST(BlockSizing, PercentageHeightInRootUsesTheRootsComputedHeight)
{
    BlockTree t;
    CSSBlockView* root = t.Add(nullptr);
    t.Add(root, [](RenderStyle& s) { s.SetHeightLength(Fixed(40)); });
    // The root's auto height is first 40, from the fixed child. Half of that is 20, and the root
    // ends at 60; the percentage is not taken again from 60, which would give 30.
    CSSBlockView* half = t.Add(root, [](RenderStyle& s) { s.SetHeightLength(Percent(50)); });
    root->Layout();
    EXPECT_EQ(half->Height(), 20);
    EXPECT_EQ(root->Height(), 60);
}

TEST(BlockSizing, PercentageHeightAgainstHostWithoutContainingBlock)
{
    BlockTree t;
    CSSBlockView* root = t.Add(nullptr, [](RenderStyle& s) { s.SetHeightLength(Percent(25)); });
    root->Layout();
    EXPECT_EQ(root->Height(), 25); // of the host's 100
}

TEST(BlockSizing, PreferredWidthsOfTwoLeftFloats)
{
    BlockTree t;
    CSSBlockView* root = t.Add(nullptr);
    for (double w : { 40.0, 60.0 })
        t.Add(root, [&](RenderStyle& s) {
            s.BlockLayout().floatValue = 1;
            s.SetWidthLength(Fixed(w));
        });
    root->Layout();
    // Forces the widths to be worked out afresh. The maximum needs both floats in a row, 40 + 60 =
    // 100; the minimum only the wider one, 60.
    root->SetPreferredWidthsDirty();
    EXPECT_GE(root->MaxPreferredWidth(), 100);
    EXPECT_EQ(root->MinPreferredWidth(), 60);
}

TEST(BlockSizing, ShrinkToFitAbsoluteWidth)
{
    BlockTree t;
    CSSBlockView* root = t.Add(nullptr, [](RenderStyle& s) { s.BlockLayout().position = 3; });
    CSSBlockView* abs = t.Add(root, [](RenderStyle& s) {
        s.BlockLayout().position = 3;
        // Offsets go left, top, right, bottom, unlike the sides, which start at the top. With
        // width and right auto, the block shrinks to its content of 70 instead of filling the 190
        // available.
        s.SetOffsetLengths(Fixed(10), Fixed(5), AutoLength(), AutoLength());
    });
    t.Add(abs, [](RenderStyle& s) { s.SetWidthLength(Fixed(70)); });
    root->Layout();
    EXPECT_EQ(abs->Width(), 70);
    EXPECT_EQ(abs->Left(), 10);
    EXPECT_EQ(abs->Top(), 5);
}

TEST(BlockSizing, PositionedHeightFromTopAndBottom)
{
    BlockTree t;
    CSSBlockView* root = t.Add(nullptr, [](RenderStyle& s) {
        s.BlockLayout().position = 3;
        s.SetHeightLength(Fixed(100));
    });
    CSSBlockView* abs = t.Add(root, [](RenderStyle& s) {
        s.BlockLayout().position = 3;
        // Height is auto, so top and bottom decide it: 100 - 10 - 30 = 60.
        s.SetOffsetLengths(Fixed(0), Fixed(10), Fixed(0), Fixed(30));
    });
    root->Layout();
    EXPECT_EQ(abs->Top(), 10);
    EXPECT_EQ(abs->Height(), 60);
}

// Styles as the object views build them: the box components fill their
// host from edge to edge, whatever the height of what they hold.
TEST(BlockSizing, BoxComponentsFillTheirHostInAFullLayout)
{
    StyleValues self = Bordered(2);
    for (auto& p : self.paddings)
        p.value = 3;
    StyleValues text;
    text.height.isAuto = false;
    text.height.value = 10;
    TestHost host;
    host.bounds = { 0, 0, 120, 40 };
    host.Add(T::kSelf, self);
    host.Add(T::kInnerBorder);
    host.Add(T::kText, text);
    Vireo::RefCountedObjPtr<CSSBlockView> blocks[3];
    const T::Component components[3] = { T::kSelf, T::kInnerBorder, T::kText };
    for (int i = 0; i < 3; ++i) {
        blocks[i] = Vireo::RefCountedObjPtr<CSSBlockView>(new CSSBlockView);
        // The starting frame is empty, so the sizes checked below must come from the host's bounds
        // and the styles.
        blocks[i]->Init(&host, components[i], {}, nullptr, false);
        if (i > 0)
            blocks[i - 1]->AddChild(blocks[i].get());
    }
    blocks[0]->Layout();
    // Border 2 and padding 3 take 5 from each edge of this frame, which leaves the next block 120
    // - 10 = 110 by 40 - 10 = 30.
    EXPECT_EQ(blocks[0]->GetFrame(), (Vireo::CoordRect { 0, 0, 120, 40 }));
    // Inside the self box's border; its content width and height, as the
    // padding of the box leaves them.
    EXPECT_EQ(blocks[1]->GetFrame(), (Vireo::CoordRect { 2, 2, 110, 30 }));
    // The text keeps its own height and does not stretch to the 30 around it.
    EXPECT_EQ(blocks[2]->Height(), 10);
}

} // namespace
