/*
 * Checks that a copied menu keeps following its source, and that the lists of live copies are kept
 * up to date. Changes travel as notifications on the default centre, with the source as the sender
 * and the item's index in the dictionary. A menu is copied only if it already hangs under some
 * item; the copy is then listed either as belonging to the main bar or as detached, depending on
 * where its source hangs. The lists own references, and the tests use that to hold copies by plain
 * pointer.
 */
#include "framework/CocoaMenu.h"
#include "framework/TNXApplicationMenu.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSDictionary.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSNumber.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tn::test::HeadlessApp;

// Commands are numbered from 1 in title order, so { "Cut", "Copy" } gets tags 1 and 2. Inserting
// at the current item count appends.
NSRef<NSMenu> MenuOf(const std::vector<std::string>& titles)
{
    NSRef<NSMenu> menu = CocoaMenuCreateNewMenu("Source");
    int tag = 1;
    for (const std::string& title : titles)
        CocoaMenuInsertCommand(menu.get(), title, unsigned(tag++), menu->numberOfItems());
    return menu;
}

std::vector<std::string> Titles(const NSMenu& menu)
{
    std::vector<std::string> titles;
    for (const auto& item : menu.itemArray())
        titles.push_back(item->isSeparatorItem() ? "-" : item->title());
    return titles;
}

// Compares addresses, not titles, because a copy has the same titles as its source.
bool Holds(const std::vector<NSRef<NSMenu>>& list, const NSMenu* menu)
{
    return std::any_of(list.begin(), list.end(), [menu](const NSRef<NSMenu>& m) { return m.get() == menu; });
}

// Hangs a menu under an item of a holder menu.
NSRef<NSMenu> Holder(NSRef<NSMenu> menu)
{
    auto holder = NSMake<NSMenu>("Holder");
    // The title is read here, before the menu reference is moved into the item on the next line.
    auto item = NSMake<NSMenuItem>(menu->title(), SEL(), std::string());
    item->setSubmenu(std::move(menu));
    holder->addItem(item);
    return holder;
}

TEST(MenuCopiesTest, ACopyFollowsItemsAddedRemovedAndChangedInItsSource)
{
    NSRef<NSMenu> source = MenuOf({ "Cut", "Copy", "Paste" });
    source->itemAtIndex(1)->setKeyEquivalent("c");
    // The cast result is used without a test, so CocoaMenuCreateNewMenu has to deliver a
    // TNXApplicationMenu.
    NSRef<NSMenu> copy = NSDynamicCast<TNXApplicationMenu>(source.get())->copyMenu();
    ASSERT_TRUE(copy->isKindOfClass(TNXApplicationMenu::Class()));
    EXPECT_EQ(Titles(*copy), Titles(*source));
    EXPECT_EQ(copy->itemAtIndex(1)->keyEquivalent(), "c");

    // Position 1 puts Clear between Cut and Copy. The separator then goes to position 4, which is
    // the end of the four items.
    CocoaMenuInsertCommand(source.get(), "Clear", 9, 1);
    CocoaMenuInsertCommand(source.get(), "-", 0, 4);
    EXPECT_EQ(Titles(*copy), (std::vector<std::string> { "Cut", "Clear", "Copy", "Paste", "-" }));
    EXPECT_EQ(copy->itemAtIndex(1)->tag(), 9);
    EXPECT_EQ(copy->itemAtIndex(1)->action(), SEL("dispatchMenuCommand:"));

    CocoaMenuSetItemTitle(source.get(), 0, "Cut Text");
    CocoaMenuSetItemEnabled(source.get(), 2, false);
    CocoaMenuSetItemMark(source.get(), 3, 1);
    EXPECT_EQ(copy->itemAtIndex(0)->title(), "Cut Text");
    EXPECT_FALSE(copy->itemAtIndex(2)->isEnabled());
    EXPECT_EQ(copy->itemAtIndex(3)->state(), 1);

    // The last item too: the source has one item fewer when it tells.
    CocoaMenuRemoveItem(source.get(), 4);
    // With the separator at 4 gone first, index 1 still means Clear, and Cut Text, Copy and Paste
    // remain.
    CocoaMenuRemoveItem(source.get(), 1);
    EXPECT_EQ(Titles(*copy), (std::vector<std::string> { "Cut Text", "Copy", "Paste" }));

    // Positions outside either menu change nothing.
    for (long index : { -1L, 3L, 4L, 40L }) {
        for (const NSNotificationName& name : { NSMenuDidChangeItemNotification, NSMenuDidRemoveItemNotification }) {
            auto note = NSNotification::notificationWithName(name, source.get(),
                NSDictionary::dictionaryWithObjectForKey(NSNumber::numberWithInt(index), NSMenuItemIndexKey));
            NSNotificationCenter::defaultCenter().postNotification(*note);
        }
    }
    EXPECT_EQ(Titles(*copy), (std::vector<std::string> { "Cut Text", "Copy", "Paste" }));

    // A copy that goes stops observing.
    const size_t observers = NSNotificationCenter::defaultCenter().observerCount();
    copy = nullptr;
    // Each copy accounts for three observers. Dropping the last reference must remove all three,
    // or the title change below would reach a destroyed menu.
    EXPECT_EQ(NSNotificationCenter::defaultCenter().observerCount(), observers - 3);
    CocoaMenuSetItemTitle(source.get(), 0, "Cut");
}

TEST(MenuCopiesTest, SubmenusReachACopyWithTheNextChangeAndLeaveTheListsWithTheirItem)
{
    HeadlessApp app;
    NSRef<NSMenu> source = MenuOf({ "Font", "Size" });
    // Not read again, but kept for the whole test: through it the source hangs under an item,
    // which is what makes the next call copy.
    NSRef<NSMenu> holder = Holder(source);
    // A plain pointer is enough, because the list of detached menus holds a reference to the copy.
    NSMenu* copy = CopyMenuIfNeeded(source.get());
    ASSERT_NE(copy, source.get()) << "a menu that hangs somewhere is copied";
    EXPECT_TRUE(Holds(DetachedMenuTracker::detachedMenus(), copy));
    EXPECT_FALSE(Holds(CopiedMainMenuTracker::mainMenus(), copy));

    // Added with its submenu: the copy's item comes without it.
    auto faces = MenuOf({ "Regular", "Bold" });
    auto item = NSMake<NSMenuItem>("Faces", SEL(), std::string());
    item->setSubmenu(faces);
    source->addItem(item);
    ASSERT_EQ(copy->numberOfItems(), 3);
    EXPECT_EQ(copy->itemAtIndex(2)->submenu(), nullptr);
    // Any change to the item sends a change notice, and that is when the copy's item gets its
    // submenu. Nothing was done to the submenu itself.
    item->setTitle("Typefaces");
    NSMenu* facesCopy = copy->itemAtIndex(2)->submenu();
    ASSERT_NE(facesCopy, nullptr);
    // The submenu is copied too, not shared between the two parent menus.
    EXPECT_NE(facesCopy, faces.get());
    EXPECT_EQ(Titles(*facesCopy), (std::vector<std::string> { "Regular", "Bold" }));
    EXPECT_TRUE(Holds(DetachedMenuTracker::detachedMenus(), facesCopy));
    CocoaMenuSetItemTitle(faces.get(), 1, "Heavy");
    EXPECT_EQ(facesCopy->itemAtIndex(1)->title(), "Heavy") << "the submenu's copy follows the submenu";

    source->removeItem(item.get());
    EXPECT_EQ(copy->numberOfItems(), 2);
    // The copy may be destroyed by now, so from here on its pointer is only compared and never
    // followed.
    EXPECT_FALSE(Holds(DetachedMenuTracker::detachedMenus(), facesCopy));
    EXPECT_FALSE(Holds(CopiedMainMenuTracker::mainMenus(), facesCopy));

    // The item still has this menu as its submenu, but the item itself has left the source, so the
    // menu counts as hanging nowhere.
    EXPECT_EQ(CopyMenuIfNeeded(faces.get()), faces.get()) << "a menu that hangs nowhere is itself";
}

TEST(MenuCopiesTest, AMenuShownInTheMainBarAndElsewhereIsCopiedAndTheCopyFollows)
{
    HeadlessApp app;
    auto main = NSMake<NSMenu>("Main");
    auto appItem = NSMake<NSMenuItem>("App", SEL(), std::string());
    appItem->setSubmenu(NSMake<NSMenu>("App"));
    main->addItem(appItem);
    auto helpItem = NSMake<NSMenuItem>("Help", SEL(), std::string());
    helpItem->setTag(51);
    helpItem->setSubmenu(NSMake<NSMenu>("Help"));
    main->addItem(helpItem);
    NSApplication::sharedApplication().setMainMenu(main);

    NSRef<NSMenu> edit = MenuOf({ "Undo", "Copy" });
    edit->setTitle("Edit");
    CocoaInsertMenu(edit.get(), 2, 0);
    // Edit lands between App at 0 and Help, which moves to 2.
    ASSERT_EQ(main->itemAtIndex(1)->submenu(), edit.get()) << "the first place takes the menu itself";
    EXPECT_TRUE(CocoaMenuIsMenuContainedinCurrentMenuBar(edit.get()));

    // Shown in a context menu too: the context menu gets a copy that is
    // kept while the menu is up.
    NSRef<NSMenu> context = NSMake<NSMenu>("Context");
    auto holder = NSMake<NSMenuItem>("Edit", SEL(), std::string());
    NSMenu* copy = CopyMenuIfNeeded(edit.get());
    // The item takes its own reference to the copy; this is what keeps the copy alive after the
    // lists are emptied.
    holder->setSubmenu(NSRef<NSMenu>(copy));
    context->addItem(holder);
    EXPECT_TRUE(Holds(CopiedMainMenuTracker::mainMenus(), copy)) << "its source hangs in the main bar";
    CocoaMenuSetItemTitle(edit.get(), 0, "Undo Typing");
    EXPECT_EQ(copy->itemAtIndex(0)->title(), "Undo Typing");

    // A second bar with the same menu moves it rather than showing it twice.
    CocoaInsertMenu(edit.get(), 2, 0);
    int shown = 0;
    // Adds 1 for each bar item whose submenu is this very menu. A result of 2 would mean the
    // second insertion had not taken out the first.
    for (const auto& item : main->itemArray())
        shown += item->submenu() == edit.get();
    EXPECT_EQ(shown, 1);

    CocoaMenuClearMenuBar();
    EXPECT_TRUE(CopiedMainMenuTracker::mainMenus().empty());
    EXPECT_TRUE(DetachedMenuTracker::detachedMenus().empty());
    EXPECT_EQ(copy->itemAtIndex(0)->title(), "Undo Typing") << "the context menu still holds its copy";
    // The application is a shared object, so the bar made here is taken away again before the next
    // test.
    NSApp->setMainMenu(nullptr);
}

}
