/*
 * Checks the command layer of the shell: which commands are enabled without a document window, how
 * alias and script item ids are mapped, and how the key store secret is kept. The main test walks
 * a table and puts each command to the enabled test, the update object, the menu item and
 * execution, which must all agree. It works inside callbacks scheduled on a headless app, so its
 * checks run only once app.Main has started the loop.
 */
#include "ShellTestApp.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "app/CTNMainFrame.h"
#include "app/KeyStoreSecret.h"
#include "app/ScriptMenuCommand.h"
#include "framework/CMacCmdUI.h"
#include "framework/CMacMenu.h"
#include "framework/CMacMenuBar.h"
#include "framework/MFAppDelegate.h"

#include "AppKit/NSWindow.h"
#include "HeadlessApp.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

using tn::test::HeadlessApp;

enum class State { Normal, Modal };

// One row of the table: a command in one situation and the one answer that is expected from every
// route. With a null trace the log must hold no entry that begins with Cmd:.
struct Case {
    unsigned int id;
    State state;
    bool scripted;
    bool enabled;
    const char* trace; // what running it records, or null
    // Comes last and has a default, so only rows whose command puts up a dialog mention it.
    bool opensDialog = false;
};

// Without a document window: what each command may do, and that its menu
// item, the enabled test and execution agree from every source.
const Case kCases[] = {
    { 49153, State::Normal, false, true, nullptr, true },
    { 49153, State::Modal, false, false, nullptr },
    { 49312, State::Normal, false, false, nullptr },  // no address for the help page
    { 57664, State::Normal, false, true, nullptr, true },  // the about box is closed
    { 57664, State::Modal, false, false, nullptr },
    { 57601, State::Normal, false, true, nullptr },  // the open panel is cancelled
    { 57601, State::Modal, false, false, nullptr },
    { 49223, State::Normal, false, true, nullptr, true },  // the damaged-file panel is cancelled
    { 49223, State::Modal, false, false, nullptr },
    { 49311, State::Modal, false, false, nullptr },
    { 49156, State::Normal, false, false, nullptr },  // layout mode needs a document window
    { 49156, State::Normal, true, false, nullptr },
    { 51174, State::Normal, true, false, nullptr },   // saving the layout too
    { 49155, State::Normal, false, false, nullptr },  // modes need a document window
    { 49249, State::Normal, false, false, nullptr },
    { 50157, State::Normal, true, false, nullptr },
    { 57635, State::Normal, false, false, nullptr },
    { 51263, State::Normal, true, false, nullptr },   // layout inserts
    { 52100, State::Normal, true, false, nullptr },   // always disabled
    { 49302, State::Normal, false, true, nullptr },   // not in the bar: the standard menus count it as present
    { 49302, State::Normal, true, true, nullptr },    // and a script may run it
    { 0x80000005u, State::Normal, false, false, nullptr }, // a script item without a document window
};

TEST(ShellCommandTest, ACommandItsItemShowsDisabledIsRefusedFromEverySource)
{
    HeadlessApp headless(60);
    ShellTestApp app;
    headless.at(0.2, [&] {
        auto modalWindow = NSMake<NSWindow>(CGRect { { 0, 0 }, { 200, 100 } });
        auto* delegate = NSDynamicCast<MFAppDelegate>(NSApp->delegate());
        // A fatal assertion leaves only this callback; the one at 0.3 still runs and ends the
        // loop.
        ASSERT_NE(delegate, nullptr);
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.id << (c.state == State::Modal ? " modal" : "")
                                            << (c.scripted ? " scripted" : ""));
            const Scripted by = c.scripted ? Scripted::Yes : Scripted::No;
            // Beginning a session, rather than running the window modally, hands control back, so
            // the checks run while the session is open. It is ended at the bottom of each row, or
            // the next row would start modal too.
            NSModalSession session = nullptr;
            if (c.state == State::Modal)
                session = NSApp->beginModalSessionForWindow(modalWindow.get());
            EXPECT_EQ(AppCommandEnabled(nullptr, c.id, by), c.enabled);
            CMacTestCmdUI ui;
            ui.m_nID = c.id;
            AppUpdateCommand(nullptr, &ui, by);
            EXPECT_EQ(ui.m_bEnabled, c.enabled);
            // Scripts do not go through menu items, so scripted rows skip the item checks.
            if (!c.scripted) {
                // A command need not be in the menu bar, as with 49302; the item's state is
                // compared only if one was found.
                bool found = false;
                bool shown = MenuItemEnabled(app.GetMainFrameWnd(), c.id, found);
                if (found) {
                    EXPECT_EQ(shown, c.enabled);
                }
                NSMenuItem item;
                // The tag holds the id as a signed 32-bit number: 0x80000005 becomes -2147483643.
                item.setTag(NSInteger(int32_t(c.id)));
                EXPECT_EQ(delegate->validateMenuItem(item), c.enabled && c.id != 0x80280000u);
            }
            app.log.clear();
            // Stays empty unless a dialog runs, so the check after execution catches both a
            // missing dialog and an unexpected one. The answer is queued first because the command
            // does not return while its dialog is open.
            std::string dialogTitle;
            if (c.opensDialog)
                headless.answerModal(ClickInModal(2, &dialogTitle));
            EXPECT_EQ(AppExecuteCommand(nullptr, c.id, by, Confirm::Yes), c.enabled);
            EXPECT_EQ(!dialogTitle.empty(), c.opensDialog);
            if (c.trace)
                EXPECT_TRUE(app.Logged(c.trace));
            else
                EXPECT_TRUE(std::none_of(app.log.begin(), app.log.end(),
                    [](const std::string& s) { return s.rfind("Cmd:", 0) == 0; }));
            // The flag must be down again after every command, refused ones included.
            EXPECT_EQ(GlobalNeeds & kNeedsInCommand, 0);
            if (session)
                NSApp->endModalSession(session);
        }
    });
    // Ends the loop; if that failed, the app would run on to its limit of 60 and the last check
    // would report it.
    headless.at(0.3, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
}

TEST(ShellCommandTest, AliasesAndIdRanges)
{
    struct Alias {
        unsigned int alias, real;
    };
    // An alias gives the id that it stands for, while an id that is no alias, such as 49273, comes
    // back unchanged.
    for (Alias a : { Alias { 49280, 49273 }, Alias { 51358, 51187 }, Alias { 50278, 49162 }, Alias { 49300, 49249 } })
        EXPECT_EQ(MapProxyIDToRealID(a.alias), a.real);
    EXPECT_EQ(MapProxyIDToRealID(49273), 49273u);
    EXPECT_STREQ(AppCommandHandlerName(49153), "DoPrefs");
    EXPECT_STREQ(AppCommandHandlerName(57652), "DoWindows");
    EXPECT_STREQ(AppCommandHandlerName(57603), "");
}

TEST(ShellCommandTest, ScriptItemsEncodeAndDecodeToTheSamePosition)
{
    struct Case {
        int position;
        bool encodes;
        uint32_t id;
    };
    // The lower half of an id is an offset from 0 to 0x7FFE, so a group holds 0x7FFF positions,
    // and the second group starts at 0x80070000. Position 0x8000 is 0x7FFF plus 1, hence offset 1
    // there: 0x80070001.
    const Case cases[] = {
        { 0, true, 0x80000000u },
        { 0x7FFE, true, 0x80007FFEu },
        { 0x7FFF, true, 0x80070000u },  // the first position past group 0
        { 0x8000, true, 0x80070001u },
        { kMaxScriptMenuPosition, true, 0x80077FFEu },
        { kMaxScriptMenuPosition + 1, false, 0 },
        { -1, false, 0 },
    };
    for (const Case& c : cases) {
        uint32_t id = 0;
        EXPECT_EQ(SMC_EncodeScriptCommand(c.position, id), c.encodes) << c.position;
        if (!c.encodes)
            continue;
        EXPECT_EQ(id, c.id) << c.position;
        int back = -1;
        ASSERT_TRUE(SMC_DecodeScriptCommand(id, back));
        EXPECT_EQ(back, c.position);
    }
    int position = 0;
    // The encoder gives out none of these: offset 0x7FFF is skipped in both groups, and no group
    // has the number 6.
    EXPECT_FALSE(SMC_DecodeScriptCommand(0x80007FFFu, position));
    EXPECT_FALSE(SMC_DecodeScriptCommand(0x80077FFFu, position));
    EXPECT_FALSE(SMC_DecodeScriptCommand(0x80060001u, position));
}

TEST(ShellCommandTest, TheKeyStoreSecretIsPrivateAndKept)
{
    tn::test::TempDir dir;
    // The folder sub does not exist yet, so creating the secret has to create it as well.
    std::filesystem::path file = dir / "sub" / "secret";
    std::string first, again, error;
    ASSERT_TRUE(KSS_LoadOrCreateSecret(file, first, &error)) << error;
    EXPECT_EQ(first.size(), 64u);
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(KSS_LoadOrCreateSecret(file, again, &error)) << error;
    EXPECT_EQ(again, first);

    // Once others may read the file, it is refused with an error text, although its content has
    // not changed.
    chmod(file.c_str(), 0644);
    EXPECT_FALSE(KSS_LoadOrCreateSecret(file, again, &error));
    EXPECT_FALSE(error.empty());

    // The inner block closes the stream at once and leaves a file of zero length. Its mode is then
    // set to the accepted 0600, so being empty is what gets it refused.
    std::filesystem::path empty = dir / "empty";
    { std::ofstream(empty.string()); }
    chmod(empty.c_str(), 0600);
    EXPECT_FALSE(KSS_LoadOrCreateSecret(empty, again, &error));
}

}
