/*
 * Opens a document window for each test and checks that what the menus offer, how their items look
 * and what their commands do all agree. UserMay and Update put the user's question to the enabling
 * and updating rules, AppExecuteCommand then runs the command, and the effect is read back from
 * the window, the clipboard or the file. Dialogs block while they are up, so their answers are
 * queued before the command that opens them. The trace sink, the URL opener, the alert switch and
 * the script runtime are shared beyond a single test, so a test that changes one puts it back.
 */
#include "ProbeRuntime.h"
#include "ProgramShellFixture.h"
#include "ProgramViewHost.h"

#include "Plinth/CommandIds.h"
#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "app/Globals.h"
#include "app/MenuState.h"
#include "app/TNCustomMenusDirector.h"
#include "app/SystemFormats.h"
#include "app/TNAppFileUser.h"
#include "dialogs/StandardAlert.h"
#include "browse/ActiveObject.h"
#include "browse/TableViewMenus.h"
#include "cocoa/MacDD.h"
#include "DesignSurface/IRenderProxyView.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/NotificationConsolidator.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/TNDocWindowMenuAccess.h"
#include "docwindow/TNTopLevelViewHost.h"
#include "framework/CMacCmdUI.h"
#include "framework/CocoaBridge.h"
#include "framework/XIndexedCmd.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"
#include "framework/XURL.h"
#include "text/XInteractiveText.h"

#include "AppKit/NSControl.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSWindow.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Stratum/DBMenuAccess.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNCustomMenuCatalog.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNRowSet.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/TriggerState.h"

#include <unicode/uloc.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <set>
#include <sys/stat.h>

namespace {

using tn::test::HeadlessApp;
using View = Vireo::DataEntryView;

// A command-UI object that keeps what the rules set.
class RecordingCmdUI : public CMacCmdUI {
public:
    void Enable(signed char on) override { enabled = on != 0; }
    void SetCheck(int mark) override { check = mark; }
    void SetRadio(signed char on) override { radio = on != 0; }
    void SetText(const Vireo::unistring& t) override { text = t.ToUTF8(); }
    // The starting values show what a rule left alone: enabled stays true when Enable is not
    // called, check stays -1, which is neither the 0 nor the 1 of a real mark, and text stays
    // empty.
    bool enabled = true;
    int check = -1;
    bool radio = false;
    std::string text;
};

// Only the id is filled in before the rules run, so the other members of the returned object are
// either what the rules set or the starting values. No window is passed, and the question is put
// as the user's.
RecordingCmdUI Update(unsigned int id)
{
    RecordingCmdUI ui;
    ui.m_nID = id;
    AppUpdateCommand(nullptr, &ui, Scripted::No);
    return ui;
}

// Answers for a person at the menu. The script tests set it against the same call with
// Scripted::Yes, which may give another result at the same moment.
bool UserMay(unsigned int id) { return AppCommandEnabled(nullptr, id, Scripted::No); }

// Expected titles are read from the resource instead of being spelled out, so new wording there
// breaks no test. Two empty strings would compare equal, though, which is why some callers first
// assert that an entry has text.
std::string Res(int16_t index) { return XGetResString(329, index).ToUTF8(); }

// Walks the menu depth first and appends to ids without clearing it, so the caller passes an empty
// vector. An item with a submenu gives the commands below it and not its own tag, tag 0 counts as
// no command, and a command found in two menus is listed twice.
void CollectCommands(NSMenu* menu, std::vector<unsigned int>& ids)
{
    if (!menu)
        return;
    for (const auto& item : menu->itemArray()) {
        // The two casts on the tag below bring ids with the top bit set back to their unsigned
        // form: 0x80060000 comes out the same whether the tag holds 2147876864 or -2147090432.
        if (item->hasSubmenu())
            CollectCommands(item->submenu(), ids);
        else if (item->tag() != 0 && !item->isSeparatorItem())
            ids.push_back(uint32_t(int32_t(item->tag())));
    }
}

// The cast is unchecked, so this may be called only while the global application object exists and
// is a CTNNovaApp, as it is inside WithBrowseWindow.
CTNMainFrame* Frame() { return static_cast<CTNNovaApp*>(gCMacApp)->GetMainFrameWnd(); }

// Commands that end the window or the program: they have their own tests.
bool EndsTheWalk(unsigned int id) { return id == 57665 || id == 57602 || id == 49171; }

// Each bar is walked twice. The first walk compares every item found with UserMay and notes the
// enabled ones, and the second runs those. The list is complete before anything runs, because a
// command may change the mode, the records or the field and with them what is enabled.
TEST(MenuRulesTest, EveryModeMenuBarShowsWhatItsCommandsMayAndNoEnabledCommandOnlyTraces)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        std::vector<std::string> traces;
        // The sink holds a reference to traces, so it has to be taken out again before the vector
        // goes out of scope.
        SHELL_SetTraceSink([&](std::string_view step) { traces.emplace_back(step); });
        const std::string opener = XURLGetOpener();
        // The true utility accepts whatever arguments it gets and does nothing, so a command that
        // opens an address succeeds without starting another program.
        XURLSetOpener("true");
        struct Bar {
            // The two modes are kept apart because they do not pair up one to one: bar 0 goes with
            // browse and with preview mode, and browse mode is tried with bar 0 and with bar 6.
            int16_t barMode, windowMode;
            bool editing = false; // a field is being edited
        };
        constexpr Vireo::LayoutObject::Key kLastName = 4;
        for (Bar bar : { Bar { 0, View::kBrowseMode }, Bar { 0, View::kBrowseMode, true }, Bar { 0, View::kPreviewMode },
                 Bar { 1, View::kFindMode }, Bar { 2, View::kLayoutMode }, Bar { 6, View::kBrowseMode } }) {
            SCOPED_TRACE(testing::Message() << "bar of mode " << bar.barMode << ", window in mode " << bar.windowMode
                                            << (bar.editing ? ", editing" : ""));
            // SetUserMode, like CreateRow and GotoObject below, returns an error that is false on
            // success, so ASSERT_FALSE means that it worked. AppExecuteCommand is the other way
            // round and returns true when the command was carried out.
            ASSERT_FALSE(window.SetUserMode(bar.windowMode));
            Frame()->SetMenuMode(bar.barMode);
            // Brings back the state the bar is tested in, before the first walk and again before
            // each command of the second. The order matters: the mode comes first, then a record
            // if there is none, then the field, which needs a record to be edited in.
            auto prepare = [&] {
                if (window.GetUserMode() != bar.windowMode) {
                    ASSERT_FALSE(window.SetUserMode(bar.windowMode));
                }
                // The walk before may have deleted every record: a field is
                // edited in a new one then.
                if (bar.editing && window.GetRowSet()->GetRowCount() == 0) {
                    ASSERT_FALSE(window.GetDataEntryModel().CreateRow());
                }
                if (bar.editing) {
                    ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kLastName));
                }
            };
            prepare();
            std::vector<unsigned int> ids;
            CollectCommands(NSApp->mainMenu(), ids);
            // A missing or nearly empty menu bar would let the loops below pass without checking
            // anything.
            ASSERT_GT(ids.size(), 20u);
            std::vector<unsigned int> enabled;
            for (unsigned int id : ids) {
                SCOPED_TRACE(id);
                bool found = false;
                // found tells an item that is off from one that is not there. Ids without an item
                // are skipped, so they count neither as off nor as wrong.
                bool shown = MenuItemEnabled(Frame(), id, found);
                if (!found)
                    continue;
                EXPECT_EQ(shown, UserMay(id));
                if (shown)
                    enabled.push_back(id);
            }
            // With no enabled command the second walk would have nothing to run and would pass.
            EXPECT_FALSE(enabled.empty());
            if (bar.editing) {
                // Select All, inserting the date and Insert from Index need a field. Finding them
                // enabled shows that the edit started by prepare has reached the menus.
                for (unsigned int id : { 57642u, 49243u, 49246u })
                    EXPECT_NE(std::find(enabled.begin(), enabled.end(), id), enabled.end()) << id << " with a field";
            }
            for (unsigned int id : enabled) {
                // Scripts and layouts of the indexed groups run real steps.
                if (EndsTheWalk(id) || XIndexedCmd_IsIndexed(id))
                    continue;
                SCOPED_TRACE(id);
                prepare();
                // Cleared after prepare, so that only the steps of the command itself are judged.
                traces.clear();
                // Three answers let a command open up to three dialogs in a row and have each one
                // cancelled. Those not used are dropped right after the command, or they would
                // answer a dialog of the next one.
                for (int i = 0; i < 3; ++i)
                    NSModalAnswers::push({ NSModalResponseCancel, 0, {} });
                AppExecuteCommand(nullptr, id, Scripted::No, Confirm::Yes);
                NSModalAnswers::clear();
                // rfind with position 0 looks only at the start of the text: "Cmd: x" gives 0 and
                // fails, while "Run Cmd: x" gives npos and passes.
                for (const std::string& t : traces)
                    EXPECT_NE(t.rfind("Cmd:", 0), 0u) << t;
            }
        }
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
        Frame()->SetMenuMode(0);
        // The opener and the sink are not part of the window, so closing it would not reset them.
        XURLSetOpener(opener);
        SHELL_SetTraceSink(nullptr);
    });
}

// A command without a handler is off in every mode, for the user and for a
// script, and so is the alias that runs as one.
TEST(MenuRulesTest, CommandsWithoutAHandlerAreOffInEveryModeAndForScripts)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        // The table is copied into a vector so that the alias can be added and go through the same
        // checks as the other ids.
        std::vector<unsigned int> ids(std::begin(cmd::kCommandsWithoutHandler), std::end(cmd::kCommandsWithoutHandler));
        ids.push_back(cmd::kFileCommandWithoutHandlerAlias);
        for (int16_t mode : { View::kBrowseMode, View::kFindMode, View::kLayoutMode, View::kPreviewMode }) {
            SCOPED_TRACE(testing::Message() << "mode " << mode);
            ASSERT_FALSE(window.SetUserMode(mode));
            for (unsigned int id : ids) {
                SCOPED_TRACE(id);
                EXPECT_FALSE(UserMay(id));
                EXPECT_FALSE(AppCommandEnabled(nullptr, id, Scripted::Yes));
            }
        }
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
    });
}

// The Scripts menu shows only the scripts not hidden; an item runs the
// script it shows, whatever hidden ones the catalogue keeps before it.
TEST(MenuRulesTest, AScriptsMenuItemRunsTheScriptItShowsPastHiddenOnes)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        // GetScriptsMenu is called on the application's own kind of file user, so the general
        // reference has to be cast down first.
        auto* file = dynamic_cast<TNAppFileUser*>(&window.GetFileUser());
        ASSERT_NE(file, nullptr);
        XMenu* scripts = file->GetScriptsMenu(true);
        ASSERT_NE(scripts, nullptr);
        // 3 is a place among the items shown. A command worked out from that place would hit an
        // earlier script, because the hidden ones take up places in the catalogue; the title is
        // asserted first so that the test fails here if the sample file's scripts change.
        NSMenuItem* item = scripts->GetNativeMenu()->itemAtIndex(3);
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->title(), "Update Phone Number") << "hidden scripts come before it in the catalogue";
        std::string shown;
        // The callback runs while the script's dialog is up. It keeps the title, which tells which
        // script ran, and clicks the button with tag 101 so that the dialog ends and
        // AppExecuteCommand can return.
        NSModalAnswers::push({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  shown = w ? w->title() : "(none)";
                                  if (w)
                                      CocoaPerformClick(w->contentView()->viewWithTag(101));
                              } });
        EXPECT_TRUE(AppExecuteCommand(nullptr, uint32_t(item->tag()), Scripted::No, Confirm::Yes));
        EXPECT_EQ(shown, "Phone Number");
        // If no dialog came up, the answer is still queued and would be taken by the next one to
        // open.
        NSModalAnswers::clear();
    });
}

// Runs the window's first script on the probe, as the session's runtime.
void RunFirstScript(TNDocWindow& window, ProbeRuntime& probe)
{
    // The global is swapped only for the length of the call, because the probe is a local object
    // of the test and goes away with it. The checks in between are EXPECT and not ASSERT, so a
    // failure still reaches the line that puts the saved runtime back.
    Vireo::ScriptRuntimeBase* saved = gpScriptRuntime;
    gpScriptRuntime = &probe;
    Vireo::TNScript::Key script = window.GetFileUser().GetScriptCatalog().GetScriptKey(1, false);
    EXPECT_TRUE(script);
    EXPECT_FALSE(probe.CallScript(&window, script, {}, 0, false, nullptr, nullptr, false));
    gpScriptRuntime = saved;
}

TEST(MenuRulesTest, WhileAScriptRunsTheUsersDocumentCommandsAreOffButTheScriptMayRunThem)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        // The checks sit in a callback. If the script had no step they would not run and nothing
        // would fail, so this flag is tested after the run.
        bool probed = false;
        ProbeRuntime probe(window.GetSession(), [&] {
            probed = true;
            // The mix covers different kinds of command: New Record, the next record, a mode item,
            // enlarging the view and an indexed command. Each is asked twice at the same moment,
            // so only who is asking can explain the different answers.
            for (unsigned int id : { 50157u, 49249u, 49158u, 49254u, 0x80060000u }) {
                SCOPED_TRACE(id);
                EXPECT_FALSE(AppCommandEnabled(nullptr, id, Scripted::No)) << "a user's command while the script runs";
                EXPECT_TRUE(AppCommandEnabled(nullptr, id, Scripted::Yes)) << "the script's own";
            }
        });
        RunFirstScript(window, probe);
        EXPECT_TRUE(probed) << "the script has a step";
        // Asked after RunFirstScript has put the old runtime back, to show that the block ends
        // with the script and does not stick to the command.
        EXPECT_TRUE(UserMay(50157)) << "after the script";
    });
}

// While a script is paused the user may not open files or change the
// preferences; modes change only while the script may be cancelled; the
// paused script's own commands are judged as if it ran.
TEST(MenuRulesTest, APausedScriptLeavesTheUserWhatCannotDisturbIt)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        bool probed = false;
        // The callback needs the probe that is only being constructed with it. It captures this
        // pointer by reference instead, and the pointer has to be set before the script runs.
        ProbeRuntime* runtime = nullptr;
        ProbeRuntime probe(window.GetSession(), [&] {
            probed = true;
            runtime->PauseScript();
            // Each row gives a command, whether the script lets the user cancel it, and the answer
            // the user should get. 49158 appears with both settings and changes from on to off, so
            // the setting alone decides there; 57601 and 49153 are off even when cancelling is
            // allowed.
            const struct {
                unsigned int id;
                bool userAbort;
                bool user;
            } rows[] = {
                { 57601, true, false },
                { 49153, true, false },
                { 49158, true, true },
                { 49158, false, false },
                { 49157, false, false },
                // Cancel stops the pause only where the user may.
                { 49159, true, true },
                { 49159, false, false },
            };
            for (const auto& r : rows) {
                SCOPED_TRACE(testing::Message() << r.id << (r.userAbort ? " abortable" : " not abortable"));
                runtime->SetUserAbort(r.userAbort);
                EXPECT_EQ(UserMay(r.id), r.user);
            }
            // The last row has left cancelling forbidden, so this also shows that the limits on
            // the user do not bind the script.
            EXPECT_TRUE(AppCommandEnabled(nullptr, 57601, Scripted::Yes)) << "the script's own open";
            runtime->SetUserAbort(true);
            // The script goes on before the callback returns. The check on 49159 after the run
            // counts on no pause being left behind.
            runtime->ResumeScript();
        });
        runtime = &probe;
        RunFirstScript(window, probe);
        EXPECT_TRUE(probed);
        EXPECT_TRUE(UserMay(57601)) << "after the script";
        EXPECT_FALSE(UserMay(49159)) << "no paused script to cancel";
    });
}

// Continue and its two find variants go on with a paused script of the
// window's file, as the status area's Continue button does; with no script
// paused they are find mode's, and a pause that only a duration ends
// takes none of them.
TEST(MenuRulesTest, ContinueGoesOnWithAPausedScriptAndOtherwiseFollowsFindMode)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        const unsigned int ids[] = { cmd::kContinue, cmd::kContinueAndCancel, cmd::kCancelScriptPause };
        for (unsigned int id : ids)
            EXPECT_FALSE(UserMay(id)) << id << ": no script paused in browse mode";
        // The window's mode and the mode of the menu bar are set by separate calls, so the test
        // changes both together and puts both back before the script part.
        ASSERT_FALSE(window.SetUserMode(View::kFindMode));
        Frame()->SetMenuMode(View::kFindMode);
        for (unsigned int id : ids)
            EXPECT_TRUE(UserMay(id)) << id << ": find mode performs the find";
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
        Frame()->SetMenuMode(View::kBrowseMode);

        // The window's own runtime is used here and not a probe, because the test needs a real
        // pause that waits for the user.
        Vireo::ScriptRuntimeBase* runtime = window.GetScriptRuntime();
        ASSERT_NE(runtime, nullptr);
        // The script has a single step, the pause. It is called by its key below, so it has to be
        // in the catalogue first, and its key is read only after AddScript.
        auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
        script->SetName(Vireo::unistring::FromASCII("Pause Here"));
        script->GetSteps() = { Vireo::TNScriptStep(Vireo::ScriptRuntimeBase::kStepPauseResume) };
        ASSERT_FALSE(window.GetFileUser().GetScriptCatalog().AddScript(script));
        // The last row uses Continue again, this time on a pause that the user cannot end. Its
        // expected results are the opposite of the first row's, with the same command.
        const struct {
            unsigned int id;
            bool continuable;
        } cases[] = {
            { cmd::kContinue, true },
            { cmd::kContinueAndCancel, true },
            { cmd::kCancelScriptPause, true },
            { cmd::kContinue, false },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.id << (c.continuable ? " continuable" : " timed only"));
            // All four start as false and are set only inside the queued work. If that work never
            // ran during the pause, the check on paused says so.
            bool paused = false, enabled = false, chosen = false, resumed = false;
            // Runs in the paused script's wait for the user.
            NSApp->performOnMainThread([&] {
                paused = runtime->IsScriptPaused();
                // Replaces the running pause with one that the user cannot continue, for the last
                // row.
                if (!c.continuable)
                    runtime->PauseScript(false);
                enabled = UserMay(c.id);
                // The command is run even when it has just been reported as off, to show that it
                // refuses by itself and does not rely on a disabled item.
                chosen = AppExecuteCommand(nullptr, c.id, Scripted::No, Confirm::Yes);
                resumed = !runtime->IsScriptPaused();
                // A script that is still paused would keep CallScript below waiting, so it is
                // aborted. This is the normal course for the timed row, where Continue must do
                // nothing.
                if (!resumed)
                    runtime->AbortScript();
            });
            // Returns only once the script has been continued or aborted. The work that does so
            // has to be queued before this call, because nothing after it runs until then.
            runtime->CallScript(&window, script->GetKey(), {}, 0, false, nullptr, nullptr, false);
            EXPECT_TRUE(paused) << "the work ran during the pause";
            EXPECT_EQ(enabled, c.continuable);
            EXPECT_EQ(chosen, c.continuable);
            EXPECT_EQ(resumed, c.continuable) << "choosing the item goes on with the script";
            // No script may be left over, or the next row would start inside the pause of this
            // one.
            EXPECT_FALSE(runtime->IsScript());
        }
        for (unsigned int id : ids)
            EXPECT_FALSE(UserMay(id)) << id << ": after the script";
    });
}

TEST(MenuRulesTest, NavigationZoomTitlesAndMarksFollowTheWindow)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        // With a single record the first would also be the last, and both commands would be off at
        // once.
        const int64_t count = window.GetRowSet()->GetRowCount();
        ASSERT_GE(count, 2);
        // Browse: previous is off on the first record, next on the last.
        EXPECT_FALSE(UserMay(49250));
        EXPECT_TRUE(UserMay(49249));
        // Records are counted from 0, so with 5 of them the last one is 4.
        ASSERT_FALSE(window.GotoRecord(count - 1));
        EXPECT_TRUE(UserMay(49250));
        EXPECT_FALSE(UserMay(49249));
        // A command that is off is also refused when it is run directly, and the cursor stays
        // where it was.
        EXPECT_FALSE(AppExecuteCommand(nullptr, 49249, Scripted::No, Confirm::Yes));
        EXPECT_EQ(window.GetCursor(), count - 1);
        EXPECT_FALSE(UserMay(50225)) << "the request items are for find mode";

        // Find mode: the record items are off, the request items follow the book.
        ASSERT_FALSE(window.SetUserMode(View::kFindMode));
        Frame()->SetMenuMode(View::kFindMode);
        // current counts requests from 1. With one request it is 1 of 1 and both items are off; at
        // 2 of 3 both are on, as 2 < 3 allows the next one and 2 >= 2 the previous one.
        long long current = 0, requests = 0;
        window.GetControlMgr().GetBookValues(current, requests);
        EXPECT_FALSE(UserMay(49249));
        EXPECT_FALSE(UserMay(49250));
        EXPECT_EQ(UserMay(50225), current < requests);
        EXPECT_EQ(UserMay(50226), current >= 2);
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
        Frame()->SetMenuMode(View::kBrowseMode);

        // Zoom stops at 4 and at a quarter.
        ASSERT_FALSE(window.GetControlMgr().ScaleTo(4.0f));
        // 49254 enlarges and 49255 reduces. At each end only the command that would go past it is
        // off, and the other one must still lead back.
        EXPECT_FALSE(UserMay(49254));
        EXPECT_TRUE(UserMay(49255));
        ASSERT_FALSE(window.GetControlMgr().ScaleTo(0.25f));
        EXPECT_TRUE(UserMay(49254));
        EXPECT_FALSE(UserMay(49255));
        ASSERT_FALSE(window.GetControlMgr().ScaleTo(1.0f));

        // Delete all is named after the view; the view items carry the mark.
        ASSERT_FALSE(Res(823).empty());
        // If the two entries were alike, the comparisons below could not tell one view's title
        // from the other's.
        ASSERT_NE(Res(822), Res(823));
        // Form view takes entry 823 and list view entry 822. The radio mark moves along with the
        // view, and the item it leaves has to lose it.
        EXPECT_EQ(Update(50159).text, Res(823));
        EXPECT_TRUE(Update(50197).radio);
        ASSERT_FALSE(window.SetViewStyle(View::kListView));
        EXPECT_EQ(Update(50159).text, Res(822));
        EXPECT_FALSE(Update(50197).radio);
        EXPECT_TRUE(Update(50198).radio);
        ASSERT_FALSE(window.SetViewStyle(View::kFormView));

        // The mode items: the window's mode is marked.
        EXPECT_TRUE(Update(49155).radio);
        EXPECT_FALSE(Update(49158).radio);
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        // Both checks read the same update: the item of the current mode carries the mark and
        // stays enabled.
        RecordingCmdUI layout = Update(49156);
        EXPECT_TRUE(layout.radio);
        EXPECT_TRUE(layout.enabled);
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
    });
}

TEST(MenuRulesTest, LayoutChangesTitleTheirUndoAndRedoWithTheirOperation)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        // The insertion serves as the change to undo. Its name must then follow the undo verb and,
        // once it is undone, the redo verb.
        ASSERT_TRUE(AppExecuteCommand(nullptr, 51265, Scripted::No, Confirm::Yes)) << "insert a rectangle";
        // The title is the verb, a space and the name of the operation: 2224 is the verb for undo,
        // 2225 the one for redo, and 2229 names this change in both.
        EXPECT_EQ(Update(49320).text, Res(2224) + " " + Res(2229));
        ASSERT_TRUE(AppExecuteCommand(nullptr, 49320, Scripted::No, Confirm::Yes));
        EXPECT_EQ(Update(49321).text, Res(2225) + " " + Res(2229));
    });
}

TEST(MenuRulesTest, UndoTitlesJoinTheVerbAndTheOperationAndConcealedTextStaysOffTheClipboard)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kLastName = 4;
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kLastName));
        // With nothing to undo the item is off and has a title of its own, entry 2226, instead of
        // a verb without an operation.
        RecordingCmdUI nothing = Update(49320);
        EXPECT_FALSE(nothing.enabled);
        EXPECT_EQ(nothing.text, Res(2226));

        // Everything is selected first so that the clearing has text to remove. Without a change
        // there would be nothing to undo.
        ASSERT_TRUE(AppExecuteCommand(nullptr, 57642, Scripted::No, Confirm::Yes)) << "select all";
        ASSERT_TRUE(AppExecuteCommand(nullptr, 57632, Scripted::No, Confirm::Yes)) << "clear";
        RecordingCmdUI undo = Update(49320);
        EXPECT_TRUE(undo.enabled);
        ActiveObject* active = BRWS_GetActive(window);
        ASSERT_NE(active, nullptr);
        // Operation names start at entry 2227, so an operation number of 2 reads entry 2229, the
        // one the layout test expects for its rectangle.
        const std::string verb = Res(2224), name = Res(int16_t(2227 + active->GetUndoOperation()));
        // An empty name would turn the expected title into the verb and a space, which proves
        // nothing about the join.
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(undo.text, verb + " " + name);
        // SetUndoString is called directly, because the order of verb and name depends on the
        // locale and the running one gives only the first order. The id is set by hand, as Update
        // would do.
        RecordingCmdUI reversed;
        reversed.m_nID = 49320;
        SetUndoString(&window, &reversed, true, true);
        EXPECT_EQ(reversed.text, name + " " + verb) << "the order of locale type 76";
        // There is nothing to redo until the change has been undone, which happens next.
        EXPECT_FALSE(Update(49321).enabled);

        ASSERT_TRUE(AppExecuteCommand(nullptr, 49320, Scripted::No, Confirm::Yes));
        RecordingCmdUI redo = Update(49321);
        EXPECT_TRUE(redo.enabled);
        EXPECT_EQ(redo.text, Res(2225) + " " + name);
        // 57643 is a second id for redo and has to show the same title.
        EXPECT_EQ(Update(57643).text, redo.text);

        // Cut and copy need a selection, and never take a concealed field's text.
        active->GetText()->SetSelection(0, 0);
        // The selection from 0 to 0 is empty, so copying has nothing to take; from 0 to 2 it
        // covers two characters.
        EXPECT_FALSE(UserMay(57634));
        active->GetText()->SetSelection(0, 2);
        EXPECT_TRUE(UserMay(57634));
        // The active object gives out its layout object as const. The test changes the display
        // type in place, so the layout itself is altered until the old value is set again at the
        // end.
        auto* field = const_cast<Vireo::FieldLayoutObject*>(active->GetFieldLayoutObject());
        ASSERT_NE(field, nullptr);
        uint8_t display = field->GetDisplayType();
        field->SetDisplayType(Vireo::FieldLayoutObject::kConcealed);
        // Both callers are asked because concealment protects the value from scripts as well as
        // from the user. Clear stays on, since it puts nothing on the clipboard.
        for (Scripted scripted : { Scripted::No, Scripted::Yes }) {
            SCOPED_TRACE(scripted == Scripted::Yes ? "scripted" : "by the user");
            EXPECT_FALSE(AppCommandEnabled(nullptr, 57634, scripted));
            EXPECT_FALSE(AppCommandEnabled(nullptr, 57635, scripted));
            EXPECT_TRUE(AppCommandEnabled(nullptr, 57632, scripted)) << "clearing stays";
        }
        field->SetDisplayType(display);
    });
}

// Copy with no field being edited takes the current record, Copy All the
// found set: the values of the layout's fields, a tab between them and a
// line feed after each record, without a concealed field's value.
TEST(MenuRulesTest, CopyWithNoActiveObjectPutsTheRecordOrTheFoundSetOnTheClipboard)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        // An active field would take the copy for itself, and the test would then measure
        // something else.
        ASSERT_EQ(window.GetDataEntryModel().GetActiveObject(), nullptr);
        NSPasteboard& board = NSPasteboard::pasteboardWithName(NSGeneralPboard);
        // A clipboard without text reads as an empty string, so the checks fail on it and no null
        // pointer is followed.
        auto copied = [&] {
            const std::string* text = board.dataForType(NSStringPboardType);
            return text ? *text : std::string();
        };
        const int64_t records = window.GetRowSet()->GetRowCount();
        ASSERT_GT(records, 1);
        for (unsigned int id : { 57634u, 50156u }) {
            SCOPED_TRACE(id);
            EXPECT_TRUE(UserMay(id));
            // The clipboard is filled with other text before each command. Otherwise a command
            // that did nothing could pass on what the round before had left there.
            board.declareTypes({ NSStringPboardType });
            board.setDataForType("before", NSStringPboardType);
            ASSERT_TRUE(AppExecuteCommand(nullptr, id, Scripted::No, Confirm::Yes));
            const std::string text = copied();
            EXPECT_EQ(text.rfind("Becker\tAnna\t", 0), 0u) << text;
            // Counting the line feeds counts the records: with 5 in the found set, Copy gives 1
            // and Copy All gives 5.
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), id == 57634 ? 1 : records) << text;
            // The line feed ends each record, the last one included, and is not a separator
            // between records.
            EXPECT_EQ(text.back(), '\n');
        }
        // A concealed field's value stays off the clipboard.
        auto* first = dynamic_cast<Vireo::FieldLayoutObject*>(window.GetLayout()->GetObjectStore().GetObject(4));
        ASSERT_NE(first, nullptr);
        // The layout object with key 4 shows the last name. With it concealed, the same command on
        // the same record must leave out the name it copied before.
        first->SetDisplayType(Vireo::FieldLayoutObject::kConcealed);
        ASSERT_TRUE(AppExecuteCommand(nullptr, 57634, Scripted::No, Confirm::Yes));
        EXPECT_EQ(copied().find("Becker"), std::string::npos) << copied();
        first->SetDisplayType(Vireo::FieldLayoutObject::kEditBox);
        // A field being edited has the copy to itself.
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(4));
        // 50156 copies the whole found set, and it is off as soon as a field has the edit.
        EXPECT_FALSE(UserMay(50156));
    });
}

// A container field being edited: copy and cut take its whole value,
// paste needs a picture, sound, movie, file or PDF on the clipboard, and
// the file keeps what the commands left.
TEST(MenuRulesTest, ContainerEditingTakesAndGivesTheWholeValue)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kPhoto = 35;
        Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
        const uint64_t alias = schema.FindTableAlias(u"Patients");
        // The way to a field id leads from the alias to its table and then to the name within that
        // table. An id of 0 means that the name was not found.
        const uint64_t photo = schema.FindField(schema.GetAliasTable(alias), u"Photo");
        ASSERT_NE(photo, 0u);
        Vireo::DBTableProxy proxy(window.GetFileUser(), alias);
        // Reads the value from the file through the proxy and not from the window, so it shows
        // only what has been committed.
        auto stored = [&] {
            Vireo::DBData value;
            EXPECT_FALSE(proxy.GetField(window.GetCurrentRecordID(), photo, 1, value));
            return value;
        };
        // The bytes need not form a complete picture. They are only compared, so a byte changed on
        // the way through the clipboard or the file would show.
        const std::vector<uint8_t> pngBytes { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 0 };
        Vireo::DBData picture;
        picture.GetBinaryData().SetStream(Vireo::DBBinaryData::Type("PNGf"), pngBytes);
        ASSERT_FALSE(proxy.SetField(window.GetCurrentRecordID(), photo, 1, picture));
        // The value was written through the proxy, past the window. The window has to be told
        // before the field is entered, so that the edit starts with the picture.
        window.NotifyDataChange(window.GetCurrentRecordID());
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto));
        ActiveObject* active = BRWS_GetActive(window);
        ASSERT_NE(active, nullptr);
        ASSERT_TRUE(active->IsContainerActive());
        EXPECT_EQ(active->GetText(), nullptr) << "a container is no text box";

        NSPasteboard& board = NSPasteboard::pasteboardWithName(NSGeneralPboard);
        // Text alone is put on the clipboard, so the paste commands have to look at the kind of
        // content and not just at whether there is any.
        board.declareTypes({ NSStringPboardType });
        board.setDataForType("words", NSStringPboardType);
        // Gives one digit for each id in the order of the list, so a failure shows which command
        // is wrong: "110111" means that only the third is off.
        auto shown = [](std::initializer_list<unsigned int> ids) {
            std::string on;
            for (unsigned int id : ids)
                on += UserMay(id) ? '1' : '0';
            return on;
        };
        // Cut content, copy content, clear content, clear, copy, cut; then the pastes.
        const auto takes = { 50304u, 50305u, 50307u, 57632u, 57634u, 57635u };
        const auto pastes = { 49245u, 50306u, 57637u };
        EXPECT_EQ(shown(takes), "111111");
        EXPECT_EQ(shown(pastes), "000") << "text is no content for a container";
        EXPECT_FALSE(UserMay(57642)) << "nothing to select";

        ASSERT_TRUE(AppExecuteCommand(nullptr, 50305, Scripted::No, Confirm::Yes));
        const std::string pngType = MacDD_GetRawPasteboardType(Vireo::QuadChar('P', 'N', 'G', 'f'));
        const std::string* copied = board.dataForType(pngType);
        ASSERT_NE(copied, nullptr) << "the picture went to the clipboard";
        EXPECT_EQ(std::vector<uint8_t>(copied->begin(), copied->end()), pngBytes);
        // The copied picture is content a container accepts, so the same three commands that text
        // left off are now on.
        EXPECT_EQ(shown(pastes), "111");

        ASSERT_TRUE(AppExecuteCommand(nullptr, 57632, Scripted::No, Confirm::Yes)) << "clear";
        // Only the value being edited is empty at this point. The file still has the picture, as
        // nothing has been committed.
        EXPECT_TRUE(active->GetData().IsEmpty());
        EXPECT_EQ(shown(takes), "000000") << "nothing left to take";
        EXPECT_TRUE(AppCommandEnabled(nullptr, 57634, Scripted::Yes)) << "a script's check asks for no value";
        ASSERT_TRUE(AppExecuteCommand(nullptr, 57637, Scripted::No, Confirm::Yes)) << "paste";
        const std::vector<uint8_t>* pasted = active->GetData().GetBinary().GetStream(Vireo::DBBinaryData::Type("PNGf"));
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(*pasted, pngBytes);
        // The field is left first, which hands its value to the record, and then the record is
        // committed. Only after both does stored() read the new value.
        ASSERT_FALSE(window.GetDataEntryModel().ExitObject(true));
        ASSERT_FALSE(window.GetDataEntryModel().CommitRecord());
        const Vireo::DBData kept = stored();
        ASSERT_NE(kept.GetBinary().GetStream(Vireo::DBBinaryData::Type("PNGf")), nullptr);
        EXPECT_EQ(*kept.GetBinary().GetStream(Vireo::DBBinaryData::Type("PNGf")), pngBytes);

        // Cut leaves the field empty and the value on the clipboard; the file keeps the emptiness.
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto));
        // GotoObject began a new edit. The pointer from the edit that has ended must not be used
        // again, so the active object is fetched anew.
        active = BRWS_GetActive(window);
        ASSERT_NE(active, nullptr);
        // Text replaces the picture left by the copy above. Finding the picture after the cut then
        // proves that the cut put it there.
        board.declareTypes({ NSStringPboardType });
        board.setDataForType("words", NSStringPboardType);
        ASSERT_TRUE(AppExecuteCommand(nullptr, 50304, Scripted::No, Confirm::Yes));
        EXPECT_NE(board.dataForType(pngType), nullptr);
        EXPECT_TRUE(active->GetData().IsEmpty());
        ASSERT_FALSE(window.GetDataEntryModel().ExitObject(true));
        ASSERT_FALSE(window.GetDataEntryModel().CommitRecord());
        EXPECT_TRUE(stored().IsEmpty());
    });
}

TEST(MenuRulesTest, InsertCommandsFillTheActiveFieldAndTheFileKeepsTheValue)
{
    WithBrowseWindow(0.3, [](HeadlessApp& headless, TNDocWindow& window) {
        Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
        uint64_t alias = schema.FindTableAlias(u"Patients");
        uint64_t table = schema.GetAliasTable(alias);
        Vireo::DBTableProxy proxy(window.GetFileUser(), alias);
        constexpr Vireo::LayoutObject::Key kLastName = 4, kFirstName = 6;
        auto stored = [&](const char16_t* name) {
            Vireo::DBData data;
            EXPECT_FALSE(proxy.GetField(window.GetCurrentRecordID(), schema.FindField(table, name), 1, data));
            return data.GetAsText().ToUTF8();
        };
        // Selecting everything first makes the inserted value replace the old text instead of
        // joining it. The commit is needed because stored() reads from the file.
        auto insertInto = [&](Vireo::LayoutObject::Key key, unsigned int id) {
            EXPECT_FALSE(window.GetDataEntryModel().GotoObject(key));
            EXPECT_TRUE(AppExecuteCommand(nullptr, 57642, Scripted::No, Confirm::Yes));
            EXPECT_TRUE(AppExecuteCommand(nullptr, id, Scripted::No, Confirm::Yes)) << id;
            EXPECT_FALSE(window.GetDataEntryModel().CommitRecord());
        };
        std::time_t now = std::time(nullptr);
        std::tm local {};
        localtime_r(&now, &local);
        // localtime_r counts years from 1900 and months from 0, hence the two corrections: a
        // tm_year of 100 and a tm_mon of 0 stand for January 2000. The text is made by the same
        // conversion that stored() uses, so both have one format.
        const std::string today
            = Vireo::DBData::Date(Vireo::DBData::DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday))
                  .GetAsText()
                  .ToUTF8();

        insertInto(kLastName, 49243);
        EXPECT_EQ(stored(u"LastName"), today);
        insertInto(kLastName, 49244);
        // The time goes on while the test runs, so only the colon is checked and not the exact
        // value.
        EXPECT_NE(stored(u"LastName").find(':'), std::string::npos) << stored(u"LastName");
        insertInto(kFirstName, 49248);
        EXPECT_EQ(stored(u"FirstName"), static_cast<CTNNovaApp*>(gCMacApp)->GetSession()->GetUserName().ToUTF8());

        // From the last record: the newest record's value of the field.
        ASSERT_FALSE(window.GotoRecord(window.GetRowSet()->GetRowCount() - 1));
        // The first record's last name holds the time inserted above. It can equal this value only
        // if 49242 really fetched it.
        const std::string last = stored(u"LastName");
        ASSERT_FALSE(window.GotoRecord(0));
        insertInto(kLastName, 49242);
        EXPECT_EQ(stored(u"LastName"), last);
        ASSERT_FALSE(window.GotoRecord(window.GetRowSet()->GetRowCount() - 1));
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kLastName));
        EXPECT_FALSE(UserMay(49242)) << "on the last record itself";

        // Insert from Index opens its dialog from the menu.
        ASSERT_FALSE(window.GotoRecord(0));
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kLastName));
        // Starts as false so that a missing item is not mistaken for one that is off.
        bool found = false;
        EXPECT_TRUE(MenuItemEnabled(Frame(), 49246, found));
        EXPECT_TRUE(found);
        std::string title;
        // The answer is set up before the item is chosen, because the dialog blocks inside
        // ChooseMenuItem. The title is filled in only if a dialog appeared, so an empty one means
        // that none did.
        headless.answerModal(ClickInModal(2, &title));
        EXPECT_TRUE(ChooseMenuItem(49246));
        EXPECT_FALSE(title.empty()) << "the dialog opened";
    });
}

TEST(MenuRulesTest, LayoutModeMenusNeedFullLayoutAccess)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        auto& layout = *window.GetLayout();
        // The access belongs to the layout and not to the mode, so leaving layout mode would not
        // bring it back.
        const uint8_t kept = layout.GetLayoutAccess();
        struct Case {
            uint8_t access;
            bool full;
        };
        // Being allowed to view the layout is not enough: only full access opens the menus, and
        // view-only counts the same as no access.
        for (const Case& c : { Case { Vireo::TNLayout::kFullAccess, true }, Case { Vireo::TNLayout::kViewOnly, false },
                 Case { Vireo::TNLayout::kNoAccess, false } }) {
            layout.SetLayoutAccess(c.access);
            EXPECT_EQ(HasAccessToShowMenu(&window, false), c.full) << int(c.access);
        }
        layout.SetLayoutAccess(kept);
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
    });
}

// The menu access of the account's privilege set: editing-only menus and
// the least menus take the table view's commands away; a set that never
// said keeps every menu.
// A column's menu starts with the sort items only when the menu set holds
// Sort Records: a custom set without it leaves them out.
TEST(MenuRulesTest, AColumnsMenuSortsOnlyWhenTheMenuSetHoldsSortRecords)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        Vireo::TNFileUser& file = window.GetFileUser();
        Vireo::CustomMenuItem newRecord;
        // The custom menu holds this one command, New Record, so the set built from it has no Sort
        // Records.
        newRecord.commandID = 50157;
        Vireo::TNCustomMenu records;
        records.name = records.title = u"Records";
        records.items = { newRecord };
        uint32_t menuKey = 0, setKey = 0;
        // The menu goes in before the set, because the set refers to its menus by the keys that
        // AddMenu hands back.
        ASSERT_FALSE(file.GetMenuCatalog().AddMenu(records, &menuKey));
        ASSERT_FALSE(file.GetMenuSetCatalog().AddMenuSet({ 0, u"No Sorting", { menuKey }, {} }, &setKey));
        ASSERT_FALSE(window.SetViewStyle(View::kTableView));
        const std::vector<Vireo::LayoutObject::Key> columns = window.GetTableColumns();
        ASSERT_FALSE(columns.empty());
        // Selects the first column, builds its context menu and describes the first item by its
        // title and its command in hexadecimal: command 50207 reads as C41F. A missing or empty
        // menu gives "none", which matches no expected text.
        const auto firstItem = [&] {
            window.ClearTableColumnSelection();
            window.SelectTableColumn(columns.front(), true);
            XMenu* menu = TABLE_GetContextMenu(window);
            if (!menu || menu->GetItemCount() == 0)
                return std::string("none");
            Vireo::unistring title;
            menu->GetItemText(0, title);
            char command[16];
            std::snprintf(command, sizeof command, "%X", menu->GetCommand(0));
            // The caller has to dispose of the menu. Title and command have been copied out before
            // that.
            menu->Destroy();
            return title.ToUTF8() + " " + command;
        };
        // The standard set comes second, so the last round also takes the custom set out of use
        // again.
        const struct {
            uint32_t set;
            const char* first;
        } cases[] = {
            { setKey, "Add Leading Grand Summary C472" },
            { Vireo::KStandardMenuSet, "Sort Ascending C41F" },
        };
        for (const auto& c : cases) {
            ASSERT_FALSE(TNCustomMenusDirector::GetDirector()->DoInstallMenuSet(window, c.set, false));
            MENU::Update(nullptr, 0);
            // Makes sure that the intended set is in force, or the first item would be compared
            // under the wrong menus.
            ASSERT_EQ(TNCustomMenusDirector::GetDirector()->IsCustomMenuSetInstalled(), c.set == setKey);
            EXPECT_EQ(firstItem(), c.first);
        }
        window.ClearTableColumnSelection();
        ASSERT_FALSE(window.SetViewStyle(View::kFormView));
    });
}

// A trigger that must run before the edited field is left holds Modify
// Table View and Table View Properties back: each opens once the trigger
// ran, and what was typed into the field is kept.
TEST(MenuRulesTest, ATableDialogAFieldsTriggerHoldsBackOpensAfterItAndKeepsTheTypedText)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kLastName = 4;
        Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
        const uint64_t alias = schema.FindTableAlias(u"Patients");
        const uint64_t lastName = schema.FindField(schema.GetAliasTable(alias), u"LastName");
        Vireo::DataEntryModel& entry = window.GetDataEntryModel();
        const auto stored = [&] {
            Vireo::DBData data;
            EXPECT_FALSE(Vireo::DBTableProxy(window.GetFileUser(), alias).GetField(window.GetCurrentRecordID(), lastName, 1, data));
            return data.GetAsText().ToUTF8();
        };
        ASSERT_FALSE(window.SetViewStyle(View::kTableView));
        Vireo::ScriptRuntimeBase& runtime = *window.GetScriptRuntime();
        for (uint32_t command : { 50283u, 50294u }) {
            SCOPED_TRACE(command);
            // Read anew in each round, since the first one has changed the record: "Becker"
            // becomes "Typed Becker", and the second round makes "Typed Typed Becker" of it.
            const std::string before = stored();
            ASSERT_FALSE(entry.GotoObject(kLastName));
            auto* active = dynamic_cast<ActiveObject*>(entry.GetActiveObject());
            ASSERT_TRUE(active && active->GetText());
            // An edit of the field, as the text's own commands make it.
            ASSERT_FALSE(active->BeginModify(0));
            // The insertion has to stand between BeginModify and EndModify, so that it counts as
            // one edit of the field that can be committed.
            ASSERT_FALSE(active->GetText()->Insert(0, u"Typed "));
            ASSERT_FALSE(active->EndModify(true));
            int opened = 0;
            // The answer is queued before the command, although the dialog opens only after the
            // trigger. Until then it waits in the queue, and opened counts the dialogs that really
            // came up.
            NSModalAnswers::push({ NSModalResponseCancel, 0, [&](NSWindow*) { ++opened; } });
            // Makes the next attempt to leave the field wait for a trigger. Without it the command
            // would leave the field and open its dialog at once.
            entry.SetNextAnswerTriggerPending(true);
            AppExecuteCommand(&window, command, Scripted::No, Confirm::Yes);
            EXPECT_EQ(opened, 0) << "not before the trigger";
            EXPECT_FALSE(window.IsLayoutOpen());
            EXPECT_NE(entry.GetActiveObject(), nullptr) << "the field is still edited";
            // The command is now held back along with the trigger. If nothing were pending, the
            // call below would have nothing to continue.
            ASSERT_TRUE(runtime.IsTriggerPending());

            Vireo::TriggerState state;
            state.window = &window;
            // Runs the waiting actions by hand. The field is then left, the held command goes on
            // and its dialog opens inside this call, which is why opened can be checked right
            // after it.
            runtime.PerformTriggerActions(&window, nullptr, state);
            EXPECT_EQ(opened, 1);
            EXPECT_FALSE(window.IsLayoutOpen()) << "cancelled";
            EXPECT_EQ(entry.GetActiveObject(), nullptr);
            // Leaving the field has only handed the text to the record. Cancelling the dialog must
            // not lose it, and the commit brings it to where stored() can read it.
            ASSERT_FALSE(entry.CommitRecord());
            EXPECT_EQ(stored(), "Typed " + before);
            NSModalAnswers::clear();
        }
        ASSERT_FALSE(window.SetViewStyle(View::kFormView));
    });
}

TEST(MenuRulesTest, TableViewCommandsNeedTheSetsAllMenuAccess)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        ASSERT_FALSE(window.SetViewStyle(View::kTableView));
        Vireo::DBFileUser& user = window.GetFileUser();
        // The first two checks need the privilege set as it comes, before the loop writes an
        // access into it.
        ASSERT_TRUE(HasAllMenuAccess(window)) << "a set that never said";
        ASSERT_TRUE(Update(50283).enabled);
        struct Case {
            Vireo::DBMenuAccess access;
            bool all, editing;
        };
        // The levels are nested: all access includes editing access, editing does not include all,
        // and minimal has neither.
        for (const Case& c : { Case { Vireo::DBMenuAccess::kEditing, false, true },
                 Case { Vireo::DBMenuAccess::kMinimal, false, false }, Case { Vireo::DBMenuAccess::kAll, true, true } }) {
            SCOPED_TRACE(int(c.access));
            // The access is written to the privilege set while the window is open, and the next
            // question must already follow it.
            ASSERT_FALSE(Vireo::SetMenuAccess(user.GetFile(), user.GetPrivilegesKey(), c.access));
            EXPECT_EQ(HasAllMenuAccess(window), c.all);
            EXPECT_EQ(HasEditingMenuAccess(window), c.editing);
            EXPECT_EQ(Update(50283).enabled, c.all) << "Modify Table View";
        }
        // EXPECT_TRUE here expects an error. The loop ended with all access, so still having it
        // afterwards shows that the refused value was not stored.
        EXPECT_TRUE(Vireo::SetMenuAccess(user.GetFile(), user.GetPrivilegesKey(), Vireo::DBMenuAccess(3)));
        EXPECT_TRUE(HasAllMenuAccess(window)) << "a value beyond the least is refused";
        ASSERT_FALSE(window.SetViewStyle(View::kFormView));
    });
}

TEST(MenuRulesTest, ASwipePagesThroughTheRecordsAndShowFolderHandsTheFolderToTheOpener)
{
    WithBrowseWindow(0.6, [](HeadlessApp& headless, TNDocWindow& window) {
        // Installed for the gestures of this test only and taken out by Install(nullptr) once they
        // are done.
        PROGRAM_InstallViewHost();
        NSWindow* native = window.GetWindowController()->GetNativeWindowPtr();
        ASSERT_NE(native, nullptr);
        // A negative dx goes to the next record and a positive one back. The event carries the
        // number of the window's native window, so that it is delivered there.
        auto swipe = [&](double dx) {
            NSEvent::GestureValues v;
            v.deltaX = dx;
            headless.inject(NSEvent::gestureEvent(NSEventTypeSwipe, { 40, 120 }, 0, 0, native->windowNumber(), v));
        };
        swipe(-1);
        // The injected event is handled when the event loop runs, so the result is waited for, up
        // to the given limit.
        EXPECT_TRUE(headless.runUntil([&] { return window.GetCursor() == 1; }, 0.1)) << "to the next record";
        swipe(1);
        EXPECT_TRUE(headless.runUntil([&] { return window.GetCursor() == 0; }, 0.1)) << "and back";
        swipe(1);
        // No condition can be waited for when nothing is meant to change, so the loop runs for a
        // short fixed time and the cursor is checked afterwards.
        headless.runFor(0.02);
        EXPECT_EQ(window.GetCursor(), 0) << "nothing before the first record";
        TNTopLevelViewHost::Install(nullptr);

        // The opener gets the folder's address as its one argument.
        tn::test::TempDir dir;
        const auto script = dir / "opener";
        const auto seen = dir / "seen";
        // The script writes the number of its arguments, a colon and the first argument into the
        // file seen. An address split in two would begin with "2:". The stream is a temporary, so
        // the script is closed and complete before it is run.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#:$1\" > '" << seen.string() << "'\n";
        ::chmod(script.c_str(), 0700);
        const std::string opener = XURLGetOpener();
        XURLSetOpener(script.string());
        // The folder is a static member of the application, so it is saved here and set back right
        // after the command.
        const auto folder = CTNNovaApp::sApplicationFolder;
        CTNNovaApp::sApplicationFolder = dir.path();
        EXPECT_TRUE(UserMay(49402));
        EXPECT_TRUE(AppExecuteCommand(nullptr, 49402, Scripted::No, Confirm::Yes));
        CTNNovaApp::sApplicationFolder = folder;
        XURLSetOpener(opener);
        std::string line;
        // Read without waiting, so the check relies on the opener having finished by the time
        // AppExecuteCommand returns.
        std::getline(std::ifstream(seen), line);
        // The path itself begins with a slash, so the address has three after "file:".
        EXPECT_EQ(line, "1:file://" + dir.path().string());
    });
}

// Every menu's commands stay in step with its items.
TEST(MenuRulesTest, EveryMenusCommandsMatchItsItems)
{
    bool sawFonts = false;
    // A std::function is used because the lambda calls itself for the submenus, which a plain auto
    // lambda cannot do by its own name. It captures itself by reference and so has to outlive the
    // walk.
    std::function<void(const CMacMenu&)> check = [&](const CMacMenu& menu) {
        sawFonts = sawFonts || menu.GetMenuID() == 18;
        SCOPED_TRACE(testing::Message() << "menu " << menu.GetMenuID());
        // Items and commands are matched by position. With one entry too many or too few, the
        // items after the gap would run a neighbour's command.
        EXPECT_EQ(menu.GetCommandList().GetCount(), menu.GetItemCount());
        for (const CMacMenu* sub : menu.GetSubMenus())
            check(*sub);
    };
    WithBrowseWindow(0.3, [&](HeadlessApp&, TNDocWindow&) {
        CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar();
        ASSERT_TRUE(bar);
        for (int i = 0; i < bar->GetMenuCount(); ++i)
            check(*bar->GetSubMenu(i));
        EXPECT_TRUE(sawFonts) << "the font menu is one of them";
    });
}


// Ruler units: 49179 centimetres, 49180 inches, 49181 points; the window's
// units are marked; cycling steps inches, centimetres, points.
TEST(MenuRulesTest, RulerUnitCommandsSetMarkAndCycleTheWindowsUnits)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        // The rows end with the points, value 2. The cycle further down starts from there, which
        // is why it gives 0, 1 and then 2.
        const struct {
            unsigned int id;
            int16_t units;
        } items[] = { { 49179, 1 }, { 49180, 0 }, { 49181, 2 } };
        for (const auto& item : items) {
            SCOPED_TRACE(item.id);
            EXPECT_TRUE(AppExecuteCommand(nullptr, item.id, Scripted::No, Confirm::Yes));
            EXPECT_EQ(window.GetRulerUnits(), item.units);
            // All three items are updated after each change, so a mark left on the old unit is
            // noticed as well as one missing from the new.
            for (const auto& other : items) {
                const RecordingCmdUI ui = Update(other.id);
                EXPECT_TRUE(ui.enabled);
                EXPECT_EQ(ui.radio, other.id == item.id) << other.id;
            }
        }
        ASSERT_TRUE(UserMay(49331));
        for (int16_t expected : { 0, 1, 2 }) {
            EXPECT_TRUE(AppExecuteCommand(nullptr, 49331, Scripted::No, Confirm::Yes));
            EXPECT_EQ(window.GetRulerUnits(), expected);
        }
    });
}

// The process's locale for a scope.
class ScopedDefaultLocale {
public:
    // The old name is saved by the initialiser, before the body changes the default. It is kept as
    // a string of its own, because the pointer belongs to ICU and the default is about to change.
    explicit ScopedDefaultLocale(const char* name) : m_saved(uloc_getDefault())
    {
        UErrorCode status = U_ZERO_ERROR;
        uloc_setDefault(name, &status);
    }
    ~ScopedDefaultLocale()
    {
        UErrorCode status = U_ZERO_ERROR;
        uloc_setDefault(m_saved.c_str(), &status);
    }
    // A copy would set the locale back a second time, possibly while another scope still relies on
    // its own.
    ScopedDefaultLocale(const ScopedDefaultLocale&) = delete;
    ScopedDefaultLocale& operator=(const ScopedDefaultLocale&) = delete;

private:
    std::string m_saved;
};

// Answers the system-formats question with a button, keeping its texts.
NSModalAnswer AnswerFormatsQuestion(int button, std::vector<std::string>& texts)
{
    // texts is held by reference and must live until the answer has been used. It receives the
    // title and then the controls with tags 100 and 101; one that is missing is left out, so the
    // caller checks the count before using the entries. Button 1 takes the system's formats and
    // button 2 keeps the file's.
    return { NSModalResponseStop, 0, [button, &texts](NSWindow* window) {
                texts.clear();
                texts.push_back(window->title());
                for (int tag : { 100, 101 })
                    if (auto* text = dynamic_cast<NSControl*>(window->contentView()->viewWithTag(tag)))
                        texts.push_back(text->stringValue());
                CocoaPerformClick(window->contentView()->viewWithTag(button));
            } };
}

// A file whose formats differ from the system's and that asks: each window
// asks once, when it shows; a hidden window and suppressed alerts leave it
// asked without asking. The View menu's item
// switches the formats of the front window.
TEST(MenuRulesTest, TheSystemFormatsQuestionComesOncePerVisibleWindow)
{
    // The locale is changed before the window opens, so that the file's formats already differ
    // from the system's when the two are compared.
    ScopedDefaultLocale german("de_DE");
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        auto& file = dynamic_cast<TNAppFileUser&>(window.GetFileUser());
        ASSERT_TRUE(file.HasStateFlag(Vireo::TNFileUser::kStateForeignFormats));
        EXPECT_TRUE(window.HasStateFlag(Vireo::TNWindowModel::kStateFormatsNotAsked)) << "the file does not ask yet";
        EXPECT_FALSE(window.UsesSystemFormats());
        EXPECT_EQ(window.GetLayoutObjectRenderProxyManager()->GetLocale().name, SYSFMT_FileLocale().name);
        constexpr Vireo::LayoutObject::Key kBirthDate = 8;
        // Pending notifications are sent first so that the view is up to date. The way then leads
        // from the layout object and record to a view, its proxy and its text; a missing link
        // gives "-", which matches none of the expected dates.
        auto birthDate = [&window] {
            window.GetConsolidator().SendPendingNotifications(true);
            const auto& ids
                = window.GetLayoutObjectRenderProxyManager()->GetLayoutObjectViewIDs(kBirthDate, window.GetCurrentRecordID());
            auto* view = ids.empty() ? nullptr : dynamic_cast<IRenderProxyView*>(IView::ViewByIDIfExists(ids.front()));
            LayoutObjectRenderProxy* proxy = view ? view->GetProxy() : nullptr;
            return proxy ? proxy->GetText(true).ToUTF8() : std::string("-");
        };
        const std::string filesDate = birthDate();
        ASSERT_EQ(filesDate, "3/14/1961");
        // The option is switched on with the window already open and its question still due, so
        // the next Activate is what asks.
        file.FileOptions() |= kFileOptionAskSystemFormats;

        std::vector<std::string> texts;
        NSModalAnswers::push(AnswerFormatsQuestion(1, texts));
        window.Activate(true);
        // An empty queue means that a dialog took the answer. The opposite check, a count of 1, is
        // used below to show that none appeared.
        ASSERT_EQ(NSModalAnswers::count(), 0u) << "asked";
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0], XGetResString(329, 1001).ToUTF8());
        EXPECT_EQ(texts[1], "“Praxis”");
        EXPECT_EQ(texts[2], XGetResString(329, 653).ToUTF8());
        EXPECT_TRUE(window.UsesSystemFormats());
        EXPECT_EQ(window.GetLayoutObjectRenderProxyManager()->GetLocale().name, "de_DE");
        // The stored date is the same; only its display changes, from 3/14/1961 to 14.3.1961.
        EXPECT_EQ(birthDate(), "14.3.1961") << "the field is shown again in the system's formats";
        EXPECT_FALSE(window.HasStateFlag(Vireo::TNWindowModel::kStateFormatsNotAsked));

        // Asked once: activating and showing again ask nothing.
        NSModalAnswers::push(AnswerFormatsQuestion(2, texts));
        window.Activate(true);
        window.ShowWindow();
        // The answer is still in the queue, so neither call asked. Button 2 would also have
        // switched the formats back, which the check below rules out.
        EXPECT_EQ(NSModalAnswers::count(), 1u);
        NSModalAnswers::clear();
        EXPECT_TRUE(window.UsesSystemFormats());

        // The menu item is checked by the window's choice and switches it.
        RecordingCmdUI item = Update(50201);
        EXPECT_TRUE(item.enabled);
        EXPECT_EQ(item.check, 1);
        // Switching goes both ways: the choice made in the dialog is undone here, and with it the
        // locale, the item's check and the shown date.
        EXPECT_TRUE(AppExecuteCommand(nullptr, 50201, Scripted::No, Confirm::Yes));
        EXPECT_FALSE(window.UsesSystemFormats());
        EXPECT_EQ(window.GetLayoutObjectRenderProxyManager()->GetLocale().name, SYSFMT_FileLocale().name);
        EXPECT_EQ(Update(50201).check, 0);
        EXPECT_EQ(birthDate(), filesDate);

        // A second window of the file asks for itself; Use File's Formats keeps them.
        NSModalAnswers::push(AnswerFormatsQuestion(2, texts));
        // The question comes while the second window is being opened, so its answer has to be
        // queued before this call.
        auto* second = dynamic_cast<TNDocWindow*>(window.GetSession().OpenWindow(file, false, true));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the second window asked";
        EXPECT_FALSE(second->UsesSystemFormats());
        // Keeping the file's formats is an answer too, so the question is no longer due.
        EXPECT_FALSE(second->HasStateFlag(Vireo::TNWindowModel::kStateFormatsNotAsked));

        // Not shown, or alerts suppressed: marked asked, nothing shown.
        const std::function<void(TNDocWindow&, bool)> quietly[] = {
            [](TNDocWindow& w, bool on) {
                if (on)
                    w.HideWindow();
                else
                    w.ShowWindow();
            },
            [](TNDocWindow&, bool on) { gSuppressAlerts = on; },
        };
        for (size_t i = 0; i < std::size(quietly); ++i) {
            SCOPED_TRACE(i);
            // The window has already been asked, so its question is made due again by hand for
            // each round.
            second->SetStateFlag(Vireo::TNWindowModel::kStateFormatsNotAsked, true);
            NSModalAnswers::push(AnswerFormatsQuestion(1, texts));
            quietly[i](*second, true);
            second->AskUseSystemFormat();
            // Showing the window again could raise the question if it were still due. It is not,
            // because AskUseSystemFormat has already marked it as asked.
            quietly[i](*second, false);
            EXPECT_EQ(NSModalAnswers::count(), 1u) << "nothing was asked";
            NSModalAnswers::clear();
            EXPECT_FALSE(second->HasStateFlag(Vireo::TNWindowModel::kStateFormatsNotAsked));
            EXPECT_FALSE(second->UsesSystemFormats());
        }

        // Formats that do not differ: neither asked nor offered.
        file.ClearStateFlags(Vireo::TNFileUser::kStateForeignFormats);
        second->SetStateFlag(Vireo::TNWindowModel::kStateFormatsNotAsked, true);
        second->AskUseSystemFormat();
        // Here the mark stays, unlike in the silent cases: where the formats do not differ the
        // question is not used up.
        EXPECT_TRUE(second->HasStateFlag(Vireo::TNWindowModel::kStateFormatsNotAsked));
        EXPECT_FALSE(Update(50201).enabled);
    });
}

// Relookup asks with the field's name and the found set's count; only the
// first button goes ahead. A bulk error becomes 2040 for later.
TEST(MenuRulesTest, RelookupAsksWithTheFieldAndTheFoundSetsCount)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
        const uint64_t table = schema.GetAliasTable(schema.FindTableAlias(u"Patients"));
        Vireo::DBField field(window.GetFileUser().GetFile(), table,
            Vireo::HBAbstractKey::Serial(schema.FindField(table, u"LastName")));
        // The count is read from the found set at run time, so the expected text does not depend
        // on the size of the sample file.
        const std::string count = std::to_string(window.GetRowSet()->GetRowCount());
        for (int button : { 1, 2 }) {
            SCOPED_TRACE(button);
            // Forgets the alert of the round before, so that the one examined below must come from
            // this call.
            ClearLastStandardAlert();
            NSModalAnswers::push({ button == 1 ? NSAlertFirstButtonReturn : NSAlertSecondButtonReturn, 0, nullptr });
            EXPECT_EQ(window.ConfirmRelookup(field), button == 1);
            ASSERT_TRUE(LastStandardAlert());
            EXPECT_EQ(LastStandardAlert()->message.ToUTF8(),
                "Look up the contents of “LastName” again in all " + count + " records of the found set? Some data will be lost.");
        }
        // With nobody to ask, the answer is no, since a relookup overwrites data. The switch is
        // global and is turned off again at once.
        gSuppressAlerts = true;
        EXPECT_FALSE(window.ConfirmRelookup(field)) << "nobody to answer: no relookup";
        gSuppressAlerts = false;

        Vireo::DBError error;
        window.SetBulkError(error, u"first", u"second");
        EXPECT_EQ(error.Code(), 2040);
    });
}


// Find Symbols: in find mode while the status area shows; the chosen
// operator is typed into the request's field (a quoted pair leaves the
// insertion point between its quotes).
TEST(MenuRulesTest, TheFindOperatorsPopUpTypesTheChosenOperatorIntoTheRequest)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kLastName = 4;
        // The group that the operators' commands belong to. XIndexedCmd_Make joins it with an
        // index to form the command of a single operator.
        constexpr uint32_t kOperators = 0x80050000;
        EXPECT_FALSE(UserMay(49236)) << "browse mode";
        ASSERT_FALSE(window.SetUserMode(View::kFindMode));
        Frame()->SetMenuMode(View::kFindMode);
        EXPECT_TRUE(UserMay(49236));
        // Hiding the status area turns the command off although the window is still in find mode,
        // so both conditions count.
        window.SetStatusAreaVisible(false);
        EXPECT_FALSE(UserMay(49236)) << "the status area is hidden";
        window.SetStatusAreaVisible(true);
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kLastName));
        ActiveObject* active = BRWS_GetActive(window);
        ASSERT_TRUE(active && active->GetText());

        const struct {
            uint32_t index;
            const char* text;
        } choices[] = { { 2, ">" }, { 10, "@" }, { 14, "\"\"" } };
        std::string expected;
        for (const auto& choice : choices) {
            SCOPED_TRACE(choice.text);
            // The pop-up is answered like a dialog, with the chosen command as the response. The
            // command has its top bit set, so it is passed on as a signed 32-bit number.
            NSModalAnswers::push({ NSModalResponse(int32_t(XIndexedCmd_Make(kOperators, choice.index))), 0, nullptr });
            EXPECT_TRUE(AppExecuteCommand(nullptr, 49236, Scripted::No, Confirm::Yes));
            EXPECT_EQ(NSModalAnswers::count(), 0u) << "the pop-up was shown";
            // Each operator is typed after those before it, so the text grows from > to >@ and
            // then to >@"".
            expected += choice.text;
            EXPECT_EQ(active->GetText()->GetString().ToUTF8(), expected);
        }
        // The text has 4 characters by now, so the insertion point must be at 3, before the
        // closing quote.
        EXPECT_EQ(active->GetText()->GetAdjustedSelectionStart(), expected.size() - 1) << "between the quotes";
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
    });
}

}
