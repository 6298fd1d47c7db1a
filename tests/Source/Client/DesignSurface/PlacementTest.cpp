// Where a popover opens beside its button and how a button places its icon
// and label: pure geometry, by tables of cases.
#include "DesignSurface/ButtonIconPositioner.h"
#include "DesignSurface/PopoverPlacement.h"

#include <gtest/gtest.h>

namespace {

using Rect = Vireo::CoordRect;
constexpr double kArrow = PopoverPlacement::kArrowLength;

struct PlaceCase {
    const char* name;
    Rect anchor;
    int32_t preferred;
    int32_t edge;
    bool noAnchor;
    Rect frame;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

// A 400 by 300 area at (0, 0); the popover is 100 by 60.
const Rect kArea { 0, 0, 400, 300 };

class PopoverPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PopoverPlaceTest, TriesThePreferredEdgeThenItsOppositeThenTheOthers)
{
    const PlaceCase& c = GetParam();
    const PopoverPlacement::Result r = PopoverPlacement::Place(kArea, c.anchor, c.preferred, { 100, 60 });
    EXPECT_EQ(r.edge, c.edge);
    EXPECT_EQ(r.noAnchor, c.noAnchor);
    EXPECT_EQ(r.frame, c.frame);
}

INSTANTIATE_TEST_SUITE_P(Edges, PopoverPlaceTest,
    ::testing::Values(
        // Room below: it opens below, centred on the button, arrow length added to its height.
        PlaceCase { "below", { 150, 20, 100, 20 }, 1, 1, false, { 150, 40, 100, 60 + kArrow } },
        // No room below: above.
        PlaceCase { "aboveWhenNoRoomBelow", { 150, 260, 100, 20 }, 1, 3, false, { 150, 260 - 60 - kArrow, 100, 60 + kArrow } },
        // A wide button filling the height: neither above nor below, so to the right, then left.
        PlaceCase { "rightAfterBothVertical", { 10, 0, 200, 300 }, 1, 0, false, { 210, 120, 100 + kArrow, 60 } },
        PlaceCase { "leftAfterRight", { 200, 0, 200, 300 }, 1, 2, false, { 200 - 100 - kArrow, 120, 100 + kArrow, 60 } },
        // Preferred right, too close to the right edge: left.
        PlaceCase { "leftWhenNoRoomRight", { 330, 100, 60, 20 }, 0, 2, false, { 330 - 100 - kArrow, 80, 100 + kArrow, 60 } },
        // Centred on the button but kept inside the area.
        PlaceCase { "keptInsideAtTheLeft", { 0, 20, 20, 20 }, 1, 1, false, { 0, 40, 100, 60 + kArrow } },
        // The button covers everything: no edge fits, no arrow, at the area's corner.
        PlaceCase { "noEdgeFits", { 0, 0, 400, 300 }, 1, 2, true, { 0, 0, 100, 60 } },
        // No anchor at all.
        PlaceCase { "noAnchor", {}, 1, 1, true, { 0, 0, 100, 60 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PopoverPlacementTest, AButtonScrolledOutOfSightAnchorsOnTheBorderFacingIt)
{
    int32_t edge = 3;
    const Rect above = PopoverPlacement::AnchorInArea({ 100, -80, 60, 20 }, kArea, edge);
    EXPECT_EQ(above, (Rect { 130, 0, 1, 1 }));
    EXPECT_EQ(edge, 1) << "it opens below the top border";
    edge = 1;
    const Rect right = PopoverPlacement::AnchorInArea({ 500, 100, 60, 20 }, kArea, edge);
    EXPECT_EQ(right, (Rect { 399, 110, 1, 1 }));
    EXPECT_EQ(edge, 2);
    edge = 1;
    EXPECT_EQ(PopoverPlacement::AnchorInArea({ 100, 100, 60, 20 }, kArea, edge), (Rect { 100, 100, 60, 20 }));
    EXPECT_EQ(edge, 1);
}

TEST(PopoverPlacementTest, ATallPopoverIsClampedBesideButNotBelow)
{
    const PopoverPlacement::Result beside = PopoverPlacement::Place(kArea, { 10, 100, 40, 20 }, 0, { 100, 500 });
    EXPECT_EQ(beside.edge, 0);
    EXPECT_EQ(beside.frame.height, 300) << "the height is clamped to the area beside the button";
    const PopoverPlacement::Result below = PopoverPlacement::Place(kArea, { 10, 0, 40, 20 }, 1, { 100, 500 });
    EXPECT_EQ(below.edge, 0) << "with 500 + 11 above or below it fits only beside";
    EXPECT_FALSE(below.noAnchor);
}

TEST(PopoverPlacementTest, TheArrowPointsAtTheMiddleOfTheButtonsOverlap)
{
    const PopoverPlacement::Result r = PopoverPlacement::Place(kArea, { 150, 20, 100, 20 }, 1, { 100, 60 });
    EXPECT_EQ(r.arrow, (Vireo::CoordPoint { 50, -kArrow }));
    EXPECT_EQ(r.box, (Rect { 0, kArrow, 100, 60 }));
    const PopoverPlacement::Result left = PopoverPlacement::Place(kArea, { 330, 100, 60, 20 }, 0, { 100, 60 });
    EXPECT_EQ(left.arrow, (Vireo::CoordPoint { 100 + kArrow, 30 }));
    EXPECT_EQ(left.box, (Rect { 0, 0, 100, 60 }));
    EXPECT_EQ(PopoverPlacement::ArrowPoint({ 0, 0, 10, 10 }, {}, 1, true), (Vireo::CoordPoint { -kArrow, -kArrow }));
}

struct IconCase {
    const char* name;
    uint8_t position;
    int32_t textAlign, verticalAlign;
    Rect icon, label;
};

void PrintTo(const IconCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class ButtonIconTest : public ::testing::TestWithParam<IconCase> {};

// A 100 by 40 content box at (4, 4), a 16-point icon, a 4-point gap and a
// 30 by 12 label text.
TEST_P(ButtonIconTest, PlacesIconAndLabelInTheContentBox)
{
    const IconCase& c = GetParam();
    ButtonIconPositioner::Input in;
    in.content = { 4, 4, 100, 40 };
    in.padding = { 4, 4 };
    in.iconSize = 16;
    in.gap = 4;
    in.textAlign = c.textAlign;
    in.verticalAlign = c.verticalAlign;
    in.iconPosition = c.position;
    in.textSize = { 30, 12 };
    Rect icon, label;
    ButtonIconPositioner(in).DoLayout(icon, label);
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(label, c.label);
}

INSTANTIATE_TEST_SUITE_P(Positions, ButtonIconTest,
    ::testing::Values(IconCase { "labelOnly", 0, 2, 1, { 4, 4, 100, 40 }, { 4, 4, 100, 40 } },
        IconCase { "iconOnly", 1, 2, 1, { 4, 4, 100, 40 }, { 4, 4, 100, 40 } },
        // Centred: the label shrinks to its text and the pair is centred as a group.
        IconCase { "leftCentred", 4, 2, 1, { 4 + 25, 4, 16, 40 }, { 4 + 45, 4, 30, 40 } },
        // Left-aligned: the label keeps the rest of the width, the icon at the start.
        IconCase { "leftLeftAligned", 4, 1, 1, { 4, 4, 16, 40 }, { 24, 4, 80, 40 } },
        IconCase { "rightRightAligned", 5, 3, 1, { 4 + 84, 4, 16, 40 }, { 4, 4, 80, 40 } },
        // Above, centred vertically: the icon block is 18 tall, the label its text's height.
        IconCase { "aboveCentred", 2, 2, 1, { 4, 4 + 3, 100, 18 }, { 4, 4 + 25, 100, 12 } },
        // Above, top-aligned: the label keeps the remaining height.
        IconCase { "aboveTop", 2, 2, 0, { 4, 4, 100, 18 }, { 4, 26, 100, 18 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonIconPositionerTest, SlackNeverGoesNegative)
{
    double first = -1, second = -1;
    ButtonIconPositioner::PositionItemsAlongAxis(60, 60, 4, 100, ButtonIconPositioner::kCentre, first, second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 64);
    ButtonIconPositioner::PositionItemsAlongAxis(20, 30, 4, 100, ButtonIconPositioner::kEnd, first, second);
    EXPECT_EQ(first, 46);
    EXPECT_EQ(second, 70);
}

}
