/*
 * Tests the script workspace: the scan that links block steps, the editing model with its undo
 * history and stored snapshots, saving, the clipboard, the preferences window, the step name
 * tables and the manager that passes commands to windows. The workspace tests put an engine script
 * into the fixture's catalog, wrap it in a NativeScript, edit it and compare a short text of its
 * steps with an expected one. What was saved is read back through a second session, so edits that
 * live only in memory do not count. Dialogs are answered from a queue that must be filled before
 * the call that asks, while sAlert keeps the last alert until it is cleared. Undo works only for a
 * script built with a view, and the view is told of its script before the first edit. Errors
 * convert to true on failure, so EXPECT_FALSE around a call that returns one means that it
 * succeeded.
 */
#include "ScriptRuntimeFixture.h"
#include "ProgramShellScope.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSColorPanel.h"
#include "AppKit/NSColorWell.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSWindow.h"
#include "scripts/TNScriptingPreferencesModel.h"
#include "app/TNAppFileUser.h"
#include "calc/IError.h"
#include "calc/ScriptingCalcModel.h"
#include "dialogs/CTNAlert.h"
#include "importexport/ItemExchange.h"
#include "scripts/EditWorkspaceModel.h"
#include "scripts/NativeScript.h"
#include "scripts/NativeScriptStep.h"
#include "scripts/NativeScriptStepParameter.h"
#include "scripts/SMU_Command.h"
#include "scripts/ScanScript.h"
#include "scripts/ScriptView.h"
#include "scripts/ScriptingManager.h"
#include "schema/LayoutCatalogTree.h"
#include "scripts/StepNameIndices.h"
#include "scripts/TNScriptingPreferencesControllerMac.h"
#include "text/XScrap.h"
#include "Stratum/DBSession.h"
#include "Stratum/HBPosition.h"
#include "Trellis/ScriptStep.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/ScriptStepList.h"
#include "Trellis/TNSolutionStore.h"
#include "Trellis/XMLIScriptStep.h"

#include <hangul.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Vireo::TNScriptStep;
using RB = Vireo::ScriptRuntimeBase;
// A step that opens and closes no block and lists no options, so a test can add it without
// shifting the links or indents around it.
constexpr int16_t kBeep = 93;

// A step of a scanned script: its id and whether it is enabled.
struct S {
    int id;
    bool enabled = true;
};

// Add takes the id, and the enabled state is set in a second pass by index, which relies on Add
// appending in order. The list comes back unscanned: links and numbers are there only after
// ScanScript has run on it.
Vireo::ScriptStepListIter ListOf(const std::vector<S>& steps)
{
    auto list = Vireo::MakeRefCounted<Vireo::ScriptStepList>();
    for (const S& s : steps)
        list->Add(int16_t(s.id), false);
    for (size_t i = 0; i < steps.size(); ++i)
        list->Get(int16_t(i))->enabled = steps[i].enabled;
    return list;
}

// The 99 stands for a step without a number 0. The scan tests expect -1 or a step index of 4 or
// less, so a missing number cannot pass for a stored one.
int64_t Number0(const Vireo::ScriptStepList& list, int index)
{
    int64_t n = 0;
    return list.Get(int16_t(index))->GetNumericData(0, n) ? n : 99;
}

// An expected error of 0 means the scan succeeds. Links and numbers name just the steps worth
// checking, so a step left out of them is not compared; a link target of -1 says the step must
// stay unlinked.
struct ScanCase {
    const char* name;
    std::vector<S> steps;
    int16_t error;
    // Where the scan stopped: one past the step it failed on.
    int position;
    // Step index and the index it links to.
    std::vector<std::pair<int, int>> links;
    // Step index and its number 0.
    std::vector<std::pair<int, int>> numbers;
};

TEST(ScanScriptTest, LinksBlocksAndRefusesStepsOutOfPlace)
{
    // In the if chain each branch links to the next one, 0 to 1 to 2 to 3 to 4, and the two Else
    // If steps also keep the End If's index, 4, as their number 0. An Exit Loop If links past its
    // enclosing If to the End Loop: in the third block case step 2 links to 4. Error 3702 is a
    // step out of place and 3703 a block still open at the end of the list.
    const ScanCase cases[] = {
        { "empty script", {}, 0, 0, {}, {} },
        { "if chain", { { 68 }, { 125 }, { 125 }, { 69 }, { 70 } }, 0, 5, { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 } },
            { { 1, 4 }, { 2, 4 } } },
        { "nested loops", { { 71 }, { 71 }, { 72 }, { 73 }, { 73 } }, 0, 5,
            { { 0, 4 }, { 4, 0 }, { 1, 3 }, { 3, 1 }, { 2, 3 } }, {} },
        { "exit inside an if inside a loop", { { 71 }, { 68 }, { 72 }, { 70 }, { 73 } }, 0, 5,
            { { 0, 4 }, { 4, 0 }, { 1, 3 }, { 2, 4 } }, {} },
        { "go-to steps in and out of a loop", { { 16 }, { 71 }, { 16 }, { 99 }, { 73 }, { 16 } }, 0, 6,
            { { 1, 4 }, { 4, 1 } }, { { 0, -1 }, { 2, 4 }, { 3, 4 }, { 5, -1 } } },
        { "disabled steps take no part", { { 71 }, { 73, false }, { 69, false }, { 73 } }, 0, 4,
            { { 0, 3 }, { 3, 0 }, { 1, -1 } }, {} },
        { "disabled If leaves its End If alone", { { 68, false }, { 70 } }, 3702, 2, {}, {} },
        { "stray Else", { { 1 }, { 69 }, { 1 } }, 3702, 2, {}, {} },
        { "second Else", { { 68 }, { 69 }, { 69 }, { 70 } }, 3702, 3, { { 0, 1 } }, {} },
        { "Else If after Else", { { 68 }, { 69 }, { 125 }, { 70 } }, 3702, 3, {}, {} },
        { "Exit Loop If outside loops", { { 68 }, { 72 }, { 70 } }, 3702, 2, {}, {} },
        { "End Loop inside an open If", { { 71 }, { 68 }, { 73 }, { 70 }, { 73 } }, 3702, 3, {}, {} },
        { "End If inside a loop", { { 68 }, { 71 }, { 70 } }, 3702, 3, {}, {} },
        { "End Loop at the top", { { 73 } }, 3702, 1, {}, {} },
        { "unclosed If", { { 68 }, { 1 } }, 3703, 2, {}, {} },
        { "unclosed Loop in a closed If", { { 68 }, { 71 }, { 1 } }, 3703, 3, {}, {} },
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        Vireo::ScriptStepListIter list = ListOf(c.steps);
        int position = 0;
        // A scan that succeeds, or that finds a block open at the end, leaves the position at the
        // number of steps, such as 5 for the if chain and 2 for the unclosed If. It comes back
        // through the reference even when an error is returned.
        EXPECT_EQ(ScanScript(list, position).Code(), c.error);
        EXPECT_EQ(position, c.position);
        for (auto [index, target] : c.links) {
            EXPECT_EQ(list->Get(int16_t(index))->linkIndex, target) << "step " << index;
            // The flag and the link index have to agree: a disabled End Loop keeps -1 and must not
            // carry the flag, or code that tests the flag alone would follow a link that is not
            // there.
            EXPECT_EQ(list->Get(int16_t(index))->GetStateFlag(TNScriptStep::kStateLinked), target >= 0);
        }
        for (auto [index, number] : c.numbers)
            EXPECT_EQ(Number0(*list, index), number) << "step " << index;
    }
}

// The first scan gives the go-to step at index 1 the index of its End Loop, 2. Moved behind the
// End Loop it is in no loop, and the second scan has to write -1 over the old 2. A scan that wrote
// numbers only for steps inside loops would leave the stale index in place.
TEST(ScanScriptTest, AGoToStepMovedOutOfItsLoopLosesItsEndLoop)
{
    Vireo::ScriptStepListIter list = ListOf({ { 71 }, { 16 }, { 73 } });
    ASSERT_FALSE(ScanScript(list));
    EXPECT_EQ(Number0(*list, 1), 2);
    ASSERT_FALSE(list->Reorder(1, 1, 2));
    ASSERT_FALSE(ScanScript(list));
    EXPECT_EQ(Number0(*list, 2), -1);
}

class ScriptWorkspaceTest : public ScriptRuntimeTest {
protected:
    // The cast to a reference throws when the fixture's file user is of another class, so a wrong
    // setup stops the test at once instead of going on with a null pointer.
    TNAppFileUser& File() { return dynamic_cast<TNAppFileUser&>(*m_fu); }
    // A script of comments whose texts number them from 0.
    Vireo::TNScript::Key Numbered(int count, const char* name = nullptr)
    {
        auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
        // A script without a given name takes the next number. Stored looks scripts up by name and
        // the edit test saves one script per case into the same file, so two scripts of one name
        // would be mistaken for each other.
        script->SetName(Vireo::unistring::FromUTF8(name ? name : "Numbered " + std::to_string(++m_scripts)));
        for (int i = 0; i < count; ++i)
            script->GetSteps().push_back(
                TNScriptStep(RB::kStepComment).SetTextData(TNScriptStep::kTarget, Vireo::unistring::FromUTF8(std::to_string(i))));
        // EXPECT is used because the function returns a key: the ASSERT macros return without a
        // value and compile only in functions that return void.
        EXPECT_FALSE(m_fu->GetScriptCatalog().AddScript(script));
        return script->GetKey();
    }
    // The steps: a comment's number, the id of any other step after '#';
    // a disabled step ends in '-'.
    static std::string Order(const std::vector<TNScriptStep>& steps)
    {
        // An empty list gives an empty text. Since a comment shows the index it was made with, the
        // text tells where each step came from: after steps 0 and 1 of five move down it reads "2
        // 3 0 1 4".
        std::string out;
        for (const TNScriptStep& step : steps) {
            out += out.empty() ? "" : " ";
            out += step.id == RB::kStepComment ? step.GetTextData(TNScriptStep::kTarget).ToUTF8()
                                               : "#" + std::to_string(step.id);
            out += step.enabled ? "" : "-";
        }
        return out;
    }
    static std::string Order(NativeScript& script) { return Order(script.GetStepList()->Steps()); }
    // What the file holds of the script, as another session reads it.
    std::string Stored(const Vireo::unistring& name)
    {
        // A session and catalogs of its own keep the catalog that the test edits out of the
        // answer. The failure texts stand in parentheses, which Order adds to no step, so a file
        // that does not open or a script that is not found shows up in the comparison by its
        // reason.
        Vireo::DBSession other;
        Vireo::DBFileUserPtr file;
        EXPECT_FALSE(other.OpenFileUser(file, { m_dir / "Praxis.tnp12" }, nullptr, Vireo::DBAuthenticationInfo(u"Admin", u"")));
        if (!file)
            return "(not opened)";
        Vireo::TNLayoutCatalog layouts;
        Vireo::TNScriptCatalog scripts;
        Vireo::TNCustomMenuCatalog menus;
        Vireo::TNCustomMenuSetCatalog sets;
        std::string out = "(no script)";
        // The error is declared in the condition and is true on failure, so the script is looked
        // up only after a load that succeeded. The text set before stays when no script has the
        // name.
        if (Vireo::Error e = Vireo::TNSolutionStore::Load(*file, layouts, scripts, menus, sets))
            out = "(error " + std::to_string(e.Code()) + ")";
        else if (auto script = scripts.FindScriptByName(name))
            out = Order(script->GetSteps());
        other.CloseFileUser(file);
        return out;
    }
};

// A null undoText leaves the menu text unchecked. The recorded flag is false for an edit that
// leaves no command in the view's history, and for it the undo and redo part is skipped.
struct EditCase {
    const char* name;
    int count;
    std::function<bool(NativeScript&)> edit;
    const char* order;
    // The undo item's title after the edit.
    const char16_t* undoText;
    bool recorded = true;
};

TEST_F(ScriptWorkspaceTest, EditsAreUndoneAndRedoneAndSavedToTheFile)
{
    // A move's target counts in the list as it was before the move: 0 and 1 moved to 4 land in
    // front of the old step 4, and a target equal to the count is the end. Copies go behind the
    // last selected step, so duplicating 1 and 3 gives "0 1 2 3 1 3 4". Inserting an If or a Loop
    // brings its end step along, and an index past the end, 9 in a list of two, appends.
    const EditCase cases[] = {
        { "delete", 7, [](NativeScript& s) { return s.DeleteSteps({ 1, 2, 5 }, false); }, "0 3 4 6", u"Undo Delete" },
        { "move down", 5, [](NativeScript& s) { return s.Move({ 0, 1 }, 4); }, "2 3 0 1 4", u"Undo Move" },
        { "move up", 5, [](NativeScript& s) { return s.Move({ 3 }, 0); }, "3 0 1 2 4", u"Undo Move" },
        { "move to the end", 5, [](NativeScript& s) { return s.Move({ 0, 2 }, 5); }, "1 3 4 0 2", u"Undo Move" },
        { "duplicate", 5, [](NativeScript& s) { return s.Duplicate({ 1, 3 }); }, "0 1 2 3 1 3 4", u"Undo Duplicate" },
        { "insert If", 5, [](NativeScript& s) { return s.InsertStep(3, RB::kStepIf); }, "0 1 2 #68 #70 3 4", nullptr },
        { "insert Loop", 2, [](NativeScript& s) { return s.InsertStep(0, RB::kStepLoop); }, "#71 #73 0 1", nullptr },
        { "insert past the end", 2, [](NativeScript& s) { return s.InsertStep(9, kBeep); }, "0 1 #93", nullptr },
        { "replace", 3, [](NativeScript& s) { return s.ReplaceStep(1, kBeep); }, "0 #93 2", nullptr, false },
        { "disable", 5, [](NativeScript& s) { return s.Disable({ 1, 2 }); }, "0 1- 2- 3 4", u"Undo Disable" },
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Vireo::TNScript::Key key = Numbered(c.count);
        const std::string before = Order(m_fu->GetScriptCatalog().GetScript(key)->GetSteps());
        // Each case takes a new view, so its history starts empty and the undo count is the case's
        // own. The view is declared before the script, so it is destroyed after the script that
        // was given its address.
        ScriptView view(nullptr);
        NativeScript script(File(), key, &view);
        view.SetScript(&script);
        ASSERT_TRUE(c.edit(script));
        EXPECT_EQ(Order(script), c.order);
        EXPECT_TRUE(script.IsDirty());
        EXPECT_EQ(view.GetCommandManager().UndoCount(), c.recorded ? 1u : 0u);
        if (c.undoText) {
            EXPECT_EQ(script.GetUndoCommandText(false, false), Vireo::unistring(c.undoText));
        }
        if (c.recorded) {
            ASSERT_NE(script.DoUndo(), nullptr);
            EXPECT_EQ(Order(script), before);
            // With the second argument true the text is the refusal, whatever the history holds:
            // the redo on the next line succeeds.
            EXPECT_EQ(script.GetRedoCommandText(false, true), Vireo::unistring(u"Can't Redo"));
            ASSERT_NE(script.DoRedo(), nullptr);
            EXPECT_EQ(Order(script), c.order);
        }
        // Undo and redo have both run by now, so the save stores the redone steps. They are then
        // compared in two places, the catalog in memory and the file as another session reads it,
        // because a save could reach one and miss the other.
        const Vireo::unistring name = script.GetName();
        EXPECT_TRUE(script.Save()->OK());
        EXPECT_FALSE(script.IsDirty());
        EXPECT_EQ(Order(m_fu->GetScriptCatalog().GetScript(key)->GetSteps()), c.order);
        EXPECT_EQ(Stored(name), c.order);
    }
}

// The three commands keep the selections 1, then 2 and 3, then 0 from before they ran. Undo hands
// these back in reverse order. A redo hands back the selection saved after its command, except
// that redoing the last command gives the final selection, here 5 and not the 1 saved after the
// Duplicate.
TEST_F(ScriptWorkspaceTest, UndoAndRedoSelectTheStepsOfEachCommand)
{
    ScriptView view(nullptr);
    NativeScript script(File(), Numbered(6), &view);
    view.SetScript(&script);
    // As the workspace edits: the command takes the selection before, the
    // selection after is saved once the edit is made.
    ASSERT_TRUE(script.Disable({ 1 }));
    script.SaveStepSelectionAfterCommand({ 1 });
    ASSERT_TRUE(script.Disable({ 2, 3 }));
    script.SaveStepSelectionAfterCommand({ 2, 3 });
    ASSERT_TRUE(script.Duplicate({ 0 }));
    script.SaveStepSelectionAfterCommand({ 1 });
    script.SaveStepSelectionForFinalCommand({ 5 });
    // The selection comes from an undo or redo that has taken place, so callers have to expect
    // null on a history that was only added to.
    EXPECT_EQ(view.GetCommandManager().GetPreviouslySelectedSteps(), nullptr) << "nothing undone yet";

    struct Turn {
        bool redo;
        StepSelection selected;
        const char* order;
    };
    const Turn turns[] = {
        { false, { 0 }, "0 1- 2- 3- 4 5" },
        { false, { 2, 3 }, "0 1- 2 3 4 5" },
        { false, { 1 }, "0 1 2 3 4 5" },
        { true, { 1 }, "0 1- 2 3 4 5" },
        { true, { 2, 3 }, "0 1- 2- 3- 4 5" },
        // Undoing after redos selects what was selected before the command.
        { false, { 2, 3 }, "0 1- 2 3 4 5" },
        { true, { 2, 3 }, "0 1- 2- 3- 4 5" },
        // Redoing the last command selects the final selection.
        { true, { 5 }, "0 0 1- 2- 3- 4 5" },
    };
    for (const Turn& turn : turns) {
        // Both calls return null when there is nothing to do, so the pointer is checked before it
        // is compared. The order is compared as well, since the right selection over the wrong
        // steps would still be a failure.
        const StepSelection* selected = turn.redo ? script.DoRedo() : script.DoUndo();
        ASSERT_NE(selected, nullptr) << turn.order;
        EXPECT_EQ(*selected, turn.selected) << turn.order;
        EXPECT_EQ(Order(script), turn.order);
    }
    // Reversed, the operation comes before the verb.
    EXPECT_EQ(script.GetUndoCommandText(true, false), Vireo::unistring(u"Duplicate Undo"));
    // The refusal again does not depend on the history: the line above has just named the
    // Duplicate that can be undone.
    EXPECT_EQ(script.GetUndoCommandText(false, true), Vireo::unistring(u"Can't Undo"));
    script.Abort();

    // Without a view nothing is recorded.
    NativeScript alone(File(), Numbered(2), nullptr);
    // The edit itself works without a view; what is missing is the place that keeps commands, so
    // it cannot be undone and has to be dropped with Abort.
    ASSERT_TRUE(alone.Disable({ 0 }));
    EXPECT_FALSE(alone.CanUndo());
    EXPECT_EQ(alone.DoUndo(), nullptr);
    alone.Abort();
}

// The top undo command of a view's history.
SMU_Command& TopCommand(ScriptView& view)
{
    // The history hands out a more general command type, and the storage key and storage id that
    // the snapshot tests read belong to SMU_Command.
    auto* command = dynamic_cast<SMU_Command*>(view.GetCommandManager().GetTopUndoCommand());
    EXPECT_NE(command, nullptr);
    return *command;
}

// A snapshot is stored for a command of one view's history, so two views of the same script must
// get different keys, or the second would overwrite what the first needs for its undo. The inner
// block ends the views' lives, and with them the records have to go from the file.
TEST_F(ScriptWorkspaceTest, SnapshotsAreKeptInTheFileUnderTheirHistoryAndScript)
{
    const Vireo::TNScript::Key key = Numbered(3);
    std::vector<Vireo::HBAbstractKey> stored;
    {
        ScriptView first(nullptr), second(nullptr);
        NativeScript one(File(), key, &first);
        first.SetScript(&one);
        ASSERT_TRUE(one.Disable({ 0 }));
        // The first script is let go before the second edits the same catalog entry. Its snapshot
        // must outlive this Abort: the loop below still finds it in the file, because the record
        // belongs to the view's history and not to the open script.
        one.Abort();
        NativeScript two(File(), key, &second);
        second.SetScript(&two);
        ASSERT_TRUE(two.Disable({ 1 }));
        for (ScriptView* view : { &first, &second }) {
            SMU_Command& command = TopCommand(*view);
            const Vireo::HBAbstractKey storage = command.GetStorageKey(command.GetStorageID());
            EXPECT_TRUE(storage.StartsWith(Vireo::HBAbstractKey::Byte(63)));
            EXPECT_TRUE(Vireo::HBPosition(File().GetHBFile(), storage).Exists());
            stored.push_back(storage);
        }
        EXPECT_NE(stored[0], stored[1]) << "two views of one script";
        EXPECT_NE(TopCommand(first).GetStorageID(), 0u);

        // A script with no steps comes back with none.
        ASSERT_TRUE(two.DeleteSteps({ 0, 1, 2 }, false));
        // The history now holds Disable, Delete and Insert. Undoing the insert restores the
        // snapshot of an empty list, and undoing the delete brings back "0 1- 2", with step 1
        // disabled as the first command left it. An empty snapshot taken for a missing one would
        // leave the inserted step in place.
        ASSERT_TRUE(two.InsertStep(0, kBeep));
        ASSERT_NE(two.DoUndo(), nullptr);
        EXPECT_EQ(Order(two), "");
        ASSERT_NE(two.DoUndo(), nullptr);
        EXPECT_EQ(Order(two), "0 1- 2");
        two.Abort();
    }
    for (const Vireo::HBAbstractKey& storage : stored)
        EXPECT_FALSE(Vireo::HBPosition(File().GetHBFile(), storage).Exists()) << "the history took them away";
}

// The move leaves "1 2 0" while its snapshot holds "0 1 2", so a restore that went through would
// show in the order. The record is then damaged, removed and put back without its step list, and
// the first two must leave the steps alone while the last empties the script.
TEST_F(ScriptWorkspaceTest, ADamagedSnapshotIsReportedAndChangesNothing)
{
    ScriptView view(nullptr);
    NativeScript script(File(), Numbered(3), &view);
    view.SetScript(&script);
    ASSERT_TRUE(script.Move({ 0 }, 3));
    SMU_Command& command = TopCommand(view);
    Vireo::HBPosition anchor(File().GetHBFile(), command.GetStorageKey(command.GetStorageID()));
    // The anchor's own record and the step list below it.
    ASSERT_EQ(anchor.Keys(), (std::vector<Vireo::HBAbstractKey> { Vireo::KNull, Vireo::KStepList }));
    const std::string damaged = "<steps><step id=\"93\">";
    // The text begins like a stored step list but its elements are never closed, so the record is
    // found and read and fails only when it is parsed.
    ASSERT_FALSE(anchor.Put(Vireo::KStepList, std::vector<uint8_t>(damaged.begin(), damaged.end())));
    // The alert store keeps its last request. Clearing it before each restore ties the check that
    // follows to that restore alone.
    sAlert.ClearLastRequest();
    EXPECT_EQ(command.RestoreSnapShot(command.GetStorageID()).Code(), 805);
    EXPECT_TRUE(sAlert.GetLastRequest());
    EXPECT_EQ(Order(script), "1 2 0");

    // A record that is gone leaves the script as it is, without a word.
    ASSERT_FALSE(anchor.Delete());
    sAlert.ClearLastRequest();
    EXPECT_FALSE(command.RestoreSnapShot(command.GetStorageID()));
    EXPECT_FALSE(sAlert.GetLastRequest());
    EXPECT_EQ(Order(script), "1 2 0");

    // An anchor with no step list below it holds a script of no steps.
    ASSERT_FALSE(anchor.PutAnchor());
    EXPECT_FALSE(command.RestoreSnapShot(command.GetStorageID()));
    EXPECT_FALSE(sAlert.GetLastRequest());
    EXPECT_EQ(Order(script), "");
    script.Abort();
}

// A command whose own edit fails after changing the steps.
class FailingCommand : public SMU_Command {
public:
    using SMU_Command::SMU_Command;

protected:
    // Deletes a step before it returns its error, so that a list put back can be told from one
    // that was never touched: without a restore, "0 1 2" becomes "1 2".
    Vireo::Error ExecuteCommand() override
    {
        GetView().GetScript()->GetStepList()->Delete(0);
        return Vireo::Error(3);
    }
};

TEST_F(ScriptWorkspaceTest, ACommandThatFailsPutsItsSnapshotBack)
{
    ScriptView view(nullptr);
    NativeScript script(File(), Numbered(3), &view);
    view.SetScript(&script);
    // The command goes straight to the manager and not through an editing method of the script, so
    // the script is opened here by hand. The editing methods are called elsewhere without an Open
    // before them.
    ASSERT_TRUE(script.Open());
    // The manager is handed the command to own, and the command's snapshot is what brings the
    // deleted step back. The error 3 still reaches the caller, and the failed command is not kept,
    // so there is nothing to undo. Run by itself further down, the same command has no snapshot
    // and its change stays.
    EXPECT_EQ(view.GetCommandManager()
                  .DoCommand(std::make_unique<FailingCommand>(view, Vireo::kUndoDelete, StepSelection {}, Vireo::kSnapshotPlain, true))
                  .Code(),
        3);
    EXPECT_EQ(Order(script), "0 1 2");
    EXPECT_FALSE(view.GetCommandManager().CanUndo());
    // Without a snapshot there is nothing to put back.
    FailingCommand alone(view, Vireo::kUndoDelete, {}, Vireo::kSnapshotPlain, true);
    EXPECT_EQ(alone.Execute().Code(), 3);
    EXPECT_EQ(Order(script), "1 2");
    script.Abort();
}

TEST_F(ScriptWorkspaceTest, RefusedEditsChangeNothing)
{
    const Vireo::TNScript::Key key = Numbered(3);
    ScriptView view(nullptr);
    NativeScript script(File(), key, &view);
    view.SetScript(&script);
    // Step 3 does not exist in a list of three, and one bad index refuses the whole move, the
    // valid step 1 included. The target 32768 is one more than an int16_t holds and would turn
    // negative if it were narrowed before the check.
    EXPECT_FALSE(script.Move({ 1, 3 }, 0));
    EXPECT_FALSE(script.Move({ 1 }, 32768));
    EXPECT_FALSE(script.Move({ 1 }, -1));
    EXPECT_FALSE(script.Move({}, 0));
    EXPECT_FALSE(script.Disable({}));
    // Breakpoints are for developers only.
    EXPECT_FALSE(script.ToggleBreakpoint(0));
    EXPECT_FALSE(script.GetBreakpoint(0));
    EXPECT_EQ(Order(script), "0 1 2");
    EXPECT_FALSE(script.CanUndo());
    // A refused edit must leave neither a command nor a dirty mark, or the user would be asked to
    // save a script that is the same as before.
    EXPECT_FALSE(script.IsDirty());

    // A full list takes no copy.
    std::vector<TNScriptStep> full(Vireo::ScriptStepList::kMaxSteps, TNScriptStep(kBeep));
    // The steps are set on the list directly, past the commands, because filling the list through
    // edits would take one command for each step. Nothing of it is saved: after Abort the script
    // reads "0 1 2" again.
    script.GetStepList()->SetSteps(full);
    EXPECT_FALSE(script.Duplicate({ 0 }));
    EXPECT_FALSE(script.InsertStep(0, kBeep));
    EXPECT_EQ(script.GetStepCount(), Vireo::ScriptStepList::kMaxSteps);
    script.Abort();
    EXPECT_EQ(Order(script), "0 1 2");
}

// Disable turns the whole selection one way: while one of the selected steps is enabled it
// disables them, and when none is it enables them. With step 1 disabled, the selection 0 and 1
// still reads "Disable" and becomes "0- 1-"; the next call enables both. The undo text names what
// the last command did, not the method that was called.
TEST_F(ScriptWorkspaceTest, DisableTogglesTheSelectionAndItsMenuText)
{
    ScriptView view(nullptr);
    NativeScript script(File(), Numbered(3), &view);
    view.SetScript(&script);
    EXPECT_EQ(script.GetDisableStepsCommandText({}), Vireo::unistring(u"Disable"));
    ASSERT_TRUE(script.Disable({ 1 }));
    EXPECT_EQ(script.GetDisableStepsCommandText({ 0, 1 }), Vireo::unistring(u"Disable"));
    ASSERT_TRUE(script.Disable({ 0, 1 }));
    EXPECT_EQ(Order(script), "0- 1- 2");
    EXPECT_EQ(script.GetDisableStepsCommandText({ 0, 1 }), Vireo::unistring(u"Enable"));
    ASSERT_TRUE(script.Disable({ 0, 1 }));
    EXPECT_EQ(Order(script), "0 1 2");
    EXPECT_EQ(script.GetUndoCommandText(false, false), Vireo::unistring(u"Undo Enable"));
    script.Abort();
}

struct IndentCase {
    const char* name;
    std::vector<int> ids;
    std::vector<int> indents;
};

TEST_F(ScriptWorkspaceTest, StepsAreIndentedNamedAndColouredByTheirBlocks)
{
    // Else and Else If stand at the level of their If while the steps between them go one deeper.
    // An End If with no If before it stays at 0, so a script in a broken state, as it can be
    // halfway through an edit, gets no negative indent.
    const IndentCase cases[] = {
        { "if else", { 68, 93, 69, 93, 70 }, { 0, 1, 0, 1, 0 } },
        { "else if", { 68, 93, 125, 93, 70 }, { 0, 1, 0, 1, 0 } },
        { "nested", { 71, 68, 93, 70, 73 }, { 0, 1, 2, 1, 0 } },
        { "End If without If", { 70, 93 }, { 0, 0 } },
    };
    for (const IndentCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = Vireo::MakeRefCounted<Vireo::TNScript>();
        engine->SetName(Vireo::unistring::FromUTF8(c.name));
        for (int id : c.ids)
            engine->GetSteps().emplace_back(int16_t(id));
        ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(engine));
        NativeScript script(File(), engine->GetKey(), nullptr);
        std::vector<int> indents;
        for (NativeScriptStep* step : script.GetScriptSteps())
            indents.push_back(step->GetIndent());
        EXPECT_EQ(indents, c.indents);
    }

    auto engine = Vireo::MakeRefCounted<Vireo::TNScript>();
    engine->SetName(u"Colours");
    engine->GetSteps() = { TNScriptStep(RB::kStepIf), TNScriptStep(RB::kStepComment), TNScriptStep(kBeep),
        TNScriptStep(kBeep, false), TNScriptStep(RB::kStepEndIf) };
    ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(engine));
    NativeScript script(File(), engine->GetKey(), nullptr);
    std::vector<int> colours;
    std::vector<std::string> names;
    for (NativeScriptStep* step : script.GetScriptSteps()) {
        colours.push_back(step->GetColorIndex());
        names.push_back(step->GetName().ToUTF8());
    }
    // If and End If take colour 0, the comment 1, the enabled Beep 5 and the disabled one 2. Being
    // disabled wins over what kind of step it is, as the two Beeps show.
    EXPECT_EQ(colours, (std::vector<int> { 0, 1, 5, 2, 0 }));
    EXPECT_EQ(names, (std::vector<std::string> { "If", "# (Comment)", "Beep", "Beep", "End If" }));
    // A change rebuilds the wrappers.
    ASSERT_TRUE(script.DeleteSteps({ 0 }, false));
    // The step pointers collected above belong to the list before the delete and are not used
    // again; steps are fetched anew after an edit. Four steps remain with indices 0 to 3, so
    // asking for step 4 gives null.
    EXPECT_EQ(script.GetScriptSteps().size(), 4u);
    EXPECT_EQ(script.GetScriptStep(0)->GetID(), RB::kStepComment);
    EXPECT_EQ(script.GetScriptStep(4), nullptr);
    script.Abort();
}

TEST_F(ScriptWorkspaceTest, SeparatorsAndNames)
{
    const std::u16string dash = u"\u2014";
    std::u16string twelve, eleven, thirteen;
    for (int i = 0; i < 11; ++i)
        eleven += dash;
    twelve = eleven + dash;
    thirteen = twelve + dash;
    // A separator's name is one hyphen or exactly twelve em dashes. The neighbours of both, eleven
    // and thirteen dashes, two hyphens and the empty name, are ordinary names. A failure prints
    // the length, since rows of dashes are hard to tell apart by eye.
    const std::pair<std::u16string, bool> names[] = { { u"-", true }, { twelve, true }, { eleven, false },
        { thirteen, false }, { u"--", false }, { u"", false } };
    for (const auto& [name, separator] : names)
        EXPECT_EQ(NativeScript::IsSeparatorName(Vireo::unistring(name.c_str())), separator) << name.size();

    NativeScript named(File(), Numbered(1, "Named"), nullptr);
    EXPECT_FALSE(named.SetName(u"-"));
    EXPECT_FALSE(named.SetName(u"Show Patient List"));
    ASSERT_TRUE(named.SetName(u"Renamed"));
    // The rename belongs to the open edit: Abort takes it back, and the second time Commit makes
    // it last, so that the file then knows the script by its new name.
    named.Abort();
    EXPECT_EQ(named.GetName(), Vireo::unistring(u"Named"));
    ASSERT_TRUE(named.SetName(u"Renamed"));
    ASSERT_TRUE(named.Commit());
    EXPECT_EQ(Stored(u"Renamed"), "0");

    NativeScript separator(File(), Numbered(0, "-"), nullptr);
    EXPECT_TRUE(separator.IsPureSeparator());
    EXPECT_FALSE(separator.SetName(u"Anything"));

    // A new script keeps its name until it is saved, and keeps it pending
    // while the save fails.
    ScriptView view(nullptr);
    auto engine = Vireo::MakeRefCounted<Vireo::TNScript>();
    engine->SetName(u"New Script");
    // The list begins with an Else that has no If, so the first save is bound to fail with the
    // scan's error for a step out of place, 3702. Deleting that step later makes the same script
    // fit to save.
    engine->GetSteps() = { TNScriptStep(RB::kStepElse) };
    ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(engine));
    NativeScript fresh(File(), engine->GetKey(), &view);
    view.SetScript(&fresh);
    fresh.SetIsANewScript(true);
    ASSERT_TRUE(fresh.SetName(u"Fresh"));
    EXPECT_EQ(fresh.GetName(), Vireo::unistring(u"Fresh"));
    // The wrapper answers with the new name while the engine's script keeps the old one. Code that
    // asks the catalog therefore does not see the pending name until a save succeeds.
    EXPECT_EQ(engine->GetName(), Vireo::unistring(u"New Script"));
    ASSERT_TRUE(fresh.InsertStep(1, kBeep));
    std::unique_ptr<IError> failed = fresh.Save();
    EXPECT_EQ(failed->GetErrorCode(), 3702);
    // The failed save must leave the script new, dirty and open to more edits. If one of these
    // marks were cleared, the pending name or the inserted step could be lost without a question.
    EXPECT_TRUE(fresh.IsANewScript());
    EXPECT_TRUE(fresh.IsDirty());
    EXPECT_EQ(engine->GetName(), Vireo::unistring(u"New Script"));
    ASSERT_TRUE(fresh.DeleteSteps({ 0 }, false));
    EXPECT_TRUE(fresh.Save()->OK());
    EXPECT_FALSE(fresh.IsANewScript());
    EXPECT_EQ(engine->GetName(), Vireo::unistring(u"Fresh"));
    EXPECT_EQ(Stored(u"Fresh"), "#93");
}

// The reader has taken its two steps before the writer saves three, so its copy is out of date
// when it tries to open. Opening fails, the running script is halted and the reader keeps its two
// steps until it is told to read them again.
TEST_F(ScriptWorkspaceTest, OpeningAScriptChangedElsewhereHaltsTheRunAndKeepsTheSteps)
{
    const Vireo::TNScript::Key key = Numbered(2);
    NativeScript reader(File(), key, nullptr);
    EXPECT_EQ(reader.GetStepCount(), 2);
    NativeScript writer(File(), key, nullptr);
    ASSERT_TRUE(writer.InsertStep(0, kBeep));
    ASSERT_TRUE(writer.Save()->OK());

    int calls = 0;
    bool opened = true;
    // The hook holds references to local variables and the runtime belongs to the fixture, so it
    // is taken out again straight after the run. Opening on the first step only and counting the
    // calls shows the halt: of the two steps the second is not reached.
    m_rt->onStep = [&] {
        if (++calls == 1)
            opened = reader.Open();
        return Vireo::Error();
    };
    Run({ TNScriptStep(TestRuntime::kTestStep), TNScriptStep(TestRuntime::kTestStep) });
    m_rt->onStep = nullptr;
    EXPECT_FALSE(opened);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reader.GetStepCount(), 2);
    // Read again, it opens.
    reader.ReloadStepList();
    EXPECT_TRUE(reader.Open());
    EXPECT_EQ(reader.GetStepCount(), 3);
    reader.Abort();
}

TEST_F(ScriptWorkspaceTest, SaveRevertAndSaveAllAskAsTheyShould)
{
    EditWorkspaceModel model(File());
    ScriptView firstView(&model), secondView(&model);
    NativeScript first(File(), Numbered(2, "First"), &firstView);
    NativeScript second(File(), Numbered(2, "Second"), &secondView);
    firstView.SetScript(&first);
    secondView.SetScript(&second);
    // The model finds its scripts through the views registered with it. A script whose view was
    // not added would be neither counted as unsaved nor saved by SaveAll.
    model.AddScriptView(first.GetKey(), &firstView);
    model.AddScriptView(second.GetKey(), &secondView);

    // Nothing changed: nothing asked.
    sAlert.ClearLastRequest();
    EXPECT_FALSE(model.SaveAll(false, nullptr));
    EXPECT_FALSE(sAlert.GetLastRequest());

    ASSERT_TRUE(first.Disable({ 0 }));
    ASSERT_TRUE(second.Move({ 1 }, 0));
    EXPECT_EQ(model.ScriptsToSave(), 2u);
    EXPECT_TRUE(File().EditingScripts());

    // Cancel keeps both.
    NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, nullptr });
    // The save question's buttons are Save first, Cancel second and Discard third. A cancel comes
    // back as error 1, which the caller has to take as a stop and not as a failed save.
    EXPECT_EQ(model.SaveAll(false, nullptr).Code(), 1);
    ASSERT_TRUE(sAlert.GetLastRequest());
    EXPECT_EQ(sAlert.GetLastRequest()->templateID, 1012) << "the question of 3298";
    EXPECT_EQ(model.ScriptsToSave(), 2u);

    // Revert asks first.
    NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, nullptr });
    // Revert has its own question, where the second button keeps the changes and the first drops
    // them. A revert that went ahead also clears the history, because its commands lead back to
    // steps the script no longer has.
    EXPECT_FALSE(second.Revert(true));
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
    EXPECT_TRUE(second.Revert(true));
    EXPECT_EQ(Order(second), "0 1");
    EXPECT_FALSE(second.CanUndo());

    // Save all, except the view that asks.
    ASSERT_TRUE(second.Move({ 1 }, 0));
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
    // The second view is left out, so one script stays unsaved: in memory it reads "1 0", in the
    // file still "0 1". With a view left out the question is another one, template 1013 in place
    // of 1012.
    EXPECT_FALSE(model.SaveAll(true, &secondView));
    EXPECT_EQ(sAlert.GetLastRequest()->templateID, 1013) << "the question of 3360";
    EXPECT_EQ(Stored(u"First"), "0- 1");
    EXPECT_EQ(Stored(u"Second"), "0 1");
    EXPECT_EQ(model.ScriptsToSave(), 1u);

    // Closing asks to save; discarding reverts.
    NSModalAnswers::push({ NSAlertThirdButtonReturn, 0, nullptr });
    // The third button discards: CanClose returns true because nothing is left to lose, and the
    // move is reverted. With no unsaved script in the model, the file no longer counts as being
    // edited.
    EXPECT_TRUE(second.CanClose());
    EXPECT_EQ(Order(second), "0 1");
    EXPECT_EQ(model.ScriptsToSave(), 0u);
    EXPECT_FALSE(File().EditingScripts());

    // A file whose connection is lost has the changes discarded, after an
    // alert that says they cannot be saved.
    ASSERT_TRUE(first.Disable({ 1 }));
    // The flag plays the lost connection for the length of one call. It is cleared before the
    // checks so that the rest of the test and the fixture's teardown work on a connected file
    // again.
    File().SetStateFlags(Vireo::TNFileUser::kStateDisconnected);
    sAlert.ClearLastRequest();
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
    // No error comes back although nothing was saved: the changes cannot be kept, so they are
    // dropped and the caller may go on. The first script returns to "0- 1", its state in the file,
    // and the new Disable of step 1 is gone.
    EXPECT_FALSE(model.SaveAll(false, nullptr));
    File().ClearStateFlags(Vireo::TNFileUser::kStateDisconnected);
    ASSERT_TRUE(sAlert.GetLastRequest());
    EXPECT_EQ(sAlert.GetLastRequest()->templateID, 10000);
    EXPECT_NE(sAlert.GetLastRequest()->params[0].ToUTF8().find("changes to 1 scripts"), std::string::npos)
        << sAlert.GetLastRequest()->params[0].ToUTF8();
    EXPECT_EQ(Order(first), "0- 1");
    // An answer left in the queue would mean that an expected question was not asked, and it would
    // be taken by the next dialog that comes up.
    EXPECT_EQ(NSModalAnswers::count(), 0u);
}

// A history leads back to steps from before a change, so a change made elsewhere makes it useless
// and it is cleared. Two changes must not do this: one announced by the debugger for its own
// commit, and one to another script.
TEST_F(ScriptWorkspaceTest, ACatalogChangeClearsTheHistoryOfItsScriptOnly)
{
    EditWorkspaceModel model(File());
    ScriptView view(&model);
    NativeScript script(File(), Numbered(3), &view);
    view.SetScript(&script);
    model.AddScriptView(script.GetKey(), &view);
    ASSERT_TRUE(script.Disable({ 0 }));
    const Vireo::HBAbstractKey key = script.GetCatalogKey();

    const Vireo::HBAbstractKey before = ScriptingManager::TheManager().GetUpdatingScriptKey();
    {
        // The debugger's own commit of the script keeps its history.
        ScriptingManager::DebuggerUpdatingScript updating(key);
        model.CatalogChanged(key);
    }
    EXPECT_EQ(ScriptingManager::TheManager().GetUpdatingScriptKey(), before) << "the key before is back";
    EXPECT_TRUE(script.CanUndo());
    model.CatalogChanged(Vireo::HBSerialKey<7>(Numbered(1)));
    EXPECT_TRUE(script.CanUndo());
    model.CatalogChanged(key);
    EXPECT_FALSE(script.CanUndo());
    script.Abort();
}

TEST_F(ScriptWorkspaceTest, CopiedStepsPasteWithTheirSettings)
{
    auto engine = Vireo::MakeRefCounted<Vireo::TNScript>();
    engine->SetName(u"Source");
    // The formula holds quotes, an ampersand and angle brackets because the steps travel as XML,
    // where these characters must be escaped on the way out and read back unchanged.
    TNScriptStep set = SetField("Quantity", "Quantity + 1 & \"<x>\"");
    set.SetFieldSpec(TNScriptStep::kField, { u"Appointments", u"Quantity", 2 });
    set.SetCalculation(TNScriptStep::kValue, { u"Quantity + 1 & \"<x>\"", u"Appointments", 2 });
    TNScriptStep go = GoTo(3, true);
    // A disabled step, a negative number and a carriage return are values a careless round trip
    // loses. An XML reader turns a bare carriage return into a line feed, so it has to be written
    // as a character reference to survive.
    go.enabled = false;
    go.SetNumericData(4, -7).SetTextData(1, u"line\rnext & more");
    engine->GetSteps() = { set, go };
    ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(engine));
    NativeScript source(File(), engine->GetKey(), nullptr);
    source.Copy({ 0, 1 });
    ASSERT_TRUE(source.CanPasteScriptSteps());

    ScriptView view(nullptr);
    NativeScript target(File(), Numbered(2), &view);
    view.SetScript(&target);
    ASSERT_TRUE(target.PasteSteps(1));
    // Whole steps are compared, settings included. The saved text below shows ids and the disabled
    // mark only and would not notice a lost formula or number.
    const std::vector<TNScriptStep>& steps = target.GetStepList()->Steps();
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[1], set);
    EXPECT_EQ(steps[2], go);
    EXPECT_EQ(target.GetUndoCommandText(false, false), Vireo::unistring(u"Undo Paste"));
    ASSERT_EQ(target.Save()->GetErrorCode(), 0);
    EXPECT_EQ(Stored(target.GetName()), "0 #76 #16- 1");

    // The workspace's copies are the item exchange's, both ways.
    auto other = Vireo::MakeRefCounted<Vireo::ScriptStepList>();
    ASSERT_FALSE(PasteScriptSteps(other, -1));
    EXPECT_EQ(other->Steps(), (std::vector<TNScriptStep> { set, go }));
    // The exchange function now copies just the go-to step, and the workspace pastes it at index
    // 0, which gives "#16- 0 #76 #16- 1". Both sides have to write and read the same clipboard
    // form for this to work.
    CopyScriptSteps(other, { 1 });
    ASSERT_TRUE(target.PasteSteps(0));
    EXPECT_EQ(Order(target), "#16- 0 #76 #16- 1");
    target.Abort();
}

TEST_F(ScriptWorkspaceTest, PastedTextThatHoldsNoStepsChangesNothing)
{
    std::string deep = "<steps><step id=\"1\"><text n=\"1\">";
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    std::string many = "<steps>";
    // 32768 steps are one more than an int16_t can count, and steps are addressed by int16_t
    // indices.
    for (int i = 0; i < 32768; ++i)
        many += "<step id=\"93\"/>";
    many += "</steps>";
    // Several of these texts are well-formed XML, so parsing alone does not turn them away: the
    // reader also has to refuse a document type, another root element, ids outside 1 to 32767, a
    // setting given twice and an element it does not know. The last text holds no step and is
    // refused for its size, the blanks alone reaching the limit before the tags are counted.
    const std::pair<const char*, std::string> texts[] = {
        { "not XML", "Beep" },
        { "entities", "<!DOCTYPE steps [<!ENTITY x \"y\">]><steps><step id=\"93\"><text n=\"1\">&x;</text></step></steps>" },
        { "external entity", "<!DOCTYPE steps SYSTEM \"http://127.0.0.1:1/x.dtd\"><steps/>" },
        { "unclosed", "<steps><step id=\"93\">" },
        { "other root", "<script><step id=\"93\"/></script>" },
        { "step id 0", "<steps><step id=\"0\"/></steps>" },
        { "step id too large", "<steps><step id=\"32768\"/></steps>" },
        { "setting twice", "<steps><step id=\"93\"><text n=\"1\">a</text><text n=\"1\">b</text></step></steps>" },
        { "unknown setting", "<steps><step id=\"93\"><script n=\"1\">a</script></step></steps>" },
        { "too deep", deep },
        { "too many steps", many },
        { "too large", "<steps>" + std::string(Vireo::XMLIScriptStep::kMaxBytes, ' ') + "</steps>" },
    };
    ScriptView view(nullptr);
    NativeScript script(File(), Numbered(2), &view);
    view.SetScript(&script);
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        // The clipboard is emptied first, so that a case cannot pass or fail on what the one
        // before it left there.
        XScrap::Clear();
        XScrap::PutScrap(XScrap::kType_XMSS, text.data(), int64_t(text.size()));
        EXPECT_FALSE(script.PasteSteps(0));
        EXPECT_EQ(Order(script), "0 1");
        EXPECT_FALSE(script.IsDirty());
        EXPECT_FALSE(script.CanUndo());
    }
}

using Prefs = TNScriptingPreferencesControllerMac;

// Runs the preferences window over the model; the action plays the user.
NSModalResponse RunPreferences(TNScriptingPreferencesModel& model, NSModalResponse response,
    std::function<void(Prefs&)> action)
{
    // The model has to be set before the window runs, since the controls are filled from it. The
    // queued answer carries a callback that gets its turn while the window is modal and presses
    // the controls as a user would. It holds references to the local controller and the action,
    // which is sound because doModal returns before this function does.
    auto controller = NSMake<Prefs>();
    controller->initWithNibNamedIsModal(Prefs::kNibName, true);
    controller->setModel(static_cast<ScriptingPreferencesModel*>(&model));
    NSModalAnswers::push({ response, 0, [&](NSWindow*) { action(*controller); } });
    return controller->doModal();
}

TEST_F(ScriptWorkspaceTest, ThePreferencesWindowWritesTheModelOnlyOnOK)
{
    const Vireo::TNStyle::Color red { 1, 0, 0, 1 }, blue { 0, 0, 1, 1 }, grey { 0.5f, 0.5f, 0.5f, 1 };
    TNScriptingPreferencesModel model;
    model.SetColor(kColorPurpose_ScriptFlow, red);
    model.SetColor(kColorPurpose_RegularStep, grey);
    model.SetScriptsInMenuByDefault(1);

    // The first run ends in Cancel after a Reset. Reset changes the colour well to its default but
    // leaves the menu box on, and because nothing is written before OK, the model still has its
    // red afterwards.
    EXPECT_EQ(RunPreferences(model, 2, [&](Prefs& p) {
        EXPECT_FALSE(NSColorPanel::sharedColorPanel()->showsAlpha());
        EXPECT_EQ(p.GetColorWellColor(kColorPurpose_ScriptFlow), red);
        // Regular steps have a colour in the model but no well in the window, so the lookup gives
        // null and a caller has to check for it.
        EXPECT_EQ(p.GetColorWell(kColorPurpose_RegularStep), nullptr);
        EXPECT_EQ(p.GetScriptsInMenuBox()->state(), NSControlStateValueOn);
        p.performSelector(SEL("OnReset:"), nullptr);
        EXPECT_EQ(p.GetColorWellColor(kColorPurpose_ScriptFlow),
            TNScriptingPreferencesModel::DefaultColor(kColorPurpose_ScriptFlow));
        EXPECT_EQ(p.GetScriptsInMenuBox()->state(), NSControlStateValueOn);
        // The shared colour panel is brought up on purpose, to show that closing the window takes
        // it off the screen. It is one panel for the whole program and would otherwise stay
        // behind.
        NSColorPanel::sharedColorPanel()->orderFront(nullptr);
        p.performSelector(SEL("OnCancel:"), nullptr);
    }), 2);
    EXPECT_FALSE(NSColorPanel::sharedColorPanel()->isVisible());
    EXPECT_EQ(model.GetColor(kColorPurpose_ScriptFlow), red) << "Cancel after Reset keeps the model";

    // In the second run only the comment colour and the menu box are touched. OK must write these
    // two and leave the rest: red as it was, and grey, which has no well, not replaced by a
    // default.
    EXPECT_EQ(RunPreferences(model, 1, [&](Prefs& p) {
        p.SetColorWellColor(kColorPurpose_Comment, blue);
        p.GetScriptsInMenuBox()->setState(NSControlStateValueOff);
        p.performSelector(SEL("OnOK:"), nullptr);
    }), 1);
    EXPECT_EQ(model.GetColor(kColorPurpose_Comment), blue);
    EXPECT_EQ(model.GetColor(kColorPurpose_ScriptFlow), red);
    EXPECT_EQ(model.GetColor(kColorPurpose_RegularStep), grey);
    EXPECT_EQ(model.ScriptsInMenuByDefault(), 0);
}

}

TEST_F(ScriptWorkspaceTest, ObsoleteAndIncompatibleStepsAreMarked)
{
    constexpr int16_t kInsertObject = 78;
    // An id inside the table's range that names no step. It shows as "<unknown>" and stays in the
    // script instead of being dropped.
    constexpr int16_t kNoStep = 2;
    auto engine = Vireo::MakeRefCounted<Vireo::TNScript>();
    engine->SetName(u"Old steps");
    engine->GetSteps() = { TNScriptStep(kInsertObject), TNScriptStep(kBeep), TNScriptStep(kNoStep),
        TNScriptStep(kInsertObject, false) };
    ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(engine));
    {
        NativeScript plain(File(), engine->GetKey(), nullptr);
        EXPECT_EQ(plain.GetScriptStep(0)->GetName().ToUTF8(), "Obsolete: Insert Object");
        EXPECT_EQ(plain.GetScriptStep(0)->GetColorIndex(), 5) << "only a view marks it";
        EXPECT_EQ(plain.GetScriptStep(2)->GetName().ToUTF8(), "<unknown>");
    }
    ScriptView view(nullptr);
    NativeScript script(File(), engine->GetKey(), &view);
    view.SetScript(&script);
    // The colours are those of the four steps in order. The enabled obsolete step is 3 for each
    // type here, and the disabled one stays 2 even though it is obsolete too. Beep turns 3 at type
    // 7 and -1, outside the range 0 to 6 in which it counts as compatible, and the unknown step is
    // left unmarked for type 0 alone.
    const struct {
        int type;
        std::vector<int> colours;
    } cases[] = { { 0, { 3, 5, 5, 2 } }, { 3, { 3, 5, 3, 2 } }, { 6, { 3, 5, 3, 2 } }, { 7, { 3, 3, 3, 2 } },
        { -1, { 3, 3, 3, 2 } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        view.SetCompatibilityType(c.type);
        std::vector<int> colours;
        for (NativeScriptStep* step : script.GetScriptSteps())
            colours.push_back(step->GetColorIndex());
        EXPECT_EQ(colours, c.colours);
        EXPECT_EQ(script.GetScriptStep(1)->IsCompatible(), c.type >= 0 && c.type <= 6);
    }
}

TEST_F(ScriptWorkspaceTest, AddStepCopiesOneStepToTheEndOfAList)
{
    auto target = Vireo::MakeRefCounted<Vireo::ScriptStepList>();
    target->Add(kBeep, false);
    auto source = Vireo::MakeRefCounted<Vireo::ScriptStepList>();
    // The id is negative on purpose: the added step has to come out with the positive id, while
    // the disabled state, the option bits and the settings are copied as they are. The copy is
    // also flagged as changed.
    TNScriptStep step(-RB::kStepSetField, false);
    step.SetCalculation(TNScriptStep::kValue, { u"TransferStatus + 1", u"Appointments", 2 })
        .SetFieldSpec(TNScriptStep::kField, { u"Appointments", u"TransferStatus", 1 });
    step.optionBits = TNScriptStep::kWithoutDialog;
    ASSERT_FALSE(AddStep(target, source, &step));
    ASSERT_EQ(target->Count(), 2);
    const TNScriptStep& added = *target->Get(1);
    EXPECT_EQ(added.id, RB::kStepSetField);
    EXPECT_FALSE(added.enabled);
    EXPECT_EQ(added.optionBits, TNScriptStep::kWithoutDialog);
    EXPECT_EQ(added.settings, step.settings);
    EXPECT_TRUE(added.GetStateFlag(TNScriptStep::kStateChanged));

    Vireo::ScriptStepListIter none;
    // One id lies within the range but names no step, the other lies past the last one. Checking
    // the range alone would let the first through.
    const TNScriptStep unnamed(2), past(185);
    const struct {
        const char* what;
        Vireo::ScriptStepListIter to;
        Vireo::ScriptStepListIter from;
        const TNScriptStep* step;
    } refused[] = { { "no target", none, source, &step }, { "no source", target, none, &step },
        { "no step", target, source, nullptr }, { "an id that names no step", target, source, &unnamed },
        { "an id past the last", target, source, &past } };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        Vireo::ScriptStepListIter to = c.to;
        // The refusals share error 5, and the target keeps the two steps it had: the arguments are
        // checked before anything is added.
        EXPECT_EQ(AddStep(to, c.from, c.step).Code(), 5);
        EXPECT_EQ(target->Count(), 2);
    }
}

TEST_F(ScriptWorkspaceTest, StepsListTheirOptionsWithTheirKindsAndColours)
{
    constexpr int16_t kPerformScript = 1;
    const TNScriptStep condition = TNScriptStep(RB::kStepIf).SetCalculation(TNScriptStep::kValue, { u"1", {}, 0 });
    auto engine = Vireo::MakeRefCounted<Vireo::TNScript>();
    engine->SetName(u"Options");
    engine->GetSteps() = { condition, TNScriptStep(RB::kStepComment).SetTextData(TNScriptStep::kTarget, u"why"),
        TNScriptStep(RB::kStepSetField), TNScriptStep(kPerformScript), TNScriptStep(kBeep),
        TNScriptStep(RB::kStepIf, false), TNScriptStep(RB::kStepEndIf) };
    // Go to Record's choice: the option names the item; by calculation is
    // the custom one; an option outside the list names none.
    const struct {
        // The stored option counts from 1 and the list index from 0, so option 4 is "Next" at
        // index 3. Options 0 and 6 lie outside the five items and give an empty value with index
        // 0, the same index as "First"; the value has to be read to tell them apart.
        uint16_t option;
        const char* value;
        uint16_t index;
        bool custom;
    } choices[] = { { 1, "First", 0, false }, { 4, "Next", 3, false }, { 5, "By Calculation", 4, true },
        { 0, "", 0, false }, { 6, "", 0, false } };
    // Seven steps come before these, so the five choices take the indices 7 to 11 and the two
    // steps added after them 12 and 13. The tables below use these numbers, and a step added
    // further up would shift them.
    for (const auto& c : choices) {
        TNScriptStep goTo(RB::kStepGoToRecord);
        goTo.option = c.option;
        engine->GetSteps().push_back(goTo);
    }
    TNScriptStep toolbars(29);
    toolbars.option = 3;
    engine->GetSteps().push_back(TNScriptStep(148));
    engine->GetSteps().push_back(toolbars);
    ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(engine));
    ScriptView view(nullptr);
    NativeScript script(File(), engine->GetKey(), &view);
    view.SetScript(&script);
    // Each option: its label, kind, dialog type, colour, role (m main,
    // a alternate, - none) and whether it is optional.
    const struct {
        // "Target field 3 0 4 m r" reads: label, kind 3, dialog type 0, colour 4, main dialog,
        // required. A dialog type of -1 goes with an option that is neither main nor alternate.
        // Steps 0 and 5 are the same condition, once enabled with colour 5 and once disabled with
        // colour 2.
        int step;
        std::vector<std::string> options;
        size_t optional;
    } cases[] = {
        { 0, { "Condition 2 -1 5 - r" }, 0 },
        { 1, { "Text 7 -1 1 - r" }, 0 },
        { 2, { "Target field 3 0 4 m r", "Calculated result 3 2 5 a r" }, 0 },
        { 3, { "Specify 3 3 5 m r", "Parameter 2 -1 5 - o" }, 1 },
        { 4, {}, 0 },
        { 5, { "Condition 2 -1 2 - r" }, 0 },
        { 7, { "Go to 4 -1 5 - r" }, 0 },
        { 12, { "Specify 3 3 5 m r", "Interval (seconds) 2 -1 5 - o" }, 1 },
        { 13, { "Show/Hide 4 -1 5 - r" }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        NativeScriptStep* step = script.GetScriptStep(int16_t(c.step));
        ASSERT_NE(step, nullptr);
        std::vector<std::string> options;
        for (NativeScriptStepParameter* p : step->GetVisibleParameters())
            options.push_back(p->GetLabel().ToUTF8() + " " + std::to_string(p->GetParameterType()) + " "
                + std::to_string(p->GetParameterDialogType()) + " " + std::to_string(p->GetColorIndex()) + " "
                + (p->IsMainDialog() ? "m" : p->IsAlternateDialog() ? "a" : "-") + " " + (p->IsOptional() ? "o" : "r"));
        EXPECT_EQ(options, c.options);
        EXPECT_EQ(step->HasParameters(), !c.options.empty());
        EXPECT_EQ(step->GetOptionalParameters().size(), c.optional);
        EXPECT_FALSE(step->HasProblemParameters());
    }
    EXPECT_EQ(script.GetScriptStep(1)->GetVisibleParameters()[0]->GetValue().ToUTF8(), "why");
    EXPECT_EQ(script.GetScriptStep(13)->GetVisibleParameters()[0]->GetValue().ToUTF8(), "Toggle");
    for (size_t i = 0; i < std::size(choices); ++i) {
        const auto& c = choices[i];
        SCOPED_TRACE(c.option);
        NativeScriptStepParameter* choice = script.GetScriptStep(int16_t(7 + i))->GetVisibleParameters()[0];
        EXPECT_EQ(choice->GetValue().ToUTF8(), c.value);
        EXPECT_EQ(choice->GetListIndex(), c.index);
        EXPECT_EQ(choice->IsCustom(), c.custom);
        // A choice from a list has no dialog of its own, so the launch is refused. No answer is
        // queued here for a dialog that came up after all.
        EXPECT_FALSE(choice->LaunchDialog());
    }
    NativeScriptStepParameter* ifCondition = script.GetScriptStep(0)->GetVisibleParameters()[0];
    ScriptingCalcModel* model = ifCondition->GetCalcModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetCalcFormula().ToUTF8(), "1");
    EXPECT_EQ(model->GetDataType(), 1);
    // The model is made once and handed out again, so a caller may hold on to the pointer while it
    // works with this parameter.
    EXPECT_EQ(ifCondition->GetCalcModel(), model) << "kept";
    EXPECT_FALSE(script.IsDirty()) << "reading the options opens nothing";
}

TEST_F(ScriptWorkspaceTest, OptionsChangeTheirStepAndACancelledDialogLeavesNoTrace)
{
    auto engine = Vireo::MakeRefCounted<Vireo::TNScript>();
    engine->SetName(u"Changed options");
    engine->GetSteps() = {
        TNScriptStep(RB::kStepIf).SetCalculation(TNScriptStep::kValue, { u"TransferStatus > 1", u"Appointments", 2 }),
        TNScriptStep(RB::kStepComment).SetTextData(TNScriptStep::kTarget, u"old"),
        TNScriptStep(RB::kStepExitScript).SetCalculation(TNScriptStep::kValue, { u"\"done\"", {}, 1 }),
        TNScriptStep(RB::kStepEndIf),
    };
    ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(engine));
    ScriptView view(nullptr);
    NativeScript script(File(), engine->GetKey(), &view);
    view.SetScript(&script);

    // A dialog that changes nothing: the clean script stays clean and
    // closed, its history without the snapshot.
    NativeScriptStepParameter* condition = script.GetScriptStep(0)->GetVisibleParameters()[0];
    // The answer is Cancel. The count of 0 afterwards proves that the dialog did run and took it,
    // so the clean script below is the result of cancelling and not of a dialog that was refused.
    NSModalAnswers::push({ NSModalResponseCancel, 0, nullptr });
    EXPECT_FALSE(condition->LaunchDialog());
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "the calculation dialog ran";
    EXPECT_FALSE(script.IsDirty());
    EXPECT_FALSE(script.IsOpen());
    EXPECT_EQ(view.GetCommandManager().UndoCount(), 0u);

    // The two refused formulas come first, one that does not parse and one that names an unknown
    // field. The dirty check relies on this order: once the good formula has been set, the script
    // stays dirty and a refused one could no longer be seen to leave it clean.
    const struct {
        const char* formula;
        bool kept;
    } formulas[] = { { "TransferStatus > (", false }, { "NoSuchField = 1", false }, { "TransferStatus = 3", true } };
    for (const auto& f : formulas) {
        SCOPED_TRACE(f.formula);
        // The parameter is fetched again on each turn, since an edit rebuilds the step wrappers
        // and a pointer from before it must not be used.
        condition = script.GetScriptStep(0)->GetVisibleParameters()[0];
        Vireo::unistring text = Vireo::unistring::FromUTF8(f.formula);
        EXPECT_EQ(condition->ValidateValue(text), f.kept);
        EXPECT_EQ(condition->SetValue(text, true), f.kept);
        EXPECT_EQ(script.IsDirty(), f.kept);
    }
    // Only the formula's text was given. The context comes from the calculation it replaced, and
    // without it the field name could not be found the next time the formula is read.
    EXPECT_EQ(script.GetStepList()->Get(0)->GetCalculation(TNScriptStep::kValue)->context.ToUTF8(), "Appointments");

    Vireo::unistring note = u"new";
    NativeScriptStepParameter* comment = script.GetScriptStep(1)->GetVisibleParameters()[0];
    // The value is stored although the call itself does not mark the script as changed; here the
    // formula set before has already done that, so the save below writes the note too.
    EXPECT_TRUE(comment->SetValueWithoutDirty(note));
    EXPECT_FALSE(comment->CanResetToDefault());
    NativeScriptStepParameter* result = script.GetScriptStep(2)->GetVisibleParameters()[0];
    ASSERT_TRUE(result->CanResetToDefault());
    result->ResetToDefault();
    // Resetting removes the calculation altogether and does not leave an empty formula, so code
    // that reads it has to expect null. The option itself is still listed, with an empty value.
    EXPECT_EQ(script.GetStepList()->Get(2)->GetCalculation(TNScriptStep::kValue), nullptr);
    EXPECT_TRUE(script.GetScriptStep(2)->GetVisibleParameters()[0]->GetValue().empty());

    ASSERT_TRUE(script.Save()->OK());
    const auto& stored = m_fu->GetScriptCatalog().GetScript(engine->GetKey())->GetSteps();
    EXPECT_EQ(stored[0].GetCalculation(TNScriptStep::kValue)->formula.ToUTF8(), "TransferStatus = 3");
    EXPECT_EQ(stored[1].GetTextData(TNScriptStep::kTarget).ToUTF8(), "new");
    EXPECT_EQ(stored[2].GetCalculation(TNScriptStep::kValue), nullptr);

    // A formula that no longer reads in the file is a problem of its step.
    engine->GetSteps()[0].SetCalculation(TNScriptStep::kValue, { u"Gone = 1", u"Appointments", 2 });
    // The engine's script was changed behind the wrapper, which still has its own list and step
    // objects. The list is read again and the objects rebuilt, or the option would go on showing
    // the colour of the old formula.
    script.ReloadStepList();
    script.ForceRebuild();
    NativeScriptStep* step = script.GetScriptStep(0);
    EXPECT_EQ(step->GetVisibleParameters()[0]->GetColorIndex(), NativeScriptStepParameter::kProblemColor);
    EXPECT_TRUE(step->HasProblemParameters());
}

TEST(ScriptStepTest, AStepReadsAsALineOfItsScript)
{
    TNScriptStep set(RB::kStepSetField);
    set.SetFieldSpec(TNScriptStep::kField, { u"Appointments", u"Notes", 3 })
        .SetCalculation(TNScriptStep::kValue, { u"\"seen\"", {}, 0 });
    // The settings follow the name in square brackets, parted by semicolons, and the field's
    // repetition 3 shows as "[3]". Without the full form only the name is left. A comment is
    // written after its sign, without brackets.
    const struct {
        TNScriptStep step;
        bool full;
        const char* text;
    } cases[] = {
        { set, true, "Set Field [Appointments::Notes[3]; \"seen\"]" },
        { set, false, "Set Field" },
        { TNScriptStep(kBeep), true, "Beep" },
        { TNScriptStep(RB::kStepComment).SetTextData(TNScriptStep::kTarget, u"check the fee"), true, "# check the fee" },
        { TNScriptStep(RB::kStepGoToLayout).SetTextData(TNScriptStep::kTarget, u"Patient List"), true,
            "Go to Layout [Patient List]" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vireo::ScriptStep::GetDisplayString(c.step, c.full).ToUTF8(), c.text);
}

namespace {

// The blank-separated words of a text.
std::vector<std::u16string> Words(const std::u16string& text)
{
    std::vector<std::u16string> words;
    for (size_t at = 0; at < text.size();) {
        // The last word has no blank after it: find gives npos, which is cut to the text's length,
        // and the step past it ends the loop. Two blanks in a row give an empty stretch, which is
        // left out, so "a  b" is two words.
        const size_t end = std::min(text.find(u' ', at), text.size());
        if (end > at)
            words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// What the keys type on the two-set Korean keyboard, by libhangul: each
// blank-separated word typed on its own; within a word, the text a name
// keeps unchanged (its non-Hangul runs) stands in the keys as it is and
// only the keys between type Hangul. Empty when the keys do not hold the
// name's non-Hangul text where the name has it.
std::u16string TypedOnTwoSet(const std::u16string& keys, const std::u16string& name)
{
    // The range of the composed Hangul syllables. Single letters lie outside it and count as text
    // that is kept.
    const auto hangul = [](char16_t c) { return c >= 0xAC00 && c <= 0xD7A3; };
    const auto type = [](const std::u16string& letters) {
        HangulInputContext* ic = hangul_ic_new("2");
        std::u16string out;
        const auto take = [&out](const ucschar* text) {
            for (; text && *text; ++text)
                out += char16_t(*text);
        };
        // A key can complete one syllable while it starts the next, so the finished text is
        // collected after each key. A key the input method does not use first ends the syllable
        // being typed and is then added as it is; the other way round it would land in front of
        // that syllable.
        for (char16_t c : letters) {
            const bool used = hangul_ic_process(ic, int(c));
            take(hangul_ic_get_commit_string(ic));
            if (!used) {
                take(hangul_ic_flush(ic));
                out += c;
            }
        }
        // The last syllable is still being composed when the keys run out, and without this flush
        // it would be missing. The returned text belongs to the context, so it is copied before
        // the context is deleted.
        take(hangul_ic_flush(ic));
        hangul_ic_delete(ic);
        return out;
    };
    const std::vector<std::u16string> words = Words(keys), parts = Words(name);
    // Words are compared in pairs, so a different number of them cannot match. The empty result
    // differs from the name, and the caller's comparison reports it.
    if (words.size() != parts.size())
        return {};
    std::u16string out;
    for (size_t w = 0; w < parts.size(); ++w) {
        const std::u16string& word = words[w];
        const std::u16string& part = parts[w];
        if (!out.empty())
            out += u' ';
        // Two positions move along together: i in the name, over runs that are wholly Hangul or
        // wholly not, and at in the keys. For a name "가(나)" with the keys "rk(sk)", the first run
        // takes the keys up to the bracket and types 가, the bracket has to stand at position 2,
        // and "sk" up to the closing bracket types 나.
        size_t at = 0;
        for (size_t i = 0; i < part.size();) {
            size_t end = i;
            while (end < part.size() && hangul(part[end]) == hangul(part[i]))
                ++end;
            const std::u16string run = part.substr(i, end - i);
            if (!hangul(run[0])) {
                if (word.compare(at, run.size(), run) != 0)
                    return {};
                out += run;
                at += run.size();
            } else {
                // The keys up to the text that follows the run.
                const size_t next = end < part.size() ? word.find(part.substr(end, 1), at) : word.size();
                if (next == std::u16string::npos)
                    return {};
                out += type(word.substr(at, next - at));
                at = next;
            }
            i = end;
        }
    }
    return out;
}

// The texts after kakasi turned their hiragana into katakana, one per line.
std::vector<std::u16string> KakasiKatakana(const std::vector<std::u16string>& texts)
{
    tn::test::TempDir dir;
    const std::filesystem::path in = dir / "hiragana.txt";
    {
        // The block closes the file, so its text is written out before the converter starts
        // reading it.
        std::ofstream file(in);
        for (const std::u16string& text : texts)
            file << Vireo::unistring(text).ToUTF8() << "\n";
    }
    std::vector<std::u16string> out;
    FILE* pipe = popen(("kakasi -i utf8 -o utf8 -HK < '" + in.string() + "'").c_str(), "r");
    // A converter that is not installed does not end up here, because the shell starts all the
    // same and simply sends no output. The caller notices by the number of lines.
    if (!pipe)
        return out;
    std::string all;
    char buffer[4096];
    // The output is gathered as bytes and decoded line by line afterwards, since a block of the
    // buffer may end in the middle of a UTF-8 character.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        all.append(buffer, n);
    pclose(pipe);
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);)
        out.push_back(Vireo::unistring::FromUTF8(line).str());
    return out;
}

// Every Mandarin reading Unihan gives a character (kMandarin, and the
// dictionaries' kHanyuPinyin and kXHC1983, which also list the other
// readings of a character read several ways), without tones, ü as v.
std::map<char16_t, std::set<std::string>> UnihanReadings()
{
    static const std::map<char16_t, char> kToned = { { u'ā', 'a' }, { u'á', 'a' }, { u'ǎ', 'a' }, { u'à', 'a' },
        { u'ē', 'e' }, { u'é', 'e' }, { u'ě', 'e' }, { u'è', 'e' }, { u'ī', 'i' }, { u'í', 'i' }, { u'ǐ', 'i' },
        { u'ì', 'i' }, { u'ō', 'o' }, { u'ó', 'o' }, { u'ǒ', 'o' }, { u'ò', 'o' }, { u'ū', 'u' }, { u'ú', 'u' },
        { u'ǔ', 'u' }, { u'ù', 'u' }, { u'ǖ', 'v' }, { u'ǘ', 'v' }, { u'ǚ', 'v' }, { u'ǜ', 'v' }, { u'ü', 'v' },
        { u'ń', 'n' }, { u'ň', 'n' }, { u'ǹ', 'n' }, { u'ḿ', 'm' } };
    // ASCII letters are kept, toned vowels are mapped to their plain letter and other characters
    // are dropped, so "lǜ" becomes "lv".
    const auto plain = [](const std::string& reading) {
        std::string out;
        const Vireo::unistring text = Vireo::unistring::FromUTF8(reading);
        for (char16_t c : text.str()) {
            if (c < 0x80)
                out += char(c);
            else if (auto it = kToned.find(c); it != kToned.end())
                out += it->second;
        }
        return out;
    };
    std::map<char16_t, std::set<std::string>> readings;
    // When the database cannot be read the map stays empty, and the test that uses it stops there
    // instead of reporting each row as misspelt.
    FILE* pipe = popen("bzcat /usr/share/unicode/Unihan_Readings.txt.bz2", "r");
    if (!pipe)
        return readings;
    char line[4096];
    while (fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string code, field, value;
        // A line is code, field and value, parted by tabs; one with fewer parts, such as a blank
        // line, is passed over. The line end left on the value does no harm, as the value is split
        // at white space below.
        if (!std::getline(fields, code, '\t') || !std::getline(fields, field, '\t') || !std::getline(fields, value))
            continue;
        if (field != "kMandarin" && field != "kHanyuPinyin" && field != "kXHC1983")
            continue;
        // The code is written as "U+4E00", so the number starts after two characters. Code points
        // above FFFF do not fit the char16_t key and are left out.
        const unsigned long cp = std::strtoul(code.c_str() + 2, nullptr, 16);
        if (cp > 0xFFFF)
            continue;
        std::istringstream entries(value);
        for (std::string entry; entries >> entry;) {
            // In the dictionary fields an entry has its place in the book, a colon and then the
            // readings. An entry without a colon works as well: npos plus one wraps to 0 and the
            // whole entry is taken.
            std::istringstream each(entry.substr(entry.find(':') + 1));
            for (std::string reading; std::getline(each, reading, ',');)
                readings[char16_t(cp)].insert(plain(reading));
        }
    }
    pclose(pipe);
    return readings;
}

// Whether the pinyin spells the characters syllable by syllable, each a
// reading of its character (ü written u or v).
bool SpellsInPinyin(const std::u16string& hanzi, size_t i, const std::string& pinyin, size_t j,
    const std::map<char16_t, std::set<std::string>>& readings)
{
    // Both texts have to end together: characters used up with letters left over is a misspelling,
    // not a match.
    if (i == hanzi.size())
        return j == pinyin.size();
    auto it = readings.find(hanzi[i]);
    if (it == readings.end())
        return false;
    // One reading can be the beginning of another, as "fa" is of "fan", so the first that fits may
    // leave a rest that does not. The search then comes back and tries the next one. The position
    // moves only by what has matched, so it cannot pass the end of the pinyin.
    for (const std::string& reading : it->second) {
        std::string u = reading;
        std::replace(u.begin(), u.end(), 'v', 'u');
        for (const std::string& form : { reading, u })
            if (pinyin.compare(j, form.size(), form) == 0 && SpellsInPinyin(hanzi, i + 1, pinyin, j + form.size(), readings))
                return true;
    }
    return false;
}

std::u16string WithoutBlanks(std::u16string text)
{
    std::erase(text, u' ');
    return text;
}

}

TEST(StepNameIndicesTest, RowsAreByStepIDAndTheirKeysTypeTheirNames)
{
    // Ids that name no step still have a row in the tables, because a row is found by using the id
    // as its index. Such a row has its id and empty texts; leaving it out would shift the rows
    // behind it.
    const std::vector<int> free = { 0, 2, 3, 15, 52, 53, 54, 58, 100, 110, 153, 173, 175, 183, 184 };
    const std::map<char16_t, std::set<std::string>> readings = UnihanReadings();
    ASSERT_FALSE(readings.empty()) << "no Unihan readings";
    std::vector<std::pair<size_t, std::u16string>> readingsOfRows;
    for (size_t i = 0; i < kStepIndexRows; ++i) {
        SCOPED_TRACE(i);
        const auto& ja = JapaneseStepIndices[i];
        const auto& zh = ChineseStepIndices[i];
        const auto& ko = KoreanStepIndices[i];
        EXPECT_EQ(ja.id, int(i));
        EXPECT_EQ(zh.id, int(i));
        EXPECT_EQ(ko.id, int(i));
        if (std::find(free.begin(), free.end(), int(i)) != free.end()) {
            EXPECT_TRUE(ja.romanised.empty() && ja.native.empty() && ja.hiragana.empty() && ja.katakana.empty());
            EXPECT_TRUE(zh.latin.empty() && zh.native.empty() && ko.latin.empty() && ko.native.empty());
            continue;
        }
        if (!ko.latin.empty()) {
            // Row 89's keys begin with the comment's sign; row 86's type
            // the common spelling 캡쳐 of 캡처.
            const std::u16string keys = i == 89 ? ko.latin.substr(2) : ko.latin;
            // The keys are typed through the input method and must produce the name exactly. For
            // row 86 they are held against the spelling that they really type, since the table's
            // name differs from it in one syllable.
            const std::u16string name = i == 86 ? u"오류 캡쳐 설정" : ko.native;
            EXPECT_EQ(TypedOnTwoSet(keys, name), name) << Vireo::unistring(ko.latin).ToUTF8();
        }
        std::u16string hanzi;
        for (char16_t c : zh.native)
            if (c >= 0x4E00 && c <= 0x9FFF)
                hanzi += c;
        if (!hanzi.empty()) {
            // The characters' pinyin: "/", the comment's sign and the words
            // the name keeps in Latin letters left out, a second spelling of
            // a syllable (lve beside lue) once.
            std::vector<std::u16string> kept;
            for (size_t at = 0; at < zh.native.size();) {
                // Collects the runs of Latin text in the Chinese name, which the key text repeats
                // as they are. The step past the end of a run skips the blank or the Chinese
                // character that stopped it.
                size_t end = at;
                while (end < zh.native.size() && zh.native[end] < 0x80 && zh.native[end] != u' ')
                    ++end;
                if (end > at)
                    kept.push_back(zh.native.substr(at, end - at));
                at = end + 1;
            }
            std::u16string latin = zh.latin;
            std::replace(latin.begin(), latin.end(), u'/', u' ');
            std::string pinyin, last;
            for (std::u16string w : Words(latin)) {
                for (const std::u16string& k : kept)
                    if (w.rfind(k, 0) == 0)
                        w = w.substr(k.size());
                std::string word = Vireo::unistring(w).ToUTF8(), u = word;
                std::replace(u.begin(), u.end(), 'v', 'u');
                // The last syllable is remembered with u in place of v. For "lve/lue" the first
                // word is added and remembered as "lue", and the second then equals it and is left
                // out, so that one character is not spelt twice.
                if (word.empty() || word == "#" || u == last)
                    continue;
                last = u;
                pinyin += word;
            }
            EXPECT_TRUE(SpellsInPinyin(hanzi, 0, pinyin, 0, readings)) << Vireo::unistring(zh.latin).ToUTF8();
        }
        if (!ja.hiragana.empty())
            readingsOfRows.push_back({ i, ja.hiragana });
    }
    // kakasi's katakana of each reading (rows 37 and 66 list later parts of
    // the reading as keys too: their first key is the reading).
    std::vector<std::u16string> hiragana;
    for (const auto& [row, text] : readingsOfRows)
        hiragana.push_back(row == 37 || row == 66 ? text.substr(0, text.find(u' ')) : text);
    const std::vector<std::u16string> katakana = KakasiKatakana(hiragana);
    // The converter gives one line for each line it is given, and the loop pairs them by position.
    // With fewer lines the pairing would be wrong, so the test stops here.
    ASSERT_EQ(katakana.size(), hiragana.size()) << "kakasi gave no answer";
    for (size_t k = 0; k < katakana.size(); ++k) {
        SCOPED_TRACE(readingsOfRows[k].first);
        // Blanks are left out on both sides: where words are parted does not matter here, only the
        // sounds.
        EXPECT_EQ(WithoutBlanks(katakana[k]), WithoutBlanks(JapaneseStepIndices[readingsOfRows[k].first].katakana));
    }
    EXPECT_EQ(KoreanStepIndices[78].native, u"Insert Object");
    EXPECT_TRUE(KoreanStepIndices[78].latin.empty());
    EXPECT_EQ(KoreanStepIndices[96].native, u"Update Link");
    EXPECT_TRUE(KoreanStepIndices[96].latin.empty());
    EXPECT_EQ(JapaneseStepIndices[37].hiragana, u"なまえをつけてほぞん をつけてほぞん つけてほぞん ほぞん けて");
    EXPECT_EQ(KoreanStepIndices[89].latin, u"# tjfaud");
    // The block steps keep one keyword in the Japanese, Chinese and Korean tables. It stands in
    // the name columns of the first and last, and the Japanese reading and the Chinese key text
    // have to repeat it, so the same typing finds the step in each.
    for (int id : { 68, 69, 70, 71, 72, 73, 125 }) {
        const std::u16string keyword = JapaneseStepIndices[size_t(id)].native;
        EXPECT_FALSE(keyword.empty());
        EXPECT_EQ(JapaneseStepIndices[size_t(id)].hiragana, keyword);
        EXPECT_EQ(ChineseStepIndices[size_t(id)].latin, keyword);
        EXPECT_EQ(KoreanStepIndices[size_t(id)].native, keyword);
    }
}

TEST(StepNameIndicesTest, EveryStepHasOneNameOfItsOwnInEveryLanguage)
{
    std::map<std::u16string, int> seen;
    for (int id = 0; id < int(kStepIndexRows); ++id) {
        SCOPED_TRACE(id);
        const std::u16string name = Vireo::ScriptStep::GetName(int16_t(id), 1).str();
        EXPECT_EQ(Vireo::ScriptStep::GetName(int16_t(-id), 1).str(), name) << "a negative id names the same step";
        const bool step = Vireo::ScriptStep::IsStepIDValid(int16_t(id));
        // Whether an id is valid decides for the name and the three tables together. A step added
        // to one of them alone fails here under its id.
        EXPECT_EQ(!name.empty(), step);
        EXPECT_EQ(!JapaneseStepIndices[size_t(id)].native.empty(), step);
        EXPECT_EQ(!ChineseStepIndices[size_t(id)].native.empty(), step);
        EXPECT_EQ(!KoreanStepIndices[size_t(id)].native.empty(), step);
        if (name.empty())
            continue;
        // emplace does not replace an entry that exists: it returns the old one with false, and
        // the message can name the id that had the name first.
        const auto [at, added] = seen.emplace(name, id);
        EXPECT_TRUE(added) << "also the name of " << at->second;
    }
    // Steps whose ids other code writes into scripts it builds.
    const std::pair<int16_t, const char*> pinned[] = { { 141, "Set Variable" },
        { 147, "Set Field By Name" }, { 20, "Check All Records" }, { 172, "Upload to Tablinum Server" } };
    for (const auto& [id, text] : pinned)
        EXPECT_EQ(Vireo::ScriptStep::GetName(id, 1).ToUTF8(), text);
}

namespace {

// What the manager's windows were told.
struct WindowLog {
    std::vector<std::pair<std::string, int>> commands;
    std::vector<std::string> closed;
};

// Takes the place of a real window and writes down what the manager tells it. The log belongs to
// the fixture and is held by reference, so the entries can still be read after the window has been
// closed. A window without a script key is the workspace's own; tab changes are logged under the
// name with " tab" added.
class RecordingWindow : public ScriptingManager::ScriptingUI {
public:
    RecordingWindow(std::string name, WindowLog& log, Vireo::HBAbstractKey script = {})
        : m_name(std::move(name)), m_log(log), m_script(std::move(script))
    {
    }
    int HandleCommand(int command, const Vireo::HBAbstractKey&) override
    {
        m_log.commands.emplace_back(m_name, command);
        return 1;
    }
    void ActivateTab(IScriptView*, int16_t tab) override { m_log.commands.emplace_back(m_name + " tab", tab); }
    void Close() override { m_log.closed.push_back(m_name); }
    Vireo::HBAbstractKey GetScriptKey() const override { return m_script; }

private:
    std::string m_name;
    WindowLog& m_log;
    Vireo::HBAbstractKey m_script;
};

}

// A workspace of the file as a launcher would leave it, with one script
// open in it and a window of its own for another.
class ScriptingManagerTest : public ScriptWorkspaceTest {
protected:
    // The file from the base setup comes first, since the model and the scripts are built on it.
    // Each view gets its script before it is registered, and the manager hears of the windows
    // last, when everything they refer to is there. The model and the windows are handed to the
    // manager, and the fixture does not delete them.
    void SetUp() override
    {
        ScriptWorkspaceTest::SetUp();
        m_model = new ScriptingManager::ScriptingModel(File());
        m_first = std::make_unique<NativeScript>(File(), Numbered(2, "First"), &m_firstView);
        m_second = std::make_unique<NativeScript>(File(), Numbered(2, "Second"), &m_secondView);
        m_firstView.SetScript(m_first.get());
        m_secondView.SetScript(m_second.get());
        Edit().AddScriptView(m_first->GetKey(), &m_firstView);
        Edit().AddScriptView(m_second->GetKey(), &m_secondView);
        Manager().AddWorkspace(File(), new RecordingWindow("workspace", m_log), m_model, nullptr);
        Manager().AddScriptViewWindow(&m_secondView, File(),
            new RecordingWindow("second", m_log, m_second->GetCatalogKey()), nullptr);
    }
    // Goes backwards: first the workspace, whose model refers to the views, then the scripts, then
    // the histories, and the file at the end. Some tests have already closed the workspace by the
    // time this runs, so destroying it has to work when it is gone.
    void TearDown() override
    {
        Manager().DestroyWorkspace(File());
        m_first.reset();
        m_second.reset();
        // The histories' snapshots are in the file.
        m_firstView.GetCommandManager().Clear();
        m_secondView.GetCommandManager().Clear();
        ScriptWorkspaceTest::TearDown();
    }
    static ScriptingManager& Manager() { return ScriptingManager::TheManager(); }
    EditWorkspaceModel& Edit() { return m_model->GetEditModel(); }

    WindowLog m_log;
    ScriptingManager::ScriptingModel* m_model = nullptr;
    // The views are declared before the scripts and so are destroyed after them; each script was
    // given its view's address.
    ScriptView m_firstView { nullptr }, m_secondView { nullptr };
    std::unique_ptr<NativeScript> m_first, m_second;
};

TEST_F(ScriptingManagerTest, CommandsReachTheWorkspaceAndTheWindowsOfTheirScript)
{
    using Log = std::vector<std::pair<std::string, int>>;
    // The workspace hears the command first, then the window whose script key matches, and the
    // model takes over the key. The unknown key matches no script window, so the refresh after it
    // reaches the workspace alone and leaves the model's key as it was.
    Manager().SendWorkspaceNotification(File(), ScriptingManager::kDirtyChanged, m_second->GetCatalogKey());
    EXPECT_EQ(m_log.commands, (Log { { "workspace", 6 }, { "second", 6 } }));
    EXPECT_EQ(m_model->scriptKey, m_second->GetCatalogKey());
    m_log.commands.clear();
    Manager().SendWorkspaceNotification(File(), ScriptingManager::kRefresh, Vireo::KUnknown);
    EXPECT_EQ(m_log.commands, (Log { { "workspace", 0 } }));
    EXPECT_EQ(m_model->scriptKey, m_second->GetCatalogKey()) << "the unknown key changes nothing";

    m_log.commands.clear();
    // The second view has a window of its own, which gets the tab. The first has none and is shown
    // inside the workspace, so the call goes there.
    Manager().ActivateTabForView(&m_secondView, File(), 4);
    Manager().ActivateTabForView(&m_firstView, File(), 2);
    EXPECT_EQ(m_log.commands, (Log { { "second tab", 4 }, { "workspace tab", 2 } }));

    // An undo command tells of the dirty state even when it stays as it was.
    ASSERT_TRUE(m_first->Disable({ 0 }));
    auto* command = dynamic_cast<SMU_Command*>(m_firstView.GetCommandManager().GetTopUndoCommand());
    ASSERT_NE(command, nullptr);
    // The edit above has sent messages of its own; they are removed so that the log shows just
    // what SetDirtyFlag sends.
    m_log.commands.clear();
    command->SetDirtyFlag(true);
    EXPECT_EQ(m_log.commands, (Log { { "workspace", 6 } }));
    EXPECT_TRUE(m_first->IsDirty());
    m_first->Abort();
    m_log.commands.clear();
    command->SetDirtyFlag(true);
    EXPECT_TRUE(m_log.commands.empty()) << "a script that is not open hears nothing";
}

TEST_F(ScriptingManagerTest, RunningAScriptAsksToSaveTheUnsavedScriptsOfEveryFile)
{
    ASSERT_TRUE(m_first->Disable({ 0 }));
    ASSERT_TRUE(m_second->Move({ 1 }, 0));
    // Cancel keeps everything; then discard reverts; then save stores.
    NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, nullptr });
    // The error 1 tells the caller not to run the script. Discarding and saving both come back
    // without an error, so after them the run may go on.
    EXPECT_EQ(Manager().OkToPerformScript().Code(), 1);
    ASSERT_TRUE(sAlert.GetLastRequest());
    EXPECT_EQ(sAlert.GetLastRequest()->templateID, 1012) << "the question of 3298";
    EXPECT_EQ(Edit().ScriptsToSave(), 2u);

    NSModalAnswers::push({ NSAlertThirdButtonReturn, 0, nullptr });
    EXPECT_FALSE(Manager().OkToPerformScript());
    EXPECT_EQ(Edit().ScriptsToSave(), 0u);
    EXPECT_EQ(Order(*m_second), "0 1");

    // The discard has put the first script back to "0 1", so disabling step 1 must store "0 1-". A
    // mark on step 0 would show that the discarded edit had come back.
    ASSERT_TRUE(m_first->Disable({ 1 }));
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
    EXPECT_FALSE(Manager().OkToPerformScript());
    EXPECT_EQ(Stored(u"First"), "0 1-");
    sAlert.ClearLastRequest();
    // No answer is queued for this call: with nothing unsaved it has to return without asking.
    EXPECT_FALSE(Manager().OkToPerformScript());
    EXPECT_FALSE(sAlert.GetLastRequest()) << "nothing left to save";
    EXPECT_EQ(NSModalAnswers::count(), 0u);
}

TEST_F(ScriptingManagerTest, ClosingTheFilesWindowsSavesFirstAndKeepsTheWorkspaceWhenCancelled)
{
    using Log = std::vector<std::pair<std::string, int>>;
    ASSERT_TRUE(m_first->Disable({ 0 }));
    m_log.commands.clear();
    NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, nullptr });
    // The question comes before a window is closed, so a cancel leaves the workspace complete: it
    // has been sent command 9 and nothing more.
    EXPECT_EQ(Manager().CloseAllWindows(File()).Code(), 1);
    EXPECT_EQ(m_log.commands, (Log { { "workspace", 9 } }));
    EXPECT_TRUE(m_log.closed.empty());

    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
    EXPECT_FALSE(Manager().CloseAllWindows(File()));
    EXPECT_EQ(Stored(u"First"), "0- 1");
    // The script's own window closes before the workspace it belongs to. After that, notifications
    // and a second close for the same file have to be harmless, as the lines below check.
    EXPECT_EQ(m_log.closed, (std::vector<std::string> { "second", "workspace" }));
    m_log.commands.clear();
    Manager().SendWorkspaceNotification(File(), ScriptingManager::kRefresh, Vireo::KUnknown);
    EXPECT_TRUE(m_log.commands.empty()) << "the workspace is gone";
    EXPECT_FALSE(Manager().CloseAllWindows(File()));
}

TEST_F(ScriptingManagerTest, ACatalogChangeRefreshesAndClosesTheWindowOfADeletedScript)
{
    using Log = std::vector<std::pair<std::string, int>>;
    Manager().OnCatalogChange(File(), Vireo::KThemeDefs, m_first->GetCatalogKey());
    EXPECT_TRUE(m_log.commands.empty()) << "not a catalogue of the workspace";

    Manager().OnCatalogChange(File(), Vireo::KScriptDefs, m_first->GetCatalogKey());
    // The change concerns the first script, yet the second script's window is refreshed too, since
    // it may show names from the catalog that changed.
    EXPECT_EQ(m_log.commands, (Log { { "workspace", 0 }, { "second", 0 } }));
    EXPECT_EQ(m_model->scriptKey, m_first->GetCatalogKey());

    m_log.commands.clear();
    // The key is copied out before the script object goes, because the deletion and the later
    // messages still need it. The view is parted from the script first, so that it does not keep a
    // pointer to a destroyed object.
    const Vireo::HBAbstractKey gone = m_second->GetCatalogKey();
    m_secondView.SetScript(nullptr);
    m_second.reset();
    ASSERT_FALSE(File().GetScriptCatalog().DeleteScript(uint32_t(gone.GetSerialKeyValue())));
    Manager().OnCatalogChange(File(), Vireo::KScriptDefs, gone);
    // The window of the deleted script gets command 3 in place of the refresh and is then closed.
    // The same change reported again finds the workspace alone.
    EXPECT_EQ(m_log.commands, (Log { { "workspace", 0 }, { "second", 3 } }));
    EXPECT_EQ(m_log.closed, (std::vector<std::string> { "second" }));
    EXPECT_EQ(Edit().ScriptsToSave(), 0u);
    m_log.commands.clear();
    Manager().OnCatalogChange(File(), Vireo::KScriptDefs, gone);
    EXPECT_EQ(m_log.commands, (Log { { "workspace", 0 } })) << "the window is gone";
}

TEST_F(ScriptingManagerTest, TheFilesCatalogueTreesPassItsChangesOnToTheWorkspace)
{
    using Log = std::vector<std::pair<std::string, int>>;
    File().OnCatalogChange(Vireo::KScriptDefs, m_first->GetCatalogKey());
    EXPECT_TRUE(m_log.commands.empty()) << "no tree listens";
    {
        // Changes to the file's catalogs reach the manager through such a tree for as long as it
        // lives: before this block and after it the same call logs nothing.
        LayoutCatalogTree tree(&File());
        tree.RebuildTree();
        const size_t rows = tree.GetNodes().size();
        File().OnCatalogChange(Vireo::KScriptDefs, m_first->GetCatalogKey());
        EXPECT_EQ(m_log.commands, (Log { { "workspace", 0 }, { "second", 0 } }));
        EXPECT_EQ(m_model->scriptKey, m_first->GetCatalogKey());

        // Its own catalogue's change rebuilds it; its own edit is not heard twice.
        auto layout = Vireo::MakeRefCounted<Vireo::TNLayout>();
        layout->SetName(u"Heard of");
        ASSERT_FALSE(File().GetLayoutCatalog().AddLayout(layout));
        m_log.commands.clear();
        File().OnCatalogChange(Vireo::KLayoutDefs, Vireo::KUnknown);
        // The tree is rebuilt by the report of the change, and the row count taken before grows by
        // the one new layout. A tree that ignored the unknown key would still show the old count.
        EXPECT_EQ(tree.GetNodes().size(), rows + 1);
        EXPECT_EQ(m_log.commands, (Log { { "workspace", 0 }, { "second", 0 } }));
        m_log.commands.clear();
        Vireo::Error error;
        // The tree makes this change itself and already shows it, so it must not pass it on: the
        // log stays empty.
        ASSERT_GE(tree.CreateNode(-1, u"Folder", true, false, false, error), 0) << error.Code();
        EXPECT_TRUE(m_log.commands.empty());
    }
    m_log.commands.clear();
    File().OnCatalogChange(Vireo::KScriptDefs, m_first->GetCatalogKey());
    EXPECT_TRUE(m_log.commands.empty()) << "the tree is gone";
}

TEST_F(ScriptingManagerTest, ClosingTheFilesLastWindowClosesItsWorkspaceOnceSaved)
{
    tn::test::ProgramShellScope shells;
    ASSERT_TRUE(m_first->Disable({ 0 }));
    // A second window on the same file. Closing it first shows that the unsaved script is asked
    // about only when the file's last window goes; no answer is queued for this close.
    auto* other = m_session.OpenWindow(*m_fu, false, true);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(m_session.CloseWindow(*other, false));
    EXPECT_TRUE(m_log.closed.empty()) << "another window of the file is open";

    NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, nullptr });
    // Cancelling the save question makes the close itself fail, so both the file's window and the
    // workspace stay.
    EXPECT_FALSE(m_session.CloseWindow(*m_w, false)) << "the unsaved script keeps the window";
    EXPECT_TRUE(m_log.closed.empty());

    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
    EXPECT_TRUE(m_session.CloseWindow(*m_w, false));
    // The window is closed now, so the fixture's pointer is cleared and the teardown does not use
    // it again.
    m_w = nullptr;
    EXPECT_EQ(m_log.closed, (std::vector<std::string> { "second", "workspace" }));
    EXPECT_EQ(Stored(u"First"), "0- 1");
}
