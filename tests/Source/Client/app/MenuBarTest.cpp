/*
 * Compares the menu bar, the Window menu and the context menu helpers with what each window, mode
 * and command should give. Most tests run a body inside WithBrowseWindow, change the window's
 * mode, kind or focus, and call MENU::Update before they read the bar, which does not follow by
 * itself within the body. Whole bars are written out as text and compared with golden files,
 * single items are looked up by command. The window lists are refreshed separately and at a
 * limited rate, so those tests move the clock on first.
 */
#include "ProgramShellFixture.h"

#include "app/CTNMainFrame.h"
#include "app/Globals.h"
#include "app/MenuState.h"
#include "app/ShellTrace.h"
#include "app/WindowMenu.h"
#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "cocoa/TNXPrivateDataAdditions.h"
#include "framework/CMacMenuBar.h"
#include "framework/XIndexedCmd.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/TNDocWindowCocoa.h"
#include "layoutmode/TNInspectorWindowController.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSWindow.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using tn::test::HeadlessApp;
using View = Vireo::DataEntryView;

constexpr NSInteger kFontMenu = 18;

// Writes a line per item, indented two spaces per level: the command, the title, then marks for
// what differs from a plain enabled item. A disabled Copy one level down begins "  57634 Copy
// [off]". The golden files hold exactly this format, so a change here means writing them again.
void DumpMenu(const NSMenu* menu, int depth, std::ostringstream& out)
{
    for (const auto& item : menu->itemArray()) {
        out << std::string(size_t(depth) * 2, ' ');
        if (item->isSeparatorItem()) {
            out << "-\n";
            continue;
        }
        out << item->tag() << ' ' << item->title();
        if (!item->isEnabled())
            out << " [off]";
        if (item->state())
            out << " [state " << item->state() << ']';
        if (!item->keyEquivalent().empty())
            out << " [key " << item->keyEquivalent() << " mask " << item->keyEquivalentModifierMask() << ']';
        out << '\n';
        // The font menu lists the fonts this machine has.
        if (item->hasSubmenu() && item->tag() != kFontMenu)
            DumpMenu(item->submenu(), depth + 1, out);
    }
}

std::string DumpMainMenu()
{
    std::ostringstream out;
    // The mode and kind head the text, so two bars with equal items still differ when their mode
    // does.
    out << "menu mode " << MENU::GetCurMenuMode() << ", kind " << MENU::gCurMenuKind << '\n';
    DumpMenu(NSApp->mainMenu(), 0, out);
    return out.str();
}

// Compares with the golden text, or writes it when TN_UPDATE_GOLDEN=1.
void ExpectGolden(const std::string& name, const std::string& text)
{
    const char* dir = std::getenv("TN_GOLDEN_DIR");
    // The directory is needed for writing as well as comparing. A failed ASSERT leaves just this
    // function, and the calling test goes on.
    ASSERT_NE(dir, nullptr);
    const std::filesystem::path path = std::filesystem::path(dir) / (name + ".txt");
    const char* update = std::getenv("TN_UPDATE_GOLDEN");
    // Any value other than "1" compares as usual. An updating run checks nothing, so its golden
    // files have to be read before they are kept.
    if (update && std::string(update) == "1") {
        std::ofstream(path) << text;
        return;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text, golden.str()) << path;
}

std::vector<std::string> TopTitles()
{
    std::vector<std::string> titles;
    for (const auto& item : NSApp->mainMenu()->itemArray())
        titles.push_back(item->title());
    return titles;
}

// Asks for the command as a user's and not a script's, with no window named.
bool UserMay(unsigned int id) { return AppCommandEnabled(nullptr, id, Scripted::No); }

// The titles that a menu of the bar shows more than once.
std::vector<std::string> RepeatedTitles()
{
    // The set starts empty for each top menu, so the same title under two menus is no repeat,
    // while three equal titles in one menu are reported twice. Submenus are not searched.
    std::vector<std::string> repeated;
    for (const auto& top : NSApp->mainMenu()->itemArray()) {
        std::set<std::string> seen;
        if (!top->submenu())
            continue;
        for (const auto& item : top->submenu()->itemArray())
            if (!item->isSeparatorItem() && !seen.insert(item->title()).second)
                repeated.push_back(top->title() + " > " + item->title());
    }
    return repeated;
}

// The enabled items whose command only records that it was asked: they
// would look usable and do nothing.
void EnabledWithoutAction(const NSMenu* menu, std::vector<std::string>& found)
{
    for (const auto& item : menu->itemArray()) {
        if (item->isSeparatorItem())
            continue;
        // An item that opens a submenu is judged by its own command too, before its submenu is
        // searched.
        if (item->isEnabled() && std::string(AppCommandHandlerName(unsigned(item->tag()))) == "NoAction")
            found.push_back(item->title());
        if (item->hasSubmenu() && item->tag() != kFontMenu)
            EnabledWithoutAction(item->submenu(), found);
    }
}

bool HasTop(const std::string& title)
{
    const auto titles = TopTitles();
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

TEST(MenuBarTest, TheBarFollowsTheWindowsModeAsGoldenTrees)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        struct Case {
            int16_t mode;
            const char* golden;
            const char* ownMenu; // a menu only this mode's bar has
        };
        // Browse and Preview are both checked for "Records", so those two bars are told apart by
        // their mode and their golden text.
        for (Case c : { Case { View::kBrowseMode, "menubar-browse", "Records" },
                 Case { View::kFindMode, "menubar-find", "Requests" },
                 Case { View::kLayoutMode, "menubar-layout", "Layouts" },
                 Case { View::kPreviewMode, "menubar-preview", "Records" } }) {
            SCOPED_TRACE(c.golden);
            // SetUserMode returns an error that tests false on success.
            ASSERT_FALSE(window.SetUserMode(c.mode));
            // The mode's toolbar, as the idle pass brings it.
            window.UpdateStatusAreaAsNeeded();
            MENU::Update(nullptr, 0);
            EXPECT_EQ(MENU::GetCurMenuMode(), c.mode);
            EXPECT_EQ(MENU::gCurMenuKind, 3);
            EXPECT_TRUE(HasTop(c.ownMenu));
            // The update has met the request for it, so the idle pass finds nothing left to do.
            EXPECT_EQ(GlobalNeeds & kNeedsMenuUpdate, 0);
            ExpectGolden(c.golden, DumpMainMenu());
            // Comparing with an empty list, rather than testing for emptiness, makes a failure
            // print the titles at fault.
            EXPECT_EQ(RepeatedTitles(), std::vector<std::string> {});
            std::vector<std::string> idle;
            EnabledWithoutAction(NSApp->mainMenu(), idle);
            EXPECT_EQ(idle, std::vector<std::string> {});
        }
        // Going back to Browse has to take the Layouts menu away again, not just add to the bar.
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
        MENU::Update(nullptr, 0);
        EXPECT_FALSE(HasTop("Layouts"));
    });
}

TEST(MenuBarTest, OtherWindowKindsTakeTheirOwnKindAndBar)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        // The standard menus: a file's dialog would show the file's custom set.
        window.SetMenuSetKey(Vireo::KStandardMenuSet);
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        MENU::Update(nullptr, 0);
        // The Layout bar must be up first, or the missing Layouts menu below would not show that
        // the dialog changed the bar.
        ASSERT_EQ(MENU::GetCurMenuMode(), View::kLayoutMode);

        // A file's modeless dialog in front: the minimum bar.
        auto dialog = NSMake<NSWindow>(CGRectMake(0, 0, 200, 100));
        tnxSetWindowKind(dialog.get(), 20013);
        dialog->makeKeyAndOrderFront();
        ASSERT_EQ(NSApp->keyWindow(), dialog.get());
        MENU::Update(nullptr, 0);
        EXPECT_EQ(MENU::gCurMenuKind, 5);
        EXPECT_EQ(MENU::GetCurMenuMode(), 6);
        EXPECT_FALSE(HasTop("Records"));
        EXPECT_FALSE(HasTop("Layouts"));

        // An auxiliary window keeps the bar that is up.
        tnxSetWindowKind(dialog.get(), 20014);
        MENU::Update(nullptr, 0);
        EXPECT_EQ(MENU::gCurMenuKind, 6);
        EXPECT_EQ(MENU::GetCurMenuMode(), 5);

        // A window in printing mode keeps the mode that is installed.
        dialog->close();
        // The document window has to be key again after the dialog has closed, because the updates
        // go by the window in front.
        window.GetWindowController()->GetTNDocWindowCocoa()->makeKeyWindow();
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
        MENU::Update(&window, 0);
        EXPECT_EQ(MENU::GetCurMenuMode(), View::kBrowseMode);
        EXPECT_EQ(MENU::gCurMenuKind, 3);
    });
}

// The state of an item of the bar by its command, null when the bar has none.
const NSMenuItem* BarItem(const NSMenu* menu, NSInteger tag)
{
    // Searches depth first and returns the first match. An item is tested before its submenu, so
    // an item that opens a submenu can be found by its own command.
    for (const auto& item : menu->itemArray()) {
        if (item->tag() == tag)
            return item.get();
        if (item->hasSubmenu())
            if (const NSMenuItem* found = BarItem(item->submenu(), tag))
                return found;
    }
    return nullptr;
}

// A window that takes the keyboard but never becomes main and has no kind
// of its own (the inspector's) leaves the menus to the document window
// under it; one that may become main, one of a kind of its own and a modal
// one keep theirs.
TEST(MenuBarTest, AKeyPanelThatNeverBecomesMainLeavesTheMenusToTheDocumentWindow)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        // The command of the menu item, not the window mode of the same name, which is written
        // View::kBrowseMode here.
        constexpr NSInteger kBrowseMode = 49155;
        window.SetMenuSetKey(Vireo::KStandardMenuSet);
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        NSWindow* document = window.GetWindowController()->GetTNDocWindowCocoa();
        document->makeKeyAndOrderFront();
        MENU::Update(nullptr, 0);
        ASSERT_EQ(MENU::gCurMenuKind, 3);

        enum class Front { Key, KeyAndMain, Modal };
        // A kind of 0 leaves the new window's kind unset. The first two rows expect the document's
        // kind 3, and each of the others changes one thing that makes the front window count for
        // itself: a kind of its own, a plain window instead of the panel, or a modal run.
        const struct {
            const char* name;
            bool panel;
            int16_t kind;
            Front front;
            int menuKind;
            int menuMode;
        } cases[] = {
            { "the inspector's panel, key", true, 0, Front::Key, 3, View::kLayoutMode },
            { "the panel made main as well", true, 0, Front::KeyAndMain, 3, View::kLayoutMode },
            { "a panel of a modeless dialog's kind", true, 20013, Front::Key, 5, 6 },
            { "a window that may become main", false, 0, Front::Key, 1, View::kLayoutMode },
            { "the panel run modally", true, 0, Front::Modal, 4, View::kLayoutMode },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Both branches must give the same type, so the panel's reference is converted to one
            // for its base class.
            NSRef<NSWindow> front = c.panel ? NSRef<NSWindow>(NSMake<TNInspectorPanel>()) : NSMake<NSWindow>();
            front->setFrame(CGRectMake(0, 0, 200, 100));
            if (c.kind)
                tnxSetWindowKind(front.get(), c.kind);
            NSModalSession session = nullptr;
            // The session begins before the window is made key, so the update below already finds
            // it modal.
            if (c.front == Front::Modal)
                session = NSApp->beginModalSessionForWindow(front.get());
            front->makeKeyAndOrderFront();
            // The panel is asked to become main, and the expected kind 3 shows that the menus stay
            // with the document window all the same.
            if (c.front == Front::KeyAndMain)
                front->makeMainWindow();
            ASSERT_EQ(NSApp->keyWindow(), front.get());
            MENU::Update(nullptr, 0);
            EXPECT_EQ(MENU::gCurMenuKind, c.menuKind);
            EXPECT_EQ(MENU::GetCurMenuMode(), c.menuMode);
            // With the menus left to the document window, its commands must work as well: Browse
            // Mode is enabled although the panel has the keyboard.
            if (c.menuKind == 3) {
                const NSMenuItem* browse = BarItem(NSApp->mainMenu(), kBrowseMode);
                ASSERT_NE(browse, nullptr);
                EXPECT_TRUE(browse->isEnabled()) << "Browse Mode";
                EXPECT_TRUE(HasTop("Layouts"));
            }
            // Ends the modal session before its window closes, so the next case does not start
            // under it.
            if (session)
                NSApp->endModalSession(session);
            front->close();
            // Puts the document window back in front and updates, so every case starts from kind 3
            // and no case depends on the one before.
            document->makeKeyAndOrderFront();
            MENU::Update(nullptr, 0);
            ASSERT_EQ(MENU::gCurMenuKind, 3);
        }
    });
}

TEST(MenuBarTest, AnUpdateAskedForDuringAnUpdateRunsAtTheNextIdlePass)
{
    // The sink outlives the body: the idle passes run after it returns.
    int runs = 0;
    WithBrowseWindow(0.6, [&runs](HeadlessApp& headless, TNDocWindow&) {
        SHELL_SetTraceSink([&](std::string_view step) {
            if (step != "MENU::Update")
                return;
            // Only the first run asks for another. If each run did, the idle pass would leave a
            // new request every time and the count would not settle at 2.
            if (++runs == 1)
                MENU::Update(nullptr, 0);
        });
        // Cleared beforehand, so that the bit found set after the update can only come from the
        // nested call.
        GlobalNeeds &= uint8_t(~kNeedsMenuUpdate);
        MENU::Update(nullptr, 0);
        EXPECT_EQ(runs, 1) << "the nested update does not run inside the first";
        EXPECT_NE(GlobalNeeds & kNeedsMenuUpdate, 0) << "it is left for the idle pass";
        // Late enough for an idle pass to have run after the body returned, and before the run of
        // 0.6 ends.
        headless.at(0.4, [&] {
            EXPECT_EQ(runs, 2) << "the idle pass ran it once";
            EXPECT_EQ(GlobalNeeds & kNeedsMenuUpdate, 0);
            SHELL_SetTraceSink(nullptr);
        });
    });
    // Removed here too, in case the callback above did not run: the sink refers to runs, which
    // ends with this test.
    SHELL_SetTraceSink(nullptr);
}

TEST(MenuBarTest, ThePointSizesAreReadFromTheSizeMenu)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow&) {
        struct Case {
            unsigned int command;
            int index;
            int16_t size;
        };
        // Indexes count from 1. Command 49195 follows directly on the one for 72 points yet is no
        // size, and neither is 57634, which is Copy, so both give -1.
        for (Case c : { Case { 49184, 1, 9 }, Case { 49225, 5, 16 }, Case { 49226, 7, 20 }, Case { 49194, 13, 72 },
                 Case { 49195, -1, 0 }, Case { 57634, -1, 0 } }) {
            SCOPED_TRACE(c.command);
            EXPECT_EQ(CmdToPtSizeIndex(c.command), c.index);
            if (c.index > 0) {
                EXPECT_EQ(MENU::GetPointSize(c.index), c.size);
            }
        }
        // 0 and 14 lie just outside the sizes 1 to 13 and give 0 instead of a size.
        EXPECT_EQ(MENU::GetPointSize(0), 0);
        EXPECT_EQ(MENU::GetPointSize(14), 0);
    });
}

// The items of a menu as "title:command" and "-" for separators.
std::vector<std::string> Items(const XMenu& menu)
{
    std::vector<std::string> items;
    for (const auto& item : menu.GetNativeMenu()->itemArray())
        items.push_back(item->isSeparatorItem() ? "-" : item->title() + ":" + std::to_string(item->tag()));
    return items;
}

TEST(MenuBarTest, ContextMenuHelpersTakeTheBarsItemsAndKeepSeparatorsBetweenItems)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow&) {
        MENU::Update(nullptr, 0);
        // The test destroys this menu itself further down.
        XMenu* menu = XMenu::Create(39, u"x");
        ASSERT_NE(menu, nullptr);
        MENU::AppendSeparator(*menu);
        EXPECT_EQ(menu->GetItemCount(), 0) << "no separator starts a menu";
        MENU::AppendCutCopyPaste(*menu);
        // Two separators in a row must come out as one. The one added after "Mine" would end the
        // menu, as the empty submenu is refused, and is gone from the final list.
        MENU::AppendSeparator(*menu);
        MENU::AppendSeparator(*menu);
        EXPECT_FALSE(MENU::AppendContextMenuItem(*menu, 52000)) << "a command the bar lacks";
        const Vireo::unistring own = u"Mine";
        // The given title replaces the one the bar has for this command, while the command stays.
        EXPECT_TRUE(MENU::AppendContextMenuItem(*menu, 50157, &own));
        MENU::AppendSeparator(*menu);
        EXPECT_FALSE(MENU::AppendMenuToMenu(*menu, XMenu::Create(216, u"Empty"), false, -1)) << "an empty submenu";
        MENU::RemoveExtraSeparators(*menu);
        EXPECT_EQ(Items(*menu),
            (std::vector<std::string> { "Cut:57635", "Copy:57634", "Paste:57637", "-", "Mine:50157" }));
        menu->Destroy();

        struct URLCase {
            size_t length;
            bool shown;
        };
        // 244 characters is the longest address still shown whole; one more and the title no
        // longer contains it.
        for (URLCase c : { URLCase { 244, true }, URLCase { 245, false } }) {
            XMenu* urlMenu = XMenu::Create(39, u"x");
            const std::string url = "http://e.org/" + std::string(c.length - 13, 'a');
            MENU::AppendMenuURL(*urlMenu, false, Vireo::unistring::FromUTF8(url));
            ASSERT_EQ(urlMenu->GetItemCount(), 1);
            NSMenuItem* item = urlMenu->GetNativeMenu()->itemAtIndex(0);
            EXPECT_EQ(item->title().find(url) != std::string::npos, c.shown) << c.length;
            EXPECT_EQ(item->tag(), 49170);
            EXPECT_FALSE(item->isEnabled());
            urlMenu->Destroy();
        }

        struct StripCase {
            const char16_t* in;
            bool cleanup, cutAtTab;
            const char16_t* out;
        };
        // The two flags work independently: cleanup takes out the ampersand, cutAtTab drops the
        // tab and what follows. With cutAtTab off, "&Open\tO" keeps its tab and becomes "Open\tO".
        for (StripCase c : { StripCase { u"&Open\tO", true, true, u"Open" }, StripCase { u"&Open\tO", false, true, u"&Open" },
                 StripCase { u"&Open\tO", true, false, u"Open\tO" } }) {
            Vireo::unistring text = c.in;
            MENU::StripTabAmpersand(text, c.cleanup, c.cutAtTab);
            EXPECT_EQ(text, Vireo::unistring(c.out));
        }
    });
}

}

namespace {

// An item's command is its group plus its place in the list, so the group value itself is the
// first entry.
constexpr unsigned int kWindowsGroup = 0x80270000, kHiddenGroup = 0x80080000;

// The titles of a group's items in a menu of the current bar.
std::vector<std::string> GroupTitles(short menuID, unsigned int group)
{
    std::vector<std::string> titles;
    CMacMenu* menu = CMacMenuBar::GetCurrentMenuBar()->GetMenuByID(menuID);
    // A menu that the bar lacks gives the same empty list as a group without items. Tests that
    // need the menu check for a count above 0.
    if (!menu)
        return titles;
    // The same index is used for the command and for the native item, which relies on both menus
    // keeping their items in step.
    for (int i = 0; i < menu->GetItemCount(); ++i)
        if (XIndexedCmd_GroupID(menu->GetCommand(i)) == group)
            titles.push_back(menu->GetNativeMenu()->itemAtIndex(i)->title());
    return titles;
}

// The lists refresh at most every 100 ms of the application's clock: moves
// it on and refreshes.
void RefreshWindowMenu(HeadlessApp& app)
{
    // 0.11 seconds is just over the limit of 100 ms, so the refresh is not skipped and must return
    // true.
    app.clock().advance(0.11);
    EXPECT_TRUE(UpdateWindowMenuGlobals());
}

TEST(WindowMenuTest, TheMenuListsWindowsAndTheSubmenuHiddenOnesWhichComeBack)
{
    WithBrowseWindow(0.3, [](HeadlessApp& app, TNDocWindow& window) {
        MENU::Update(nullptr, 0);
        RefreshWindowMenu(app);
        EXPECT_FALSE(UpdateWindowMenuGlobals()) << "a second refresh within 100 ms does nothing";
        ASSERT_EQ(GroupTitles(9, kWindowsGroup).size(), 1u);
        EXPECT_TRUE(UserMay(57648));
        EXPECT_TRUE(UserMay(50269));
        EXPECT_TRUE(UserMay(kWindowsGroup));

        EXPECT_TRUE(AppExecuteCommand(nullptr, 57648, Scripted::No, Confirm::Yes)) << "a new window on the file";
        // The lists do not follow a command by themselves. Each change is read after a fresh
        // refresh.
        RefreshWindowMenu(app);
        EXPECT_EQ(GroupTitles(9, kWindowsGroup).size(), 2u);

        // The front window hides: it moves to the submenu and comes back from there.
        TNDocWindow* front = dynamic_cast<TNDocWindow*>(CTNNovaApp::TopDocumentWindow(false, true));
        ASSERT_NE(front, nullptr);
        EXPECT_TRUE(AppExecuteCommand(nullptr, 50269, Scripted::No, Confirm::Yes));
        EXPECT_FALSE(front->IsVisible());
        RefreshWindowMenu(app);
        EXPECT_EQ(GroupTitles(9, kWindowsGroup).size(), 1u);
        ASSERT_EQ(GroupTitles(38, kHiddenGroup).size(), 1u);
        // The first entry of the hidden list, which is the window hidden above, as the list has
        // one entry.
        EXPECT_TRUE(AppExecuteCommand(nullptr, kHiddenGroup, Scripted::No, Confirm::Yes));
        EXPECT_TRUE(front->IsVisible());
        RefreshWindowMenu(app);
        EXPECT_TRUE(GroupTitles(38, kHiddenGroup).empty());
        EXPECT_EQ(GroupTitles(9, kWindowsGroup).size(), 2u);

        // An index past the lists does nothing.
        AppHandleCommand(nullptr, kHiddenGroup + 7, Confirm::Yes);
        AppHandleCommand(nullptr, kWindowsGroup + 7, Confirm::Yes);
        // Neither command opened, closed or hid a window: the two from before are still there.
        EXPECT_EQ(window.GetSession().GetWindowCount(), 2u);
        EXPECT_TRUE(window.IsVisible());
    });
}

}

namespace {

TEST(WindowMenuTest, AFileWithoutWindowsIsListedAndReopensUnlessClosedSince)
{
    WithBrowseWindow(0.3, [](HeadlessApp& app, TNDocWindow& window) {
        // Taken while the window exists, because the window is closed below and the session is
        // used to the end.
        Vireo::TNSession& session = window.GetSession();
        std::vector<Vireo::DBFileUserPtr> files;
        session.GetFileUserListCopy(files);
        ASSERT_EQ(files.size(), 1u);
        const std::string name = files.front()->GetName().ToUTF8();
        // The copied list holds references to the file, which are dropped as soon as the name is
        // read.
        files.clear();
        ASSERT_TRUE(session.CloseWindow(window, true));
        RefreshWindowMenu(app);
        // The parentheses mark a file that has no window, in the same group that lists hidden
        // windows by title.
        EXPECT_EQ(GroupTitles(38, kHiddenGroup), (std::vector<std::string> { "(" + name + ")" }));
        EXPECT_TRUE(UserMay(kHiddenGroup));
        EXPECT_TRUE(AppExecuteCommand(nullptr, kHiddenGroup, Scripted::No, Confirm::Yes));
        ASSERT_EQ(session.GetWindowCount(), 1u) << "a window opened on the file";

        // Listed again, then closed before it is chosen: nothing opens.
        ASSERT_TRUE(session.CloseWindow(*session.GetWindowByIndex(0), true));
        // The last refresh before the file is closed, so the menu still offers the file when its
        // command is given below.
        RefreshWindowMenu(app);
        ASSERT_EQ(GroupTitles(38, kHiddenGroup).size(), 1u);
        session.GetFileUserListCopy(files);
        ASSERT_EQ(files.size(), 1u);
        Vireo::DBFileUserPtr file = files.front();
        files.clear();
        EXPECT_FALSE(session.CloseFileUser(file));
        // The entry now stands for a closed file. Choosing it must neither open a window nor bring
        // the file back into the session's list.
        AppHandleCommand(nullptr, kHiddenGroup, Confirm::Yes);
        EXPECT_EQ(session.GetWindowCount(), 0u);
        session.GetFileUserListCopy(files);
        EXPECT_TRUE(files.empty());
    });
}

}
