/*
 * Drives custom menu sets through a headless browse window and compares the native menu bar,
 * command routing, context menus, inspector and toolbar labels with the set in force. A test
 * changes a catalog, the window's mode or the installed set, calls MENU::Update, and then reads
 * the result back from NSApp's main menu or from the director. That order matters, because
 * installing a set leaves the rebuild of the bar to the update. Tests that choose a menu item send
 * its id through AppExecuteCommand and look at the layout the window ends on, or at the steps
 * recorded in gpScriptRuntime. The director, the current menu bar, GlobalNeeds and the script
 * runtime are globals, so a check sees whatever the steps before it left there.
 */
#include "ProgramShellFixture.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "app/Globals.h"
#include "app/MenuState.h"
#include "app/TNCustomMenuBar.h"
#include "app/TNCustomMenusDirector.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/PropBase.h"
#include "layoutmode/SelectionPropMgr.h"
#include "docwindow/DocWindowStatusModel.h"
#include "framework/CMacMenuBar.h"
#include "framework/XMenu.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSMenu.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tn::test::HeadlessApp;
using View = Vireo::DataEntryView;

// Reads the native bar rather than the director's own model, so a comparison covers what is really
// shown. The titles keep the order of the bar, so a test that compares the whole list checks the
// order of the menus as well.
std::vector<std::string> TopTitles()
{
    std::vector<std::string> titles;
    for (const auto& item : NSApp->mainMenu()->itemArray())
        titles.push_back(item->title());
    return titles;
}

bool HasTop(const std::string& title)
{
    const auto titles = TopTitles();
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

// The match is exact and the first one wins. Null means that no top-level menu has the title, so
// tests assert the result before they look inside.
NSMenu* TopMenu(const std::string& title)
{
    for (const auto& item : NSApp->mainMenu()->itemArray())
        if (item->title() == title)
            return item->submenu();
    return nullptr;
}

// The items of a menu as "title:command" and "-" for separators.
std::vector<std::string> Items(const NSMenu* menu)
{
    std::vector<std::string> items;
    // The separator test comes first, so a separator prints without a colon. An ordinary item
    // titled with a hyphen and a space prints its tag too, as in "- :53154", and the two cannot be
    // confused.
    for (const auto& item : menu->itemArray())
        items.push_back(item->isSeparatorItem() ? "-" : item->title() + ":" + std::to_string(item->tag()));
    return items;
}

TNCustomMenusDirector& Director() { return *TNCustomMenusDirector::GetDirector(); }

Vireo::TNFileUser& FileOf(TNDocWindow& window) { return window.GetFileUser(); }

// Returns 0 when no set has the name. DoInstallMenuSet takes 0 to mean that the window follows the
// file, so a misspelt name is not the same as an unknown key there.
uint32_t SetNamed(TNDocWindow& window, const char16_t* name)
{
    for (const auto& [key, set] : FileOf(window).GetMenuSetCatalog().MenuSets())
        if (set.name == Vireo::unistring(name))
            return key;
    return 0;
}

// Returns 0 for a missing layout, so comparing the result with the window's layout key also checks
// that the layout exists, as long as the window shows one.
uint32_t LayoutNamed(TNDocWindow& window, const char16_t* name)
{
    auto layout = FileOf(window).GetLayoutCatalog().FindLayoutByName(name);
    return layout ? layout->GetKey() : 0;
}

TEST(CustomMenusTest, ThePrimaryFileShowsItsPracticeMenusAndTheItemsRunTheirScripts)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        MENU::Update(nullptr, 0);
        const uint32_t practiceSet = SetNamed(window, u"Practice Menus");
        ASSERT_NE(practiceSet, 0u);
        // No set was installed by hand here: the window takes the one its file names.
        EXPECT_EQ(Director().GetCurrentMenuSetKey(), practiceSet);
        ASSERT_NE(Director().GetCustomMenuBar(), nullptr);
        EXPECT_EQ(Director().GetWindowOfCurrentMenuBar(), &window);
        EXPECT_EQ(CMacMenuBar::GetCurrentMenuBar(), Director().GetCustomMenuBar());
        EXPECT_EQ(TopTitles(), (std::vector<std::string> { "Tablinum Nova", "File", "Edit", "View", "Insert", "Format",
                                   "Records", "Table", "Practice", "Scripts", "Window", "Help" }));

        NSMenu* practice = TopMenu("Practice");
        ASSERT_NE(practice, nullptr);
        // Items that perform a script carry ids handed out by the bar, counting up from 53152 in
        // menu order. The separator uses none, so the item after it gets 53154 and not 53155.
        EXPECT_EQ(Items(practice), (std::vector<std::string> { "Patient List:53152", "New Appointment:53153", "-",
                                       "Export Appointments:53154" }));
        NSMenuItem* patientList = practice->itemAtIndex(0);
        EXPECT_EQ(patientList->keyEquivalent(), "L") << "with Shift the letter stays upper case";
        EXPECT_EQ(patientList->keyEquivalentModifierMask(), NSUInteger(NSEventModifierFlagShift | NSEventModifierFlagCommand));
        CMacMenu* own = Director().GetCustomMenuBar()->GetOnlyIfTopLevelMenu(TNCustomMenuBar::kFirstMenuID);
        ASSERT_NE(own, nullptr) << "the set's own menu takes the first custom menu id";
        EXPECT_EQ(own->GetTitle(), Vireo::unistring(u"Practice"));

        // The program's menus stand in: their commands are there, others not.
        for (unsigned int cmd : { 57602u, 50157u, 57634u, 53152u, 52152u })
            EXPECT_TRUE(MENU::DoesMenuItemExist(cmd)) << cmd;
        EXPECT_FALSE(MENU::DoesMenuItemExist(51221)) << "a layout-mode command";
        EXPECT_FALSE(MENU::DoesMenuExist(12)) << "no Requests menu in browse mode";
        EXPECT_TRUE(AppCommandEnabled(nullptr, 53152, Scripted::No));
        NSMenu* modes = ControlMgr::GetModePopupMenu(window);
        ASSERT_NE(modes, nullptr);
        EXPECT_EQ(modes->numberOfItems(), 3) << "the program's View menu brings every mode";

        // Practice > Patient List performs its script: the window goes to the layout.
        ASSERT_NE(gpScriptRuntime, nullptr);
        // The count is taken first because the runtime keeps the steps performed earlier. Exactly
        // one more step must appear, and the assertion on the size also guards the call to back()
        // that follows.
        const size_t before = gpScriptRuntime->GetPerformedSteps().size();
        EXPECT_TRUE(AppExecuteCommand(nullptr, 53152, Scripted::No, Confirm::Yes));
        ASSERT_EQ(gpScriptRuntime->GetPerformedSteps().size(), before + 1);
        EXPECT_EQ(gpScriptRuntime->GetPerformedSteps().back(), Vireo::ScriptRuntimeBase::kStepGoToLayout);
        EXPECT_EQ(window.GetLayoutKey(), LayoutNamed(window, u"Patient List"));
        EXPECT_TRUE(Director().Install_MenuBarAppearsStale(&window)) << "another layout rebuilds the bar";
        // Going to the layout leaves the old bar in place and merely makes it stale; this update
        // does the rebuild, after which the same question is answered with no.
        MENU::Update(nullptr, 0);
        EXPECT_FALSE(Director().Install_MenuBarAppearsStale(&window));
        EXPECT_TRUE(HasTop("Practice"));

        // An id the bar did not give does nothing.
        EXPECT_EQ(Director().GetCustomMenuBar()->MapCustomIDToRealID(53999), 53999u);
        uint32_t unknown = 53999;
        EXPECT_FALSE(Director().GetCustomMenuBar()->AppHandleCommand(&window, unknown));
    });
}

// An item's own step runs in place of the script the item names.
TEST(CustomMenusTest, AnItemsOwnStepRunsInPlaceOfItsScript)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        Vireo::TNCustomMenuCatalog& menus = FileOf(window).GetMenuCatalog();
        const Vireo::TNCustomMenu* found = nullptr;
        for (const auto& [key, menu] : menus.Menus())
            if (menu.title == Vireo::unistring(u"Practice"))
                found = &menu;
        ASSERT_NE(found, nullptr);
        // The catalog is walked through const references, so the test edits a copy and hands it
        // back with UpdateMenu. Changing the copy alone would leave the file's menu as it was.
        Vireo::TNCustomMenu practice = *found;
        ASSERT_FALSE(practice.items.empty());
        // The item must name a script for this test to mean anything: with no script there would
        // be nothing for the step to take precedence over.
        ASSERT_NE(practice.items[0].scriptKey, 0u) << "Patient List performs a script";
        // The step goes to Appointments, while the item's script goes to Patient List, so the
        // layout at the end tells which of the two ran.
        practice.items[0].step = Vireo::TNScriptStep(Vireo::ScriptRuntimeBase::kStepGoToLayout);
        practice.items[0].step.SetTextData(Vireo::TNScriptStep::kTarget, u"Appointments");
        // Catalog changes and installs return an error that counts as true when set, so
        // ASSERT_FALSE here means that the call succeeded.
        ASSERT_FALSE(menus.UpdateMenu(practice));
        ASSERT_FALSE(Director().DoInstallMenuSet(window, SetNamed(window, u"Practice Menus"), false));
        MENU::Update(nullptr, 0);
        ASSERT_NE(gpScriptRuntime, nullptr);
        // The edited item kept its place as the first one in the menu, so it still answers to the
        // first custom id.
        EXPECT_TRUE(AppExecuteCommand(nullptr, 53152, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window.GetLayoutKey(), LayoutNamed(window, u"Appointments"));
    });
}

TEST(CustomMenusTest, TheBarFollowsTheModeAndLayoutModeKeepsTheStandardBar)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        // One row per mode: whether a custom bar is expected, one title that must be on the bar
        // and one that must not.
        struct Case {
            int16_t mode;
            bool custom;
            const char* present;
            const char* absent;
        };
        // The rows build on each other, as each starts in the mode the row before it left. Layout
        // mode stands between two modes with a custom bar, so the bar has to go away and come back
        // without the set being installed again.
        for (Case c : { Case { View::kFindMode, true, "Requests", "Records" },
                 Case { View::kLayoutMode, false, "Layouts", "Practice" },
                 Case { View::kPreviewMode, true, "Records", "Requests" },
                 Case { View::kBrowseMode, true, "Practice", "Layouts" } }) {
            SCOPED_TRACE(c.mode);
            ASSERT_FALSE(window.SetUserMode(c.mode));
            MENU::Update(nullptr, 0);
            EXPECT_EQ(MENU::GetCurMenuMode(), c.mode);
            EXPECT_EQ(Director().GetCustomMenuBar() != nullptr, c.custom);
            EXPECT_EQ(HasTop("Practice"), c.custom);
            EXPECT_TRUE(HasTop(c.present));
            EXPECT_FALSE(HasTop(c.absent));
            EXPECT_EQ(GlobalNeeds & kNeedsViewMenuReinstall, 0) << "the reinstall bit is cleared";
        }
    });
}

TEST(CustomMenusTest, SwitchingTheSetChangesTheBarAndAnUnknownOrDeletedSetFallsBack)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        MENU::Update(nullptr, 0);
        const uint32_t practiceSet = SetNamed(window, u"Practice Menus");
        ASSERT_TRUE(HasTop("Practice"));

        EXPECT_EQ(Director().DoInstallMenuSet(window, 9999, false).Code(), 115);
        EXPECT_EQ(window.GetMenuSetKey(), practiceSet) << "nothing changes";

        ASSERT_FALSE(Director().DoInstallMenuSet(window, Vireo::KStandardMenuSet, false));
        // Installing raises this bit and leaves the bar for the next update, so the bar is read
        // after MENU::Update and not straight after the install.
        EXPECT_NE(GlobalNeeds & kNeedsMenuUpdate, 0);
        MENU::Update(nullptr, 0);
        EXPECT_EQ(Director().GetCurrentMenuSetKey(), Vireo::KStandardMenuSet);
        // Null is the normal answer while the standard set is in force, so code that uses the
        // custom bar has to test for it.
        EXPECT_EQ(Director().GetCustomMenuBar(), nullptr);
        EXPECT_FALSE(HasTop("Practice"));
        EXPECT_TRUE(HasTop("Records"));
        EXPECT_TRUE(MENU::DoesMenuItemExist(51221)) << "the standard set has every command";

        // 0 follows the file again; as the file's default, every window takes it.
        ASSERT_FALSE(Director().DoInstallMenuSet(window, 0, false));
        MENU::Update(nullptr, 0);
        EXPECT_TRUE(HasTop("Practice"));
        ASSERT_FALSE(Director().DoInstallMenuSet(window, Vireo::KStandardMenuSet, true));
        EXPECT_EQ(window.GetMenuSetKey(), Vireo::KStandardMenuSet);
        MENU::Update(nullptr, 0);
        EXPECT_FALSE(HasTop("Practice"));
        // The file's default was the standard set until here, so it is reset together with the
        // window's choice. Practice has to be on the bar again before the deletion below can show
        // anything.
        ASSERT_FALSE(Director().DoInstallMenuSet(window, 0, true));
        MENU::Update(nullptr, 0);
        ASSERT_TRUE(HasTop("Practice"));

        // The set is deleted while its bar shows: the standard bar comes back.
        ASSERT_TRUE(FileOf(window).GetMenuSetCatalog().DeleteMenuSet(practiceSet));
        // The set was removed directly in the catalog, so the director is told that its bar no
        // longer holds before the update rebuilds it.
        Director().InvalidateMenuBar();
        MENU::Update(nullptr, 0);
        EXPECT_EQ(Director().GetCustomMenuBar(), nullptr);
        EXPECT_FALSE(HasTop("Practice"));
        EXPECT_TRUE(HasTop("Records"));
        // A second update must leave the standard bar alone, although the set that was showing no
        // longer exists.
        MENU::Update(nullptr, 0);
        EXPECT_TRUE(HasTop("Records"));
    });
}

// The application menu's copy is for this platform only, and says so in
// its conditions once a custom bar shows.
TEST(CustomMenusTest, CopiesOfTheApplicationMenuTestThePlatform)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        MENU::Update(nullptr, 0);
        ASSERT_NE(Director().GetCustomMenuBar(), nullptr);
        Vireo::TNCustomMenu menu;
        TNCustomMenusDirector::CopyStandardMenu(menu, 1, FileOf(window).GetMenuCatalog());
        ASSERT_FALSE(menu.items.empty());
        EXPECT_EQ(menu.installCalc, Vireo::PlatformInstallCalculation(true, false));
        for (const Vireo::CustomMenuItem& item : menu.items) {
            // The mask keeps the two platform bits and drops the other flags. Comparing with kMac
            // then checks both at once: the Mac bit is set and the Windows bit is clear.
            EXPECT_EQ(item.flags & (Vireo::CustomMenuItem::kMac | Vireo::CustomMenuItem::kWindows),
                Vireo::CustomMenuItem::kMac);
            EXPECT_EQ(item.installCalc, Vireo::PlatformInstallCalculation(true, false));
            // The condition is evaluated on the window's record and must hold on this platform, or
            // the copied items would drop out of the bar they were copied for.
            EXPECT_TRUE(item.GetInstallResult(TNCustomMenusDirector::MenuRecordOf(&window)));
        }
    });
}

// The program's own bars have no menu-sets submenu; a bar that holds one
// (menu 167) gets the file's sets and the Manage Custom Menus item.
TEST(CustomMenusTest, TheMenuSetsSubmenuListsTheSetsAndInstallsTheChosenOne)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        ASSERT_FALSE(Director().DoInstallMenuSet(window, Vireo::KStandardMenuSet, false));
        MENU::Update(nullptr, 0);
        const uint32_t practiceSet = SetNamed(window, u"Practice Menus");
        uint32_t hyphenSet = 0;
        // The 0 in the new set is a placeholder for the key; the catalog assigns the real one and
        // writes it to the last argument.
        ASSERT_FALSE(FileOf(window).GetMenuSetCatalog().AddMenuSet({ 0, u"-", {}, {} }, &hyphenSet));

        Director().RebuildCustomMenusMenu(&window);
        EXPECT_FALSE(Director().NeedsCustomMenusMenuRebuild()) << "a bar without the submenu clears the flag";

        CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar();
        ASSERT_NE(bar, nullptr);
        XMenu* sets = XMenu::Create(167, u"Custom Menu Sets");
        ASSERT_NE(sets, nullptr);
        // The submenu has to be on the current bar before the rebuild, because the rebuild fills
        // the one it finds there.
        ASSERT_TRUE(bar->InstallMenu(sets, 0, nullptr));
        Director().RebuildCustomMenusMenu(&window);
        const auto items = Items(sets->GetNativeMenu());
        // One item for each set, then a separator and the Manage Custom Menus item. The last set
        // therefore stands at size minus 3: with three sets there are five items, and the last set
        // has index 2.
        ASSERT_EQ(items.size(), FileOf(window).GetMenuSetCatalog().MenuSets().size() + 2);
        // A set's item has the id 0x800A0000 plus its index. That is above the largest int32_t, so
        // the tag is a negative number and the expected text needs the same cast: index 2 gives
        // 0x800A0002, which prints as -2146828286.
        EXPECT_EQ(items[items.size() - 3], "- :" + std::to_string(int32_t(0x800A0000u + uint32_t(items.size() - 3))))
            << "a set named by a hyphen is no separator";
        EXPECT_EQ(items[items.size() - 2], "-");
        EXPECT_EQ(items.back(), "Manage Custom Menus\u2026:51222");

        // The standard set is the window's: no set item is marked.
        MENU::Update(nullptr, 0);
        // The bound leaves out the separator and the Manage item at the end. Of the sets, the
        // entry at index 0 is expected to carry the mark and the others none.
        for (int i = 0; i + 2 < int(items.size()); ++i) {
            EXPECT_TRUE(sets->GetNativeMenu()->itemAtIndex(i)->isEnabled()) << i;
            EXPECT_EQ(sets->GetNativeMenu()->itemAtIndex(i)->state(), i == 0 ? 1 : 0) << i;
        }

        // The submenu lists the sets in catalog order, so the position in this loop is also the
        // offset of the set's command id. A key that is not found would leave the index on the
        // separator.
        int practiceIndex = 0;
        for (const auto& [key, set] : FileOf(window).GetMenuSetCatalog().MenuSets()) {
            if (key == practiceSet)
                break;
            ++practiceIndex;
        }
        EXPECT_TRUE(Director().GetSplashScreenMenuSetIndicator().empty());
        // The id carries the index of the chosen set and no key, so it holds good as long as the
        // catalog has not changed since the submenu was built.
        EXPECT_TRUE(AppExecuteCommand(&window, 0x800A0000u + uint32_t(practiceIndex), Scripted::No, Confirm::No));
        EXPECT_EQ(window.GetMenuSetKey(), practiceSet);
        MENU::Update(nullptr, 0);
        EXPECT_TRUE(HasTop("Practice"));
        EXPECT_EQ(Director().GetSplashScreenMenuSetIndicator(), Vireo::unistring(u"Custom menu set installed"));
    });
}

// The flags decide whether the other arguments count: a title is used with kOwnTitle and a script
// with kOwnAction. An item without kOwnTitle shows the command's standard title.
Vireo::CustomMenuItem Item(uint32_t flags, const char16_t* title, uint32_t command = 0, uint32_t script = 0)
{
    Vireo::CustomMenuItem item;
    item.flags = flags;
    item.title = title;
    item.commandID = command;
    item.scriptKey = script;
    return item;
}

// A set of one menu: Copy, a separator, Paste under its own title, Close
// Window performing a script, items named "" and "-", a Windows-only item
// and the help command.
uint32_t AddEditSet(TNDocWindow& window)
{
    using I = Vireo::CustomMenuItem;
    Vireo::TNFileUser& file = FileOf(window);
    // The result is used without a test for null, so the file in the window must hold a script of
    // this name.
    const uint32_t script = file.GetScriptCatalog().FindScriptByName(u"New Appointment")->GetKey();
    const uint32_t both = I::kMac | I::kWindows;
    Vireo::TNCustomMenu menu;
    menu.name = menu.title = u"Editing";
    menu.items = { Item(both, u"", 57634), Item(both | I::kSeparator, u""),
        Item(both | I::kOwnTitle, u"Insert Clipboard", 57637),
        Item(both | I::kOwnTitle | I::kOwnAction, u"Close", 57602, script), Item(both | I::kOwnTitle, u""),
        Item(both | I::kOwnTitle, u"-"), Item(I::kWindows | I::kOwnTitle, u"Elsewhere"), Item(both, u"", 57670) };
    uint32_t menuKey = 0, setKey = 0;
    // EXPECT is used here because the ASSERT macros return without a value, which does not compile
    // in a function that returns a key.
    EXPECT_FALSE(file.GetMenuCatalog().AddMenu(menu, &menuKey));
    EXPECT_FALSE(file.GetMenuSetCatalog().AddMenuSet({ 0, u"Editing Only", { menuKey }, {} }, &setKey));
    return setKey;
}

// While text is edited, a custom menu set without the text-style command
// leaves the inspector nothing to change; with the standard set it may.
TEST(CustomMenusTest, ASetWithoutTheTextStyleCommandLocksTheInspectorWhileTextIsEdited)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kLastName = 4;
        // The locking applies while text is edited, so the test first enters a field; the
        // assertion below confirms that this worked.
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kLastName));
        SelectionPropMgr& props = window.GetSelectionPropMgr();
        ASSERT_TRUE(props.IsEditingText());
        ASSERT_FALSE(Director().DoInstallMenuSet(window, Vireo::KStandardMenuSet, false));
        MENU::Update(nullptr, 0);
        // The analysis works out which properties apply. It is repeated after each install and
        // update, so that the flags read below belong to the new set and not to the one before.
        props.AnalyzeSelection(true);
        EXPECT_TRUE(props.GetPropGroup().GetApplicable(PropBase::kTextFont)) << "the standard set";
        // The argument is evaluated first, so the set is already in the file's catalog when the
        // install looks up its key.
        ASSERT_FALSE(Director().DoInstallMenuSet(window, AddEditSet(window), false));
        MENU::Update(nullptr, 0);
        props.AnalyzeSelection(true);
        EXPECT_FALSE(props.GetPropGroup().GetApplicable(PropBase::kTextFont));
        EXPECT_FALSE(props.GetPropGroup().GetApplicable(PropBase::kTextSize));
        ASSERT_FALSE(Director().DoInstallMenuSet(window, Vireo::KStandardMenuSet, false));
        MENU::Update(nullptr, 0);
        props.AnalyzeSelection(true);
        EXPECT_TRUE(props.GetPropGroup().GetApplicable(PropBase::kTextFont)) << "unlocked again";
    });
}

TEST(CustomMenusTest, ItemsAndContextMenusFollowTheSet)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        ASSERT_FALSE(Director().DoInstallMenuSet(window, AddEditSet(window), false));
        MENU::Update(nullptr, 0);
        EXPECT_EQ(TopTitles(), (std::vector<std::string> { "Tablinum Nova", "Editing", "Help" }))
            << "the application's own menus stay";
        TNCustomMenuBar* bar = Director().GetCustomMenuBar();
        ASSERT_NE(bar, nullptr);
        // Close has its own action, so it gets the first custom id, 53152, in place of 57602. The
        // two items without a command take the next ids, and their titles "" and "-" show as " "
        // and "- ". Insert Clipboard changes nothing but the title and keeps 57637. The
        // Windows-only item uses up no id.
        EXPECT_EQ(Items(TopMenu("Editing")), (std::vector<std::string> { "Copy:57634", "-", "Insert Clipboard:57637",
                                                  "Close:53152", " :53153", "- :53154" }))
            << "Windows-only items and the help command stay out";

        // Close Window is performed by the item's own action.
        bool customised = false;
        // The question is asked with the program's command, although the native item carries
        // 53152. The flag starts as false, so the check after this shows that the call set it.
        EXPECT_TRUE(bar->IsCommandPresentInMenuBar(57602, nullptr, &customised));
        EXPECT_TRUE(customised);
        EXPECT_EQ(bar->MapRealIDToCustomID(57602), 53152u);
        EXPECT_EQ(bar->MapCustomIDToRealID(53152), 57602u);
        // Copy has no action of its own, so it maps to itself.
        EXPECT_EQ(bar->MapRealIDToCustomID(57634), 57634u);
        EXPECT_FALSE(MENU::DoesMenuItemExist(57635)) << "Cut is not in the set";
        EXPECT_TRUE(MENU::DoesMenuItemExist(49245)) << "it comes with Paste";

        // Context menus keep the set's commands under its titles and ids.
        XMenu* menu = XMenu::Create(39, u"x");
        ASSERT_NE(menu, nullptr);
        MENU::AppendCutCopyPaste(*menu);
        EXPECT_TRUE(MENU::AppendContextMenuItem(*menu, 57602));
        // Cut drops out because the set lacks it. The close command goes in with its custom id, so
        // choosing it from the context menu runs the script as well.
        EXPECT_EQ(Items(menu->GetNativeMenu()),
            (std::vector<std::string> { "Copy:57634", "Insert Clipboard:57637", "Close:53152" }));
        menu->Destroy();

        XMenu* sub = XMenu::Create(216, u"Sub");
        ASSERT_NE(sub, nullptr);
        // Cut and Undo are not in the set, which leaves separators at the start, in a row and at
        // the end. These must go too: the nine entries shrink to Copy, one separator and Insert
        // Clipboard.
        for (auto [title, cmd] : { std::pair { u"-", 0u }, std::pair { u"Cut", 57635u }, std::pair { u"-", 0u },
                 std::pair { u"Copy", 57634u }, std::pair { u"-", 0u }, std::pair { u"-", 0u },
                 std::pair { u"Paste", 57637u }, std::pair { u"-", 0u }, std::pair { u"Undo", 57643u } })
            sub->InsertCommand(title, cmd, short(sub->GetItemCount()));
        XMenu* target = XMenu::Create(39, u"y");
        ASSERT_TRUE(MENU::AppendMenuToMenu(*target, sub, true, -1));
        EXPECT_EQ(Items(target->GetNativeMenu()->itemAtIndex(0)->submenu()),
            (std::vector<std::string> { "Copy:57634", "-", "Insert Clipboard:57637" }));
        XMenu* dropped = XMenu::Create(217, u"Gone");
        dropped->InsertCommand(u"Cut", 57635, 0);
        EXPECT_FALSE(MENU::AppendMenuToMenu(*target, dropped, true, -1)) << "nothing of it is in the set";
        target->Destroy();

        uint32_t cmd = 57637;
        Vireo::unistring name;
        // This call and the one after it pass the same menu and position, so the differing answers
        // come from the command alone: Paste is in the set and Cut is not.
        EXPECT_TRUE(MENU::GetMenuCommandName(329, 1, cmd, true, name, 0));
        EXPECT_EQ(name, Vireo::unistring(u"Insert Clipboard"));
        cmd = 57635;
        EXPECT_FALSE(MENU::GetMenuCommandName(329, 1, cmd, true, name, 0));

        // Choosing the customised item runs its script instead of closing.
        const size_t windows = window.GetSession().GetWindowCount();
        EXPECT_TRUE(AppExecuteCommand(nullptr, 53152, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window.GetSession().GetWindowCount(), windows);
        EXPECT_EQ(window.GetLayoutKey(), LayoutNamed(window, u"Appointments"));

        // So does the window's close box; a command the set keeps as it is
        // runs as usual.
        ASSERT_FALSE(window.GotoLayout(LayoutNamed(window, u"Patient Form")));
        EXPECT_TRUE(ControlMgr::CustomizedActionPerformedInstead(window, 57602));
        EXPECT_EQ(window.GetSession().GetWindowCount(), windows);
        EXPECT_EQ(window.GetLayoutKey(), LayoutNamed(window, u"Appointments"));
        // False tells the caller that nothing was performed in its place and that it has to carry
        // out the command itself.
        EXPECT_FALSE(ControlMgr::CustomizedActionPerformedInstead(window, 57634));

        // The mode pop-up offers only the modes the set can switch to.
        NSMenu* modes = ControlMgr::GetModePopupMenu(window);
        ASSERT_NE(modes, nullptr);
        EXPECT_EQ(modes->numberOfItems(), 1) << "the set has no mode commands: only the window's own mode";

        // The toolbar takes the set's own titles; the standard ones stay.
        DocWindowStatusModel& status = *window.GetStatusModel();
        EXPECT_EQ(status.GetMenuState(), DocWindowStatusModel::kCustomMenuSet);
        EXPECT_EQ(status.GetCommandLabel(57637), Vireo::unistring(u"Insert Clipboard")) << "its own title";
        uint32_t copy = 57634;
        Vireo::unistring text;
        EXPECT_FALSE(bar->GetCustomCommandString(copy, text, false, true)) << "Copy keeps its standard title";
        // The lookup for the customised item uses the id the bar gave it, not 57602.
        uint32_t close = 53152;
        EXPECT_TRUE(bar->GetCustomCommandString(close, text, false, true));
        EXPECT_EQ(text, Vireo::unistring(u"Close"));

        // A window behind the top one answers from its own set, disabled.
        const Vireo::TNCustomMenuSet* set = FileOf(window).GetMenuSetCatalog().GetMenuSet(window.GetMenuSetKey());
        ASSERT_NE(set, nullptr);
        struct Case {
            uint32_t cmd;
            bool present, customised;
        };
        // The last row uses an id that the built bar gives to Close. The definition of the set
        // knows nothing of such ids, so it is not found here.
        for (Case c : { Case { 57602, true, true }, Case { 57634, true, false }, Case { 57635, false, false },
                 Case { 53152, false, false } }) {
            // The value starts as true, so finding it false shows that the call wrote it.
            bool enabled = true, own = false;
            EXPECT_EQ(TNCustomMenusDirector::IsCommandPresentInMenuBar(*set, c.cmd, &window, &enabled, &own), c.present)
                << c.cmd;
            if (c.present) {
                EXPECT_EQ(own, c.customised) << c.cmd;
                EXPECT_FALSE(enabled) << c.cmd;
            }
        }
    });
}

// The bar evaluates titles and conditions on the window's record: a menu
// or an item whose condition is false or fails stays out.
TEST(CustomMenusTest, TitlesAndConditionsAreEvaluatedOnTheWindowsRecord)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        using I = Vireo::CustomMenuItem;
        Vireo::TNFileUser& file = FileOf(window);
        const uint32_t own = I::kMac | I::kWindows | I::kOwnTitle;
        Vireo::TNCustomMenu desk;
        desk.name = desk.title = u"Desk";
        // The calculation wins over the fixed title: the bar shows "Record " and the record's id,
        // and "Desk" does not appear.
        desk.titleCalc = u"\"Record \" & Get ( RecordID )";
        desk.items = { Item(own, u"Shown", 57634), Item(own, u"Hidden", 57635), Item(own, u"Broken", 57637),
            Item(own, u"Close", 57602) };
        desk.items[1].installCalc = u"Get ( AccountName ) = \"nobody\"";
        // This text cannot be evaluated. The item is left out just as if its condition were false,
        // and the items around it are not affected.
        desk.items[2].installCalc = u"bad (";
        // The calculated name replaces the item's own title in the same way: "Close " joined with
        // 1 + 1 gives "Close 2".
        desk.items[3].nameCalc = u"\"Close \" & ( 1 + 1 )";
        Vireo::TNCustomMenu gone;
        gone.name = gone.title = u"Gone";
        // A false condition on the menu removes it as a whole, even though its one item has no
        // condition.
        gone.installCalc = u"1 = 0";
        gone.items = { Item(own, u"Copy", 57634) };
        uint32_t deskKey = 0, goneKey = 0, setKey = 0;
        ASSERT_FALSE(file.GetMenuCatalog().AddMenu(desk, &deskKey));
        ASSERT_FALSE(file.GetMenuCatalog().AddMenu(gone, &goneKey));
        ASSERT_FALSE(file.GetMenuSetCatalog().AddMenuSet({ 0, u"Desk Only", { deskKey, goneKey }, {} }, &setKey));
        ASSERT_FALSE(Director().DoInstallMenuSet(window, setKey, false));
        MENU::Update(nullptr, 0);
        // The expected title is built from the window's current record, so the test does not
        // depend on a particular record id.
        const std::string title = "Record " + std::to_string(window.GetCurrentRecordID());
        EXPECT_EQ(TopTitles(), (std::vector<std::string> { "Tablinum Nova", title, "Help" }));
        NSMenu* shown = TopMenu(title);
        ASSERT_NE(shown, nullptr);
        // Close 2 keeps 57602 because a name of its own does not make an action of its own;
        // compare Close in the Editing menu, which performs a script and gets a custom id.
        EXPECT_EQ(Items(shown), (std::vector<std::string> { "Shown:57634", "Close 2:57602" }));
        EXPECT_EQ(TNCustomMenusDirector::GetMenuTitle(desk), Vireo::unistring::FromUTF8(title))
            << "the editors show the title the bar shows";
    });
}

}
