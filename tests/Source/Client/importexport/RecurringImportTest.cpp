/*
 * Tests recurring imports, which leave behind a table, a script, a layout trigger and a button
 * that bring in the same file again. The dialog answers are queued before the import command runs,
 * and a count of zero afterwards shows that all were used. Where a script is started by a trigger
 * or a call, the runtime's OnIdle has to run before the records are looked at. Other tests call
 * TNImportManagerUI directly for the character set, the button's place and the header's height.
 * The last two cover the stored import options and the Delete All Records step.
 */
#include "../app/ProgramShellFixture.h"

#include "ImportAnswers.h"
#include "SqliteCli.h"

#include "app/AppCommand.h"
#include "dialogs/CTNAlert.h"
#include "framework/CocoaBridge.h"
#include "importexport/AutoImportModel.h"
#include "importexport/TNImportManagerUI.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBData.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNImportOptions.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNTextCharset.h"
#include "Trellis/TNTranslationData.h"

#include <bit>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tn::test::HeadlessApp;
using namespace import_answers;

constexpr int kImportFromFile = 50170;
constexpr int kRecurringBox = 110;

// The open panel: the file, with the recurring-import box ticked.
NSModalAnswer PickRecurring(fs::path file)
{
    // The path is captured by value, since the panel opens only after this function has returned.
    return { NSModalResponseOK, 0, [file](NSWindow* w) {
                auto* panel = NSDynamicCast<NSSavePanel>(w);
                // A click toggles the box, so this counts on the panel opening with it unticked.
                CocoaPerformClick(panel->accessoryView()->viewWithTag(kRecurringBox));
                panel->setURL(file);
            } };
}

// The automatic-import dialog: what it shows first, then the script's
// name and the first-row box, then the button (whose code the window ends with).
NSModalAnswer AutoImport(std::vector<std::string>* shown, std::u16string script, bool names, int button)
{
    // The button number serves twice, as the code the modal session ends with and as the tag of
    // the button to click.
    return NSModalAnswer { button, 0, [=](NSWindow* w) {
        // Read before anything is typed, so these are the dialog's own proposals.
        if (shown)
            *shown = { ControlText(w, 101), ControlText(w, 102), ControlText(w, 103) };
        auto* field = NSDynamicCast<NSTextField>(w->contentView()->viewWithTag(103));
        // Selecting everything makes the insertion replace the proposed name, not add to it. The
        // range is counted in units of the converted string; the UTF-8 byte count would be too
        // long for a name outside ASCII.
        field->setSelectedRange({ 0, Vireo::unistring::FromUTF8(field->stringValue()).size() });
        field->insertText(script);
        if (names)
            CocoaPerformClick(w->contentView()->viewWithTag(104));
        CocoaPerformClick(w->contentView()->viewWithTag(button));
    } };
}

// Replaces any earlier file of that name, which is how a test changes the source between two
// imports. The first line always holds the field names, and the stream closes with the statement,
// so an import started next reads the complete file.
void WriteSource(const fs::path& file, const std::string& rows)
{
    std::ofstream(file, std::ios::binary) << "Doctor,Reason\n" << rows;
}

// Returns the first button in the store's order, or null. The pointer refers into the layout and
// is of no use once that layout has gone.
const Vireo::ButtonLayoutObject* FindButton(const Vireo::TNLayout& layout)
{
    for (size_t i = 0; i < layout.GetObjectStore().Count(); ++i)
        if (auto* b = dynamic_cast<const Vireo::ButtonLayoutObject*>(&layout.GetObjectStore().GetObjectAt(i)))
            return b;
    return nullptr;
}

}

// File > Import Records with the recurring box: the file's rows go into a
// new table; its layout gets the source's name, a trigger and a header
// button for a script that deletes the records and imports the file again
// the first time the layout is entered, and each time the button is used.
TEST(RecurringImportTest, TheNewTablesLayoutImportsItsFileAgain)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        const uint32_t starting = window.GetLayoutKey();
        tn::test::TempDir sources;
        const fs::path csv = sources / "intake.csv";
        WriteSource(csv, "Dr. Roth,Back pain\nDr. Lenz,Knee\n");
        Vireo::TNFileUser& file = window.GetFileUser();
        Vireo::DBSchema& schema = file.GetSchema();

        std::vector<std::string> shown;
        headless.answerModal(PickRecurring(csv));
        headless.answerModal(AutoImport(&shown, u"Refresh intake", true, 1));
        EXPECT_TRUE(AppExecuteCommand(&window, kImportFromFile, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        // The dialog shows the path and proposes the file's name, extension included, for both the
        // layout and the script.
        EXPECT_EQ(shown, (std::vector<std::string> { csv.string(), "intake.csv", "intake.csv" }));

        const uint64_t table = schema.FindTable(u"intake");
        ASSERT_NE(table, 0u);
        // The table and its occurrence have separate ids. The fields are looked up by the table's,
        // while the script's variable is named after the occurrence's.
        const uint64_t occurrence = schema.FindTableAlias(u"intake");
        EXPECT_EQ(Column(window, u"intake", u"Doctor"), (std::vector<std::string> { "Dr. Roth", "Dr. Lenz" }))
            << "the first row named the fields";
        for (uint64_t field : schema.GetFields(table)) {
            Vireo::DBFieldDefinition def;
            ASSERT_FALSE(schema.GetFieldDefinition(table, field, def));
            EXPECT_TRUE(def.options & 0x100) << "marked as refilled by the import";
        }

        auto script = file.GetScriptCatalog().FindScriptByName(u"Refresh intake");
        ASSERT_NE(script, nullptr);
        EXPECT_FALSE(script->RunsWithFullAccess()) << "it has the rights of whoever runs it";
        std::vector<int16_t> ids;
        for (const Vireo::TNScriptStep& step : script->GetSteps())
            ids.push_back(step.id);
        // Nine steps in a fixed order. The first, 68, is the If and the last, 70, its End If at
        // index 8, so everything between them depends on the If.
        EXPECT_EQ(ids, (std::vector<int16_t> { 68, 6, 79, 23, 10, 35, 141, 6, 70 }));
        const std::string variable = "$$tnauto_" + std::to_string(occurrence);
        ASSERT_EQ(script->GetSteps().size(), 9u);
        // On the first entry the variable has no value, so "<> 1" holds and the import runs. Step
        // 6 sets it to 1, after which an entry through the trigger finds neither half true and
        // skips the import. The button passes "1" as the parameter, so the second half holds and
        // it imports every time.
        EXPECT_EQ(script->GetSteps()[0].GetCalculation(Vireo::TNScriptStep::kValue)->formula.ToUTF8(),
            variable + " <> 1 or Get ( ScriptParameter )");
        EXPECT_EQ(script->GetSteps()[6].GetTextData(Vireo::TNScriptStep::kTarget).ToUTF8(), variable);
        EXPECT_EQ(script->GetSteps()[0].linkIndex, 8) << "the If is linked to its End If";

        // The window shows the new table's layout, renamed, with its
        // trigger and the button in a header tall enough for it.
        ASSERT_NE(window.GetLayoutKey(), starting);
        const Vireo::TNLayout& layout = *window.GetLayout();
        EXPECT_EQ(layout.GetName().ToUTF8(), "intake.csv");
        const Vireo::ScriptTrigger* trigger = layout.GetScriptTrigger(Vireo::ScriptTrigger::kOnLayoutEnter, false);
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->GetScriptNumber(), script->GetKey());
        const Vireo::ButtonLayoutObject* button = FindButton(layout);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetLabel().ToUTF8(), "Refresh intake");
        EXPECT_EQ(button->GetScriptName().ToUTF8(), "Refresh intake");
        EXPECT_EQ(button->GetScriptParameter().ToUTF8(), "1");
        // Copied as values because the button belongs to the window's layout, and the test moves
        // to other layouts before it uses them.
        const Vireo::unistring buttonScript = button->GetScriptName(), buttonParameter = button->GetScriptParameter();
        EXPECT_EQ(button->GetBounds().left, 16);
        EXPECT_EQ(button->GetBounds().top, 5);
        const Vireo::LayoutPartList& parts = layout.GetPartList();
        for (size_t i = 0; i < parts.Count(); ++i) {
            if (parts.GetPart(i).GetType() == Vireo::LayoutPart::kHeader) {
                // Room is needed for the button down to its bottom edge plus twice its top margin:
                // a button from 5 to 21 needs 21 + 10 = 31.
                EXPECT_GE(parts.GetPart(i).GetHeight(), button->GetBounds().bottom + 2 * button->GetBounds().top);
            }
        }
        EXPECT_EQ(file.GetLayoutCatalog().GetLayout(window.GetLayoutKey())->GetName().ToUTF8(), "intake.csv")
            << "stored in the file";

        // Entered again after the file changed: the records are the file's.
        Vireo::ScriptRuntimeBase& runtime = *file.GetScriptRuntime();
        const uint32_t imported = window.GetLayoutKey();
        // Three rows in place of two, with new names, so that neither the old records nor a
        // mixture of old and new can pass.
        WriteSource(csv, "Dr. Abel,Flu\nDr. Brandt,Cough\nDr. Cole,Fever\n");
        // The trigger fires on entering, so the window has to leave the layout first.
        ASSERT_FALSE(window.GotoLayout(starting));
        ASSERT_FALSE(window.GotoLayout(imported));
        // The script started by the trigger does its work here; without this call the old records
        // would still be found.
        runtime.OnIdle();
        EXPECT_EQ(Column(window, u"intake", u"Doctor"),
            (std::vector<std::string> { "Dr. Abel", "Dr. Brandt", "Dr. Cole" }));
        EXPECT_EQ(window.GetLayoutKey(), imported);
        Vireo::DBData done;
        ASSERT_TRUE(runtime.GetGlobalVariables().GetVariableValue(Vireo::unistring::FromUTF8(variable), done));
        EXPECT_EQ(done.GetAsText().ToUTF8(), "1");

        // Once done, entering the layout leaves the records; the button
        // imports again.
        WriteSource(csv, "Dr. Dorn,Rash\n");
        ASSERT_FALSE(window.GotoLayout(starting));
        ASSERT_FALSE(window.GotoLayout(imported));
        runtime.OnIdle();
        // The source now has one row, so three records show that this entry imported nothing.
        EXPECT_EQ(Column(window, u"intake", u"Doctor").size(), 3u);
        auto performed = file.GetScriptCatalog().FindScriptByName(buttonScript);
        ASSERT_NE(performed, nullptr);
        // Uses the name and parameter read from the button earlier, so the call matches what the
        // button is set up to do. The parameter "1" gets it past the variable, which is already
        // set.
        EXPECT_FALSE(runtime.CallScript(&window, performed->GetKey(), buttonParameter, 0, false, nullptr, nullptr, false));
        runtime.OnIdle();
        EXPECT_EQ(Column(window, u"intake", u"Doctor"), (std::vector<std::string> { "Dr. Dorn" }));
    });
}

// The front desk's set deletes no record: entering the layout of a
// recurring import as the front desk is refused with the access message,
// and the file keeps its records.
TEST(RecurringImportTest, AnAccountThatDeletesNothingEntersTheLayoutAndTheRecordsStay)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        tn::test::TempDir sources;
        const fs::path csv = sources / "intake.csv";
        WriteSource(csv, "Dr. Roth,Back pain\nDr. Lenz,Knee\n");
        headless.answerModal(PickRecurring(csv));
        headless.answerModal(AutoImport(nullptr, u"Refresh intake", true, 1));
        EXPECT_TRUE(AppExecuteCommand(&window, kImportFromFile, Scripted::No, Confirm::Yes));
        ASSERT_EQ(NSModalAnswers::count(), 0u);
        Vireo::TNSession& session = window.GetSession();
        // The path, the layout key and the table's id are all read while the file is still open,
        // because the window's file is closed further down.
        const fs::path path = window.GetFileUser().GetFile().GetPath();
        const uint32_t imported = window.GetLayoutKey();
        // Counts the rows in the table's own storage with plain SQL, so the figure does not depend
        // on what the opened account may see.
        const std::string rows = "SELECT count(*) FROM r" + std::to_string(window.GetFileUser().GetSchema().FindTable(u"intake"));
        ASSERT_EQ(tn::test::Cli(path, rows, true), "2");
        // Works on a copy of the list, since closing files changes the session's own. All of them
        // are closed so that the file can be opened again under another account.
        std::vector<Vireo::DBFileUserPtr> files;
        session.GetFileUserListCopy(files);
        for (Vireo::DBFileUserPtr& file : files)
            ASSERT_FALSE(session.CloseFileUser(file));

        Vireo::DBError error;
        auto* desk = dynamic_cast<TNDocWindow*>(
            CTNNovaApp::OpenDatabaseWindow(path, error, u"Front Desk", u"reception", false, false));
        ASSERT_FALSE(error) << error.Code();
        ASSERT_NE(desk, nullptr);
        // The window must start on a different layout, otherwise the GotoLayout below would not
        // enter this one and no trigger would fire.
        ASSERT_NE(desk->GetLayoutKey(), imported);
        // One row makes the outcomes differ: a delete and an import would leave 1 record, an
        // import without the delete 3, and only the refusal leaves 2.
        WriteSource(csv, "Dr. Abel,Flu\n");
        sAlert.ClearLastRequest();
        // Going to the layout succeeds. The refusal comes afterwards, when OnIdle runs the script,
        // and the window stays on the layout.
        ASSERT_FALSE(desk->GotoLayout(imported));
        desk->GetFileUser().GetScriptRuntime()->OnIdle();
        ASSERT_TRUE(sAlert.GetLastRequest().has_value()) << "the refusal is shown";
        // The expected text is fetched from the same resources the program uses, so the test does
        // not depend on its wording.
        EXPECT_EQ(sAlert.GetLastRequest()->params[0], Vireo::DBResource::GetResourceString(129, 1196));
        EXPECT_EQ(desk->GetLayoutKey(), imported);
        EXPECT_EQ(tn::test::Cli(path, rows, true), "2") << "no record deleted, none added";
    });
}

// When another layout has the name the new table's layout would take, the
// import does not end in silence on the starting layout: the script and
// its button go on a list of the new table.
TEST(RecurringImportTest, ALayoutNameTakenStillGivesTheNewTableItsScriptAndButton)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        const uint32_t starting = window.GetLayoutKey();
        Vireo::TNFileUser& file = window.GetFileUser();
        // A layout of another table takes the name "intake" before the import starts, the name the
        // new table gets from the file.
        auto taken = Vireo::MakeRefCounted<Vireo::TNLayout>();
        taken->SetName(u"intake");
        taken->SetTableAlias(u"Patients");
        ASSERT_FALSE(file.GetLayoutCatalog().AddLayout(taken));
        tn::test::TempDir sources;
        const fs::path csv = sources / "intake.csv";
        WriteSource(csv, "Dr. Roth,Back pain\n");
        headless.answerModal(PickRecurring(csv));
        headless.answerModal(AutoImport(nullptr, u"Refresh intake", true, 1));
        sAlert.ClearLastRequest();
        EXPECT_TRUE(AppExecuteCommand(&window, kImportFromFile, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_FALSE(sAlert.GetLastRequest().has_value()) << "nothing to report";

        auto script = file.GetScriptCatalog().FindScriptByName(u"Refresh intake");
        ASSERT_NE(script, nullptr);
        // The window has moved on, so the script and its trigger were not put on the layout the
        // import started from.
        ASSERT_NE(window.GetLayoutKey(), starting);
        const Vireo::TNLayout& layout = *window.GetLayout();
        // Belongs to the new table's occurrence. The layout that already had the name shows
        // Patients, so this cannot be that one.
        EXPECT_EQ(layout.GetTableAliasKey().ToUTF8(), "intake");
        const Vireo::ScriptTrigger* trigger = layout.GetScriptTrigger(Vireo::ScriptTrigger::kOnLayoutEnter, false);
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->GetScriptNumber(), script->GetKey());
        ASSERT_NE(FindButton(layout), nullptr);
        EXPECT_EQ(FindButton(layout)->GetScriptName().ToUTF8(), "Refresh intake");
        EXPECT_EQ(file.GetLayoutCatalog().FindLayoutByName(u"intake")->GetKey(), taken->GetKey()) << "the other keeps its name";
    });
}

// Cancel in the automatic-import dialog makes nothing; a script name is
// needed for OK, and the names are kept to 99 characters.
TEST(RecurringImportTest, CancelMakesNothingAndOKNeedsNames)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        const uint32_t starting = window.GetLayoutKey();
        tn::test::TempDir sources;
        const fs::path csv = sources / "intake.csv";
        WriteSource(csv, "Dr. Roth,Back pain\n");
        Vireo::TNFileUser& file = window.GetFileUser();
        // Counted before the dialogs, since a cancelled import must leave both catalogs exactly as
        // long as they were.
        const size_t scripts = file.GetScriptCatalog().Count(), layouts = file.GetLayoutCatalog().Count();

        bool okEnabled = true;
        headless.answerModal(PickRecurring(csv));
        // Written out here because AutoImport types a name, while this answer empties the field
        // and reads the state of OK before it cancels.
        headless.answerModal({ 2, 0, [&](NSWindow* w) {
                                  auto* field = NSDynamicCast<NSTextField>(w->contentView()->viewWithTag(103));
                                  field->setSelectedRange({ 0, Vireo::unistring::FromUTF8(field->stringValue()).size() });
                                  // With the whole name selected, one deletion empties the field.
                                  // It acts as typing does, so the dialog gets the chance to
                                  // update its OK button.
                                  field->deleteBackward();
                                  okEnabled = NSDynamicCast<NSButton>(w->contentView()->viewWithTag(1))->isEnabled();
                                  CocoaPerformClick(w->contentView()->viewWithTag(2));
                              } });
        EXPECT_TRUE(AppExecuteCommand(&window, kImportFromFile, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_FALSE(okEnabled) << "no script name";
        EXPECT_EQ(file.GetSchema().FindTable(u"intake"), 0u);
        EXPECT_EQ(file.GetScriptCatalog().Count(), scripts);
        EXPECT_EQ(file.GetLayoutCatalog().Count(), layouts);
        EXPECT_EQ(window.GetLayoutKey(), starting);

        Vireo::TNImportLinkToInfo info;
        info.displayName = Vireo::unistring(std::u16string(120, u'a'));
        AutoImportModel model(info);
        // The proposed layout name is shortened as soon as the model is made from the 120
        // characters. The script name set next is checked in the info, which gets it through
        // Commit.
        EXPECT_EQ(model.GetLayoutName().size(), 99u);
        model.SetScriptName(Vireo::unistring(std::u16string(150, u'b')));
        model.Commit();
        EXPECT_EQ(info.scriptName.size(), 99u);

        // Still on the starting layout, neither the script nor the layout is made.
        TNImportManagerUI import(window);
        // Starts at a value other than 0, so the check below shows that a refused call still sets
        // the key to 0.
        uint32_t script = 7;
        // The window still shows the layout the import started from, which means no new layout was
        // reached. Both calls answer that with code 1 and must not touch the starting layout.
        EXPECT_EQ(import.CreateLinkToScript(starting, script).Code(), 1);
        EXPECT_EQ(script, 0u);
        EXPECT_EQ(import.LinkToModifyLayout(1, starting).Code(), 1);
        EXPECT_EQ(file.GetScriptCatalog().Count(), scripts);
    });
}

// A text source's Unicode mark chooses its character set; without one, and
// for a source of another kind, the set chosen stays.
TEST(RecurringImportTest, TheSourcesUnicodeMarkChoosesTheCharacterSet)
{
    WithBrowseWindow(0.5, [](HeadlessApp&, TNDocWindow& window) {
        tn::test::TempDir sources;
        // FE FF marks big-endian UTF-16, so a little-endian machine expects 4, the other order,
        // and a big-endian one 3; FF FE is the reverse. FF FE 00 00 is the UTF-32 mark and begins
        // with the same two bytes as UTF-16, so the longer one must be recognised first. It leaves
        // the set chosen, as do a text without a mark and a dBase source that happens to begin
        // with the UTF-8 mark.
        const struct {
            std::string head;
            Vireo::QuadChar type;
            int16_t expected;
        } cases[] = {
            { "\xEF\xBB\xBF" "a,b\n", Vireo::TNTranslationData::FTCommaSep, Vireo::TNTextCharset::kUTF8 },
            // The stored codes: 3 for this machine's byte order, 4 for the other.
            { std::string("\xFE\xFF\0a", 4), Vireo::TNTranslationData::FTCommaSep,
                int16_t(std::endian::native == std::endian::little ? 4 : 3) },
            { "\xFF\xFE" "a\0", Vireo::TNTranslationData::FTTabSep,
                int16_t(std::endian::native == std::endian::little ? 3 : 4) },
            { std::string("\xFF\xFE\0\0" "a\0\0\0", 8), Vireo::TNTranslationData::FTCommaSep,
                Vireo::TNTextCharset::kWindows },
            { "a,b\n", Vireo::TNTranslationData::FTCommaSep, Vireo::TNTextCharset::kWindows },
            { "\xEF\xBB\xBF" "a", Vireo::TNTranslationData::FTDBase, Vireo::TNTextCharset::kWindows },
        };
        for (const auto& c : cases) {
            // A fresh object for each case, with the Windows set chosen beforehand, so an expected
            // kWindows means that the choice was left alone.
            TNImportManagerUI import(window);
            import.GetImportOptions().characterSet = Vireo::TNTextCharset::kWindows;
            import.GetLinkToInfo().source = sources / "source";
            // Each case overwrites the same file, and the stream closes with the statement, so the
            // call below sees all of the bytes.
            std::ofstream(import.GetLinkToInfo().source, std::ios::binary) << c.head;
            EXPECT_EQ(import.GetRecommendedCharacterSet(c.type), c.expected) << c.type.Value();
        }
    });
}

// The button sits at the layout's grid origin with its margins, and its
// text extent leaves a quarter of the size above the text.
TEST(RecurringImportTest, TheButtonsPlaceFollowsItsTextExtent)
{
    WithBrowseWindow(0.5, [](HeadlessApp&, TNDocWindow& window) {
        TNImportManagerUI import(window);
        Vireo::XRect extent { 0, 0, 15, 77 };
        const Vireo::XRect button = import.LinkToModifyLayout_ButtonRect(extent);
        // From left 16, top 5, right 113 and bottom 21 the button is 97 wide and 16 high.
        EXPECT_EQ(std::vector<int>({ button.left, button.top, button.right, button.bottom }),
            std::vector<int>({ 16, 5, 113, 21 }));
        // 21 + 2 * 5: the header must reach twice the top margin below the button.
        EXPECT_EQ(button.bottom + 2 * button.top, 31) << "the header's room";
    });
}

// A header too short for the button grows by what it lacks, the objects
// below it move down as much, and table view's header row takes the
// header's new height; a header with room keeps both heights.
class HeaderRoomTest : public ::testing::TestWithParam<int16_t> {};

TEST_P(HeaderRoomTest, AHeaderTooShortForTheButtonGrowsAndGivesTheTableHeaderItsHeight)
{
    const int16_t header = GetParam();
    {
        WithBrowseWindow(0.5, [header](HeadlessApp&, TNDocWindow& window) {
            Vireo::TNLayout& layout = *window.GetLayout();
            Vireo::LayoutPartList& parts = layout.GetPartList();
            ASSERT_EQ(parts.GetPart(0).GetType(), Vireo::LayoutPart::kHeader);
            parts.GetPart(0).SetHeight(header);
            // Set to 0 so that a height taken over from the header can be told from a size nobody
            // touched.
            layout.SetTableHeaderSize(0);
            // Picks an object whose top is at 60 or more. That is below the header at either
            // height tested, 10 or 60, so it has to move whenever the header grows.
            const Vireo::LayoutObject* below = nullptr;
            for (const Vireo::LayoutObject* object : layout.GetObjectStore().GetAllObjects())
                if (!below && object->GetBounds().top >= 60)
                    below = object;
            ASSERT_NE(below, nullptr);
            // The key and the top are noted because the call below changes the layout; the object
            // is looked up again by its key afterwards.
            const Vireo::LayoutObject::Key belowKey = below->GetKey();
            const int16_t belowTop = below->GetBounds().top;

            TNImportManagerUI import(window);
            import.GetLinkToInfo().scriptName = u"Refresh intake";
            import.GetLinkToInfo().displayName = u"intake.csv";
            // Passing 0 as the starting layout says that the window is no longer on it, so the
            // refusal with code 1 does not apply and the current layout is changed.
            ASSERT_FALSE(import.LinkToModifyLayout(1, 0));
            const Vireo::TNLayout& changed = *window.GetLayout();
            const Vireo::ButtonLayoutObject* button = nullptr;
            // Searched by label, since the layout may have buttons of its own.
            for (const Vireo::LayoutObject* object : changed.GetObjectStore().GetAllObjects())
                if (auto* b = dynamic_cast<const Vireo::ButtonLayoutObject*>(object); b && b->GetLabel() == u"Refresh intake")
                    button = b;
            ASSERT_NE(button, nullptr);
            // Worked out from the button as placed and not written as a number, because its size
            // follows the extent of its text. The two checks after it make sure that the heights
            // 10 and 60 lie on either side.
            const int needed = button->GetBounds().bottom + 2 * button->GetBounds().top;
            ASSERT_GT(needed, 10);
            ASSERT_LT(needed, 60);
            // If 31 is needed, a header of 10 grows by 21 and the object below moves down 21,
            // while a header of 60 and the objects under it stay as they are.
            const bool grown = header < needed;
            EXPECT_EQ(changed.GetPartList().GetPart(0).GetHeight(), grown ? needed : header);
            EXPECT_EQ(changed.GetTableHeaderSize(), grown ? needed : 0);
            // In the case that does not grow, the layout's size is still 0 and the window reports
            // 20.
            EXPECT_EQ(window.GetTableViewTableHeaderHeight(), grown ? needed : 20);
            EXPECT_EQ(changed.GetObjectStore().GetObject(belowKey)->GetBounds().top,
                belowTop + (grown ? needed - header : 0));
            // Read from the file's catalog and not from the window, so a change made only to the
            // layout on screen would fail here.
            const auto stored = window.GetFileUser().GetLayoutCatalog().GetLayout(window.GetLayoutKey());
            EXPECT_EQ(stored->GetTableHeaderSize(), grown ? needed : 0) << "kept in the file";
        });
    }
}

// Each height starts a program of its own.
INSTANTIATE_TEST_SUITE_P(Heights, HeaderRoomTest, ::testing::Values(int16_t(10), int16_t(60)),
    [](const auto& info) { return "Height" + std::to_string(info.param); });

// Import options as a script step keeps them: read back whole, and a
// damaged text changes nothing.
TEST(RecurringImportTest, ImportOptionsTextRoundTripsAndRefusesDamage)
{
    Vireo::TNImportOptions options;
    options.table = 42;
    options.flags = Vireo::TNImportOptions::kAddRemaining;
    options.characterSet = 5;
    // The two entries differ in kind, so a reader that gave every entry the same kind would be
    // found out.
    options.map = { { 7, Vireo::TNImportFieldMapEntry::kImport, false },
        { 9, Vireo::TNImportFieldMapEntry::kDoNotImport, false } };
    Vireo::TNImportOptions read;
    ASSERT_TRUE(read.Read(options.Write()));
    // Comparing the written texts covers all the stored values at once.
    EXPECT_EQ(read.Write(), options.Write());
    EXPECT_EQ(read.map.size(), 2u);
    EXPECT_EQ(read.map[1].kind, Vireo::TNImportFieldMapEntry::kDoNotImport);

    // Read must refuse each of these: no text, keys missing, a table that is no number, a map
    // entry without its kind, a kind of 9, keys in another order, and something after the map. The
    // five keys are thus all required and have a fixed order.
    const std::string damaged[] = { "", "table=42", "table=x;flags=8;mode=0;charset=5;map=",
        "table=42;flags=8;mode=0;charset=5;map=7", "table=42;flags=8;mode=0;charset=5;map=7:9",
        "flags=8;table=42;mode=0;charset=5;map=", "table=42;flags=8;mode=0;charset=5;map=7:0;x=1" };
    for (const std::string& text : damaged) {
        // Starts from valid options, so a Read that stored the first values before it met the
        // damage would show up in the comparison.
        Vireo::TNImportOptions kept = options;
        EXPECT_FALSE(kept.Read(text)) << text;
        EXPECT_EQ(kept.Write(), options.Write()) << text;
    }
}

// Delete All Records empties the found set; with its dialog it asks first
// and Cancel keeps every record.
TEST(RecurringImportTest, DeleteAllRecordsAsksUnlessTheStepShowsNoDialog)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        Vireo::TNFileUser& file = window.GetFileUser();
        Vireo::ScriptRuntimeBase& runtime = *file.GetScriptRuntime();
        const int64_t records = window.GetRowSet()->GetRowCount();
        ASSERT_GT(records, 1);
        // Adds a script with the single step and returns its key, which is asked for only after
        // the script is in the catalog. The bits passed in decide whether the step shows its
        // dialog.
        auto add = [&](const char16_t* name, uint32_t bits) {
            auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
            script->SetName(name);
            script->GetSteps().emplace_back(Vireo::ScriptRuntimeBase::kStepDeleteAllRecords).optionBits = bits;
            EXPECT_FALSE(file.GetScriptCatalog().AddScript(script));
            return script->GetKey();
        };
        const uint32_t asking = add(u"Clear asking", 0);
        const uint32_t silent = add(u"Clear", Vireo::TNScriptStep::kWithoutDialog);

        // The second button is Cancel. The answer must have been used afterwards, which proves
        // that the question came up.
        headless.answerModal({ NSAlertSecondButtonReturn, 0, nullptr });
        runtime.CallScript(&window, asking, {}, 0, false, nullptr, nullptr, false);
        runtime.OnIdle();
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the question was asked";
        EXPECT_EQ(window.GetRowSet()->GetRowCount(), records) << "cancelled";

        // No answer is queued for this call, since the step must not ask anything.
        EXPECT_FALSE(runtime.CallScript(&window, silent, {}, 0, false, nullptr, nullptr, false));
        runtime.OnIdle();
        EXPECT_EQ(window.GetRowSet()->GetRowCount(), 0);
        // With the found set empty no record is current, which the window reports as id 0.
        EXPECT_EQ(window.GetCurrentRecordID(), 0u);
    });
}
