// An older layout's flat record list turned into a tree: brackets,
// parents, portals and the lines' bounds.
#include "files/V11LayoutState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using R = Nova11::LayoutObject;
using Vireo::V11LayoutState;

// Records of the types, with their portal indexes (-1 where not given).
V11LayoutState StateOf(std::vector<uint8_t> types, std::vector<int16_t> portals = {})
{
    V11LayoutState state;
    for (size_t i = 0; i < types.size(); ++i) {
        Vireo::V11ObjectState o;
        o.record = R(types[i]);
        o.record.SetPortalIndex(i < portals.size() ? portals[i] : -1);
        state.objects.push_back(o);
    }
    return state;
}

std::vector<int16_t> Parents(const V11LayoutState& s)
{
    std::vector<int16_t> out;
    for (const auto& o : s.objects)
        out.push_back(o.parent);
    return out;
}

// "1" for each record that makes no object.
std::string Skips(const V11LayoutState& s)
{
    std::string out;
    for (const auto& o : s.objects)
        out += o.skip ? '1' : '0';
    return out;
}

TEST(V11LayoutState, BracketsGiveParentsAndMatches)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> types;
        std::vector<int16_t> parents;
        const char* skips;
    };
    const Case cases[] = {
        { "a group's members belong to its closing record", { 9, 1, 0, 8, 1 }, { -1, 3, 3, -1, -1 }, "10000" },
        { "nested groups", { 9, 9, 1, 8, 8 }, { -1, 4, 3, 4, -1 }, "11000" },
        { "a tab control's panels and what lies in them", { 14, 16, 0, 17, 16, 17, 15 }, { -1, 0, 1, 0, 0, 0, -1 },
            "0001011" },
        { "outside every panel an object lies beside the tab control", { 9, 14, 1, 16, 17, 15, 8 },
            { -1, 6, 6, 1, 1, 6, -1 }, "1000110" },
        { "records still open at the end are no error", { 14, 16, 1 }, { -1, 0, 1 }, "000" },
    };
    for (const Case& c : cases) {
        V11LayoutState s = StateOf(c.types);
        ASSERT_TRUE(s.ValidateHierarchy()) << c.what;
        EXPECT_EQ(Parents(s), c.parents) << c.what;
        EXPECT_EQ(Skips(s), c.skips) << c.what;
    }
    V11LayoutState group = StateOf({ 9, 1, 8 });
    ASSERT_TRUE(group.ValidateHierarchy());
    EXPECT_EQ(group.objects[0].match, 2);
    EXPECT_EQ(group.objects[2].match, 0);

    struct Bad { const char* what; std::vector<uint8_t> types; size_t invalid; };
    const Bad bad[] = {
        { "a tab control closed inside its panel", { 14, 16, 15, 17 }, 2 },
        { "a closing record with nothing open", { 1, 8 }, 1 },
        { "a panel's end closing a group", { 9, 1, 17 }, 2 },
    };
    for (const Bad& b : bad) {
        V11LayoutState s = StateOf(b.types);
        EXPECT_FALSE(s.ValidateHierarchy()) << b.what;
        EXPECT_FALSE(s.objects[b.invalid].valid) << b.what;
    }
}

TEST(V11LayoutState, PortalsTakeTheirRecordsAndNothingThatCannotLieInThem)
{
    // A field in the portal; a portal stored inside it moves beside it and
    // the group around them recomputes its bounds.
    V11LayoutState s = StateOf({ 9, 11, 0, 11, 8 }, { -1, -1, 1, 1, -1 });
    ASSERT_TRUE(s.ValidateHierarchy());
    ASSERT_TRUE(s.ComputePortalChildren());
    EXPECT_EQ(Parents(s), (std::vector<int16_t> { -1, 4, 1, 4, -1 }));
    EXPECT_TRUE(s.objects[4].needsGroupBounds);
    EXPECT_EQ(s.objects[1].children, 1);
    EXPECT_EQ(s.objects[4].children, 2);

    // A field that stays with its group in the same portal keeps the group.
    V11LayoutState grouped = StateOf({ 11, 9, 0, 8 }, { -1, 0, 0, 0 });
    ASSERT_TRUE(grouped.ValidateHierarchy());
    ASSERT_TRUE(grouped.ComputePortalChildren());
    EXPECT_EQ(Parents(grouped), (std::vector<int16_t> { -1, 0, 3, 0 }));

    // A group around the portal, marked as lying in it, loses the mark.
    V11LayoutState around = StateOf({ 9, 11, 8 }, { 1, -1, 1 });
    ASSERT_TRUE(around.ValidateHierarchy());
    ASSERT_TRUE(around.ComputePortalChildren());
    EXPECT_EQ(around.objects[0].record.GetPortalIndex(), -1);
    EXPECT_EQ(around.objects[2].record.GetPortalIndex(), -1);
    EXPECT_EQ(around.objects[2].parent, -1);

    // Nor does a group holding the portal deeper down; no record becomes
    // its own ancestor.
    V11LayoutState deeper = StateOf({ 9, 9, 11, 8, 8 }, { 2, -1, -1, -1, 2 });
    ASSERT_TRUE(deeper.ValidateHierarchy());
    ASSERT_TRUE(deeper.ComputePortalChildren());
    EXPECT_EQ(Parents(deeper), (std::vector<int16_t> { -1, 4, 3, 4, -1 }));
    EXPECT_EQ(deeper.objects[4].record.GetPortalIndex(), -1);

    // An empty group makes no object.
    V11LayoutState empty = StateOf({ 9, 8, 1 });
    ASSERT_TRUE(empty.ValidateHierarchy());
    ASSERT_TRUE(empty.ComputePortalChildren());
    EXPECT_EQ(Skips(empty), "110");
}

TEST(V11LayoutState, TabPanelsAreFoundInOrder)
{
    V11LayoutState s = StateOf({ 14, 16, 17, 16, 14, 16, 17, 15, 17, 15 });
    ASSERT_TRUE(s.ValidateHierarchy());
    EXPECT_EQ(s.FindChildTabPanel(0, 0), 1);
    EXPECT_EQ(s.FindChildTabPanel(0, 1), 3) << "the inner tab control's panel is not the outer's";
    EXPECT_EQ(s.FindChildTabPanel(0, 2), -1);
    EXPECT_EQ(s.FindChildTabPanel(4, 0), 5);
    EXPECT_EQ(s.FindChildTabPanel(-1, 0), -1);
}

TEST(V11LayoutState, LinesShrinkInsideTheirStroke)
{
    struct Case { double width; float shift; };
    const float root2 = 1.4142135f;
    for (const Case& c : { Case { 3, -0.5f + 3 / root2 }, Case { 2, 2 / root2 }, Case { -1, -0.5f + 0.25f / root2 } }) {
        const Vireo::CoordRect r = V11LayoutState::SubLineWidths({ 10, 20, 100, 0 }, c.width);
        const float d = float(c.width < 0 ? 0.25 : c.width) / root2;
        EXPECT_FLOAT_EQ(float(r.left), 10 + c.shift) << c.width;
        EXPECT_FLOAT_EQ(float(r.top), 20 + c.shift) << c.width;
        EXPECT_FLOAT_EQ(float(r.width), 100 - 2 * d) << c.width;
    }
    // A result just below zero is zero.
    const double d = 2 / root2;
    const Vireo::CoordRect r = V11LayoutState::SubLineWidths({ -d - 0.00005, 0, 2 * d - 0.00005, 5 }, 2);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.width, 0);
}

}
