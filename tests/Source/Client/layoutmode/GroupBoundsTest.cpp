// A group's bounds after its members changed.
#include "LayoutModeFixture.h"

#include "Trellis/GroupLayoutObject.h"
#include "Trellis/ShapeLayoutObject.h"

namespace {

using tn::test::LayoutModeTest;

using GroupBoundsTest = LayoutModeTest;

// The group starts at 100, 100, 200, 200 and ends at 90, 110, 260, 160. Left 90 and bottom 160
// come from the first member, top 110 and right 260 from the second. The bottom shrinks from 200
// to 160, so the group's old bounds take no part in the union.
TEST_F(GroupBoundsTest, AGroupTakesTheUnionOfItsMembersAndAnEmptyGroupKeepsItsBounds)
{
    LO::Key group = 0, empty = 0, members[2] = {};
    auto made = std::make_unique<Vireo::GroupLayoutObject>();
    made->SetBounds({ 100, 100, 200, 200 });
    ASSERT_FALSE(Store().AddObject(std::move(made), LO::kNoObjectKey, &group));
    made = std::make_unique<Vireo::GroupLayoutObject>();
    made->SetBounds({ 300, 300, 320, 340 });
    ASSERT_FALSE(Store().AddObject(std::move(made), LO::kNoObjectKey, &empty));
    const Vireo::XRect bounds[2] = { { 90, 120, 150, 160 }, { 140, 110, 260, 130 } };
    for (int i = 0; i < 2; ++i) {
        auto shape = std::make_unique<Vireo::ShapeLayoutObject>(LO::kRectangle);
        shape->SetBounds(bounds[i]);
        ASSERT_FALSE(Store().AddObject(std::move(shape), group, &members[i]));
    }

    // Runs once both members are in the store, which is handed over for the group to find them.
    for (LO::Key key : { group, empty })
        static_cast<const Vireo::GroupLayoutObject&>(Object(key)).UpdateBoundsBasedOnChildren(Store());
    EXPECT_EQ(Object(group).GetBounds(), (Vireo::XRect { 90, 110, 260, 160 }));
    EXPECT_EQ(Object(empty).GetBounds(), (Vireo::XRect { 300, 300, 320, 340 }));
}

}
