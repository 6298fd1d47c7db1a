// The clipboard's kinds, the Cut, Copy and Paste commands, and script steps
// copied and pasted as XML between scripts of copies of the primary file.
#include "AdminSession.h"
#include "../app/ProgramShellFixture.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "browse/ActiveObject.h"
#include "browse/BRWS.h"
#include "cocoa/MacDD.h"
#include "dialogs/TNTaskHandler.h"
#include "docwindow/TNDocWindow.h"
#include "importexport/ItemExList.h"
#include "importexport/ItemExchange.h"
#include "importexport/SCRAP.h"
#include "browse/SCRAPEdit.h"
#include "importexport/TNScriptStepExList.h"
#include "importexport/XMLItemExListType.h"
#include "text/XInteractiveText.h"
#include "text/XScrap.h"

#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "Plinth/QuadChar.h"
#include "Plinth/Task.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTransaction.h"
#include "Trellis/ItemImportEventLogger.h"
#include "Trellis/ScriptStepList.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/TNFileUser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using View = Vireo::DataEntryView;
using Vireo::QuadChar;

// Gives the tests the general pasteboard itself, so that they can see that no type is left on it,
// or declare types as another program would.
NSPasteboard& Board() { return NSPasteboard::pasteboardWithName(NSGeneralPboard); }

// Reads the whole import log of a file. A log that cannot be opened gives an empty string, so the
// check for a line fails there and not in this helper.
std::string LogText(const Vireo::DBFileUser& file)
{
    std::ifstream in(Vireo::ItemImportEventLogger::LogPathFor(file));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Clears first, so that an entry left by the case before cannot count for the next one. The length
// comes from the string, which lets an empty entry be put with length zero.
void PutOnly(const std::vector<std::pair<uint32_t, std::string>>& entries)
{
    XScrap::Clear();
    for (const auto& [type, bytes] : entries)
        XScrap::PutScrap(type, bytes.data(), int64_t(bytes.size()));
}

uint32_t Code(const char (&c)[5])
{
    // The first character goes into the highest byte: "TEXT" gives 0x54455854. Going through
    // uint8_t keeps a character above 127 from spreading its sign bit over the other bytes, and
    // the parameter's array type admits only literals of four characters.
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 | uint32_t(uint8_t(c[3]));
}

// Makes steps that carry nothing but an id, enough where a test looks only at the order or the
// number of steps.
Vireo::ScriptStepListIter Steps(std::initializer_list<int16_t> ids)
{
    std::vector<Vireo::TNScriptStep> steps;
    for (int16_t id : ids)
        steps.emplace_back(id);
    return Vireo::ScriptStepListIter(new Vireo::ScriptStepList(std::move(steps)));
}

// Reduces a list to its ids in order, so that one comparison shows both where pasted steps landed
// and that the old ones kept their places.
std::vector<int16_t> Ids(const Vireo::ScriptStepList& list)
{
    std::vector<int16_t> ids;
    for (const auto& step : list.Steps())
        ids.push_back(step.id);
    return ids;
}

}

TEST(ItemExchangeTest, ExaminationRecordsEachKindOnTheClipboard)
{
    WithBrowseWindow(0.4, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        using namespace SCRAP;
        // The bits are compared as a whole mask, so a kind reported too many fails as well as one
        // missing. The two file drops have the same bytes and differ only in the mode: browse mode
        // counts the drop, layout mode gives 0. Script steps set no bit; CanPasteScriptSteps
        // answers for them.
        const struct {
            const char* what;
            std::vector<std::pair<uint32_t, std::string>> entries;
            int16_t mode;
            uint32_t bits;
        } cases[] = {
            { "plain and Unicode text", { { Code("TEXT"), "a" }, { Code("utxt"), "a\0" } }, View::kBrowseMode,
                Bit(stText) | Bit(stUnicode) },
            { "an MP4 movie", { { QuadChar::kType_MP4.Value(), "m" } }, View::kBrowseMode, Bit(stVideo) },
            { "an MP3 sound", { { QuadChar::kType_MP3.Value(), "s" } }, View::kBrowseMode, Bit(stAudio) },
            { "a PDF and a PNG", { { QuadChar::kType_PDF.Value(), "%" }, { QuadChar::kType_PNG.Value(), "p" } },
                View::kBrowseMode, Bit(stPDF) | Bit(stPNG) },
            { "layout objects as XML", { { Code("XML2"), "<x/>" } }, View::kBrowseMode, Bit(stXMLO2) },
            { "a file drop in browse mode", { { Code("HDRO"), "/tmp/a" } }, View::kBrowseMode, Bit(stHDrop) },
            { "a file drop in layout mode", { { Code("HDRO"), "/tmp/a" } }, View::kLayoutMode, 0 },
            { "script steps", { { XScrap::kType_XMSS, "<steps/>" } }, View::kBrowseMode, 0 },
        };
        for (const auto& c : cases) {
            // The mode is set before the examination because the result depends on it. The call
            // returns an error, so false means that the mode was taken.
            ASSERT_FALSE(window.SetUserMode(c.mode)) << c.what;
            PutOnly(c.entries);
            Examine(&window);
            EXPECT_EQ(gTypesAvail, c.bits) << c.what;
        }
        // Another program's text and the program's own container streams
        // count as the kinds they carry.
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
        // NSPasteboard takes data only for types already declared, so the declaration comes before
        // both calls that set data.
        Board().declareTypes({ NSStringPboardType, MacDD_GetRawPasteboardType(QuadChar::kType_JPEG) });
        Board().setDataForType("x", NSStringPboardType);
        Board().setDataForType("j", MacDD_GetRawPasteboardType(QuadChar::kType_JPEG));
        Examine(&window);
        // Masked to the text kinds, since the JPEG on the same clipboard sets a bit of its own,
        // which the next check looks at.
        EXPECT_EQ(gTypesAvail & kTextKinds, Bit(stText));
        EXPECT_TRUE(Has(stJPEG));

        // Paste into a field asks the examination for text.
        constexpr unsigned kPaste = 57637;
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(4));
        PutOnly({ { XScrap::kType_XMSS, "<steps/>" } });
        // Examine is not called between the change of the clipboard and this question, so enabling
        // the command has to look at the clipboard itself.
        EXPECT_FALSE(AppCommandEnabled(&window, kPaste, Scripted::No)) << "script steps are no text";
        XScrap::PutText(Vireo::unistring(u"x"));
        EXPECT_TRUE(AppCommandEnabled(&window, kPaste, Scripted::No));
    });
}

TEST(ItemExchangeTest, CutCopyAndPasteActOnTheWindowByMode)
{
    WithBrowseWindow(0.4, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kLastName = 4;
        // Gives "-" when there is no active object or it has no text, which keeps that case apart
        // from a field that is merely empty.
        auto text = [&] {
            ActiveObject* active = BRWS_GetActive(window);
            return active && active->GetText() ? active->GetText()->GetString().ToUTF8() : std::string("-");
        };

        // Browse mode without a field: the current record's text.
        XScrap::PutText(Vireo::unistring(u"old"));
        // No field has been entered yet, so the copy falls back to the record. The "old" put
        // before it makes sure that the text found afterwards came from this call.
        SCRAP::DoCopy(window, false);
        Vireo::unistring copied;
        ASSERT_TRUE(XScrap::GetText(copied));
        EXPECT_NE(copied.ToUTF8().find("Becker"), std::string::npos) << copied.ToUTF8();

        // Cut with nothing to cut, and Copy in layout mode, leave it empty.
        SCRAP::DoCut(window);
        // The record's text from the copy above was still there before the cut. Cut has no
        // fallback to the record as Copy has, and it empties the clipboard.
        EXPECT_TRUE(Board().types().empty());
        XScrap::PutText(Vireo::unistring(u"old"));
        ASSERT_FALSE(window.SetUserMode(View::kLayoutMode));
        SCRAP::DoCopy(window, false);
        EXPECT_TRUE(Board().types().empty());

        // Styled text pastes with its styles in browse mode, as plain text
        // into a find request.
        const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0 {\\b Bold}}";
        // Pastes into the last name and returns the bold bit of what arrived. The checks inside
        // are EXPECTs because an ASSERT cannot return from a lambda that gives a value. Without an
        // active object it returns 0xFFFF, but by then the EXPECT_NE has already failed the test.
        auto pasteInto = [&](int16_t mode) {
            EXPECT_FALSE(window.SetUserMode(mode));
            EXPECT_FALSE(window.GetDataEntryModel().GotoObject(kLastName));
            ActiveObject* active = BRWS_GetActive(window);
            EXPECT_NE(active, nullptr);
            if (!active)
                return uint16_t(0xFFFF);
            // With everything selected the paste replaces the field's contents, so the text
            // afterwards must be exactly "Bold".
            active->DoSelectAll();
            // Only RTF is offered, with no plain text beside it, so in find mode the plain text
            // has to be drawn from the RTF.
            PutOnly({ { XScrap::kType_RTF, rtf } });
            SCRAP::DoPaste(window, false);
            EXPECT_EQ(text(), "Bold");
            // Selected again so that the style read below is that of the pasted text and not that
            // of an insertion point.
            active->DoSelectAll();
            Vireo::CharacterStyle style;
            active->GetText()->GetStyleSelection(style);
            return uint16_t(style.face & Vireo::CharacterStyle::kBold);
        };
        EXPECT_NE(pasteInto(View::kBrowseMode), 0) << "styles kept";
        window.GetDataEntryModel().ExitObject(false);
        EXPECT_EQ(pasteInto(View::kFindMode), 0) << "a find request takes plain text";
    });
}

// The clipboard changes only once the new contents are complete: a cut
// refused by another session's hold on the record keeps what was there,
// and so does a copy whose text the active object never gave.
TEST(ItemExchangeTest, ARefusedCutKeepsWhatTheClipboardHeld)
{
    WithBrowseWindow(0.4, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        constexpr Vireo::LayoutObject::Key kLastName = 4;
        // A second session with its own user of the same file is needed, because the hold on the
        // record has to belong to somebody other than the window.
        tn::test::AdminSession other;
        Vireo::DBFileUserPtr second;
        ASSERT_FALSE(other.OpenFileUser(second, { window.GetFileUser().GetFile().GetPath() }));
        Vireo::DBTableProxy patients(*second, second->GetSchema().FindTableAlias(u"Patients"));
        Vireo::DBRowSetPtr all;
        ASSERT_FALSE(Vireo::DBRowSet::All(patients, all));
        Vireo::DBRecordCursor theirs(all);
        ASSERT_TRUE(theirs.Set(Vireo::DBRowKey(window.GetCurrentRecordID())));
        // Opening the cursor on the window's current record is what takes the hold. It must stand
        // before the cut and lasts until the Abort below.
        ASSERT_FALSE(theirs.Open());

        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kLastName));
        ActiveObject* active = BRWS_GetActive(window);
        ASSERT_NE(active, nullptr);
        // Kept for both halves of the test: the field must still show it after the refused cut,
        // and the clipboard must hold it after the one that succeeds.
        const std::string shown = active->GetText()->GetString().ToUTF8();
        active->DoSelectAll();
        XScrap::PutText(Vireo::unistring(u"old"));
        // How many alerts a refused cut brings is left open: three answers are queued, and clear()
        // drops the unused ones so that they cannot answer a later dialog.
        for (int i = 0; i < 3; ++i)
            NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, {} });
        SCRAP::DoCut(window);
        NSModalAnswers::clear();
        Vireo::unistring held;
        EXPECT_TRUE(XScrap::GetText(held));
        EXPECT_EQ(held.ToUTF8(), "old") << "the refused cut";
        EXPECT_EQ(active->GetText()->GetString().ToUTF8(), shown);

        theirs.Abort();
        // The same cut on the same selection now goes through, so the refusal came from the hold
        // alone. Both effects are checked, the text on the clipboard and the emptied field.
        SCRAP::DoCut(window);
        EXPECT_TRUE(XScrap::GetText(held));
        EXPECT_EQ(held.ToUTF8(), shown) << "once the record is free";
        EXPECT_EQ(active->GetText()->GetString().ToUTF8(), "");

        // Nothing selected to copy: the clipboard is left empty.
        SCRAP::DoCopy(window, false);
        // The clipboard held the cut text until this copy. With a field active, Copy does not fall
        // back to the record's text as it does without one.
        EXPECT_TRUE(Board().types().empty());
        window.GetDataEntryModel().ExitObject(false);
    });
}

TEST(ItemExchangeTest, ScriptStepsGoBehindTheChosenStepInOrderAndIntoAScriptOfAnotherFile)
{
    WithBrowseWindow(0.4, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        // The first script of the copy of the primary file with steps.
        Vireo::TNScriptCatalog& scripts = window.GetFileUser().GetScriptCatalog();
        Vireo::RefCountedObjPtr<Vireo::TNScript> source;
        // Stops at the first script with three steps or more, because steps 0 and 2 are copied
        // below and index 2 must exist.
        for (int i = 0; i < int(scripts.Count()) && !source; ++i) {
            auto script = scripts.GetScript(scripts.GetScriptKey(i, false));
            if (script && script->GetSteps().size() >= 3)
                source = script;
        }
        ASSERT_TRUE(source);
        Vireo::ScriptStepListIter from(new Vireo::ScriptStepList(source->GetSteps()));

        // The indexes count from 0 and leave out step 1, so the test also covers a selection with
        // a gap.
        CopyScriptSteps(from, { 0, 2 });
        EXPECT_TRUE(CanPasteScriptSteps());
        EXPECT_EQ(ItemExList::mpTask, nullptr) << "the copy's own task has ended";
        const std::string xml = XScrap::GetScrapBytes(XScrap::kType_XMSS);
        EXPECT_NE(xml.find("<tnSnippet type=\"objectList\">"), std::string::npos) << xml;

        // A position counts from 0 and names the step to paste behind. Position 1 is the step with
        // id 2, so the two new steps come between 2 and 3; position 4 is the last step, so they go
        // to the end. Position 9, past the end, and -1, no step chosen, append as well.
        const struct {
            int16_t position;
            std::vector<int16_t> ids;
        } cases[] = {
            { 1, { 1, 2, from->Get(0)->id, from->Get(2)->id, 3, 4, 5 } },
            { 4, { 1, 2, 3, 4, 5, from->Get(0)->id, from->Get(2)->id } },
            { 9, { 1, 2, 3, 4, 5, from->Get(0)->id, from->Get(2)->id } },
            { -1, { 1, 2, 3, 4, 5, from->Get(0)->id, from->Get(2)->id } },
        };
        for (const auto& c : cases) {
            // Each case gets a fresh list, since the paste changes the one it is given.
            Vireo::ScriptStepListIter to = Steps({ 1, 2, 3, 4, 5 });
            Vireo::Error e = PasteScriptSteps(to, c.position);
            // The paste may return one of these two codes and still have put in its steps, so the
            // ids compared next decide whether it worked.
            EXPECT_TRUE(!e || e.Code() == 3702 || e.Code() == 3703) << e.Code();
            EXPECT_EQ(Ids(*to), c.ids) << "position " << c.position;
            if (c.position == 1) {
                // Compares whole steps, not just ids. Pasted behind position 1, the copies stand
                // at 2 and 3.
                EXPECT_TRUE(*to->Get(2) == *from->Get(0)) << "settings travel with the step";
                EXPECT_TRUE(*to->Get(3) == *from->Get(2));
            }
        }

        // Into a script of another file, stored by its commit.
        tn::test::TempDir otherDir;
        // The second copy lies in a directory of its own, so both files are open side by side
        // while the clipboard still holds the steps of the first.
        TNDocWindow* other = OpenPraxis(otherDir);
        ASSERT_NE(other, nullptr);
        Vireo::TNScriptCatalog& otherScripts = other->GetFileUser().GetScriptCatalog();
        auto target = otherScripts.GetScript(otherScripts.GetScriptKey(int(otherScripts.Count()) - 1, false));
        ASSERT_TRUE(target);
        // Taken before the paste: the new steps must then stand at count and count + 1.
        const size_t count = target->GetSteps().size();
        // The script is opened before its step list is changed, and the Commit below stores the
        // result. The steps are compared only after that.
        ASSERT_FALSE(target->Open(true, false));
        Vireo::Error e = PasteScriptSteps(target->GetStepList(), -1, &other->GetFileUser(), target->GetName());
        EXPECT_TRUE(!e || e.Code() == 3702 || e.Code() == 3703) << e.Code();
        // The paste's lines name the script; the count line counts both steps.
        const std::string log = LogText(other->GetFileUser());
        const std::string script = target->GetName().ToUTF8();
        // The last line looked for depends on the outcome: a paste that returned one of the
        // accepted codes must have logged the failure wording, one without an error the completed
        // line.
        for (const std::string& line : { std::string("\t\tPasting script steps.\n"), "\t" + script + "\tscript steps done: 2.\n",
                 "\t\t" + std::string(e ? "Cancelled or failed" : "Completed.\n") })
            EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
        ASSERT_FALSE(target->Commit());
        ASSERT_EQ(target->GetSteps().size(), count + 2);
        EXPECT_TRUE(target->GetSteps()[count] == *from->Get(0));
        EXPECT_TRUE(target->GetSteps()[count + 1] == *from->Get(2));
    });
}

TEST(ItemExchangeTest, APasteTakesOnlyWellFormedStepsOfItsOwnType)
{
    WithBrowseWindow(0.4, [](tn::test::HeadlessApp&, TNDocWindow&) {
        const std::string step = "<step id=\"89\" enabled=\"yes\" option=\"0\" bits=\"0\" state=\"0\"/>";
        // XML that parses but is no step list of the right type gives no error and adds nothing,
        // while text that does not parse gives 1630. The damaged step follows a good one and still
        // nothing is added, so a paste is all or nothing. A document type is refused even though
        // the step inside it is otherwise in order.
        const struct {
            const char* what;
            uint32_t type;
            std::string bytes;
            int16_t error;
            size_t added;
        } cases[] = {
            { "a snippet", XScrap::kType_XMSS, "<tnSnippet type=\"objectList\">" + step + step + "</tnSnippet>", 0, 2 },
            { "the older clipboard", XScrap::kType_XMSS, "<steps>" + step + "</steps>", 0, 1 },
            { "a group of scripts and its contents passed over", XScrap::kType_XMSS,
                "<steps><group name=\"g\"/><scripts><script/></scripts>" + step + "<group/></steps>", 0, 1 },
            { "a foreign document", XScrap::kType_XMSS, "<html><p>hello</p></html>", 0, 0 },
            { "a snippet of another type", XScrap::kType_XMSS, "<tnSnippet type=\"x\">" + step + "</tnSnippet>", 0, 0 },
            { "plain text", XScrap::kType_XMSS, "just words", 1630, 0 },
            { "a damaged step", XScrap::kType_XMSS,
                "<tnSnippet type=\"objectList\">" + step + "<step id=\"0\"/></tnSnippet>", 1630, 0 },
            { "a document type", XScrap::kType_XMSS,
                "<!DOCTYPE steps [<!ENTITY e \"x\">]><steps><step id=\"89\">&e;</step></steps>", 1630, 0 },
            { "an empty entry", XScrap::kType_XMSS, "", 0, 0 },
            { "themes only", XScrap::kType_XMTH, "<tnSnippet type=\"objectList\"/>", 408, 0 },
        };
        for (const auto& c : cases) {
            PutOnly({ { c.type, c.bytes } });
            Vireo::ScriptStepListIter to = Steps({ 1, 2 });
            // Whether pasting is offered depends on the type of the entry alone. Even "just words"
            // put as script steps enables it; the contents are judged only by the paste.
            EXPECT_EQ(CanPasteScriptSteps(), c.type == XScrap::kType_XMSS) << c.what;
            EXPECT_EQ(PasteScriptSteps(to, 0).Code(), c.error) << c.what;
            EXPECT_EQ(size_t(to->Count()), 2 + c.added) << c.what;
        }
    });
}

TEST(ItemExchangeTest, TheSharedTaskDescribesEachPhaseAndHonoursCancel)
{
    WithBrowseWindow(0.4, [](tn::test::HeadlessApp&, TNDocWindow&) {
        BeginItemCopyTask(ItemExList::kScriptSteps);
        ASSERT_NE(ItemExList::mpTask, nullptr);
        EXPECT_EQ(ItemExList::mpTask->GetType(), 2304);
        // The address is kept to show that beginning a paste task while the copy task runs neither
        // replaces nor restarts it.
        Vireo::Task* outer = ItemExList::mpTask.get();
        ItemExList::BeginTask(ItemExList::kPasteTask, ItemExList::kScriptSteps);
        EXPECT_EQ(ItemExList::mpTask.get(), outer) << "an inner begin joins the running task";

        SetItemTaskPrepPhase(3, ItemExList::kScriptSteps);
        EXPECT_EQ(ItemExList::mTaskDescStrID, 1205u);
        EXPECT_TRUE(IncrementItemTaskStep(ItemExList::kScriptSteps));
        // The step count is held twice, by ItemExList and by the task that shows the progress. One
        // increment must move both from 0 to 1.
        EXPECT_EQ(ItemExList::mnTaskStep, 1);
        EXPECT_EQ(ItemExList::mpTask->GetCurrentValue(), 1);

        // mTaskDescStrID is shared and carries over from one row to the next. Both kReadDest rows
        // expect the same number as the row before them, so keep the rows in this order.
        const struct {
            ItemExList::TaskPhase phase;
            unsigned kind;
            unsigned description;
        } phases[] = {
            { ItemExList::kLoadSource, ItemExList::kScriptSteps, 1207 },
            { ItemExList::kCreateDest, ItemExList::kScriptSteps, 1210 },
            { ItemExList::kReadDest, ItemExList::kScriptSteps, 1210 },
            { ItemExList::kDeleteIncomplete, ItemExList::kScriptSteps, 1212 },
            { ItemExList::kReadDest, ItemExList::kFields, 1212 },
            { ItemExList::kWriteScrap, ItemExList::kFields, 1213 },
        };
        for (const auto& p : phases) {
            ItemExList::SetTaskPhase(p.phase, 2, p.kind, false, true);
            EXPECT_EQ(ItemExList::mTaskDescStrID, p.description) << int(p.phase) << " " << p.kind;
        }

        TNTaskHandler::GetDefaultHandler().SetAbort();
        // With the abort set, the increment returns false, which is how a loop over items learns
        // that it must stop.
        EXPECT_FALSE(IncrementItemTaskStep(ItemExList::kScriptSteps));
        ItemExList::SetTaskPhase(ItemExList::kDeleteIncomplete, 2, ItemExList::kScriptSteps, false, false);
        // The abort is still set, yet the step goes on: stopping in the middle of this phase would
        // leave incomplete items behind.
        EXPECT_TRUE(IncrementItemTaskStep(ItemExList::kScriptSteps)) << "no cancel while incomplete items go";
        // The default handler is shared, so an abort left set would also stop whatever runs after
        // this.
        TNTaskHandler::GetDefaultHandler().ClearAbort();
        // One end is enough although two begins were made; a begin that joins a running task is
        // not counted.
        EndItemTask();
        EXPECT_EQ(ItemExList::mpTask, nullptr);
        EXPECT_TRUE(IncrementItemTaskStep(ItemExList::kScriptSteps)) << "without a task";

        // A copy cancelled while its items are made leaves the clipboard.
        XScrap::PutText(Vireo::unistring(u"kept"));
        Vireo::ScriptStepListIter steps = Steps({ 89, 89 });
        // An outer task is begun first, which the copy's own begin then joins, and the abort is
        // already set when the first item is made.
        BeginItemCopyTask(ItemExList::kScriptSteps);
        TNTaskHandler::GetDefaultHandler().SetAbort();
        CopyScriptSteps(steps, { 0, 1 });
        TNTaskHandler::GetDefaultHandler().ClearAbort();
        EndItemTask();
        Vireo::unistring text;
        EXPECT_TRUE(XScrap::GetText(text));
        EXPECT_EQ(text.ToUTF8(), "kept");
    });
}
