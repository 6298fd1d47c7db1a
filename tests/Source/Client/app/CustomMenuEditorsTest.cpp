// The custom menu editors over a copy of the primary file: Manage Custom
// Menus with its two pages, the menu set and custom menu dialogs, the
// pickers and the shortcut dialog, driven through their windows.
#include "ProgramShellFixture.h"

#include "DialogControls.h"
#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "app/CSpecifyCommandDlog.h"
#include "app/TNEditCustomMenuDialog.h"
#include "app/CSpecifyShortCutDialog.h"
#include "app/MenuState.h"
#include "app/TNCustomMenusDirector.h"
#include "app/TNDefineCustomMenusDialog.h"
#include "dialogs/CTNAlert.h"
#include "framework/CocoaBridge.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSKeyboardState.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTabView.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSTextField.h"
#include "Trellis/TNCustomMenuCatalog.h"
#include "Trellis/TNCustomMenuSetCatalog.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/TNSolutionStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using tn::test::DialogControl;
using tn::test::DialogListRows;
using tn::test::DialogPickRow;
using tn::test::HeadlessApp;
using Rows = std::vector<std::string>;
using Sheet = TNDefineCustomMenusDialog;

// Identifiers of the sheet's two pages. The controls of the sets page have tags in the 100s, those
// of the menus page in the 200s.
constexpr const char* kSetsPage = "8242";
constexpr const char* kMenusPage = "8243";
constexpr unsigned kManageCustomMenus = 51222;

// Looks inside the given page, and the tests use it on the menus page without switching to that
// tab first.
NSView* On(NSWindow& w, const char* page, NSInteger tag) { return tn::test::DialogPageControl(w, page, tag); }

// Reads the first column from the table's data source instead of from drawn cells. A missing table
// gives no rows and a value that is not a string gives an empty text, so such trouble shows up as
// a mismatch in the caller's comparison.
Rows PageRows(NSWindow& w, const char* page, NSInteger tag)
{
    auto* table = NSDynamicCast<NSTableView>(On(w, page, tag));
    Rows rows;
    for (NSInteger row = 0; table && row < table->numberOfRows(); ++row) {
        NSRef<NSObject> value
            = table->dataSource()->tableViewObjectValueForTableColumnRow(*table, table->tableColumns()[0].get(), row);
        auto* s = NSDynamicCast<NSString>(value.get());
        rows.push_back(s ? s->UTF8String() : "");
    }
    return rows;
}

// Finds the row by its text and clicks it, so callers do not depend on row numbers. If the name is
// missing, the fatal assertion leaves only this helper, and the caller carries on with the
// selection as it was.
void PickPageRow(NSWindow& w, const char* page, NSInteger tag, const std::string& name)
{
    const Rows rows = PageRows(w, page, tag);
    const auto it = std::find(rows.begin(), rows.end(), name);
    ASSERT_NE(it, rows.end()) << name;
    NSDynamicCast<NSTableView>(On(w, page, tag))->clickRowColumn(NSInteger(it - rows.begin()), 0);
}

void Press(NSView* v) { CocoaPerformClick(v); }
void Click(NSWindow& w, NSInteger tag) { Press(DialogControl(w, tag)); }
bool Enabled(NSView* v) { return NSDynamicCast<NSControl>(v)->isEnabled(); }
// Sets the whole text at once instead of typing it key by key.
void SetText(NSWindow& w, NSInteger tag, const std::string& text)
{
    NSDynamicCast<NSTextField>(DialogControl(w, tag))->setStringValue(text);
}
std::string Text(NSWindow& w, NSInteger tag) { return NSDynamicCast<NSControl>(DialogControl(w, tag))->stringValue(); }

// The next modal window: the action works it and ends it.
void Answer(std::function<void(NSWindow&)> action)
{
    // Answers form a queue, and each modal window takes the oldest one. An answer must therefore
    // be pushed before the click that opens its window, because that click returns only after the
    // window has ended. An action may push answers for the dialogs that it opens itself.
    NSModalAnswers::push({ NSModalResponseStop, 0, [action](NSWindow* w) {
                              ASSERT_NE(w, nullptr);
                              action(*w);
                          } });
}
// Has no action, as an alert only needs to know which button was pressed. The next modal window of
// any kind takes this answer, so it is pushed just before the click that raises the alert.
void AnswerAlert(NSModalResponse button) { NSModalAnswers::push({ button, 0, {} }); }

// Holds exactly the modifier keys given (virtual key codes 55 Command,
// 56 Shift, 58 Option, 59 Control).
void HoldKeys(NSUInteger flags)
{
    // The event goes to the shared keyboard state and not to a window, so code that asks which
    // modifiers are down sees exactly these. Passing 0 releases them all.
    NSRef<NSEvent> event = NSEvent::keyEvent(NSEventTypeFlagsChanged, {}, flags, 0, 0, "", "", false, 0);
    NSKeyboardState::noteEvent(*event);
}

// Compares the exact name, case included, and gives null if no set has it. The result points into
// the file's catalog, so it is good only as long as that set stays there.
const Vireo::TNCustomMenuSet* SetNamed(Vireo::TNFileUser& file, const std::string& name)
{
    for (const auto& [key, set] : file.GetMenuSetCatalog().MenuSets())
        if (set.name.ToUTF8() == name)
            return &set;
    return nullptr;
}

// Keeps the order of the set. A key that leads to no menu becomes a question mark, so a dangling
// key fails the comparison instead of being followed.
std::vector<std::string> MenuNames(const Vireo::TNCustomMenuCatalog& menus, const Vireo::TNCustomMenuSet& set)
{
    std::vector<std::string> names;
    for (uint32_t key : set.menuKeys)
        names.push_back(menus.GetMenu(key) ? menus.GetMenu(key)->name.ToUTF8() : "?");
    return names;
}

// Clears answers left by an earlier test, queues the action and runs the command, which returns
// only after the sheet has closed; the action may therefore capture the caller's locals by
// reference. An answer left over at the end means that an expected dialog never opened, and a
// count above zero that a sheet is still up.
void RunSheet(std::function<void(NSWindow&)> action)
{
    NSModalAnswers::clear();
    Answer(std::move(action));
    EXPECT_TRUE(AppExecuteCommand(nullptr, kManageCustomMenus, Scripted::No, Confirm::Yes));
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "every dialog that was expected ran";
    EXPECT_EQ(Sheet::sDialogCount, 0);
}

// Reads the bar that is installed now. The tests call MENU::Update after installing a set, so that
// the bar has been rebuilt by the time this looks at it.
std::vector<std::string> TopTitles()
{
    std::vector<std::string> titles;
    for (const auto& item : NSApp->mainMenu()->itemArray())
        titles.push_back(item->title());
    return titles;
}

// A new menu set made of the Practice menu and the Help stand-in: stored
// in the file (read back from it), listed with its menus, copied under a
// name of its own, the copy deleted; installed, its menus make the bar.
TEST(CustomMenuEditorsTest, AMenuSetIsCreatedCopiedDeletedStoredAndInstalled)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        Vireo::TNFileUser& file = window.GetFileUser();
        EXPECT_TRUE(AppCommandEnabled(nullptr, kManageCustomMenus, Scripted::No));
        RunSheet([&](NSWindow& w) {
            EXPECT_EQ(PageRows(w, kSetsPage, 104), (Rows { "[Standard Menus]", "Practice Menus", "Reception" }));
            // On this page 100 makes a new set, 102 copies the selected one and 103 deletes it.
            // The standard menus are a fixed row and not a set of the file, so 103 must be off for
            // them.
            PickPageRow(w, kSetsPage, 104, "[Standard Menus]");
            EXPECT_FALSE(Enabled(On(w, kSetsPage, 101)));
            EXPECT_FALSE(Enabled(On(w, kSetsPage, 103)));
            // This only queues the work. The set dialog opens further down, when 100 is pressed,
            // and the pickers open from within it through 107.
            Answer([](NSWindow& set) {
                EXPECT_EQ(Text(set, 102), "New Menu Set");
                SetText(set, 102, "  Reception Desk ");
                Answer([](NSWindow& picker) {
                    EXPECT_FALSE(Enabled(DialogControl(picker, 1))) << "nothing picked yet";
                    DialogPickRow(picker, 101, "Practice");
                    Click(picker, 1);
                });
                Click(set, 107);
                Answer([](NSWindow& picker) {
                    DialogPickRow(picker, 101, "[Help]");
                    Click(picker, 1);
                });
                Click(set, 107);
                // Chosen third, yet expected first in the list below, so the dialog puts this menu
                // in its place and does not simply append it.
                Answer([](NSWindow& picker) {
                    DialogPickRow(picker, 101, "[Application]");
                    Click(picker, 1);
                });
                Click(set, 107);
                EXPECT_EQ(DialogListRows(set, 111), (Rows { "[Application]", "Practice", "[Help]" }))
                    << "the application menu goes first and help last";
                Click(set, 1);
            });
            Press(On(w, kSetsPage, 100));
            const Rows withDesk = { "[Standard Menus]", "Practice Menus", "Reception", "Reception Desk" };
            EXPECT_EQ(PageRows(w, kSetsPage, 104), withDesk);

            // No row is picked first: the set just made is still selected, and that is the one
            // copied.
            Press(On(w, kSetsPage, 102));
            EXPECT_EQ(PageRows(w, kSetsPage, 104),
                (Rows { "[Standard Menus]", "Practice Menus", "Reception", "Reception Desk", "Reception Desk Copy" }));
            PickPageRow(w, kSetsPage, 104, "Reception Desk Copy");
            Press(On(w, kSetsPage, 103));
            EXPECT_EQ(PageRows(w, kSetsPage, 104), withDesk);
            PageRows(w, kMenusPage, 204);
            EXPECT_EQ(Sheet::sDialogCount, 1);
            Click(w, 1);
        });

        // Read back from the file itself.
        Vireo::TNLayoutCatalog layouts;
        // These catalogs start empty and are filled by Load, so the comparisons cover what was
        // saved and not only what the window holds in memory.
        Vireo::TNScriptCatalog scripts;
        Vireo::TNCustomMenuCatalog menus;
        Vireo::TNCustomMenuSetCatalog sets;
        // Load returns an error value, so false means that it succeeded. The same goes for
        // DoInstallMenuSet and AddMenuSet.
        ASSERT_FALSE(Vireo::TNSolutionStore::Load(file, layouts, scripts, menus, sets));
        EXPECT_EQ(menus.Menus(), file.GetMenuCatalog().Menus());
        EXPECT_EQ(sets.MenuSets(), file.GetMenuSetCatalog().MenuSets());
        const Vireo::TNCustomMenuSet* desk = SetNamed(file, "Reception Desk");
        ASSERT_NE(desk, nullptr) << "the name is stored without its spaces";
        // The set's keys are looked up among the freshly loaded menus, which shows that keys in
        // the saved file still lead to the right menus.
        EXPECT_EQ(MenuNames(menus, *desk), (std::vector<std::string> { "[Application]", "Practice", "[Help]" }));
        EXPECT_EQ(SetNamed(file, "Reception Desk Copy"), nullptr);

        ASSERT_FALSE(TNCustomMenusDirector::GetDirector()->DoInstallMenuSet(window, desk->key, false));
        MENU::Update(nullptr, 0);
        EXPECT_EQ(TopTitles(), (std::vector<std::string> { "Tablinum Nova", "Practice", "Help" }));
    });
}

// Names are checked on OK: empty (11), taken by another set or the
// reserved name in any case (12), each shown with the dialog kept open;
// Cancel then leaves the file as it was and asks nothing.
TEST(CustomMenuEditorsTest, MenuSetNamesAreRefusedAndCancelKeepsTheFile)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        Vireo::TNFileUser& file = window.GetFileUser();
        // Both are copies, not references; otherwise the comparison at the end would set the
        // catalogs against themselves.
        const auto menusBefore = file.GetMenuCatalog().Menus();
        const auto setsBefore = file.GetMenuSetCatalog().MenuSets();
        RunSheet([&](NSWindow& w) {
            Answer([](NSWindow& set) {
                struct Case {
                    const char* name;
                    int16_t error;
                };
                // Three spaces count as an empty name. LAST is the reserved name, refused although
                // no set in the list is called that.
                for (Case c : { Case { "", 11 }, Case { "   ", 11 }, Case { "Practice Menus", 12 },
                         Case { "practice menus", 12 }, Case { "LAST", 12 } }) {
                    SCOPED_TRACE(c.name);
                    SetText(set, 102, c.name);
                    // Cleared for each name, or the request left by the case before would satisfy
                    // the check even if this name were accepted.
                    sAlert.ClearLastRequest();
                    AnswerAlert(NSAlertFirstButtonReturn);
                    Click(set, 1);
                    ASSERT_TRUE(sAlert.GetLastRequest()) << "the name is refused";
                }
                Click(set, 2);
            });
            Press(On(w, kSetsPage, 100));
            EXPECT_EQ(PageRows(w, kSetsPage, 104), (Rows { "[Standard Menus]", "Practice Menus", "Reception" }))
                << "a cancelled new set is gone";
            Click(w, 2);
        });
        EXPECT_EQ(file.GetMenuCatalog().Menus(), menusBefore);
        EXPECT_EQ(file.GetMenuSetCatalog().MenuSets(), setsBefore);
    });
}

// A new empty menu with a command item that has a shortcut of its own,
// a submenu item and a separator; the item kinds switch cleanly; the menu
// is stored, and shows in the bar of a set that holds it.
TEST(CustomMenuEditorsTest, ACustomMenuIsCreatedWithItemsAndShowsInTheBar)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        Vireo::TNFileUser& file = window.GetFileUser();
        RunSheet([&](NSWindow& w) {
            Rows listed = PageRows(w, kMenusPage, 204);
            // Sorting makes the check independent of the page's own order. The bracketed names
            // come last because the bracket follows the capital letters in byte order.
            std::sort(listed.begin(), listed.end());
            EXPECT_EQ(listed, (Rows { "Practice", "Reception Records", "[Application]", "[Edit]", "[File]", "[Help]",
                                  "[Insert]", "[Records]", "[View]" }))
                << "the stand-ins of locked standard menus are not listed";
            // Pressing 200 below opens two dialogs, one after the other, so two answers are
            // queued: the first goes to the picker for the starting point, the second to the menu
            // editor.
            Answer([](NSWindow& picker) {
                Click(picker, 101);
                EXPECT_FALSE(Enabled(DialogControl(picker, 100))) << "an empty menu needs no standard menu";
                EXPECT_TRUE(Enabled(DialogControl(picker, 1)));
                Click(picker, 1);
            });
            Answer([&](NSWindow& edit) {
                EXPECT_EQ(Text(edit, 101), "Untitled");
                // 101 is the name by which the catalog finds the menu later; 107 is the title, a
                // formula that is replaced further down before OK.
                SetText(edit, 101, "Desk");
                SetText(edit, 107, "Desk");
                // 112 adds an item, and the controls for command, shortcut and submenu then work
                // on that new item.
                Click(edit, 112);
                Answer([](NSWindow& commands) {
                    DialogPickRow(commands, 100, "New Record");
                    Click(commands, 1);
                });
                Click(edit, 126);
                EXPECT_EQ(Text(edit, 123), "New Record");
                Answer([](NSWindow& shortcut) {
                    // The modifiers are both held in the keyboard state and carried by the event,
                    // so the two sources agree. They are released before OK is clicked, to keep
                    // them out of the steps that follow.
                    HoldKeys(NSEventModifierFlagCommand | NSEventModifierFlagShift);
                    NSRef<NSEvent> key = NSEvent::keyEvent(NSEventTypeKeyDown, {},
                        NSEventModifierFlagCommand | NSEventModifierFlagShift, 0, shortcut.windowNumber(), "A", "a",
                        false, 0);
                    shortcut.sendEvent(*key);
                    HoldKeys(0);
                    Click(shortcut, 1);
                });
                Click(edit, 140);
                EXPECT_EQ(DialogListRows(edit, 110), (Rows { "New Record" }));

                Click(edit, 112);
                auto* kind = NSDynamicCast<NSPopUpButton>(DialogControl(edit, 131));
                // Selecting an entry only changes what the pop-up shows; performClick then runs
                // its action. Entry 0 is a command, 1 a submenu and 2 a separator.
                kind->selectItemAtIndex(2);
                kind->performClick(kind);
                kind->selectItemAtIndex(0);
                kind->performClick(kind);
                EXPECT_EQ(Text(edit, 123), "") << "back to a command, without one";
                kind->selectItemAtIndex(1);
                kind->performClick(kind);
                // The submenu is chosen in the same kind of picker as a set's menus, here opened
                // by 138, so its answer is queued first.
                Answer([](NSWindow& picker) {
                    EXPECT_FALSE(Enabled(DialogControl(picker, 107))) << "no + when picking a submenu";
                    DialogPickRow(picker, 101, "Practice");
                    Click(picker, 1);
                });
                Click(edit, 138);
                EXPECT_EQ(Text(edit, 139), "Practice");
                Click(edit, 112);
                // The third item is turned into a separator straight away and needs no picker.
                kind->selectItemAtIndex(2);
                kind->performClick(kind);
                EXPECT_EQ(DialogListRows(edit, 110).size(), 3u);
                // The title and the install condition are formulas; one that
                // does not parse keeps the dialog open.
                SetText(edit, 152, "bad (");
                sAlert.ClearLastRequest();
                AnswerAlert(NSAlertFirstButtonReturn);
                Click(edit, 1);
                ASSERT_TRUE(sAlert.GetLastRequest()) << "the condition is refused";
                SetText(edit, 152, "Get ( AccountName ) = \"Admin\"");
                // Joins Desk and the account name. For the account Admin the condition above
                // holds, and the bar further down shows Desk Admin.
                SetText(edit, 107, "\"Desk \" & Get ( AccountName )");
                Click(edit, 1);
            });
            Press(On(w, kMenusPage, 200));
            PickPageRow(w, kMenusPage, 204, "Desk");
            EXPECT_TRUE(Enabled(On(w, kMenusPage, 201)));
            Click(w, 1);
        });
        const Vireo::TNCustomMenu* desk = file.GetMenuCatalog().FindMenuByName(u"Desk");
        ASSERT_NE(desk, nullptr);
        ASSERT_EQ(desk->items.size(), 3u);
        // The command was picked by its name, New Record; what the item stores is its number.
        EXPECT_EQ(desk->items[0].commandID, 50157u);
        EXPECT_EQ(desk->items[0].shortcutKey, u'A');
        EXPECT_EQ(desk->items[0].shortcutModifiers, 5) << "Command and Shift";
        EXPECT_TRUE(desk->items[1].IsSubmenu());
        // The link is the key of the Practice menu and not its name.
        EXPECT_EQ(desk->items[1].submenuKey, file.GetMenuCatalog().FindMenuByName(u"Practice")->key);
        EXPECT_TRUE(desk->items[2].IsSeparator());
        EXPECT_FALSE(desk->titleCalc.empty());
        EXPECT_FALSE(desk->installCalc.empty());

        // This set is added to the catalog directly, without the sheet, and holds nothing but the
        // new menu. AddMenuSet hands back the key that is needed to install it.
        Vireo::TNCustomMenuSet set;
        set.name = u"Desk Only";
        set.menuKeys = { desk->key };
        uint32_t key = 0;
        ASSERT_FALSE(file.GetMenuSetCatalog().AddMenuSet(set, &key));
        ASSERT_FALSE(TNCustomMenusDirector::GetDirector()->DoInstallMenuSet(window, key, false));
        MENU::Update(nullptr, 0);
        // The set names neither the application menu nor Help, yet both are in the bar around its
        // one menu.
        ASSERT_EQ(TopTitles(), (std::vector<std::string> { "Tablinum Nova", "Desk Admin", "Help" }));
        NSMenu* menu = NSApp->mainMenu()->itemAtIndex(1)->submenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->itemAtIndex(0)->title(), "New Record");
        // In AppKit a capital letter as key equivalent includes Shift, which matches the shortcut
        // that was typed.
        EXPECT_EQ(menu->itemAtIndex(0)->keyEquivalent(), "A");
        EXPECT_EQ(menu->itemAtIndex(1)->title(), "Practice");
    });
}

// The standard set is never deleted (4555); the default set follows the
// pop-up; a changed sheet asks before Cancel drops the changes.
TEST(CustomMenuEditorsTest, TheStandardSetStaysAndCancelAsksBeforeDroppingChanges)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        Vireo::TNFileUser& file = window.GetFileUser();
        // The key is kept rather than the pointer, since it can still be compared after the sheet
        // has worked on the sets.
        const uint32_t practice = SetNamed(file, "Practice Menus")->key;
        RunSheet([&](NSWindow& w) {
            PickPageRow(w, kSetsPage, 104, "Practice Menus");
            // This is the file's default set. The deletion touches only the sheet's working state
            // until OK, which is why the file still has the set at the end.
            Press(On(w, kSetsPage, 103));
            EXPECT_EQ(PageRows(w, kSetsPage, 104), (Rows { "[Standard Menus]", "Reception" }));
            auto* popup = NSDynamicCast<NSPopUpButton>(DialogControl(w, Sheet::kDefaultSetPopup));
            EXPECT_EQ(popup->itemAtIndex(popup->indexOfSelectedItem())->title, "[Standard Menus]")
                << "the deleted default gives way to the standard set";
            // Cancel asks; the second button keeps the sheet open.
            AnswerAlert(NSAlertSecondButtonReturn);
            Click(w, 2);
            EXPECT_EQ(Sheet::sDialogCount, 1);
            // This time the first button confirms, so the same click on Cancel closes the sheet
            // and drops the deletion.
            AnswerAlert(NSAlertFirstButtonReturn);
            Click(w, 2);
        });
        ASSERT_NE(SetNamed(file, "Practice Menus"), nullptr);
        EXPECT_EQ(file.GetMenuSetCatalog().GetDefaultMenuSetKey(), practice);
    });
}

// The default-set pop-up lists the standard menus and the sets in the
// order they were made, showing the file's default; a choice becomes the
// default at OK and is dropped by Cancel. With every set deleted it lists
// none of them and is disabled.
TEST(CustomMenuEditorsTest, TheDefaultSetPopUpChoosesTheFilesDefaultSet)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        Vireo::TNFileUser& file = window.GetFileUser();
        const uint32_t reception = SetNamed(file, "Reception")->key;
        // Looks the control up on each call, because every RunSheet opens a new window and an
        // earlier pointer would belong to a closed one.
        auto popup = [](NSWindow& w) { return NSDynamicCast<NSPopUpButton>(DialogControl(w, Sheet::kDefaultSetPopup)); };
        auto items = [](NSPopUpButton* p) {
            Rows rows;
            for (NSInteger i = 0; i < p->numberOfItems(); ++i)
                rows.push_back(p->itemAtIndex(i)->title);
            return rows;
        };
        auto shown = [](NSPopUpButton* p) { return p->itemAtIndex(p->indexOfSelectedItem())->title; };
        // Works like a user's choice: the entry is selected and then the pop-up's action is run,
        // without which the sheet would not learn of it. A missing name leaves only this helper.
        auto choose = [&](NSPopUpButton* p, const std::string& name) {
            const Rows rows = items(p);
            const auto it = std::find(rows.begin(), rows.end(), name);
            ASSERT_NE(it, rows.end()) << name;
            p->selectItemAtIndex(NSInteger(it - rows.begin()));
            p->performClick(p);
        };
        RunSheet([&](NSWindow& w) {
            EXPECT_EQ(items(popup(w)), (Rows { "[Standard Menus]", "Practice Menus", "Reception" }));
            EXPECT_EQ(shown(popup(w)), "Practice Menus");
            EXPECT_TRUE(Enabled(popup(w)));
            choose(popup(w), "Reception");
            EXPECT_EQ(shown(popup(w)), "Reception");
            Click(w, 1);
        });
        EXPECT_EQ(file.GetMenuSetCatalog().GetDefaultMenuSetKey(), reception);

        RunSheet([&](NSWindow& w) {
            EXPECT_EQ(shown(popup(w)), "Reception");
            // Choosing another default counts as a change, so the Cancel below raises an alert and
            // needs an answer queued for it.
            choose(popup(w), "[Standard Menus]");
            AnswerAlert(NSAlertFirstButtonReturn);
            Click(w, 2);
        });
        EXPECT_EQ(file.GetMenuSetCatalog().GetDefaultMenuSetKey(), reception) << "Cancel drops the choice";

        RunSheet([&](NSWindow& w) {
            // Rows move up after a deletion, so each set is found by name and not by a row number.
            for (const char* name : { "Practice Menus", "Reception" }) {
                PickPageRow(w, kSetsPage, 104, name);
                Press(On(w, kSetsPage, 103));
            }
            EXPECT_EQ(items(popup(w)), (Rows { "[Standard Menus]" }));
            EXPECT_FALSE(Enabled(popup(w)));
            AnswerAlert(NSAlertFirstButtonReturn);
            Click(w, 2);
        });
        // Both sets are still in the file, because the sheet that deleted them was cancelled.
        EXPECT_EQ(file.GetMenuSetCatalog().MenuSets().size(), 2u);
    });
}

// The reception desk's set: its Records menu has no Delete All and adds
// New Appointment, which runs its script; the Practice menu lists it as a
// user on the custom menus page.
TEST(CustomMenuEditorsTest, TheReceptionSetShowsItsOwnRecordsMenu)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        Vireo::TNFileUser& file = window.GetFileUser();
        const Vireo::TNCustomMenuSet* reception = SetNamed(file, "Reception");
        ASSERT_NE(reception, nullptr);
        ASSERT_FALSE(TNCustomMenusDirector::GetDirector()->DoInstallMenuSet(window, reception->key, false));
        MENU::Update(nullptr, 0);
        EXPECT_EQ(TopTitles(), (std::vector<std::string> { "Tablinum Nova", "File", "Edit", "Records", "Practice",
                                   "Scripts", "Window", "Help" }));
        // Index 3 is Records, after the application menu at 0, File at 1 and Edit at 2.
        NSMenu* records = NSApp->mainMenu()->itemAtIndex(3)->submenu();
        ASSERT_NE(records, nullptr);
        std::vector<std::string> items;
        // Separators are written as a dash, so that they cannot be mistaken for an item with a
        // title.
        for (const auto& item : records->itemArray())
            items.push_back(item->isSeparatorItem() ? "-" : item->title());
        EXPECT_EQ(std::count(items.begin(), items.end(), "Delete All Records"), 0);
        EXPECT_EQ(items.back(), "New Appointment");
        EXPECT_EQ(items.front(), "New Record");

        RunSheet([&](NSWindow& w) {
            auto* table = NSDynamicCast<NSTableView>(On(w, kMenusPage, 204));
            PickPageRow(w, kMenusPage, 204, "Practice");
            // The row depends on the order of the list, so it is taken from the selection that the
            // click has just made.
            const NSInteger row = table->selectedRow();
            NSRef<NSObject> usedBy
                = table->dataSource()->tableViewObjectValueForTableColumnRow(*table, table->tableColumns()[2].get(), row);
            // The third column lists the sets that hold the menu, joined by a comma and a space;
            // Practice is in both of the file's sets.
            EXPECT_EQ(NSDynamicCast<NSString>(usedBy.get())->UTF8String(), std::string("Practice Menus, Reception"));
            Click(w, 1);
        });
    });
}

// Editing a menu's items: copies of several rows go after the last one
// and are selected; deleting the first row selects the new first row; a
// name that is empty or another menu's is refused; Cancel keeps the menu
// as stored; a stand-in for a standard menu cannot be saved.
TEST(CustomMenuEditorsTest, MenuItemsAreCopiedDeletedAndCancelKeepsTheMenu)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        Vireo::TNFileUser& file = window.GetFileUser();
        Vireo::TNCustomMenuCatalog& menus = file.GetMenuCatalog();
        const uint32_t practice = menus.FindMenuByName(u"Practice")->key;
        // A copy by value: the entry in the catalog is changed by the second pass.
        const Vireo::TNCustomMenu stored = *menus.GetMenu(practice);
        using D = TNEditCustomMenuDialog;
        // The row of dashes is how the list shows a separator.
        const Rows before = { "Patient List", "New Appointment", "\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014",
            "Export Appointments" };
        // The pass that cancels comes first and must leave the menu untouched, since the second
        // pass starts by expecting the same four rows. Only the second one ends with OK.
        for (bool ok : { false, true }) {
            SCOPED_TRACE(ok);
            D edit(file.GetMenuSetCatalog(), menus, practice);
            // Queued before DoModal, which runs the dialog and returns 1 for OK or 2 for Cancel.
            Answer([&](NSWindow& w) {
                auto* table = NSDynamicCast<NSTableView>(DialogControl(w, D::kItems));
                EXPECT_EQ(DialogListRows(w, D::kItems), before);
                // Rows 0 and 1 are copied behind row 1, so four rows become six and the copies
                // stand at 2 and 3. Row 2 is therefore Patient List again.
                table->selectRowIndexes({ 0, 1 }, false);
                Click(w, D::kDuplicateItem);
                EXPECT_EQ(DialogListRows(w, D::kItems).size(), 6u);
                EXPECT_EQ(table->selectedRowIndexes(), (NSIndexSet { 2, 3 }));
                EXPECT_EQ(DialogListRows(w, D::kItems)[2], "Patient List");
                // Removes the original Patient List, which leaves New Appointment first; after OK
                // the stored menu must begin with it and have five items.
                table->selectRowIndexes({ 0 }, false);
                Click(w, D::kDeleteItem);
                EXPECT_EQ(DialogListRows(w, D::kItems).size(), 5u);
                EXPECT_EQ(table->selectedRowIndexes(), (NSIndexSet { 0 }));
                struct Case {
                    const char* name;
                    int16_t error;
                };
                for (Case c : { Case { "", 11 }, Case { "[File]", 12 }, Case { "[file]", 12 } }) {
                    SCOPED_TRACE(c.name);
                    SetText(w, D::kName, c.name);
                    sAlert.ClearLastRequest();
                    AnswerAlert(NSAlertFirstButtonReturn);
                    Click(w, 1);
                    ASSERT_TRUE(sAlert.GetLastRequest());
                }
                SetText(w, D::kName, "Practice Desk");
                Click(w, ok ? 1 : 2);
            });
            EXPECT_EQ(edit.DoModal(), ok ? 1 : 2);
            if (!ok) {
                EXPECT_EQ(*menus.GetMenu(practice), stored);
            }
        }
        // Looked up by the old key, which stays the same when a menu is renamed.
        const Vireo::TNCustomMenu& changed = *menus.GetMenu(practice);
        EXPECT_EQ(changed.name, Vireo::unistring(u"Practice Desk"));
        ASSERT_EQ(changed.items.size(), 5u);
        EXPECT_EQ(changed.items[0].GetName(), Vireo::unistring(u"New Appointment"));

        D standIn(file.GetMenuSetCatalog(), menus, menus.FindMenuByName(u"[File]")->key);
        Answer([&](NSWindow& w) {
            EXPECT_FALSE(Enabled(DialogControl(w, 1)));
            Click(w, 2);
        });
        EXPECT_EQ(standIn.DoModal(), 2);
    });
}

// The command map's pickers: in menu mode the unlocked standard menus,
// sorted, then the locked ones the file has no menu of; in command mode
// the commands with their menus, the second undo told apart; a sort the
// user cancels is forgotten, one kept by OK is the next start.
TEST(CustomMenuEditorsTest, ThePickersOfferTheCommandMap)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        const Vireo::TNCustomMenuCatalog& menus = window.GetFileUser().GetMenuCatalog();
        // The dialog holds id by reference: its value sets the starting choice, and OK writes the
        // new choice back. The second argument asks for menus when false and for commands when
        // true.
        int id = -1;
        CSpecifyCommandDlog standard(id, false, &menus);
        Answer([&](NSWindow& w) {
            const Rows rows = DialogListRows(w, CSpecifyCommandDlog::kList);
            ASSERT_GE(rows.size(), 2u);
            EXPECT_EQ(std::count(rows.begin(), rows.end(), "Edit"), 1);
            EXPECT_EQ(std::count(rows.begin(), rows.end(), "Format"), 0) << "the file has a menu standing for it";
            EXPECT_EQ(NSDynamicCast<NSButton>(DialogControl(w, CSpecifyCommandDlog::kStandardMenu))->state(), 1);
            EXPECT_TRUE(Enabled(DialogControl(w, 1))) << "the first row is selected";
            DialogPickRow(w, CSpecifyCommandDlog::kList, "Edit");
            Click(w, 1);
        });
        EXPECT_EQ(standard.DoModal(), 1);
        // Picking Edit replaces the starting -1 with the id of that menu.
        EXPECT_EQ(id, 3);

        // 0 stands for an empty menu: the list is off, OK is on without a pick, and 0 comes back.
        id = 0;
        CSpecifyCommandDlog empty(id, false, &menus);
        Answer([&](NSWindow& w) {
            EXPECT_FALSE(Enabled(DialogControl(w, CSpecifyCommandDlog::kList)));
            EXPECT_TRUE(Enabled(DialogControl(w, 1)));
            Click(w, 1);
        });
        EXPECT_EQ(empty.DoModal(), 1);
        EXPECT_EQ(id, 0);

        // This value is static and outlives each dialog, so it is set to a known start here and
        // put back at the end for the tests that follow.
        CommandItemListData::mLastSortOrder = 0;
        for (bool keep : { false, true }) {
            SCOPED_TRACE(keep);
            id = 57643;
            // Commands can be listed without a menu catalog, so none is passed.
            CSpecifyCommandDlog commands(id, true, nullptr);
            Answer([&](NSWindow& w) {
                const Rows rows = DialogListRows(w, CSpecifyCommandDlog::kList);
                EXPECT_EQ(std::count(rows.begin(), rows.end(), "Undo (Windows)"), 1);
                EXPECT_EQ(std::count(rows.begin(), rows.end(), "Manage Custom Menus"), 1);
                EXPECT_TRUE(Enabled(DialogControl(w, 1))) << "the given command is selected";
                // Sorts the list's data while the dialog is open. The pass that cancels must leave
                // the remembered order at 0; the pass that ends with OK must leave it at 2.
                commands.GetListData()->Sort(2, 1, 1);
                Click(w, keep ? 1 : 2);
            });
            EXPECT_EQ(commands.DoModal(), keep ? 1 : 2);
            EXPECT_EQ(id, 57643);
            EXPECT_EQ(CommandItemListData::mLastSortOrder, keep ? 2 : 0);
        }
        CommandItemListData::mLastSortOrder = 0;
    });
}

// The shortcut dialog takes Command with a key, Shift and Option besides;
// Command-Q alone, a key without Command and one with Control are refused;
// the modifier keys alone change nothing; Clear removes the shortcut.
TEST(CustomMenuEditorsTest, TheShortcutDialogTakesOnlyCommandKeys)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow&) {
        // Virtual key codes: 0 is the A key, 12 is Q, and 55 is the Command key itself.
        constexpr uint16_t kA = 0, kQ = 12, kCommand = 55;
        constexpr NSUInteger cmd = NSEventModifierFlagCommand, shift = NSEventModifierFlagShift,
                             option = NSEventModifierFlagOption, control = NSEventModifierFlagControl;
        struct Case {
            const char* what;
            NSUInteger held;
            uint16_t code;
            // A sum of 4 for Command, 2 for Option and 1 for Shift, so Command with Shift gives 5
            // and Command with Option gives 6.
            uint16_t modifiers;
            char16_t key;
        };
        const Case cases[] = {
            { "Command-A", cmd, kA, 4, u'A' },
            { "Command-Shift-A", cmd | shift, kA, 5, u'A' },
            { "Command-Option-Q", cmd | option, kQ, 6, u'Q' },
            { "Command-Shift-Q", cmd | shift, kQ, 5, u'Q' },
            { "Command-Q alone", cmd, kQ, 2, u'X' },
            { "A without Command", 0, kA, 2, u'X' },
            { "Command-Control-A", cmd | control, kA, 2, u'X' },
            { "Command alone", cmd, kCommand, 2, u'X' },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const Vireo::unistring name(u"New Record");
            // Starts from modifiers 2 and the key X, which no accepted case produces. A refused
            // key is therefore recognised by both values being left as they were.
            CSpecifyShortCutDialog dialog(name, 2, u'X');
            Answer([&](NSWindow& w) {
                EXPECT_EQ(Text(w, CSpecifyShortCutDialog::kItemName), "New Record");
                // HandleKeyDown is given only the key code, so the modifiers have to be held
                // before the call. They are released before OK, so that the next case starts
                // clean.
                HoldKeys(c.held);
                dialog.HandleKeyDown(c.code);
                HoldKeys(0);
                Click(w, 1);
            });
            EXPECT_EQ(dialog.DoModal(), 1);
            EXPECT_EQ(dialog.GetModifiers(), c.modifiers);
            EXPECT_EQ(dialog.GetKey(), c.key);
        }
        const Vireo::unistring name(u"New Record");
        CSpecifyShortCutDialog dialog(name, 5, u'A');
        Answer([&](NSWindow& w) {
            EXPECT_FALSE(Text(w, CSpecifyShortCutDialog::kShortcutText).empty());
            // Clear empties the shown text at once, and after OK both the modifiers and the key
            // are 0, not just the key.
            Click(w, CSpecifyShortCutDialog::kClear);
            EXPECT_EQ(Text(w, CSpecifyShortCutDialog::kShortcutText), "");
            Click(w, 1);
        });
        EXPECT_EQ(dialog.DoModal(), 1);
        EXPECT_EQ(dialog.GetModifiers(), 0);
        EXPECT_EQ(dialog.GetKey(), 0);
    });
}

}
