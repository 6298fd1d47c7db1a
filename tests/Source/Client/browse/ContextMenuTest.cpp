// The context menus of browse and find mode over a menu bar of the
// commands they copy.
#include "browse/ActiveObject.h"
#include "browse/BRWS.h"
#include "browse/BRWSContextMenu.h"
#include "browse/TNContainerContextMenuBuilder.h"

#include "DocWindowFixture.h"
#include "HeadlessApp.h"

#include "framework/CMacMenuBar.h"
#include "framework/XIndexedCmd.h"
#include "framework/XMenu.h"
#include "framework/XMenuBar.h"
#include "framework/XUserModuleState.h"
#include "text/XInteractiveText.h"

#include "AppKit/NSMenu.h"
#include "AppKit/NSModalAnswers.h"
#include "Stratum/DBData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Runs during static initialisation, so the variable is set before any test starts and can look up
// a font. The last argument of setenv lets it replace an inherited value. SetUp checks the flag.
const bool kFontsPinned = [] {
    setenv("FONTCONFIG_FILE", TN_TEXT_FONTS_CONF, 1);
    return true;
}();

constexpr Vireo::LayoutObject::Key kFirstName = 6;
// Some commands are reached by offset from these: kNewRequest + 1 and + 2, and kFindMatching + 2,
// which is 50230.
constexpr uint32_t kCut = 57635, kCopy = 57634, kPaste = 57637, kSortRecords = 50196, kSortAscending = 50222,
                   kSortDescending = 50223, kFindMode = 49158, kFindMatching = 50228, kExport = 50217,
                   kNewRecord = 50157, kDuplicateRecord = 50161, kDeleteRecord = 50158, kNewRequest = 50209,
                   kPlay = 49251, kInsertPicture = 50257, kInsertPDF = 50302, kInsertFile = 50216;
constexpr short kSortSubMenu = 30, kOperatorsSubMenu = 135;

class TestBar : public XMenuBar {};

// One item of a menu: its command (the sub-menu's id for a sub-menu) and title.
struct Item {
    uint32_t command;
    std::string title;
    bool separator = false;
    bool submenu = false;
};

// Reads command and title from the XMenu and the separator and sub-menu flags from the native
// menu, so both must number their items alike. The result is a copy and stays valid after the menu
// is destroyed.
std::vector<Item> Items(const XMenu& menu)
{
    std::vector<Item> out;
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        NSMenuItem* item = menu.GetNativeMenu()->itemAtIndex(i);
        Vireo::unistring title;
        menu.GetItemText(short(i), title);
        out.push_back({ menu.GetCommand(i), title.ToUTF8(), item->isSeparatorItem(), item->hasSubmenu() });
    }
    return out;
}

// Looks at the top level only and skips separators, whose command number must not count as a
// match. For a sub-menu the number compared is its id.
bool Has(const std::vector<Item>& items, uint32_t command)
{
    for (const Item& i : items)
        if (!i.separator && i.command == command)
            return true;
    return false;
}

// Opens a document window with browse mode installed for each test. A test that needs menus calls
// InstallBar first, then enters a field; the bar stays current until the test or TearDown removes
// it.
class ContextMenuTest : public tn::test::DocWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kFontsPinned);
        // Installed before the base SetUp and before the window is opened, so that the window
        // already finds browse mode in place.
        BRWS_Install(false);
        tn::test::DocWindowTest::SetUp();
        m_w = Open();
        ASSERT_NE(m_w, nullptr);
    }
    void TearDown() override
    {
        // An answer that a failed test left in the queue would otherwise be taken by a menu or
        // dialog of a later test.
        NSModalAnswers::clear();
        if (m_bar) {
            // The bar is detached before it is destroyed, so the current menu bar never points to
            // a dead object. A test that removed its bar itself has set m_bar to null and skips
            // this.
            CMacMenuBar::SetCurrentMenuBar(nullptr);
            m_bar->Destroy();
        }
        tn::test::DocWindowTest::TearDown();
        TNDocWindow::SetDataEntryHooks({});
    }
    // The menu bar holds one menu of the commands.
    void InstallBar(std::initializer_list<uint32_t> commands)
    {
        // Overwrites m_bar without destroying the old one, so a loop must remove its bar before
        // the next call.
        m_bar = new TestBar;
        XMenu* menu = XMenu::Create(3, u"Commands");
        // Each title carries the number of its command, such as "Command 57635", which lets a test
        // tell that a context menu took its title from the bar.
        for (uint32_t c : commands)
            menu->InsertCommand(Vireo::unistring::FromUTF8("Command " + std::to_string(c)), c, short(menu->GetItemCount()));
        m_bar->InstallMenu(menu, 0, nullptr);
        CMacMenuBar::SetCurrentMenuBar(m_bar);
    }
    ActiveObject* Enter(Vireo::LayoutObject::Key key)
    {
        // A failure here is recorded but does not end the test, so callers check the returned
        // pointer before using it.
        EXPECT_FALSE(m_w->GetDataEntryModel().GotoObject(key));
        return BRWS_GetActive(*m_w);
    }
    std::vector<Item> FieldMenu(ActiveObject& active)
    {
        // The caller of CreateContextMenu has to destroy the menu, so its items and those of the
        // sort sub-menu are copied out first. Without a sort sub-menu m_sortItems keeps its old
        // content.
        XMenu* menu = active.CreateContextMenu();
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return {};
        std::vector<Item> items = Items(*menu);
        if (XMenu* sort = dynamic_cast<XMenu*>(menu->GetSubMenuByID(kSortSubMenu)))
            m_sortItems = Items(*sort);
        menu->Destroy();
        return items;
    }

    // A member and not a local of SetUp, so it exists before the window is opened and lasts until
    // the fixture is gone.
    tn::test::HeadlessApp m_app;
    TNDocWindow* m_w = nullptr;
    CMacMenuBar* m_bar = nullptr;
    std::vector<Item> m_sortItems;
};

TEST_F(ContextMenuTest, AFieldOffersEditingThenSortFindAndExportAsTheMenuBarHasThem)
{
    struct Case {
        std::initializer_list<uint32_t> bar;
        bool sort, find;
    };
    // With the standard menu set every command counts as present, also
    // one this bar lacks; only a custom set leaves commands out.
    const Case cases[] = {
        { { kCut, kCopy, kPaste, kSortRecords, kFindMode, kExport }, true, true },
        { { kCut, kCopy, kPaste, kFindMode, kExport }, true, true },
        { { kCut, kCopy, kPaste, kSortRecords, kExport }, true, true },
    };
    for (const Case& c : cases) {
        InstallBar(c.bar);
        ActiveObject* active = Enter(kFirstName);
        ASSERT_NE(active, nullptr);
        // FieldMenu fills this list only if there is a sort sub-menu; left over items would let a
        // later pass succeed wrongly.
        m_sortItems.clear();
        const std::vector<Item> items = FieldMenu(*active);
        SCOPED_TRACE(testing::Message() << "sort " << c.sort << " find " << c.find);
        // Ends the test before the fixed indexes below could reach past the end of a short menu.
        ASSERT_GE(items.size(), 4u);
        EXPECT_EQ(items[0].command, kCut);
        EXPECT_EQ(items[0].title, "Command 57635") << "titled as the menu bar titles it";
        EXPECT_EQ(items[1].command, kCopy);
        EXPECT_EQ(items[2].command, kPaste);
        EXPECT_EQ(Has(items, kSortAscending), c.sort);
        EXPECT_EQ(Has(items, kSortDescending), c.sort);
        EXPECT_EQ(Has(items, kFindMatching), c.find);
        EXPECT_EQ(Has(items, kFindMatching + 2), c.find);
        EXPECT_EQ(items.back().command, kExport);
        EXPECT_FALSE(items.front().separator || items.back().separator);
        // Starts at 1 because each item is compared with the one before it.
        for (size_t i = 1; i < items.size(); ++i)
            EXPECT_FALSE(items[i].separator && items[i - 1].separator) << "no double separators at " << i;
        if (c.sort) {
            ASSERT_EQ(m_sortItems.size(), 1u) << "the field has no value list: one disabled item";
            EXPECT_EQ(m_sortItems[0].command, 0u);
        }
        CMacMenuBar::SetCurrentMenuBar(nullptr);
        m_bar->Destroy();
        // Set to null so that neither TearDown nor the next pass touches the destroyed bar.
        m_bar = nullptr;
    }
}

TEST_F(ContextMenuTest, InFindModeAFieldOffersTheOperatorsAndAChosenOneIsTyped)
{
    InstallBar({ kCut, kCopy, kPaste, kSortRecords, kFindMode, kExport });
    // The mode is switched before the field is entered, so the active object belongs to find mode.
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kFindMode));
    ActiveObject* active = Enter(kFirstName);
    ASSERT_NE(active, nullptr);
    // Built here and not through FieldMenu, because the operators sub-menu has to be looked at
    // before the menu is destroyed.
    XMenu* menu = active->CreateContextMenu();
    ASSERT_NE(menu, nullptr);
    const std::vector<Item> items = Items(*menu);
    // The bar holds the sort, find and export commands, so their absence comes from find mode and
    // not from the bar.
    EXPECT_FALSE(Has(items, kSortAscending));
    EXPECT_FALSE(Has(items, kFindMatching));
    EXPECT_FALSE(Has(items, kExport));
    ASSERT_NE(menu->GetSubMenuByID(kOperatorsSubMenu), nullptr);
    EXPECT_EQ(Items(*static_cast<XMenu*>(menu->GetSubMenuByID(kOperatorsSubMenu))).size(), 16u);
    menu->Destroy();

    // "≤ less than or equal to" is the second operator.
    NSModalAnswers::push(NSModalAnswer { NSModalResponse(int32_t(XIndexedCmd_Make(0x80870000, 2))), 0, nullptr });
    active->TrackContextMenu({ 10, 10 });
    // An empty queue shows that the menu was really run and took the answer.
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    // The active object is fetched again, so the check does not rely on the pointer from before
    // the menu ran.
    ASSERT_NE(BRWS_GetActive(*m_w), nullptr);
    // These are the UTF-8 bytes of the sign alone: the words that follow it in the item's title
    // are not typed.
    EXPECT_EQ(BRWS_GetActive(*m_w)->GetText()->GetString().ToUTF8(), "\xE2\x89\xA4");
}

TEST_F(ContextMenuTest, APartMenuHoldsTheRecordOrRequestCommands)
{
    // One bar holds the commands of both modes, so what each menu leaves out is decided by the
    // mode. In find mode that includes sorting.
    InstallBar({ kCopy, kNewRecord, kDuplicateRecord, kDeleteRecord, kSortRecords, kNewRequest, kNewRequest + 1,
        kNewRequest + 2 });
    struct Case {
        int16_t mode;
        const char* copyTitle;
        std::vector<uint32_t> commands;
    };
    const Case cases[] = {
        { Vireo::DataEntryView::kBrowseMode, "Copy Record", { kCopy, kNewRecord, kDuplicateRecord, kDeleteRecord, kSortRecords } },
        { Vireo::DataEntryView::kFindMode, "Copy Request", { kCopy, kNewRequest, kNewRequest + 1, kNewRequest + 2 } },
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(m_w->SetUserMode(c.mode));
        // Starts at a value other than -1, so the check below proves that the call wrote to it.
        int16_t part = 7;
        XMenu* menu = BRWS_CreateContextMenu(*m_w, 0, false, part);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(part, -1) << "only the table view's parts are kept";
        EXPECT_EQ(menu->GetTitle().ToUTF8(), "Context");
        std::vector<uint32_t> commands;
        for (const Item& i : Items(*menu))
            if (!i.separator)
                commands.push_back(i.command);
        // Compares the whole list, so a missing, extra or misplaced command fails; separators are
        // left out beforehand.
        EXPECT_EQ(commands, c.commands);
        // The copy item does not keep the bar's "Command 57634" but is named after what the mode
        // works on.
        EXPECT_EQ(Items(*menu)[0].title, c.copyTitle);
        menu->Destroy();
    }
}

TEST_F(ContextMenuTest, AContainerOffersItsItemsByWhatItHolds)
{
    using Vireo::DBBinaryData;
    struct Case {
        // Four characters are read from this string one by one, so shorter types are padded with a
        // space, as in "snd ".
        const char* type;
        bool withExport;
        uint32_t first;
        bool firstChecked;
        bool endsInSeparator;
    };
    const Case cases[] = {
        { "snd ", true, kPlay, true, false },         // a sound plays first, checked
        { "MOOV", true, kInsertPicture, false, false }, // interactive content: no play item
        { "JPEG", false, kInsertPicture, false, false }, // no export command: no dangling separator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        if (c.withExport)
            InstallBar({ kPlay, kInsertPicture, kInsertPDF, kInsertFile, kExport });
        else
            InstallBar({ kPlay, kInsertPicture, kInsertPDF, kInsertFile });
        DBBinaryData binary;
        // The SIZE stream goes in first, so the builder must choose by the content stream and not
        // simply by the first one.
        binary.SetStream(DBBinaryData::Type("SIZE"), { 1 });
        binary.SetStream({ c.type[0], c.type[1], c.type[2], c.type[3] }, { 1, 2, 3 });
        TNContainerContextMenuBuilder builder;
        // Reset hands over the window and the value, so it has to come before GetMenuItems.
        builder.Reset(*m_w, Vireo::DBData::Container(binary), false);
        std::vector<Vireo::DBContainerContextMenuBuilderInterface::MenuItemDef> items;
        builder.GetMenuItems(false, items);
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.front().command, c.first);
        EXPECT_EQ(items.front().checked, c.firstChecked);
        // A separator shows up here as an item with an empty title.
        EXPECT_EQ(items.back().title.empty(), c.endsInSeparator);
        // Without export in the bar the menu must end with the insert file item, the last command
        // before it.
        EXPECT_EQ(items.back().command, c.withExport ? kExport : kInsertFile);
        CMacMenuBar::SetCurrentMenuBar(nullptr);
        m_bar->Destroy();
        m_bar = nullptr;
    }
}

}
