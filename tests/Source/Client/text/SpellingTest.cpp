/*
 * Tests spelling inside the running program: checking as one types, the field's context menu,
 * checks of a selection, of records and of layouts, the dialogs that edit and choose dictionaries,
 * and the stored settings. Most tests open a browse window, enter a field through EnterDiagnosis,
 * type into it and compare text, marks and beeps. A command that shows a dialog returns only after
 * it closes, so the answer is queued first and its callback does the clicking. The checker, the
 * defaults, the beep count and the answer queue are shared, which is why tests compare counts with
 * earlier ones, unload dictionaries and clear leftover answers.
 */
#include "../app/ProgramShellFixture.h"

#include "FileSizeLimit.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "app/CSpellPrefPage.h"
#include "app/TNAppFileUser.h"
#include "browse/ActiveObject.h"
#include "dialogs/CTNAlert.h"
#include "dialogs/TNTaskHandler.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "text/SPELL.h"
#include "text/FileSelectDialog.h"
#include "text/FileSpecifyDialog.h"
#include "text/MiscFileFilter.h"
#include "text/SpellEditUserDialog.h"
#include "text/SpellInstallDictDialog.h"
#include "text/XInteractiveText.h"

#include "SpellingMarks.h"
#include "TriggerTestUtil.h"

#include "AppKit/NSBeep.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "framework/CMacListCtrl.h"
#include "framework/CocoaBridge.h"
#include "framework/XMenu.h"
#include "text/XTextLine.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSchema.h"
#include "Stratum/HBFile.h"
#include "Trellis/CommandManagerBase.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TextLayoutObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Keys of layout objects on the layout that EnterDiagnosis opens. They are passed to GotoObject
// and are not field ids.
constexpr Vireo::LayoutObject::Key kMethod = 7, kDiagnosis = 8;

using tn::test::HunspellList;
using tn::test::Marked;

// The Diagnosis field of the first appointment, emptied, with the file
// checking as it is typed (beeping unless told otherwise) and marking
// misspellings unless told otherwise.
ActiveObject* EnterDiagnosis(TNDocWindow& window, int16_t mode = SpellManager::kAsYouTypeMarked, bool underline = true)
{
    // A failed EXPECT does not stop the function, so a null is returned explicitly and the callers
    // assert on the result.
    auto* file = dynamic_cast<TNAppFileUser*>(&window.GetFileUser());
    EXPECT_NE(file, nullptr);
    if (!file)
        return nullptr;
    // Mode and underlining are stored in the file's own settings before the checker is activated
    // with them, and both happen before the field is entered.
    file->SpellingMode() = mode;
    file->SetVisualSpellingOption(underline);
    SPELL_Activate(file->GetSpellManager(), underline);
    EXPECT_FALSE(window.GotoLayout(3));
    EXPECT_FALSE(window.GetDataEntryModel().GotoObject(kDiagnosis));
    // Selects the whole text and then deletes it, in that order. The tests compare the full text
    // and the marks, so anything left from the record would spoil them.
    EXPECT_TRUE(AppExecuteCommand(nullptr, 57642, Scripted::No, Confirm::Yes));
    EXPECT_TRUE(AppExecuteCommand(nullptr, 57632, Scripted::No, Confirm::Yes));
    return BRWS_GetActive(window);
}

void Type(ActiveObject& active, const std::u16string& s)
{
    // Goes in one UTF-16 unit at a time, as keys would, because checking is set off by the
    // character that ends a word. A surrogate pair would be split, so the strings typed here keep
    // to single units.
    for (char16_t c : s)
        active.InputText(std::u16string(1, c));
}

}

TEST(SpellingTest, TypingMarksMisspeltWordsAndBeepsOncePerWord)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        ASSERT_TRUE(SPELL_GetDefaults().MainPath().NamesFile()) << "the default dictionary is installed";
        ActiveObject* active = EnterDiagnosis(window);
        ASSERT_NE(active, nullptr);
        XInteractiveText& text = *active->GetText();

        // The beep count runs on through the whole process, so only the difference from this point
        // has a meaning.
        const int before = NSBeepCount();
        Type(*active, u"Lumbar paine");
        EXPECT_EQ(NSBeepCount(), before) << "nothing is checked inside a word";
        Type(*active, u" ");
        EXPECT_EQ(NSBeepCount(), before + 1);
        EXPECT_TRUE(SPELL_AsYouTypeFlag());
        EXPECT_EQ(Marked(text), std::vector<std::string> { "paine" });
        Type(*active, u" ");
        EXPECT_EQ(NSBeepCount(), before + 1) << "a second space checks nothing again";

        // Adds two misspelt words, liftng and hevy, which takes the total from one beep to three.
        Type(*active, u"after liftng a hevy box ");
        EXPECT_EQ(NSBeepCount(), before + 3);
        tn::test::TempDir dir;
        // The expected marks come from the hunspell command run on the same text, so the test
        // holds no list of its own here.
        EXPECT_EQ(Marked(text), HunspellList(dir.path(), text.GetString().ToUTF8()));
    });
}

// Each choice of File Options' spelling page does what its text says: the
// first leaves the questionable word unannounced, the second keeps it for
// Correct Word, the third beeps as well; the check box alone underlines.
TEST(SpellingTest, TheFileOptionsChoicesDoWhatTheirTextsSay)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        struct Case {
            const char* text;
            int choice;
            bool underline;
            int beeps;
            bool correctWord;
        };
        // Beeps and Correct Word depend on the choice alone, and the marks on the underline flag
        // alone. Choice 0 with underlining still marks paine, while choice 1 without it marks
        // nothing but keeps the word for Correct Word.
        const Case cases[] = {
            { "Do not alert on questionable words as you type", 0, true, 0, false },
            { "Do not alert, no underline", 0, false, 0, false },
            { "Check spelling as you type", 1, true, 0, true },
            { "Check spelling as you type, no underline", 1, false, 0, true },
            { "Check spelling as you type and beep on questionable words", 2, true, 1, true },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            SPELL_Reset();
            ActiveObject* active = EnterDiagnosis(window, CSpellPrefPage::ModeOfChoice(c.choice), c.underline);
            ASSERT_NE(active, nullptr);
            const int before = NSBeepCount();
            Type(*active, u"Lumbar paine ");
            EXPECT_EQ(NSBeepCount(), before + c.beeps);
            EXPECT_EQ(SPELL_AsYouTypeFlag(), c.correctWord);
            EXPECT_EQ(Marked(*active->GetText()), c.underline ? std::vector<std::string> { "paine" } : std::vector<std::string> {});
            // Leaves the field, so that the next row enters it afresh under its own mode.
            ASSERT_FALSE(window.GetDataEntryModel().ExitObject(true));
        }
    });
}

TEST(SpellingTest, ContextMenuSuggestsReplacesIgnoresAndLearns)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        ActiveObject* active = EnterDiagnosis(window);
        ASSERT_NE(active, nullptr);
        XInteractiveText& text = *active->GetText();
        Type(*active, u"sprained anckle and zorbl wrist ");
        ASSERT_EQ(Marked(text), (std::vector<std::string> { "anckle", "zorbl" }));

        // Two characters into the word, as a click would land: anckle starts at 9, so the position
        // is 11. The whole word has to be found from a position inside it.
        const uint32_t at = uint32_t(text.GetString().find(u"anckle")) + 2;
        EXPECT_TRUE(SPELL_HasMisspellingAtPosition(text, at));
        // Has to come first: it fills the suggestion list and notes the clicked word. The
        // replacement below is given only an index into that list, with neither text nor position.
        ASSERT_TRUE(SPELL_ClickedWordHasSuggestions(&window, text, at));
        const auto& suggestions = SPELL_GetSuggestionVector();
        auto it = std::find(suggestions.begin(), suggestions.end(), Vireo::unistring(u"ankle"));
        ASSERT_NE(it, suggestions.end());
        SPELL_ReplaceClickedWord(&window, size_t(it - suggestions.begin()));
        EXPECT_EQ(text.GetString(), u"sprained ankle and zorbl wrist ");
        EXPECT_TRUE(AppExecuteCommand(nullptr, 49320, Scripted::No, Confirm::Yes)) << "undo";
        EXPECT_EQ(text.GetString(), u"sprained anckle and zorbl wrist ");
        // Undo brings back the text; the marks are compared only after the whole text has been
        // checked again.
        SPELL_DoSilentCheck(&window, 0, text.GetLength(), text, false);
        EXPECT_EQ(Marked(text), (std::vector<std::string> { "anckle", "zorbl" }));

        const uint32_t z = uint32_t(text.GetString().find(u"zorbl"));
        ASSERT_TRUE(SPELL_HasMisspellingAtPosition(text, z));
        // Called to make zorbl the clicked word for the menu command that follows. The result is
        // ignored, because a word can be learned whether or not it has suggestions.
        SPELL_ClickedWordHasSuggestions(&window, text, z);
        SPELL_HandleVSCMenu(&window, 49304);
        EXPECT_FALSE(SPELL_HasMisspellingAtPosition(text, z)) << "a learned word is no longer marked";
        const std::string userFile = SPELL_GetDefaults().UserPath().FullPath();
        ASSERT_FALSE(userFile.empty());
        // The user dictionary is unloaded before its file is read, so that the learned word is
        // looked for in what was written.
        SPELL_GetChecker()->UnloadUserDictionary(16);
        std::ifstream in(userFile, std::ios::binary);
        const std::string body { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        // The length is given explicitly, so all 46 bytes of the header are compared even if one
        // of them is a NUL. After the header, the learned word must be the only entry.
        EXPECT_EQ(body.substr(0, 46), std::string(kSpellUserDictionaryHeader, 46));
        EXPECT_EQ(body.substr(46), "zorbl\n");
    });
}

std::string ControlText(NSWindow* window, int tag)
{
    // Gives an empty string for a missing control as well as for an empty one, so an empty result
    // does not prove that the control is there.
    auto* control = dynamic_cast<NSControl*>(window->contentView()->viewWithTag(tag));
    return control ? control->stringValue() : std::string();
}

TEST(SpellingTest, CheckSpellingDialogReplacesLaterOccurrencesAndLearns)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp& headless, TNDocWindow& window) {
        ActiveObject* active = EnterDiagnosis(window);
        ASSERT_NE(active, nullptr);
        XInteractiveText& text = *active->GetText();
        Type(*active, u"teh knee and teh blorft hip");
        // Command 49163 checks the selection, so it is off until the next command selects the
        // whole text.
        EXPECT_FALSE(AppCommandEnabled(&window, 49163, Scripted::No)) << "nothing selected";
        ASSERT_TRUE(AppExecuteCommand(nullptr, 57642, Scripted::No, Confirm::Yes));
        ASSERT_TRUE(AppCommandEnabled(&window, 49163, Scripted::No));

        // Filled while the dialog is open and compared after it has closed. The starting values,
        // no words, -1 tasks and frozen, are ones the test rejects, so a callback that did not run
        // cannot pass.
        struct Seen {
            std::vector<std::string> words, counts;
            std::string status;
            bool doneShown = false;
            int16_t tasks = -1;
            bool frozen = true;
        } seen;
        auto* runtime = dynamic_cast<DSScriptRuntimeBase*>(window.GetScriptRuntime());
        ASSERT_NE(runtime, nullptr);
        const int16_t tasksBefore = TNTaskHandler::GetTaskCount();
        NSModalAnswer answer;
        answer.response = NSModalResponseStop;
        // The dialog's controls are reached by tag: 11 holds the word in question, 21 replaces, 22
        // skips, 23 learns, 25 is the status, 26 and 27 are the counts, and 36 is the button that
        // ends a finished check.
        answer.action = [&](NSWindow* w) {
            NSView* content = w->contentView();
            // The check runs as a task; the walk's hold on updates ends while the dialog waits.
            seen.tasks = TNTaskHandler::GetTaskCount();
            seen.frozen = runtime->IsWindowUpdatingFrozen();
            seen.words.push_back(ControlText(w, 11));
            CocoaPerformClick(content->viewWithTag(21));
            seen.words.push_back(ControlText(w, 11));
            CocoaPerformClick(content->viewWithTag(23));
            seen.status = ControlText(w, 25);
            seen.counts = { ControlText(w, 26), ControlText(w, 27) };
            // When no word is left, the finishing button appears and the replace button is hidden.
            // Both are tested, since either alone could be true in the middle of a check.
            seen.doneShown = !content->viewWithTag(36)->isHidden() && content->viewWithTag(21)->isHidden();
            CocoaPerformClick(content->viewWithTag(36));
        };
        headless.answerModal(answer);
        EXPECT_TRUE(AppExecuteCommand(nullptr, 49163, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the dialog was shown";
        EXPECT_EQ(seen.words, (std::vector<std::string> { "teh", "blorft" })) << "the second teh is replaced unasked";
        EXPECT_EQ(seen.tasks, tasksBefore + 1);
        EXPECT_FALSE(seen.frozen);
        EXPECT_EQ(TNTaskHandler::GetTaskCount(), tasksBefore);
        EXPECT_EQ(text.GetString(), u"the knee and the blorft hip");
        EXPECT_EQ(seen.status, "Spelling check completed.");
        EXPECT_TRUE(seen.doneShown);
        // The text has six words. The second teh counts among them, but not as a questionable
        // word, as it was replaced without being shown.
        EXPECT_EQ(seen.counts, (std::vector<std::string> { "6 words checked", "2 questionable words" }));

        const std::string userFile = SPELL_GetDefaults().UserPath().FullPath();
        // Unloading comes before the file is read, so that the learned word has been written out
        // by then.
        SPELL_GetChecker()->UnloadSpell();
        std::ifstream in(userFile, std::ios::binary);
        const std::string body { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        EXPECT_NE(body.find("blorft\n"), std::string::npos);
    });
}

// The Diagnosis field (or another) of the record at row, emptied and given text, then left.
void SetDiagnosis(TNDocWindow& window, int64_t row, const std::u16string& s, Vireo::LayoutObject::Key key = kDiagnosis)
{
    // An open field is left before the row changes. Each of these calls returns an error that must
    // be empty, so a failing step stops the helper here and not in a later comparison.
    ASSERT_FALSE(window.GetDataEntryModel().ExitObject(true));
    ASSERT_FALSE(window.GetDataEntryModel().SelectRow(row));
    ASSERT_FALSE(window.GetDataEntryModel().GotoObject(key));
    ActiveObject* active = BRWS_GetActive(window);
    ASSERT_NE(active, nullptr);
    // With the old value selected, the first character typed replaces it.
    active->GetText()->SetSelection(0, active->GetText()->GetLength());
    Type(*active, s);
    // Leaves the field, so that the text becomes part of the record and no field is active when a
    // record check starts.
    ASSERT_FALSE(window.GetDataEntryModel().ExitObject(true));
}

std::u16string DiagnosisAt(TNDocWindow& window, int64_t row)
{
    // Closes whatever field is open, but leaves Diagnosis of this row open on return; the next
    // call closes it. An empty string can also mean that no field became active, so callers
    // compare with real text.
    EXPECT_FALSE(window.GetDataEntryModel().ExitObject(true));
    EXPECT_FALSE(window.GetDataEntryModel().SelectRow(row));
    EXPECT_FALSE(window.GetDataEntryModel().GotoObject(kDiagnosis));
    ActiveObject* active = BRWS_GetActive(window);
    return active && active->GetText() ? active->GetText()->GetString().str() : std::u16string();
}

// Runs a record check, answering each questionable word: Replace (with the
// first suggestion) for the words in replace, Skip for any other. Gives
// the words shown in order, and the status once the check is done.
struct Walked {
    std::vector<std::string> words;
    std::string status;
    std::vector<std::string> counts; // words checked, questionable words
};
Walked AnswerEachWord(tn::test::HeadlessApp& headless, TNDocWindow& window, unsigned command,
    const std::vector<std::string>& replace)
{
    // The callback writes into this local by reference. That holds because the command below runs
    // the dialog to its end before the function returns.
    Walked walked;
    NSModalAnswer answer;
    answer.response = NSModalResponseStop;
    answer.action = [&](NSWindow* w) {
        NSView* content = w->contentView();
        // Clicks until the finishing button shows. The limit of 200 keeps the test from hanging if
        // the dialog does not get to its end.
        for (int i = 0; i < 200 && content->viewWithTag(36)->isHidden(); ++i) {
            const std::string word = ControlText(w, 11);
            walked.words.push_back(word);
            const bool replaces = std::find(replace.begin(), replace.end(), word) != replace.end();
            CocoaPerformClick(content->viewWithTag(replaces ? 21 : 22));
        }
        walked.status = ControlText(w, 25);
        walked.counts = { ControlText(w, 26), ControlText(w, 27) };
        // Read the status and the counts first, then close: after this click the dialog's controls
        // can no longer be asked.
        CocoaPerformClick(content->viewWithTag(36));
    };
    // Must be queued before the command runs, as the dialog takes its answer when it opens.
    headless.answerModal(answer);
    EXPECT_TRUE(AppCommandEnabled(&window, command, Scripted::No));
    EXPECT_TRUE(AppExecuteCommand(nullptr, command, Scripted::No, Confirm::Yes));
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "the dialog was shown";
    return walked;
}

size_t CountOf(const std::vector<std::string>& v, const std::string& s) { return size_t(std::count(v.begin(), v.end(), s)); }

TEST(SpellingTest, CheckAllRecordsWalksTheFoundSetAndCheckRecordOnlyTheCurrentOne)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_NE(EnterDiagnosis(window), nullptr);
        ASSERT_GE(window.GetRowSet()->GetRowCount(), 3);
        SetDiagnosis(window, 0, u"teh knee");
        SetDiagnosis(window, 1, u"sore wrisst");
        SetDiagnosis(window, 2, u"teh zorbx hip");

        // Row 1 is the middle one, so a check that strayed to either neighbour would show teh or
        // zorbx.
        ASSERT_FALSE(window.GetDataEntryModel().SelectRow(1));
        EXPECT_FALSE(BRWS_GetActive(window));
        // The empty list means that each word is skipped. A skipped word stays accepted for the
        // session, so wrisst is not expected in the walk over all records that follows.
        const Walked one = AnswerEachWord(headless, window, 49164, {});
        EXPECT_EQ(CountOf(one.words, "wrisst"), 1u);
        // The counts are unsigned, so a sum of zero means that both are zero.
        EXPECT_EQ(CountOf(one.words, "teh") + CountOf(one.words, "zorbx"), 0u) << "only the current record";
        EXPECT_EQ(one.status, "Spelling check completed.");
        EXPECT_EQ(window.GetCursor(), 1);

        // Only teh is replaced; zorbx is skipped and must still be in row 2 afterwards.
        const Walked all = AnswerEachWord(headless, window, 49165, { "teh" });
        EXPECT_EQ(CountOf(all.words, "teh"), 1u) << "a replaced word is replaced unasked in later records";
        EXPECT_EQ(CountOf(all.words, "zorbx"), 1u);
        auto teh = std::find(all.words.begin(), all.words.end(), "teh");
        auto zorbx = std::find(all.words.begin(), all.words.end(), "zorbx");
        EXPECT_LT(teh, zorbx) << "records in found-set order";
        EXPECT_EQ(all.status, "Spelling check completed.");
        // Row 0 was changed by the answer and row 2 by the automatic replacement, while row 1,
        // where nothing was replaced, has to keep its text.
        EXPECT_EQ(DiagnosisAt(window, 0), u"the knee");
        EXPECT_EQ(DiagnosisAt(window, 2), u"the zorbx hip");
        EXPECT_EQ(DiagnosisAt(window, 1), u"sore wrisst");
    });
}

// A field the login has no access to is passed over by Check Record and
// Check All Records: the misspellings in its values are never shown nor its
// words counted, while those in a field the login may see still are. (A skipped word is skipped
// for the rest of the session, so each check has its own words.)
TEST(SpellingTest, ACheckPassesOverTheValueOfAFieldTheLoginHasNoAccessTo)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_NE(EnterDiagnosis(window), nullptr);
        ASSERT_GE(window.GetRowSet()->GetRowCount(), 2);
        // Each of the two rows gets one bad word in Diagnosis and one in the method field. Those
        // in Diagnosis must stay unseen and those in the method field must turn up. All four are
        // typed before the login changes, as the restricted login could not enter Diagnosis.
        SetDiagnosis(window, 0, u"sore wrisst");
        SetDiagnosis(window, 1, u"teh knee");
        SetDiagnosis(window, 0, u"Individul", kMethod);
        SetDiagnosis(window, 1, u"Grupp", kMethod);

        Vireo::TNFileUser& user = window.GetFileUser();
        const uint32_t rights = Vireo::DBAccess::kViewRecords | Vireo::DBAccess::kEditRecords;
        Vireo::HBAbstractKey set;
        ASSERT_FALSE(Vireo::DBPrivileges::Create(user.GetFile(), u"Desk", rights, set));
        const uint64_t table = user.GetSchema().FindTable(u"Appointments");
        {
            // The block ends the catalog and the privileges before the login starts to use them.
            // The changes count only after Commit.
            Vireo::DBCatalog sets(user.GetFile(), Vireo::DBCatalogKeys::kPrivileges);
            Vireo::DBPrivileges privileges(sets, set);
            ASSERT_FALSE(privileges.Open(true));
            // Withholds this one field. Viewing and editing records stay allowed and the layout is
            // granted below, so the missing words can be put down to the field alone.
            ASSERT_FALSE(privileges.SetFieldAccess(Vireo::HBAbstractKey::Serial(table),
                Vireo::HBAbstractKey::Serial(user.GetSchema().FindField(table, u"Diagnosis")), 1));
            ASSERT_FALSE(privileges.SetMemberPrivileges(Vireo::DBPrivileges::kLayouts, window.GetLayoutKey(), 3, 3));
            ASSERT_FALSE(privileges.Commit(true, nullptr));
        }
        user.SetLogin(u"Desk", set, rights);
        // The record's words are those the login may see: the method, the
        // service code and four numbers.
        const struct {
            unsigned command;
            const char* seen; // in the method
            // A null leaves the count unchecked. The total for all records would depend on how
            // many rows the found set has, whereas a single record gives a fixed six words.
            const char* counted;
        } kChecks[] = { { 49164, "Individul", "6 words checked" }, { 49165, "Grupp", nullptr } };
        for (const auto& check : kChecks) {
            SCOPED_TRACE(check.command);
            ASSERT_FALSE(window.GetDataEntryModel().ExitObject(true));
            // Both checks start from row 0. The first skips Individul, so the second looks for
            // Grupp, which only row 1 holds and which shows that the walk went on.
            ASSERT_FALSE(window.GetDataEntryModel().SelectRow(0));
            const Walked walked = AnswerEachWord(headless, window, check.command, {});
            EXPECT_EQ(CountOf(walked.words, check.seen), 1u) << "the method is still checked";
            EXPECT_EQ(CountOf(walked.words, "wrisst") + CountOf(walked.words, "teh"), 0u);
            EXPECT_EQ(walked.status, "Spelling check completed.");
            ASSERT_EQ(walked.counts.size(), 2u);
            if (check.counted)
                EXPECT_EQ(walked.counts[0], check.counted) << "no word of the hidden value is counted";
        }
    });
}

// In layout mode Check Record walks the layout's texts: a replacement goes
// into the text object, and the whole check is one undo step, none when
// nothing changed.
TEST(SpellingTest, CheckRecordInLayoutModeChecksTheLayoutTextsAsOneUndoStep)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_FALSE(window.SetUserMode(Vireo::DataEntryView::kLayoutMode));
        ASSERT_FALSE(window.OpenLayout(true));
        Vireo::LayoutObjectStore& store = window.GetLayout()->GetObjectStore();
        auto note = std::make_unique<Vireo::TextLayoutObject>();
        note->SetBounds({ 600, 20, 620, 220 });
        note->SetText(u"teh referral notes");
        Vireo::LayoutObject::Key key = 0;
        // The store takes over the object and hands back its key, by which the test finds it from
        // now on.
        ASSERT_FALSE(store.AddObject(std::move(note), Vireo::LayoutObject::kNoObjectKey, &key));
        // A text marked deleted is no longer on the layout: it is not checked.
        auto gone = std::make_unique<Vireo::TextLayoutObject>();
        gone->SetBounds({ 630, 20, 650, 220 });
        // Misspelt on purpose, so that the dialog would show it if deleted objects were checked.
        gone->SetText(u"recieve");
        gone->SetFlags(Vireo::LayoutObject::kDeleted);
        ASSERT_FALSE(store.AddObject(std::move(gone), Vireo::LayoutObject::kNoObjectKey));
        // Looks the object up anew on each call, since a replacement or an undo may put another
        // object under the same key.
        auto text = [&] { return static_cast<const Vireo::TextLayoutObject*>(store.GetObject(key))->GetText(); };
        Vireo::CommandManagerBase& undo = window.GetCommandManager();
        const size_t steps = undo.UndoCount();

        const Walked walked = AnswerEachWord(headless, window, 49164, { "teh" });
        EXPECT_EQ(CountOf(walked.words, "teh"), 1u);
        EXPECT_EQ(CountOf(walked.words, "recieve"), 0u);
        EXPECT_EQ(walked.status, "Spelling check completed.");
        EXPECT_EQ(text(), u"the referral notes");
        EXPECT_EQ(undo.UndoCount(), steps + 1);
        EXPECT_FALSE(BRWS_GetActive(window)) << "no text is left open";

        // The replacement has already corrected the note, so this walk has no teh to show. Other
        // texts on the layout may still bring up words, which are skipped.
        const Walked again = AnswerEachWord(headless, window, 49164, {});
        EXPECT_EQ(CountOf(again.words, "teh"), 0u);
        EXPECT_EQ(undo.UndoCount(), steps + 1) << "nothing changed, no step";

        // A single undo must bring back the old text, which shows that the whole check was one
        // step.
        EXPECT_TRUE(AppExecuteCommand(nullptr, 57643, Scripted::No, Confirm::Yes));
        EXPECT_EQ(text(), u"teh referral notes");
        EXPECT_FALSE(AppCommandEnabled(&window, 49165, Scripted::No)) << "all records is a browse-mode check";
    });
}

TEST(SpellingTest, CancellingTheTaskEndsTheRecordWalk)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_NE(EnterDiagnosis(window), nullptr);
        SetDiagnosis(window, 0, u"teh knee");
        ASSERT_FALSE(window.GetDataEntryModel().SelectRow(0));
        // Set before the check starts, so its task finds the cancellation at once and the dialog
        // opens with nothing to ask.
        TNTaskHandler::GetDefaultHandler().SetAbort();
        const Walked walked = AnswerEachWord(headless, window, 49165, {});
        EXPECT_TRUE(walked.words.empty());
        // The status reads the same as after a full walk, so only the empty word list tells the
        // two apart.
        EXPECT_EQ(walked.status, "Spelling check completed.");
        EXPECT_EQ(DiagnosisAt(window, 0), u"teh knee");
    });
}

// Check Record enters fields with triggers off. The field the user stops
// the check in runs its enter trigger once the check is over; a check that
// runs to its end leaves no field and runs none.
TEST(SpellingTest, TheFieldACheckStopsInRunsItsEnterTriggerAfterwards)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_NE(EnterDiagnosis(window), nullptr);
        SetDiagnosis(window, 0, u"teh knee");
        ASSERT_FALSE(window.GetDataEntryModel().SelectRow(0));
        // The cast is to a reference and throws if the file user is of another class, so no null
        // check follows.
        auto& file = dynamic_cast<Vireo::TNFileUser&>(window.GetFileUser());
        ASSERT_NE(tn::test::AddLogScript(file, u"Log Entry"), 0u);
        const Vireo::ScriptTrigger trigger = tn::test::MakeTrigger(file, Vireo::ScriptTrigger::kOnObjectEnter,
            u"Log Entry", Vireo::ScriptTrigger::kBrowseMode, u"\"entered\"");
        // The trigger goes onto the object in both the window's layout and the catalog's, as these
        // may be separate copies and the check could use either.
        for (Vireo::TNLayout* layout : { window.GetLayout().get(), file.GetLayoutCatalog().GetLayout(window.GetLayoutKey()).get() })
            layout->GetObjectStore().GetObject(kDiagnosis)->SetScriptTrigger(trigger);
        Vireo::ScriptRuntimeBase& runtime = *window.GetScriptRuntime();
        // Each call takes the log away, so a second call without a new entry gives (unset). The
        // call right below throws out whatever the preparations logged.
        const auto log = [&] { return tn::test::TakeGlobalAfterIdle(runtime, u"$$Log"); };
        (void)log();

        // Closed at the Diagnosis field's word, the dialog leaves that field active.
        std::string shown;
        NSModalAnswer stop;
        stop.response = NSModalResponseStop;
        stop.action = [&](NSWindow* w) {
            NSView* content = w->contentView();
            // Skips the words of the fields before Diagnosis and stops at teh without answering
            // it. The callback then returns, and its response closes the dialog while that field
            // is still open. The limit of 50 keeps a walk without teh from running on.
            for (int i = 0; i < 50 && content->viewWithTag(36)->isHidden() && ControlText(w, 11) != "teh"; ++i)
                CocoaPerformClick(content->viewWithTag(22));
            shown = ControlText(w, 11);
        };
        headless.answerModal(stop);
        ASSERT_TRUE(AppExecuteCommand(nullptr, 49164, Scripted::No, Confirm::Yes));
        ASSERT_EQ(shown, "teh");
        ActiveObject* active = BRWS_GetActive(window);
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active->GetObjectKey(), kDiagnosis);
        EXPECT_TRUE(runtime.GetMasterTriggerSwitch()) << "triggers are on again";
        EXPECT_EQ(log(), "entered ");
        EXPECT_EQ(log(), "(unset)") << "the held trigger runs once";

        // Leaves the field and empties the log, so that the next check starts with no active field
        // and no entry of its own making.
        ASSERT_FALSE(window.GetDataEntryModel().ExitObject(true));
        (void)log();
        const Walked walked = AnswerEachWord(headless, window, 49164, {});
        // The word is asked about again, because the first dialog closed before teh was skipped or
        // replaced.
        EXPECT_EQ(CountOf(walked.words, "teh"), 1u);
        EXPECT_FALSE(BRWS_GetActive(window));
        EXPECT_EQ(log(), "(unset)");
    });
}

// Answers the next alerts with the first button.
void AnswerAlerts(int count)
{
    // The answers join the same queue that panels and dialogs use, so they must be pushed in the
    // order in which the windows will appear.
    for (int i = 0; i < count; ++i) {
        NSModalAnswer a;
        a.response = NSAlertFirstButtonReturn;
        NSModalAnswers::push(a);
    }
}

// The message of the last alert shown since the last call.
std::string LastAlert()
{
    const auto& last = sAlert.GetLastRequest();
    // The text is copied out before the request is cleared. Clearing it means that a later call
    // gives an empty string unless another alert was shown in between.
    std::string text = last ? last->params[0].ToUTF8() : std::string();
    sAlert.ClearLastRequest();
    return text;
}

// The next open or save panel chooses path.
void ChooseInPanel(const std::filesystem::path& path)
{
    NSModalAnswer a;
    a.response = NSModalResponseOK;
    // The path is captured by value because the callback runs long after this function has
    // returned. The cast fits open panels too, as NSOpenPanel is a kind of NSSavePanel.
    a.action = [path](NSWindow* w) {
        auto* panel = dynamic_cast<NSSavePanel*>(w);
        ASSERT_NE(panel, nullptr);
        panel->setURL(path);
    };
    NSModalAnswers::push(a);
}

std::vector<std::string> ListRows(SpellEditUserDialog& dialog)
{
    std::vector<std::string> rows;
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, dialog.GetDlgItem(SpellEditUserDialog::kWordList));
    // A list that cannot be found ends the loop at once and gives no rows, so an expected empty
    // result should be paired with a check that does see rows.
    for (long r = 0; list && r < list->GetItemCount(); ++r)
        rows.push_back(list->GetItemText(r, 0).ToUTF8());
    return rows;
}

void Enter(NSWindow* w, const std::u16string& word)
{
    auto* field = dynamic_cast<NSTextField*>(w->contentView()->viewWithTag(SpellEditUserDialog::kWordField));
    ASSERT_NE(field, nullptr);
    // Clears the field directly but enters the word through insertText, the way typing arrives, so
    // that the dialog can notice the edit and enable its Add button.
    field->setStringValue("");
    field->insertText(word);
}

std::string UserFileBody()
{
    // Unloads first, so that the dictionary's changes are in the file before it is read.
    // Afterwards the checker has no dictionary loaded.
    SPELL_GetChecker()->UnloadSpell();
    std::ifstream in(SPELL_GetDefaults().UserPath().FullPath(), std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Runs Edit User Dictionary with body acting on the dialog.
void EditUserDictionary(tn::test::HeadlessApp& headless, TNDocWindow& window,
    const std::function<void(NSWindow*, SpellEditUserDialog&)>& body)
{
    NSModalAnswer answer;
    answer.response = NSModalResponseStop;
    // Finds the dialog object behind the window, so that body can both click controls and call the
    // dialog's methods. Capturing by reference is fine because the command below does not return
    // before the dialog has closed.
    answer.action = [&](NSWindow* w) {
        auto* dialog = dynamic_cast<SpellEditUserDialog*>(CMacDialog::LookupDialogByWindowRef(w));
        ASSERT_NE(dialog, nullptr);
        body(w, *dialog);
    };
    headless.answerModal(answer);
    ASSERT_TRUE(AppCommandEnabled(&window, 49166, Scripted::No));
    EXPECT_TRUE(AppExecuteCommand(nullptr, 49166, Scripted::No, Confirm::Yes));
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "every answer was taken";
}

TEST(SpellingTest, EditUserDictionaryAddsRemovesAndKeepsTheWordsOnOK)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_NE(EnterDiagnosis(window), nullptr);
        std::vector<std::string> rows;
        EditUserDictionary(headless, window, [&](NSWindow* w, SpellEditUserDialog& dialog) {
            NSView* content = w->contentView();
            EXPECT_FALSE(CocoaControlIsEnabled(content->viewWithTag(SpellEditUserDialog::kAdd))) << "nothing typed";
            Enter(w, u"zorbl");
            CocoaPerformClick(content->viewWithTag(SpellEditUserDialog::kAdd));
            EXPECT_EQ(ListRows(dialog), std::vector<std::string> { "zorbl" });

            // Four reasons to refuse a word: ankle is in the main dictionary, zorbl has just been
            // added to the user dictionary, x#y contains a #, and q is a single letter.
            struct Refused {
                const char16_t* word;
                const char* message;
            } refused[] = { { u"ankle", "already in the dictionary" }, { u"zorbl", "already in the dictionary" },
                { u"x#y", "could not be added" }, { u"q", "could not be added" } };
            for (const Refused& r : refused) {
                // Each refusal raises an alert inside the click, so the answer has to be waiting
                // before it.
                AnswerAlerts(1);
                Enter(w, r.word);
                CocoaPerformClick(content->viewWithTag(SpellEditUserDialog::kAdd));
                const std::string alert = LastAlert();
                EXPECT_NE(alert.find(r.message), std::string::npos) << Vireo::unistring(r.word).ToUTF8() << ": " << alert;
            }
            EXPECT_EQ(dialog.GetWordCount(), 1);

            auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, dialog.GetDlgItem(SpellEditUserDialog::kWordList));
            ASSERT_NE(list, nullptr);
            list->SelectItem(0, true, false, 1);
            CocoaPerformClick(content->viewWithTag(SpellEditUserDialog::kRemove));
            EXPECT_TRUE(ListRows(dialog).empty());
            // The word removed a moment ago is added once more, which must revive it and not leave
            // two entries.
            Enter(w, u"zorbl");
            CocoaPerformClick(content->viewWithTag(SpellEditUserDialog::kAdd));
            Enter(w, u"Blarfq");
            CocoaPerformClick(content->viewWithTag(SpellEditUserDialog::kAdd));
            // Taken while the dialog is open, since the list goes away with it. The click on tag 1
            // is OK.
            rows = ListRows(dialog);
            EXPECT_EQ(dialog.GetWordCount(), 2) << "the removed word came back rather than twice";
            CocoaPerformClick(content->viewWithTag(1));
        });
        EXPECT_EQ(rows, (std::vector<std::string> { "Blarfq", "zorbl" })) << "in order without regard to case";
        // Reads the file only after OK. The order in the file is left open here; only the list's
        // order is fixed, with Blarfq before zorbl.
        const std::string body = UserFileBody();
        EXPECT_EQ(body.substr(0, 46), std::string(kSpellUserDictionaryHeader, 46));
        EXPECT_NE(body.find("zorbl\n"), std::string::npos);
        EXPECT_NE(body.find("Blarfq\n"), std::string::npos);
    });
}

TEST(SpellingTest, EditUserDictionaryCancelledAfterConfirmingDropsTheChanges)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_NE(EnterDiagnosis(window), nullptr);
        std::string alert;
        bool stillOpen = false;
        EditUserDictionary(headless, window, [&](NSWindow* w, SpellEditUserDialog&) {
            Enter(w, u"qwzxv");
            CocoaPerformClick(w->contentView()->viewWithTag(SpellEditUserDialog::kAdd));
            // The alert appears inside the click on Cancel, tag 2. The second button keeps the
            // dialog open, and a second Cancel answered with the first button then drops the
            // changes.
            NSModalAnswer keep;
            keep.response = NSAlertSecondButtonReturn;
            NSModalAnswers::push(keep);
            CocoaPerformClick(w->contentView()->viewWithTag(2));
            // Read straight after the first Cancel, because the later one closes the window.
            stillOpen = w->isVisible();
            alert = LastAlert();
            AnswerAlerts(1);
            CocoaPerformClick(w->contentView()->viewWithTag(2));
        });
        EXPECT_TRUE(stillOpen) << "the second answer keeps the dialog open";
        EXPECT_NE(alert.find("has been changed"), std::string::npos) << alert;
        EXPECT_EQ(UserFileBody().find("qwzxv"), std::string::npos);
    });
}

TEST(SpellingTest, WordListsImportAndExportAsMacRomanLines)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_NE(EnterDiagnosis(window), nullptr);
        tn::test::TempDir dir;
        const std::string longWord(70, 'z');
        {
            // The words are separated by spaces, CR LF, a tab, a comma and a plain LF, and the
            // hyphen belongs to its word. Byte 80 stands for Ä in Mac Roman and has to appear as
            // U+00C4 in the list.
            std::ofstream out(dir / "words.txt", std::ios::binary);
            out << "  zorbl\r\nqu\x80qzx\tKnorp-fip, ankle " << longWord << " #x\n";
        }
        std::ofstream(dir / "empty.txt").close();
        {
            std::ofstream out(dir / "binary.txt", std::ios::binary);
            // The literal is split because the escape \x02 would otherwise swallow the letters c,
            // d, e and f as hex digits. The length 8 is given explicitly: two letters, two control
            // bytes and four letters.
            out << std::string("ab\x01\x02" "cdef", 8);
        }
        {
            std::ofstream out(dir / "English.mpr", std::ios::binary);
            // A main dictionary's file is plain text, yet as an import it must be refused with the
            // same code as the binary file.
            out << "dictionary=en_US\n";
        }
        std::vector<std::string> alerts, rows;
        Vireo::Error failed;
        EditUserDictionary(headless, window, [&](NSWindow* w, SpellEditUserDialog& dialog) {
            struct Bad {
                const char* name;
                int16_t code;
            } bad[] = { { "missing.txt", 4653 }, { "empty.txt", 731 }, { "binary.txt", 4656 }, { "English.mpr", 4656 } };
            for (const Bad& b : bad)
                EXPECT_EQ(dialog.ImportFrom(dir / b.name).Code(), b.code) << b.name;
            EXPECT_EQ(dialog.GetWordCount(), 0) << "nothing from a refused file";

            ChooseInPanel(dir / "words.txt");
            // The panel's answer is queued first and the alert's second, matching the order in
            // which the click brings them up.
            AnswerAlerts(1);
            CocoaPerformClick(w->contentView()->viewWithTag(SpellEditUserDialog::kImport));
            alerts.push_back(LastAlert());
            rows = ListRows(dialog);
            ChooseInPanel(dir / "exported.txt");
            AnswerAlerts(1);
            CocoaPerformClick(w->contentView()->viewWithTag(SpellEditUserDialog::kExport));
            alerts.push_back(LastAlert());
            // An export that cannot be written whole leaves the earlier one as it was.
            {
                // The limit lasts for this block only, so the user dictionary can be written
                // normally when OK is clicked below.
                tn::test::FileSizeLimit limit(4);
                failed = dialog.ExportTo(dir / "exported.txt");
            }
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        });
        EXPECT_EQ(failed.Code(), SpellEditUserDialog::kErrExportNotWritable);
        EXPECT_EQ(rows, (std::vector<std::string> { "Knorp-fip", "qu\u00c4qzx", "zorbl", std::string(63, 'z') }))
            << "a known word and #x are left out; a long word keeps 63 characters";
        EXPECT_EQ(alerts, (std::vector<std::string> { "The words have been imported.", "The words have been exported." }));
        // Reading the file here checks two things: the format of the first export, and that the
        // failed second one left its bytes alone.
        std::ifstream in(dir / "exported.txt", std::ios::binary);
        const std::string bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        EXPECT_EQ(bytes, "Knorp-fip\r\nqu\x80qzx\r\nzorbl\r\n" + std::string(63, 'z') + "\r\n");
        // Lets iconv decode the file as well, so that the encoding is confirmed by a program other
        // than the one that wrote it.
        const std::string decoded = tn::test::CommandOutput("iconv -f MACINTOSH -t UTF-8 '" + (dir / "exported.txt").string() + "'");
        EXPECT_NE(decoded.find("qu\u00c4qzx\r\n"), std::string::npos) << decoded;
    });
}

TEST(SpellingTest, ImportStopsWhenTheDictionaryIsFull)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_NE(EnterDiagnosis(window), nullptr);
        // The dictionary is unloaded before its file is replaced, so that the dialog reads the new
        // contents and not words still held in memory.
        SPELL_GetChecker()->UnloadSpell();
        // Words the dictionaries do not know, filling it to four below the limit.
        auto word = [](int n) {
            std::string w = "qx";
            // Writes the number as three letters in base 26, lowest digit first: 0 gives qxaaa, 1
            // gives qxbaa and 26 gives qxaba. That makes 17576 different words, far more than are
            // used here, so none repeats.
            for (int i = 0; i < 3; ++i, n /= 26)
                w += char('a' + n % 26);
            return w;
        };
        {
            std::ofstream out(SPELL_GetDefaults().UserPath().FullPath(), std::ios::binary | std::ios::trunc);
            out.write(kSpellUserDictionaryHeader, 46);
            // 2878 words leave room for four more, as the limit is 2882. Of the ten words offered
            // below, only the first four can go in.
            for (int i = 0; i < 2878; ++i)
                out << word(i) << "\n";
        }
        tn::test::TempDir dir;
        {
            std::ofstream out(dir / "more.txt", std::ios::binary);
            for (int i = 0; i < 10; ++i)
                out << "zqv" << word(i) << "\r\n";
        }
        std::string alert;
        int16_t count = 0;
        bool importOff = false;
        EditUserDictionary(headless, window, [&](NSWindow* w, SpellEditUserDialog& dialog) {
            EXPECT_EQ(dialog.GetWordCount(), 2878);
            // Two answers are queued though one alert is expected. The one left over shows that no
            // second alert followed.
            AnswerAlerts(2);
            EXPECT_EQ(dialog.ImportFrom(dir / "more.txt").Code(), 4657);
            alert = LastAlert();
            EXPECT_EQ(NSModalAnswers::count(), 1u) << "one message and no completion alert";
            count = dialog.GetWordCount();
            importOff = !CocoaControlIsEnabled(w->contentView()->viewWithTag(SpellEditUserDialog::kImport));
            // Drops the spare answer before OK is clicked, so that nothing later can take it.
            NSModalAnswers::clear();
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        });
        EXPECT_EQ(count, 2882);
        EXPECT_TRUE(importOff);
        EXPECT_NE(alert.find("2882"), std::string::npos) << alert;
    });
}

// The import runs as a task: cancelled, it stops and says nothing of completion.
TEST(SpellingTest, CancellingTheImportStopsItQuietly)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_NE(EnterDiagnosis(window), nullptr);
        tn::test::TempDir dir;
        {
            std::ofstream out(dir / "words.txt", std::ios::binary);
            out << "zqvab\r\nzqvac\r\n";
        }
        // Both start at -1 and are filled inside the dialog. They are equal from the beginning, so
        // the test also relies on EditUserDictionary to report a dialog that was not shown.
        int16_t before = -1, after = -1;
        const int16_t tasks = TNTaskHandler::GetTaskCount();
        // Starts with a text that no expectation accepts, so the empty string compared below must
        // come from LastAlert.
        std::string alert = "unset";
        EditUserDictionary(headless, window, [&](NSWindow* w, SpellEditUserDialog& dialog) {
            before = dialog.GetWordCount();
            // Throws away any earlier alert, so that the later reading can only be about this
            // import.
            LastAlert();
            // The abort is requested before the import begins, so not even the first of the two
            // words may go in. The import then returns no error, since stopping it was the user's
            // choice.
            TNTaskHandler::GetDefaultHandler().SetAbort();
            EXPECT_FALSE(dialog.ImportFrom(dir / "words.txt"));
            after = dialog.GetWordCount();
            alert = LastAlert();
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        });
        EXPECT_EQ(after, before);
        EXPECT_EQ(alert, "");
        EXPECT_EQ(TNTaskHandler::GetTaskCount(), tasks) << "the import's task ended";
    });
}

TEST(SpellingPanelsTest, FiltersAllowTheirFormatsAndPanelsKeepToThem)
{
    // The extension is compared without regard to case, so words.TXT passes as text. The two rows
    // with kAnyFormat differ only in strict: when strict, the listed formats still decide,
    // otherwise another file such as words.upr is let through. An empty name is refused.
    struct Case {
        uint32_t formats;
        bool strict;
        const char* file;
        bool allowed;
    } cases[] = {
        { MiscFileFilter::kTextFormat, true, "words.TXT", true },
        { MiscFileFilter::kTextFormat, true, "words.upr", false },
        { MiscFileFilter::kTextFormat | MiscFileFilter::kAnyFormat, true, "words.upr", false },
        { MiscFileFilter::kTextFormat | MiscFileFilter::kAnyFormat, false, "words.upr", true },
        { MiscFileFilter::kUserDictionaryFormat, false, "Mine.upr", true },
        { MiscFileFilter::kUserDictionaryFormat, false, "", false },
        { MiscFileFilter::kDatabaseFormats, true, "Praxis.tnp12", true },
    };
    for (const Case& c : cases) {
        MiscFileFilter filter;
        filter.SetAllowedFormats(c.formats, c.strict);
        filter.GetPlatformFilter();
        EXPECT_EQ(filter.isThisFileAllowed({}, c.file, nullptr), c.allowed) << c.formats << " " << c.file;
    }
    MiscFileFilter fresh;
    EXPECT_EQ(fresh.GetCurrentlyAllowedFormats(), 0x5FFFFFFFu);
    EXPECT_FALSE(fresh.OnlyOneFileTypeWanted());

    tn::test::HeadlessApp headless(10);
    tn::test::TempDir dir;
    // A name without an extension gets the one that belongs to the enforced format, while a name
    // that already has one keeps it, even if it belongs to another format.
    struct Saved {
        const char* chosen;
        const char* result;
    } saved[] = { { "list", "list.txt" }, { "list.csv", "list.csv" } };
    for (const Saved& c : saved) {
        MiscFileFilter filter;
        filter.SetAllowedFormats(MiscFileFilter::kTextFormat, true);
        filter.SetEnforcedExtensionFormat(MiscFileFilter::kTextFormat);
        FileSpecifyDialog panel(nullptr, 13002);
        panel.SetFileFilter(&filter);
        ChooseInPanel(dir / c.chosen);
        std::vector<std::filesystem::path> paths;
        ASSERT_TRUE(panel.GetFileSelections(paths));
        EXPECT_EQ(paths, std::vector<std::filesystem::path> { dir / c.result });
    }
    std::ofstream(dir / "a.txt").close();
    std::ofstream(dir / "b.txt").close();
    MiscFileFilter filter;
    filter.SetAllowedFormats(MiscFileFilter::kTextFormat, true);
    FileSelectDialog open(nullptr, 13002);
    open.SetFileFilter(&filter);
    NSModalAnswer both;
    // The callback offers two files, but the dialog was not set up for multiple selection, so only
    // the first may come back.
    both.action = [&](NSWindow* w) { dynamic_cast<NSSavePanel*>(w)->setURLs({ dir / "a.txt", dir / "b.txt" }); };
    NSModalAnswers::push(both);
    std::vector<std::filesystem::path> paths;
    ASSERT_TRUE(open.GetFileSelections(paths));
    EXPECT_EQ(paths, std::vector<std::filesystem::path> { dir / "a.txt" }) << "one file without multiple selections";
    NSModalAnswer cancel;
    cancel.response = NSModalResponseCancel;
    NSModalAnswers::push(cancel);
    EXPECT_FALSE(FileSelectDialog(nullptr, 13002).GetFileSelections(paths)) << "no filter";
    MiscFileFilter again;
    FileSelectDialog cancelled(nullptr, 13002);
    cancelled.SetFileFilter(&again);
    EXPECT_FALSE(cancelled.GetFileSelections(paths));
    // The one entry is still a.txt from the open panel above; neither failed call may empty or
    // extend the list.
    EXPECT_EQ(paths.size(), 1u) << "a cancelled panel leaves the list";
    // Removes any answer still waiting, since the queue is shared and a later test's panel would
    // take it.
    NSModalAnswers::clear();
}

TEST(SpellingTest, SelectDictionariesStoresTheChosenMainAndANewUserDictionary)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_NE(EnterDiagnosis(window), nullptr);
        auto* file = dynamic_cast<TNAppFileUser*>(&window.GetFileUser());
        ASSERT_NE(file, nullptr);
        tn::test::TempDir elsewhere;
        const std::filesystem::path userFolder = SPELL_GetDefaultUserDictionaryDir();
        std::vector<std::string> shown;
        std::string userText, refused;
        NSModalAnswer answer;
        answer.response = NSModalResponseStop;
        // Works through the open dialog: records the popup's titles, switches from the preselected
        // dictionary to German, then tries to create one user dictionary outside the default
        // folder and one inside it.
        answer.action = [&](NSWindow* w) {
            NSView* content = w->contentView();
            auto* popup = dynamic_cast<NSPopUpButton*>(content->viewWithTag(SpellInstallDictDialog::kMainPopup));
            ASSERT_NE(popup, nullptr);
            for (NSInteger i = 0; i < popup->numberOfItems(); ++i)
                shown.push_back(popup->itemAtIndex(i)->title);
            ASSERT_GE(popup->indexOfSelectedItem(), 0);
            EXPECT_EQ(shown[size_t(popup->indexOfSelectedItem())], "English (American)");
            userText = ControlText(w, SpellInstallDictDialog::kUserPath);
            auto german = std::find(shown.begin(), shown.end(), "German");
            ASSERT_NE(german, shown.end());
            popup->selectItemAtIndex(NSInteger(german - shown.begin()));

            // The first attempt needs two answers, one for the panel and one for the alert that
            // refuses the place. The second attempt queues only the panel's answer, as no alert
            // should follow.
            ChooseInPanel(elsewhere / "Outside");
            AnswerAlerts(1);
            CocoaPerformClick(content->viewWithTag(SpellInstallDictDialog::kNew));
            refused = LastAlert();
            // The name is chosen without an extension; the file created and the name stored both
            // end in .upr.
            ChooseInPanel(userFolder / "Clinic");
            CocoaPerformClick(content->viewWithTag(SpellInstallDictDialog::kNew));
            CocoaPerformClick(content->viewWithTag(1));
        };
        headless.answerModal(answer);
        ASSERT_TRUE(AppCommandEnabled(&window, 49167, Scripted::No));
        EXPECT_TRUE(AppExecuteCommand(nullptr, 49167, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);

        EXPECT_EQ(shown, (std::vector<std::string> { "German", "English (British)", "English (American)" }));
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the shown path begins with the ellipsis of a shortened path.
        EXPECT_EQ(userText.rfind("\u2026", 0), 0u) << userText;
        EXPECT_NE(userText.find("/User.upr"), std::string::npos) << userText;
        EXPECT_NE(refused.find("cannot be opened"), std::string::npos) << "a dictionary outside the folder: " << refused;
        EXPECT_FALSE(std::filesystem::exists(elsewhere / "Outside.upr"));

        std::ifstream in(userFolder / "Clinic.upr", std::ios::binary);
        const std::string body { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        // A new user dictionary holds the header and nothing else.
        EXPECT_EQ(body, std::string(kSpellUserDictionaryHeader, 46));
        // Reads the settings back from the file into a separate object, which shows that they were
        // stored. The line with the file's own manager then checks the copy in use.
        SpellManager stored;
        ASSERT_TRUE(stored.Read(file->GetHBFile()));
        EXPECT_EQ(stored.MainPath().name, u"Deutsch.mpr");
        EXPECT_EQ(stored.UserPath().name, u"Clinic.upr");
        EXPECT_EQ(file->GetSpellManager().MainPath().name, u"Deutsch.mpr");
        EXPECT_TRUE(SPELL_GetChecker()->IsMainDictionaryLoaded()) << "the new main dictionary is loaded";
        // A German word is accepted only if the checker really works with the newly chosen
        // dictionary.
        EXPECT_TRUE(SPELL_GetChecker()->CheckWord(u"Krankenhaus", false));
    });
}

// A new user dictionary over an old one that cannot be written whole (the
// disk full after a few bytes) says so and leaves the old file and no other
// in its folder; written whole, it replaces the old one.
TEST(SpellingTest, ANewUserDictionaryThatCannotBeWrittenKeepsTheOldOne)
{
    tn::test::TempDir dir;
    const std::filesystem::path file = dir / "Clinic.upr";
    // The old file is longer than the bare header, so both a partial write and a full replacement
    // change what is read back.
    const std::string old = std::string(kSpellUserDictionaryHeader, 46) + "Krankenhaus\nPhysiotherapie\n";
    std::ofstream(file, std::ios::binary) << old;
    auto contents = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Lists the whole folder, so that a temporary file left behind by a failed write would be
    // seen.
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            out.push_back(entry.path().filename().string());
        return out;
    };
    {
        // Ten bytes cannot hold the 46 of the header, so the write must fail. The limit ends with
        // the block, and the same call then succeeds.
        tn::test::FileSizeLimit limit(10);
        EXPECT_FALSE(SPELL_WriteUserDictionaryHeader(file.string()));
    }
    EXPECT_EQ(contents(), old);
    EXPECT_EQ(names(), std::vector<std::string> { "Clinic.upr" });
    EXPECT_TRUE(SPELL_WriteUserDictionaryHeader(file.string()));
    EXPECT_EQ(contents(), std::string(kSpellUserDictionaryHeader, 46));
    EXPECT_EQ(names(), std::vector<std::string> { "Clinic.upr" });
}

TEST(SpellingPanelsTest, LongPathsShowTheirTailAfterAnEllipsis)
{
    // At most the last 35 characters are kept behind the ellipsis, and the cut moves on to the
    // next slash if there is one. In the second row they begin inside share, so the result starts
    // at /Tablinum. The last row has 42 characters and no slash, so exactly seven are dropped, a
    // to g.
    struct Case {
        const char16_t* path;
        const char16_t* shown;
    } cases[] = {
        { u"/home/a/User.upr", u"/home/a/User.upr" },
        { u"/home/someone/.local/share/Tablinum/Dictionaries/User.upr", u"\u2026/Tablinum/Dictionaries/User.upr" },
        { u"/a/verylongfoldernamewithoutanyseparatorsinit/x.upr", u"\u2026/x.upr" },
        { u"abcdefghijklmnopqrstuvwxyzabcdefghijklmnop", u"\u2026hijklmnopqrstuvwxyzabcdefghijklmnop" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpellInstallDictDialog::ShortenPath(c.path).str(), std::u16string(c.shown)) << Vireo::unistring(c.path).ToUTF8();
}

TEST(SpellingTest, TheFieldMenuOpensWithTheSpellingItemsOverAMisspeltWord)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        ActiveObject* active = EnterDiagnosis(window);
        ASSERT_NE(active, nullptr);
        XInteractiveText& text = *active->GetText();
        Type(*active, u"anckle fine");
        ASSERT_TRUE(text.HasMisspellingAtPosition(2));
        // Turns a character offset into a point to click on. The x within the line and the line's
        // top are shifted by the origin of the text's rectangle, and three units more bring the
        // point down into the line. It works for the first visible line only, which is enough for
        // this short text.
        auto pointAt = [&](uint32_t offset) {
            XTextLine* line = text.GetModel().GetLine(text.GetModel().GetFirstVisibleLineLocator());
            auto p = line->CharOffsetToPosition(offset);
            return Vireo::CoordPoint { p.x + text.GetDestinationRectangle().left,
                line->GetAbsoluteTop() + 3 + text.GetDestinationRectangle().top };
        };
        // Offset 8 lies in fine and offset 2 in anckle. The misspelt word has to come last,
        // because the checks after the loop use the suggestions left by the last menu.
        struct Case {
            uint32_t offset;
            bool spelling;
        } cases[] = { { 8, false }, { 2, true } };
        for (const Case& c : cases) {
            const Vireo::CoordPoint point = pointAt(c.offset);
            XMenu* menu = active->CreateContextMenu(&point);
            ASSERT_NE(menu, nullptr);
            auto* sub = dynamic_cast<XMenu*>(menu->GetSubMenuByID(5555));
            EXPECT_EQ(sub != nullptr, c.spelling) << c.offset;
            if (sub) {
                std::vector<uint32_t> commands;
                for (int i = 0; i < sub->GetItemCount(); ++i)
                    commands.push_back(sub->GetCommand(i));
                ASSERT_GE(commands.size(), 5u);
                EXPECT_EQ(commands.front(), 0x800B0000u) << "the first suggestion";
                // The suggestions come first and the three fixed commands last. The upper bound of
                // nine allows five suggestions, those three commands and one further entry.
                EXPECT_EQ(std::vector<uint32_t>(commands.end() - 3, commands.end()), (std::vector<uint32_t> { 49303, 49304, 49305 }));
                EXPECT_LE(commands.size(), 5u + 4u) << "at most five suggestions";
            }
            // The menu belongs to the caller, so each one is destroyed before the next is made.
            menu->Destroy();
        }
        const auto& suggestions = SPELL_GetSuggestionVector();
        ASSERT_FALSE(suggestions.empty());
        // A copy, since running the command may change the list that the reference points into.
        const Vireo::unistring first = suggestions.front();
        EXPECT_TRUE(AppCommandEnabled(&window, 0x800B0000u, Scripted::No));
        EXPECT_TRUE(AppExecuteCommand(&window, 0x800B0000u, Scripted::No, Confirm::Yes));
        EXPECT_EQ(text.GetString(), first.str() + u" fine") << "the first suggestion replaces the word";
        EXPECT_FALSE(AppCommandEnabled(&window, 49303, Scripted::No)) << "the clicked word is dealt with";
    });
}

TEST(SpellingTest, SkippedWordsAreNotCheckedAsTyped)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        ActiveObject* active = EnterDiagnosis(window);
        ASSERT_NE(active, nullptr);
        Type(*active, u"fine ");
        const int before = NSBeepCount();
        // The word is skipped before it is typed. Otherwise the space after it would bring one
        // beep and a mark, as the mode set by EnterDiagnosis does both.
        ASSERT_TRUE(SPELL_GetChecker()->IgnoreWord(u"wrod"));
        Type(*active, u"wrod ");
        EXPECT_EQ(NSBeepCount(), before) << "a skipped word is accepted";
        EXPECT_TRUE(Marked(*active->GetText()).empty());
    });
}

TEST(SpellingSettingsTest, StoredSettingsKeepOnlyBareFileNames)
{
    tn::test::TempDir dir;
    Vireo::HBFile file(dir / "settings.tnp12");
    ASSERT_FALSE(file.Create());
    SpellManager m;
    m.Options() = SpellManager::kAsYouType;
    // Both paths get a folder, so that its absence after reading shows it was left out. The user
    // dictionary's name mixes an accented letter with a Chinese one to test the string encoding.
    m.MainPath() = { u"file", u"/elsewhere", u"English.mpr" };
    m.UserPath() = { u"file", u"/elsewhere", u"Caf\u00e9 \u4E2D.upr" };
    ASSERT_TRUE(m.Write(file));
    SpellManager back;
    ASSERT_TRUE(back.Read(file));
    EXPECT_EQ(back.GetOptions(), SpellManager::kAsYouType);
    EXPECT_EQ(back.MainPath(), (SpellManager::DictPath { u"", u"", u"English.mpr" })) << "the folder is not stored";
    EXPECT_EQ(back.UserPath().name, u"Caf\u00e9 \u4E2D.upr");
    // Each string is SCSU after its count, as ICU's converter reads it: the
    // options word, then the main and the user path's three strings.
    const std::vector<uint8_t> stored = m.Encode();
    // Starts behind the two-byte options word. Each string has a two-byte count, high byte first,
    // followed by that many bytes, so adding 2 and the count moves to the next one. Five steps
    // pass the main path's three strings and two of the user path's, which leaves the user
    // dictionary's name.
    size_t at = 2;
    for (int i = 0; i < 5; ++i) {
        ASSERT_LE(at + 2, stored.size());
        at += 2 + (size_t(stored[at]) << 8 | stored[at + 1]);
    }
    ASSERT_LE(at + 2, stored.size());
    const size_t n = size_t(stored[at]) << 8 | stored[at + 1];
    // The sixth string must end exactly where the data ends, so nothing may follow it.
    ASSERT_EQ(at + 2 + n, stored.size());
    const std::filesystem::path scsu = dir / "name.scsu";
    std::ofstream(scsu, std::ios::binary).write(reinterpret_cast<const char*>(stored.data() + at + 2), long(n));
    // Lets ICU's own converter read the stored bytes, so that the encoding is not judged by the
    // code that produced it.
    FILE* uconv = popen(("uconv -f SCSU -t UTF-8 '" + scsu.string() + "'").c_str(), "r");
    ASSERT_NE(uconv, nullptr);
    char decoded[64] = {};
    const size_t got = fread(decoded, 1, sizeof decoded - 1, uconv);
    pclose(uconv);
    EXPECT_EQ(std::string(decoded, got), "Caf\u00e9 \u4E2D.upr");

    struct Case {
        // A name is kept only if it is a plain file name: one with a slash, the parent folder or a
        // line break must come back as naming no file. Reading itself still succeeds, so one bad
        // name does not cost the other settings.
        const char16_t* name;
        bool kept;
    } cases[] = { { u"../../etc/passwd", false }, { u"/tmp/x.upr", false }, { u"..", false }, { u"a\nb.upr", false },
        { u"Mine.upr", true } };
    for (const Case& c : cases) {
        SpellManager evil;
        evil.UserPath().name = c.name;
        SpellManager read;
        ASSERT_TRUE(read.Decode(evil.Encode()));
        EXPECT_EQ(read.UserPath().NamesFile(), c.kept) << Vireo::unistring(c.name).ToUTF8();
    }
    // A stored name that decodes to a lone surrogate names no file (it
    // could not be written back).
    const std::vector<uint8_t> lone { 0, 0, 0, 0, 0, 0, 0, 11, 'a', 'l', 'l', 0x8a, 0xff, 0xf5, 0xff, 0xfe, 0x0e, 0xd8, 0,
        0, 0, 0, 0, 0, 0 };
    SpellManager odd, again;
    ASSERT_TRUE(odd.Decode(lone));
    EXPECT_FALSE(odd.MainPath().NamesFile());
    // Whatever was read from the odd name must come through being written and read again
    // unchanged.
    ASSERT_TRUE(again.Decode(odd.Encode()));
    EXPECT_EQ(again.MainPath(), odd.MainPath());
    std::vector<uint8_t> bytes = m.Encode();
    // Data that ends too soon is refused: nothing at all, half of the options word, a cut near the
    // start, and one byte missing at the end.
    for (size_t cut : { size_t(0), size_t(1), size_t(5), bytes.size() - 1 }) {
        SpellManager read;
        EXPECT_FALSE(read.Decode({ bytes.begin(), bytes.begin() + long(cut) })) << cut;
    }
}

TEST(SpellingSettingsTest, FilesTakeDefaultsOnlyForMissingDictionaries)
{
    // No browse window is opened here, so the test starts the spelling code itself and shuts it
    // down at the end.
    SPELL_Init();
    SpellManager& defaults = SPELL_GetDefaults();
    ASSERT_TRUE(defaults.MainPath().NamesFile());
    ASSERT_TRUE(defaults.UserPath().NamesFile());
    // Copies, because defaults is a reference to the shared settings and could not show a change
    // made to them by the calls below.
    const SpellManager::DictPath main = defaults.MainPath(), user = defaults.UserPath();

    SpellManager gone;
    // Both names point to files that are not there, so both are replaced by the defaults.
    gone.MainPath().name = u"Nowhere.mpr";
    gone.UserPath().name = u"Nowhere.upr";
    SetSpellDefaults(gone);
    EXPECT_EQ(gone.MainPath(), main);
    EXPECT_EQ(gone.UserPath(), user);

    SpellManager own;
    // An installed main dictionary is kept as it is, and the user dictionary's name is left empty.
    // Empty is not the same as missing: it stays empty and gets no default.
    own.MainPath().name = u"Deutsch.mpr";
    SetSpellDefaults(own);
    EXPECT_EQ(own.MainPath().name, u"Deutsch.mpr");
    EXPECT_FALSE(own.UserPath().NamesFile()) << "a file naming no user dictionary keeps none";
    EXPECT_EQ(defaults.MainPath(), main) << "one file's dictionaries never become the defaults";
    EXPECT_EQ(defaults.UserPath(), user);
    SPELL_ShutDown();
}
