/*
 * Checks menus that keep command ids in step with a native menu: inserting and removing, numbered
 * groups of commands, marks, the update walk, cloning and filling from string lists. The fixture
 * remembers the menus it makes and destroys them afterwards, and its id reader compares the native
 * tags on the way, so a check of the ids also covers the native side. The update walk asks a
 * target whose message map stands at the top. A last test reads a reference value that an item
 * carries in its tool tip.
 */
#include "TestTarget.h"

#include "framework/XIndexedCmd.h"
#include "framework/XIndexedCmdUI.h"
#include "framework/XUserModuleState.h"

#include <gtest/gtest.h>

// The ids are chosen to mix the cases: 100 has only a command handler, 101 and 103 have both
// kinds, 104 and 105 only an update handler, and 102 is left out on purpose.
MAC_BEGIN_MESSAGE_MAP(TestTarget, CMacCmdTarget)
    MAC_ON_COMMAND(100, OnCommand)
    MAC_ON_COMMAND(101, OnCommand)
    MAC_ON_COMMAND(103, OnCommand)
    MAC_ON_UPDATE_COMMAND_UI(101, OnUpdateDisable)
    MAC_ON_UPDATE_COMMAND_UI(103, OnUpdateDelete)
    MAC_ON_UPDATE_COMMAND_UI(104, OnUpdateRecord)
    MAC_ON_UPDATE_COMMAND_UI(105, OnUpdateRecord)
MAC_END_MESSAGE_MAP()

namespace {

using Vireo::unistring;

// The low 16 bits are free for the index within the group.
constexpr uint32_t kGroup = 0x80060000u;

class MenuTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Destroys what is listed in made and nothing else, so a test that gets a menu by another
        // way, such as Clone, has to add it to the list itself.
        for (XMenu* m : made)
            m->ForceDestroy();
        XDestroyAllModuleStates();
    }
    XMenu* Make(std::initializer_list<uint32_t> ids)
    {
        XMenu* menu = XMenu::Create(200, u"Test");
        made.push_back(menu);
        short at = 0;
        // An id of 0xFFFFFFFF makes a separator. The position counts up with the ids, so the items
        // end up in the order given.
        for (uint32_t id : ids)
            menu->InsertCommand(id == 0xFFFFFFFFu ? u"-" : u"Item", id, at++);
        return menu;
    }
    std::vector<uint32_t> Ids(const XMenu& menu) const
    {
        std::vector<uint32_t> ids;
        for (int i = 0; i < menu.GetItemCount(); ++i) {
            ids.push_back(menu.GetCommand(i));
            // Group ids have the top bit set, so as a signed tag they are negative and may be
            // widened with their sign. Cutting back to 32 bits makes 0x80060000 compare equal
            // again.
            EXPECT_EQ(uint32_t(int32_t(menu.GetNativeMenu()->itemAtIndex(i)->tag())), menu.GetCommand(i));
        }
        return ids;
    }
    std::vector<XMenu*> made;
};

TEST_F(MenuTest, InsertAtTheEndsRemoveAndReadPastTheEnd)
{
    XMenu* menu = Make({ 1, 2 });
    // Positions outside the menu are not refused: -5 inserts at the front and 50 at the end.
    EXPECT_TRUE(menu->InsertCommand(u"Front", 7, -5));
    EXPECT_TRUE(menu->InsertCommand(u"Back", 9, 50));
    EXPECT_EQ(Ids(*menu), (std::vector<uint32_t> { 7, 1, 2, 9 }));
    EXPECT_TRUE(menu->RemoveItem(1));
    // After the removal three items are left, at 0 to 2, so index 3 is just past the end.
    EXPECT_FALSE(menu->RemoveItem(3));
    EXPECT_EQ(Ids(*menu), (std::vector<uint32_t> { 7, 2, 9 }));
    EXPECT_EQ(menu->GetCommand(3), kMacNoCommand);
    unistring text;
    ASSERT_TRUE(menu->GetItemText(2, text));
    EXPECT_EQ(text, unistring(u"Back"));
}

TEST_F(MenuTest, IndexedGroupsInsertRenumberAndCap)
{
    XMenu* menu = Make({ 1, kGroup + 0, kGroup + 1, kGroup + 2, 5 });
    EXPECT_EQ(menu->FindFirstIndexedCmd(kGroup), 1);
    EXPECT_EQ(menu->GetIndexedCmdCount(kGroup), 3);
    // The new item takes index 0 and the old ones move up by one, so the group stays without gaps:
    // three items become kGroup + 0 to kGroup + 3.
    ASSERT_TRUE(menu->InsertIndexedCmdItem(kGroup, 0, u"New"));
    EXPECT_EQ(Ids(*menu), (std::vector<uint32_t> { 1, kGroup + 0, kGroup + 1, kGroup + 2, kGroup + 3, 5 }));

    // An index above 0x7FFF is capped, so it cannot spill over into the group part.
    EXPECT_EQ(XIndexedCmd_Make(kGroup, 0x9000), kGroup + 0x7FFF);
    // The group number leaves out the top bit: 0x8006 gives 6.
    EXPECT_EQ(XIndexedCmd_Group(kGroup + 12), 6u);
    EXPECT_EQ(XIndexedCmd_Index(kGroup + 12), 12u);

    // A group that is not there is reported as the item count, not as -1.
    EXPECT_EQ(menu->FindFirstIndexedCmd(0x80110000u), menu->GetItemCount());
    EXPECT_EQ(menu->GetIndexedCmdCount(0x80110000u), 0);

    EXPECT_TRUE(menu->DeleteIndexedCmd(kGroup));
    EXPECT_EQ(Ids(*menu), (std::vector<uint32_t> { 1, 5 }));
}

TEST_F(MenuTest, GroupWideMarksReachSeparatedItemsAndTheWalkSkipsTheGroup)
{
    XMenu* menu = Make({ kGroup + 0, kGroup + 1, 7, kGroup + 2 });
    CMacCmdUI ui;
    ui.m_pMenu = menu;
    ui.m_nID = kGroup;
    ui.m_nIndex = 0;
    ui.m_nIndexMax = uint32_t(menu->GetItemCount());
    XIndexedCmdUI group(&ui);
    EXPECT_TRUE(group.IsMenuBound());
    // Only the unbroken run at the current index counts. The third member sits behind command 7
    // and is left out.
    EXPECT_EQ(group.GetCount(), 2);
    // The index now stands on the last item of the run, so a walk that adds 1 goes on with command
    // 7 at index 2.
    EXPECT_EQ(ui.m_nIndex, 1u);
    group.SetCheck(kMarkCheck);
    EXPECT_EQ(menu->GetMark(0), 1);
    EXPECT_EQ(menu->GetMark(1), 1);
    EXPECT_EQ(menu->GetMark(2), 0);
    // Unlike the count, marking covers the whole menu and reaches the member behind command 7.
    EXPECT_EQ(menu->GetMark(3), 1);
    // The desktop draws the marks from the items.
    auto states = [&] {
        std::vector<NSInteger> out;
        for (int i = 0; i < menu->GetItemCount(); ++i)
            out.push_back(menu->GetNativeMenu()->itemAtIndex(i)->state());
        return out;
    };
    EXPECT_EQ(states(), (std::vector<NSInteger> { 1, 1, 0, 1 }));
    menu->MarkItem(1, kMarkMixed);
    menu->MarkItem(3, kMarkNone);
    // A mixed mark shows as state -1 on the native item, and no mark as 0.
    EXPECT_EQ(states(), (std::vector<NSInteger> { 1, -1, 0, 0 }));
    menu->MarkItem(1, kMarkCheck);
    group.Enable(0);
    EXPECT_FALSE(menu->GetNativeMenu()->itemAtIndex(3)->isEnabled());
    EXPECT_TRUE(menu->GetNativeMenu()->itemAtIndex(2)->isEnabled());
    EXPECT_EQ(menu->GetFirstMarkedItemIndex(), 0);
}

TEST_F(MenuTest, AnIndexedCommandUIWithoutAMenuForwardsToTheTestObject)
{
    CMacTestCmdUI ui;
    ui.m_nID = kGroup + 4;
    XIndexedCmdUI group(&ui);
    EXPECT_FALSE(group.IsMenuBound());
    group.Enable(0);
    EXPECT_FALSE(ui.m_bEnabled);
    // The object's own index is 4, not 3; without a menu the call still ends up at the object.
    group.EnableIndexed(3, 1);
    EXPECT_TRUE(ui.m_bEnabled);
}

TEST_F(MenuTest, UpdateWalkEnablesByHandlersAndSurvivesDeletedItems)
{
    // 0: not updated (disabled); 100: handler only; 101: update handler
    // disables; 102: neither; 103: deletes item 0 while updated; 104, 105
    // must still be updated once each.
    XMenu* menu = Make({ 0, 100, 101, 102, 103, 104, 105 });
    TestTarget target;
    target.menuToEdit = menu;
    menu->DoUpdateMenus(&target);
    // Each id must appear once. 103 stands at index 4 when it deletes item 0, which puts 104 at
    // index 4 as well; a walk that simply went on to 5 would miss it.
    EXPECT_EQ(target.updated, (std::vector<unsigned int> { 101, 103, 104, 105 }));
    // The checks below use positions after the deletion, where index 0 is command 100, so they
    // make sense only if this holds.
    ASSERT_EQ(Ids(*menu), (std::vector<uint32_t> { 100, 101, 102, 103, 104, 105 }));
    NSMenu* native = menu->GetNativeMenu();
    EXPECT_TRUE(native->itemAtIndex(0)->isEnabled());
    EXPECT_FALSE(native->itemAtIndex(1)->isEnabled());
    EXPECT_FALSE(native->itemAtIndex(2)->isEnabled());
    EXPECT_TRUE(native->itemAtIndex(3)->isEnabled());
    // No command handlers for 104 and 105: greyed.
    EXPECT_FALSE(native->itemAtIndex(4)->isEnabled());
}

TEST_F(MenuTest, ClonesCopyItemsAndStringListsFillAGroup)
{
    XMenu* menu = Make({ 1, 2 });
    menu->MarkItem(1, kMarkRadio);
    menu->GetNativeMenu()->itemAtIndex(0)->setKeyEquivalent("k");
    XMenu* copy = menu->Clone(201, 0, 0, 0, 0);
    // With 1 as the second argument the clone comes without key equivalents; with 0 it keeps them.
    XMenu* bare = menu->Clone(202, 1, 0, 0, 0);
    made.push_back(copy);
    made.push_back(bare);
    EXPECT_EQ(Ids(*copy), Ids(*menu));
    EXPECT_EQ(copy->GetMark(1), kMarkRadio);
    EXPECT_EQ(copy->GetNativeMenu()->itemAtIndex(0)->keyEquivalent(), "k");
    EXPECT_EQ(bare->GetNativeMenu()->itemAtIndex(0)->keyEquivalent(), "");

    // Both ends of the string range count, so 731 to 733 adds three items with indices 0 to 2.
    ASSERT_TRUE(menu->BuildMenuFromStringList(129, 731, 733, kGroup, 0));
    EXPECT_EQ(Ids(*menu), (std::vector<uint32_t> { 1, 2, kGroup + 0, kGroup + 1, kGroup + 2 }));
    unistring text;
    ASSERT_TRUE(menu->GetItemText(3, text));
    EXPECT_EQ(text, unistring(u"\u2260"));
    // A range whose end lies before its start is empty, and that counts as success.
    EXPECT_TRUE(menu->BuildMenuFromStringList(129, 3, 2, kGroup, 0));
    EXPECT_TRUE(menu->SetCmdID(0, 9));
    // The menu has five items, so there is no index 9 to change.
    EXPECT_FALSE(menu->SetCmdID(9, 9));
    EXPECT_EQ(menu->GetCommand(0), 9u);
}

TEST_F(MenuTest, SharedMenusByIdAndContextCommandHolding)
{
    XMenu* keys = XMenu::Create(23);
    ASSERT_NE(keys, nullptr);
    // Asking again for the same id gives the same object, not a second menu.
    EXPECT_EQ(XMenu::Create(23), keys);
    EXPECT_GT(keys->GetItemCount(), 0);
    EXPECT_EQ(XMenu::Create(31999), nullptr);

    TestTarget target;
    EXPECT_TRUE(XMenu::ContextMenusAllowed());
    XMenu::DisableContextMenus();
    EXPECT_FALSE(XMenu::ContextMenusAllowed());
    // The switch applies to all menus, so it is put back for the tests that follow.
    XMenu::EnableContextMenus();
}

}

#include "framework/TNXRefconMenuItem.h"

namespace {

TEST(RefconMenuItemTest, TheToolTipCarriesTheReferenceValue)
{
    auto menu = NSMake<NSMenu>("Refs");
    auto item = NSMake<TNXRefconMenuItem>("Ref", SEL("dispatchMenuCommand:"), std::string());
    // The value is kept as decimal text in the tool tip, and reading it turns "4711" into the
    // number.
    item->setToolTip("4711");
    menu->addItem(item);
    menu->addItem(NSMake<NSMenuItem>("Plain", SEL(), std::string()));
    EXPECT_EQ(CocoaMenuGetRefconData(menu.get(), 0), 4711);
    EXPECT_EQ(CocoaMenuGetRefconData(menu.get(), 1), 0);
    // A position past the end gives 0, just like an item without a value, so callers cannot tell
    // the two apart.
    EXPECT_EQ(CocoaMenuGetRefconData(menu.get(), 5), 0);
    EXPECT_EQ(item->copy()->refconData(), 4711);
    unsigned long value = 0;
    // This function counts items from 1, unlike the one above, so 1 means the first item here.
    EXPECT_TRUE(GetMenuItemRefCon2(menu.get(), 1, &value));
    EXPECT_EQ(value, 4711u);
}

}
