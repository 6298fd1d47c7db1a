// The table of flow-layout cases.
#include "TestHost.h"

#include <gtest/gtest.h>

namespace {

struct ChildSpec {
    double height = 20;
    double width = -1; // auto
    double marginTop = 0, marginBottom = 0, marginLeft = 0;
    int32_t floatValue = 3, clear = 1, position = 0;
};

struct FlowCase {
    const char* name;
    std::vector<ChildSpec> children;
    // Expected frame (x, y, width, height) of each child, then root height.
    std::vector<Vireo::CoordRect> frames;
    double rootHeight;
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class FlowLayout : public ::testing::TestWithParam<FlowCase> {};

TEST_P(FlowLayout, PlacesChildren)
{
    const FlowCase& c = GetParam();
    BlockTree t;
    CSSBlockView* root = t.Add(nullptr);
    std::vector<CSSBlockView*> kids;
    for (const ChildSpec& k : c.children)
        kids.push_back(t.Add(root, [&](RenderStyle& s) {
            s.SetHeightLength(Fixed(k.height));
            if (k.width >= 0)
                s.SetWidthLength(Fixed(k.width));
            s.SetMarginLength(0, Fixed(k.marginTop));
            s.SetMarginLength(2, Fixed(k.marginBottom));
            s.SetMarginLength(3, Fixed(k.marginLeft));
            s.BlockLayout().floatValue = k.floatValue;
            s.BlockLayout().clear = k.clear;
            s.BlockLayout().position = k.position;
        }));
    root->Layout();
    for (size_t i = 0; i < kids.size(); ++i)
        EXPECT_EQ(kids[i]->Frame(), c.frames[i]) << "child " << i;
    EXPECT_EQ(root->Height(), c.rootHeight);
}

ChildSpec Block(double h, double mt = 0, double mb = 0)
{
    ChildSpec s;
    s.height = h;
    s.marginTop = mt;
    s.marginBottom = mb;
    return s;
}

ChildSpec Float(int32_t side, double w, double h)
{
    ChildSpec s;
    s.floatValue = side;
    s.width = w;
    s.height = h;
    return s;
}

ChildSpec Clearing(int32_t clear, double h)
{
    ChildSpec s = Block(h);
    s.clear = clear;
    return s;
}

const FlowCase kCases[] = {
    { "StackedBlocks", { Block(30), Block(20) }, { { 0, 0, 200, 30 }, { 0, 30, 200, 20 } }, 50 },
    // Sibling margins collapse: the larger positive wins; positive and negative add.
    { "MarginsCollapse", { Block(30, 0, 10), Block(20, 20) }, { { 0, 0, 200, 30 }, { 0, 50, 200, 20 } }, 70 },
    { "NegativeMarginCollapses", { Block(30, 0, -5), Block(20, 20) }, { { 0, 0, 200, 30 }, { 0, 45, 200, 20 } },
        65 },
    // Deviation: a root (overflow clip) never collapses with its children.
    { "FirstMarginStaysInsideRoot", { Block(30, 10) }, { { 0, 10, 200, 30 } }, 40 },
    { "LastBottomMarginCounts", { Block(30, 0, 10) }, { { 0, 0, 200, 30 } }, 40 },
    { "ClearBothBelowLeftFloat", { Float(1, 50, 30), Clearing(4, 10) },
        { { 0, 0, 50, 30 }, { 0, 30, 200, 10 } }, 40 },
    { "ClearLeftIgnoresRightFloat", { Float(2, 50, 30), Clearing(2, 10) },
        { { 150, 0, 50, 30 }, { 0, 30, 200, 10 } }, 40 },
    { "NarrowLeftFloatBesideRightFloat", { Float(2, 120, 30), Float(1, 60, 10) },
        { { 80, 0, 120, 30 }, { 0, 0, 60, 10 } }, 30 },
    { "WideLeftFloatMovesBelowRightFloat", { Float(2, 120, 30), Float(1, 100, 10) },
        { { 80, 0, 120, 30 }, { 0, 30, 100, 10 } }, 40 },
    { "FloatsExtendTheRoot", { Float(1, 50, 30) }, { { 0, 0, 50, 30 } }, 30 },
    // Deviation: every laid-out block avoids floats, and an auto width does not
    // shrink beside them, so a block that does not fit moves below the float.
    { "BlockAvoidsFloatByMovingBelow", { Float(1, 50, 30), Block(10) },
        { { 0, 0, 50, 30 }, { 0, 30, 200, 10 } }, 40 },
    { "NarrowBlockFitsBesideFloat", { Float(1, 50, 30), [] { ChildSpec c = Block(10); c.width = 100; return c; }() },
        { { 0, 0, 50, 30 }, { 50, 0, 100, 10 } }, 30 },
};

INSTANTIATE_TEST_SUITE_P(Table, FlowLayout, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<FlowCase>& i) { return std::string(i.param.name); });

// Deviation: top and bottom both auto put an absolute block at its
// container's top border, not at its static position; it takes no room.
TEST(FlowLayoutSelf, AbsoluteBlockTakesNoRoomInFlow)
{
    BlockTree t;
    CSSBlockView* root = t.Add(nullptr, [](RenderStyle& s) {
        s.BlockLayout().position = 3;
        s.SetWidthLength(Fixed(200));
    });
    CSSBlockView* first = t.Add(root, [](RenderStyle& s) { s.SetHeightLength(Fixed(30)); });
    CSSBlockView* abs = t.Add(root, [](RenderStyle& s) {
        s.BlockLayout().position = 3;
        s.SetWidthLength(Fixed(40));
        s.SetHeightLength(Fixed(10));
    });
    CSSBlockView* last = t.Add(root, [](RenderStyle& s) { s.SetHeightLength(Fixed(5)); });
    root->Layout();
    EXPECT_EQ(first->Frame(), (Vireo::CoordRect { 0, 0, 200, 30 }));
    EXPECT_EQ(abs->Frame(), (Vireo::CoordRect { 0, 0, 40, 10 }));
    EXPECT_EQ(last->Frame(), (Vireo::CoordRect { 0, 30, 200, 5 }));
    EXPECT_EQ(root->Height(), 35);
}

TEST(FlowLayoutSelf, RelayoutOnlyPositionedObjectsKeepsFlow)
{
    BlockTree t;
    CSSBlockView* root = t.Add(nullptr, [](RenderStyle& s) {
        s.BlockLayout().position = 3;
        s.SetWidthLength(Fixed(200));
    });
    CSSBlockView* flow = t.Add(root, [](RenderStyle& s) { s.SetHeightLength(Fixed(30)); });
    CSSBlockView* abs = t.Add(root, [](RenderStyle& s) {
        s.BlockLayout().position = 3;
        s.SetOffsetLengths(Fixed(10), Fixed(10), AutoLength(), AutoLength());
        s.SetWidthLength(Fixed(20));
        s.SetHeightLength(Fixed(20));
    });
    root->Layout();
    t.HostOf(2).styles.begin()->second->SetOffsetLengths(Fixed(30), Fixed(40), AutoLength(), AutoLength());
    abs->SetNeedsLayout(true);
    ASSERT_TRUE(root->PositionedChildNeedsLayout());
    ASSERT_FALSE(root->SelfNeedsLayout());
    root->LayoutBlock(false);
    EXPECT_EQ(abs->Frame(), (Vireo::CoordRect { 30, 40, 20, 20 }));
    EXPECT_EQ(flow->Frame(), (Vireo::CoordRect { 0, 0, 200, 30 }));
    EXPECT_FALSE(root->NeedsLayout());
}

} // namespace
