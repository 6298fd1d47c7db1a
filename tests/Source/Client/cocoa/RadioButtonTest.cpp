/*
 * Checks that sibling radio buttons with gapless tags form a group, and that clicking one clears
 * the others in its run.
 */
#include "cocoa/MFRadioButton.h"

#include "AppKit/NSView.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(RadioButtonTest, GroupsAreRunsOfConsecutiveTagsAmongSiblings)
{
    auto parent = NSMake<NSView>();
    MFRadioButton* buttons[4];
    // 101 to 103 form one run; the gap at 104 leaves 105 on its own.
    NSInteger tags[4] = { 101, 102, 103, 105 };
    for (int i = 0; i < 4; ++i) {
        auto b = NSMake<MFRadioButton>();
        b->setTag(tags[i]);
        buttons[i] = b.get();
        parent->addSubview(b);
    }
    int first = 0, last = 0;
    EXPECT_TRUE(buttons[1]->radiobuttonrangeBeginrangeEndrange(nullptr, &first, &last));
    EXPECT_EQ(first, 101);
    EXPECT_EQ(last, 103);
    EXPECT_FALSE(buttons[3]->radiobuttonrangeBeginrangeEndrange(nullptr, &first, &last));
    // Without a group, first becomes INT_MAX and does not keep the 101 from the call before.
    EXPECT_EQ(first, INT_MAX);

    buttons[0]->setState(1);
    buttons[2]->setState(1);
    buttons[3]->setState(1);
    buttons[1]->radiobuttonclicked(nullptr);
    EXPECT_EQ(buttons[0]->state(), 0);
    EXPECT_EQ(buttons[1]->state(), 1);
    EXPECT_EQ(buttons[2]->state(), 0);
    // 105 is in no group: clicking it leaves the others alone.
    buttons[3]->radiobuttonclicked(nullptr);
    EXPECT_EQ(buttons[1]->state(), 1);
}

}
