// Find and replace in layout mode over texts and buttons added to the
// patient form: the store's order, the start at the selected object, the
// one wrap of "all", and Replace All as one undo step that passes over a
// locked text and says so.
#include "../browse/BrowseWindowFixture.h"

#include "browse/CFindReplace.h"
#include "layoutmode/LAY_TextObject.h"
#include "text/XInteractiveText.h"

#include "AppKit/NSControl.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBError.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TextLayoutObject.h"
#include "Trellis/TNLayout.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using LO = Vireo::LayoutObject;
// Object and where the selected match starts.
using Hit = std::pair<LO::Key, uint32_t>;

// Runs CFindReplace on a window in layout mode and checks what it selects, counts, reports and
// writes back. SetUp gives the layout two texts and a button that hold four matches between them;
// a test then adjusts m_settings, builds an engine from it and runs it. Dialogs are answered from
// the NSModalAnswers queue, so a test that expects one scripts its answers before the run. Results
// are read in two places: in the open editor through Active() while an object is being edited, and
// in the store through TextOf() after ExitObject has ended the edit.
class LayoutFindReplaceTest : public tn::test::BrowseWindowTest {
protected:
    void SetUp() override
    {
        tn::test::BrowseWindowTest::SetUp();
        NSModalAnswers::clear();
        // These calls return an error, so false means success. A fatal failure in SetUp makes
        // gtest skip the test body, though TearDown still runs.
        ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
        ASSERT_FALSE(m_w->OpenLayout(true));
        m_first = AddText(u"zebu one zebu", 300);
        m_button = AddButton(u"Zebu", 330);
        m_locked = AddText(u"two zebu", 360);
        // The lock bit is OR-ed in so the object's other flags survive. Locking stops replacement
        // but not finding: the walk still selects this text's match at 4.
        Store().SetFlags(m_locked, Store().GetObject(m_locked)->GetFlags() | LO::kLocked);
        // The objects went straight into the store, so the view is rebuilt and updated before a
        // test opens one of them for editing.
        m_w->MarkLayoutViewForRebuild();
        m_w->UpdateWindow();
        m_settings.findText = u"zebu";
        m_settings.replaceText = u"yak";
    }
    void TearDown() override
    {
        // Any edit still open ends while the window exists, before the base class tears down.
        m_w->GetDataEntryModel().ExitObject(true);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "every scripted answer was taken";
        // The queue is emptied even after a failed count, so a leftover answer can't be taken by
        // the next test's dialogs.
        NSModalAnswers::clear();
        tn::test::BrowseWindowTest::TearDown();
    }
    Vireo::LayoutObjectStore& Store() { return m_w->GetLayout()->GetObjectStore(); }
    LO::Key Add(std::unique_ptr<LO> object, int16_t top)
    {
        // Each object is 20 high: a top of 300 gives 300 to 320, which leaves a gap of 10 before
        // the next at 330. The sum is an int, so the braces need the cast back to int16_t.
        object->SetBounds({ top, 20, int16_t(top + 20), 200 });
        LO::Key key = LO::kNoObjectKey;
        // EXPECT rather than ASSERT, because a fatal gtest assertion can't be used in a function
        // that returns a value.
        EXPECT_FALSE(Store().AddObject(std::move(object), LO::kNoObjectKey, &key));
        return key;
    }
    LO::Key AddText(const char16_t* text, int16_t top)
    {
        auto words = std::make_unique<Vireo::TextLayoutObject>();
        words->SetText(text);
        return Add(std::move(words), top);
    }
    LO::Key AddButton(const char16_t* label, int16_t top)
    {
        auto button = std::make_unique<Vireo::ButtonLayoutObject>();
        button->SetLabel(label);
        return Add(std::move(button), top);
    }
    // Reads the store, not the open editor, so tests call ExitObject first. A key whose object has
    // been removed yields a null pointer, which both casts pass through, giving "(gone)".
    std::string TextOf(LO::Key key)
    {
        const LO* object = Store().GetObject(key);
        if (const auto* words = dynamic_cast<const Vireo::TextLayoutObject*>(object))
            return words->GetText().ToUTF8();
        if (const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(object))
            return button->GetLabel().ToUTF8();
        return "(gone)";
    }
    // Finds until the walk ends; the selections made on the way.
    std::vector<Hit> FindAll(CFindReplace& engine)
    {
        std::vector<Hit> hits;
        // The bound ends a walk that would never report itself done. The longest expected walk
        // takes five calls: four hits and the one that finds nothing more.
        for (int i = 0; i < 20; ++i) {
            EXPECT_FALSE(engine.DoFindReplace());
            // Tested before the hit is recorded, because the call that ends the walk makes no
            // selection to note.
            if (engine.IsDone())
                break;
            EXPECT_TRUE(LAY_IsEditingLayoutText(*m_w));
            const XInteractiveText* text = Active()->GetText();
            hits.emplace_back(Active()->GetObjectKey(), text->GetSelectionStart());
            EXPECT_EQ(text->GetSelectionEnd() - text->GetSelectionStart(), m_settings.findText.size());
        }
        return hits;
    }
    // Edits the object's text with the selection as given.
    void SelectIn(LO::Key key, uint32_t start, uint32_t end)
    {
        // A fatal failure here leaves only this helper; the calling test carries on.
        ASSERT_FALSE(LAY_EnterLayoutText(*m_w, key, false, true));
        Active()->GetText()->SetSelection(start, end);
    }
    void SelectObject(LO::Key key) { Store().SetFlags(key, Store().GetObject(key)->GetFlags() | LO::kSelected); }
    // Confirms Replace All, takes the alert that may follow and notes the
    // status dialog's texts.
    void AnswerReplaceAll(bool alert, std::vector<std::string>& status)
    {
        // Answers are queued in the order the dialogs appear: confirmation, optional alert,
        // status. The last holds a reference to the caller's vector, which must therefore outlive
        // the engine's run.
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        if (alert)
            NSModalAnswers::push({});
        NSModalAnswers::push({ NSModalResponseOK, 0, [&status](NSWindow* window) {
                                  // Tags without a control are skipped, so the vector holds only
                                  // the texts that are present, in tag order.
                                  for (NSInteger tag = 100; window && tag <= 104; ++tag)
                                      if (auto* text = dynamic_cast<NSControl*>(window->contentView()->viewWithTag(tag)))
                                          status.push_back(text->stringValue());
                              } });
    }
    CFindReplaceData m_settings;
    LO::Key m_first = LO::kNoObjectKey, m_button = LO::kNoObjectKey, m_locked = LO::kNoObjectKey;
};

TEST_F(LayoutFindReplaceTest, FindVisitsTextsAndButtonsInTheStoresOrderFromTheSelection)
{
    const struct {
        const char* what;
        int32_t direction;
        int selected; // 0 none, 1 the button
        // Offsets follow from the texts: "zebu one zebu" matches at 0 and 9, "two zebu" at 4. The
        // button's "Zebu" matches at 0 although its case differs.
        std::vector<int> hits; // index into objects, then offset
    } cases[] = {
        { "forward from nothing", FindReplaceType::kForward, 0, { 0, 0, 0, 9, 1, 0, 2, 4 } },
        { "backward from nothing", FindReplaceType::kBackward, 0, { 2, 4, 1, 0, 0, 9, 0, 0 } },
        { "forward from the selected button", FindReplaceType::kForward, 1, { 1, 0, 2, 4 } },
    };
    const LO::Key objects[] = { m_first, m_button, m_locked };
    for (const auto& c : cases) {
        // The previous case leaves its last match open and may leave the button selected; either
        // could move the next walk's start.
        m_w->GetDataEntryModel().ExitObject(true);
        for (LO::Key key : objects)
            Store().SetFlags(key, Store().GetObject(key)->GetFlags() & ~uint32_t(LO::kSelected));
        if (c.selected)
            SelectObject(m_button);
        m_settings.direction = c.direction;
        CFindReplace engine(*m_w, m_settings);
        std::vector<Hit> expected;
        for (size_t i = 0; i < c.hits.size(); i += 2)
            expected.emplace_back(objects[c.hits[i]], uint32_t(c.hits[i + 1]));
        EXPECT_EQ(FindAll(engine), expected) << c.what;
    }
}

TEST_F(LayoutFindReplaceTest, FindingEverythingWrapsOnceAndStopsAtTheStartingSelection)
{
    // The caret stands before "one", so the walk takes 9 first, passes the button and the locked
    // text, wraps to 0 and ends on coming round to 9 again.
    SelectIn(m_first, 5, 5);
    m_settings.direction = FindReplaceType::kAll;
    CFindReplace engine(*m_w, m_settings);
    EXPECT_EQ(FindAll(engine), (std::vector<Hit> { { m_first, 9 }, { m_button, 0 }, { m_locked, 4 }, { m_first, 0 } }));
    EXPECT_EQ(engine.GetSummary().found, 4) << "the match the walk stops at is not counted";
}

TEST_F(LayoutFindReplaceTest, ReplaceAllIsOneUndoStepAndReportsTheLockedText)
{
    Vireo::CommandManagerBase& undo = m_w->GetCommandManager();
    // Counted after SetUp, so only steps added by the replacement make a difference.
    const size_t steps = undo.UndoCount();
    std::vector<std::string> status;
    m_settings.operation = FindReplaceType::kReplaceAll;
    {
        AnswerReplaceAll(true, status);
        CFindReplace engine(*m_w, m_settings);
        engine.DoFindReplace();
        // Four matches less the one in the locked text.
        EXPECT_EQ(engine.GetSummary().replaced, 3);
        EXPECT_EQ(engine.GetReportedError().Code(), CFindReplace::kLayoutObjectsFailed);
        Vireo::ErrorCount counts;
        ASSERT_TRUE(Vireo::ErrorCount::Retrieve(engine.GetReportedError(), counts));
        EXPECT_EQ(counts.first, 1) << "locked: the larger of the failed and locked counts";
        EXPECT_EQ(counts.second, 1);
    }
    EXPECT_EQ(status, (std::vector<std::string> { "Replace All is finished.", "Matches found: 4", "Matches replaced: 3" }))
        << "the layout's status, after the alert";
    m_w->GetDataEntryModel().ExitObject(true);
    EXPECT_EQ(TextOf(m_first), "yak one yak");
    EXPECT_EQ(TextOf(m_button), "yak");
    EXPECT_EQ(TextOf(m_locked), "two zebu");
    // One step covers both objects: a single Undo restores the text and the button together.
    ASSERT_EQ(undo.UndoCount(), steps + 1);
    undo.Undo();
    EXPECT_EQ(TextOf(m_first), "zebu one zebu");
    EXPECT_EQ(TextOf(m_button), "Zebu");
    undo.Redo();
    EXPECT_EQ(TextOf(m_first), "yak one yak");
}

TEST_F(LayoutFindReplaceTest, ReplaceAllWithoutAMatchLeavesNoUndoStepAndGivesTheOptionsBack)
{
    Vireo::CommandManagerBase& undo = m_w->GetCommandManager();
    // Cleared after SetUp has changed the layout, so the flag can be set at the end only by the
    // run under test.
    m_w->SetStateFlag(Vireo::TNWindowModel::kStateLayoutChanged, false);
    const size_t steps = undo.UndoCount();
    m_settings.findText = u"absent";
    m_settings.operation = FindReplaceType::kReplaceAll;
    m_settings.scope = 0;
    m_settings.within = 1;
    std::vector<std::string> status;
    {
        // Nothing matches, so nothing fails and no alert is scripted between the confirmation and
        // the status.
        AnswerReplaceAll(false, status);
        CFindReplace engine(*m_w, m_settings);
        EXPECT_FALSE(engine.DoFindReplace());
        EXPECT_EQ(engine.GetSummary().replaced, 0);
    }
    EXPECT_EQ(undo.UndoCount(), steps);
    EXPECT_FALSE(m_w->HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged)) << "the layout is not marked changed";
    EXPECT_EQ(m_settings.scope, 0);
    EXPECT_EQ(m_settings.within, 1);
}

TEST_F(LayoutFindReplaceTest, ReplaceAndFindReplacesTheSelectionAndSelectsTheNextMatch)
{
    // The selection covers the first "zebu" exactly, so it counts as the match to replace.
    SelectIn(m_first, 0, 4);
    m_settings.operation = FindReplaceType::kReplaceAndFind;
    {
        CFindReplace engine(*m_w, m_settings);
        EXPECT_FALSE(engine.DoFindReplace());
        EXPECT_EQ(Active()->GetObjectKey(), m_first);
        EXPECT_EQ(Active()->GetText()->GetString().ToUTF8(), "yak one zebu");
        // The replacement is one character shorter, so the match that stood at 9 now starts at 8.
        EXPECT_EQ(Active()->GetText()->GetSelectionStart(), 8u) << "the next match, after the replacement";
    }
    m_w->GetDataEntryModel().ExitObject(true);
    EXPECT_EQ(TextOf(m_first), "yak one zebu");
}

TEST_F(LayoutFindReplaceTest, ALayoutTheUserMayNotSeeIsNotSearched)
{
    // Layout mode says why; browse mode's error is a silent one.
    const struct {
        int16_t mode;
        int16_t error;
        bool alert;
    } cases[] = { { Vireo::DataEntryView::kLayoutMode, CFindReplace::kNoLayoutAccess, true },
        { Vireo::DataEntryView::kBrowseMode, CFindReplace::kNoDataAccess, false } };
    for (const auto& c : cases) {
        ASSERT_FALSE(m_w->SetUserMode(c.mode));
        // Access is withdrawn only after the mode is set, and given back at the end of the case so
        // that the next mode change and TearDown meet a layout with full access.
        m_w->GetLayout()->SetLayoutAccess(Vireo::TNLayout::kNoAccess);
        if (c.alert)
            NSModalAnswers::push({});
        {
            CFindReplace engine(*m_w, m_settings);
            EXPECT_EQ(engine.DoFindReplace().Code(), c.error) << c.mode;
            EXPECT_EQ(engine.GetSummary().found, 0);
        }
        // In layout mode a count of zero shows that the scripted alert did appear.
        EXPECT_EQ(NSModalAnswers::count(), 0u) << c.mode;
        EXPECT_FALSE(LAY_IsEditingLayoutText(*m_w));
        m_w->GetLayout()->SetLayoutAccess(Vireo::TNLayout::kFullAccess);
    }
}

// A text that a replacement leaves empty goes from the layout; the walk
// goes on with the object after it.
TEST_F(LayoutFindReplaceTest, ReplaceAllGoesOnPastATextItEmptied)
{
    const LO::Key alone = AddText(u"zebu", 390);
    const LO::Key after = AddText(u"zebu two", 420);
    m_w->MarkLayoutViewForRebuild();
    m_w->UpdateWindow();
    // Starting in this text keeps the walk clear of the three earlier objects. The locked one is
    // never reached, so no alert is scripted, and the count is 2 rather than 5.
    SelectIn(alone, 0, 0);
    m_settings.replaceText = u"";
    m_settings.operation = FindReplaceType::kReplaceAll;
    std::vector<std::string> status;
    {
        AnswerReplaceAll(false, status);
        CFindReplace engine(*m_w, m_settings);
        EXPECT_FALSE(engine.DoFindReplace());
        EXPECT_EQ(engine.GetSummary().replaced, 2);
    }
    m_w->GetDataEntryModel().ExitObject(true);
    EXPECT_EQ(Store().GetObject(alone), nullptr);
    // Only the match is removed; the space that followed it stays.
    EXPECT_EQ(TextOf(after), " two");
}

}
