#include "calc/CalcTextView.h"
#include "calc/CalcTextViewDelegate.h"
#include "calc/SEScriptEditorFieldEditor.h"
#include "calc/SETypeAheadEntry.h"
#include "calc/SETypeAheadWindowController.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSDrawing.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSImage.h"
#include "AppKit/NSRunLoop.h"
#include "AppKit/NSScrollView.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"
#include "HeadlessApp.h"
#include "Plinth/unistring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <cctype>
#include <vector>

namespace {

// Candidates whose names begin with the word before the caret; the first
// is preselected. Each end of editing is recorded.
class Candidates : public CalcTextViewDelegate {
public:
    std::vector<std::u16string> names { u"Length", u"Left", u"Lower", u"Upper" };
    std::vector<NSInteger> ended;

    SETypeAheadWindowController::Entries textViewCompletionsForPartialWordRangeIndexOfSelectedItem(NSTextView& view,
        NSRange partial, NSInteger& index) override
    {
        const std::u16string word = view.text().substr(partial.location, partial.length);
        SETypeAheadWindowController::Entries entries;
        for (const auto& name : names) {
            if (word.size() > name.size()
                || !std::equal(word.begin(), word.end(), name.begin(),
                    [](char16_t a, char16_t b) { return std::tolower(a) == std::tolower(b); }))
                continue;
            auto entry = NSMake<SETypeAheadEntry>();
            entry->attributedName = Vireo::unistring(name);
            entry->description = Vireo::unistring(u"about ") + Vireo::unistring(name);
            entries.push_back(entry);
        }
        index = entries.empty() ? -1 : 0;
        return entries;
    }
    void textDidEndEditingWithSelectedCompletionIndex(NSTextView&, NSInteger index) override
    {
        ended.push_back(index);
    }
};

class FieldEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSApplication::sharedApplication();
        window = NSMake<NSWindow>(CGRectMake(0, 0, 300, 40));
        editor = NSMake<SEScriptEditorFieldEditor>();
        editor->setFrame(CGRectMake(0, 0, 300, 20));
        editor->setDelegate(&candidates);
        window->contentView()->addSubview(editor);
        window->makeKeyAndOrderFront(nullptr);
        window->makeFirstResponder(editor.get());
    }
    void TearDown() override { editor->cleanup(); }

    // Keys, then the run loop's pass that refreshes the list.
    void Type(const std::string& keys)
    {
        for (char c : keys)
            app.keyDown(std::string(1, c));
        app.runFor(0.1);
    }
    void Key(unsigned short code, NSUInteger flags = 0, const std::string& chars = {})
    {
        app.keyDown(chars, code, flags, chars);
        app.runFor(0.1);
    }
    std::string Text() const { return editor->string(); }
    std::string User() const { return Vireo::unistring(editor->userString()).ToUTF8(); }
    std::string Phantom() const { return Vireo::unistring(editor->phantomString()).ToUTF8(); }
    NSRange Selection() const { return editor->selectedRange(); }

    tn::test::HeadlessApp app;
    Candidates candidates;
    NSRef<NSWindow> window;
    NSRef<SEScriptEditorFieldEditor> editor;
};

// The rest of the selected name follows the user's text in grey; typing the
// next suggested letter keeps the rest, any other drops it; case is not
// minded; with nothing typed a selected name shows whole.
TEST_F(FieldEditorTest, TheSuggestionFollowsTheUsersTextAndItsTyping)
{
    Type("Le");
    ASSERT_TRUE(editor->isListVisible()) << Text();
    EXPECT_EQ(User(), "Le");
    EXPECT_EQ(Phantom(), "ngth");
    EXPECT_EQ(Text(), "Length");
    EXPECT_EQ(Selection().location, 2u) << "the caret stays after the user's text";

    Type("n");
    EXPECT_EQ(User(), "Len");
    EXPECT_EQ(Phantom(), "gth");
    EXPECT_EQ(Text(), "Length");

    Type("x");
    EXPECT_EQ(User(), "Lenx");
    EXPECT_EQ(Text(), "Lenx") << "no candidate begins so";
    EXPECT_TRUE(editor->isListVisible()) << "the list stays open without candidates";

    editor->setString("");
    Type("le");
    EXPECT_EQ(Phantom(), "ngth") << "case is not minded";

    editor->setString("");
    editor->complete(nullptr);
    Key(125);
    EXPECT_EQ(Phantom(), "Left") << "a selected name shows whole while nothing is typed";
    EXPECT_EQ(Selection().location, 0u);
}

// Nothing moves or selects into the suggestion: select all, Shift-End, a
// range set from outside; moving right at the end removes it; Backspace
// removes it, deletes one letter and asks the list again at once.
TEST_F(FieldEditorTest, TheCaretAndTheSelectionStayInTheUsersText)
{
    Type("Le");
    ASSERT_EQ(Phantom(), "ngth");
    Key(0, NSEventModifierFlagCommand, "a");
    EXPECT_EQ(Selection().location, 0u);
    EXPECT_EQ(Selection().length, 2u) << "select all takes the user's text only";
    editor->setSelectedRange({ 0, 0 });
    Key(119, NSEventModifierFlagShift);
    EXPECT_EQ(Selection().length, 2u) << "Shift-End stops at the user's text";
    editor->setSelectedRange({ 1, 5 });
    EXPECT_EQ(Selection().location + Selection().length, 2u) << "a range is cut at the user's text";
    EXPECT_FALSE(editor->isSelectionMoveable());

    editor->setSelectedRange({ 2, 0 });
    Type("n");
    ASSERT_EQ(Phantom(), "gth");
    candidates.names = { u"Lexeme" };
    editor->doCommandBySelector("deleteBackward:");
    EXPECT_EQ(User(), "Le");
    ASSERT_TRUE(editor->windowController());
    ASSERT_EQ(editor->windowController()->content().size(), 1u) << "the list is asked again at once";
    EXPECT_EQ(editor->windowController()->content()[0]->attributedName.ToUTF8(), "Lexeme");
    EXPECT_EQ(Text(), "Le") << "Backspace removes the suggestion";

    editor->setPhantomString(u"xeme");
    ASSERT_EQ(Text(), "Lexeme");

    editor->setSelectedRange({ 2, 0 });
    Key(124);
    EXPECT_EQ(Phantom(), "");
    EXPECT_EQ(Text(), "Le") << "moving right at the end removes the suggestion";
}

// Return chooses the selected row once; Escape ends without a choice once;
// a final choice without a row posts nothing; undo records nothing.
TEST_F(FieldEditorTest, ChoicesEndTheEditingOnceAndUndoRecordsNothing)
{
    Type("Le");
    ASSERT_TRUE(editor->isListVisible());
    editor->doCommandBySelector("insertNewline:");
    ASSERT_EQ(candidates.ended, (std::vector<NSInteger> { 0 }));

    editor->typeAheadCompletionControllerSelectedIndexIsFinal(*NSMake<SETypeAheadWindowController>(), -1, true);
    EXPECT_EQ(candidates.ended.size(), 1u) << "no row, no notice";

    editor->cleanup();
    editor->doCommandBySelector("cancelOperation:");
    editor->doCommandBySelector("cancelOperation:");
    EXPECT_EQ(candidates.ended, (std::vector<NSInteger> { 0, -1 }));

    EXPECT_EQ(editor->undoManager(), nullptr);
    const std::string before = Text();
    editor->doCommandBySelector("undo:");
    EXPECT_EQ(Text(), before);
}

// The user's text is drawn in black and the suggestion after it in light
// grey, where the text's own advance ends.
TEST_F(FieldEditorTest, TheSuggestionIsDrawnInGreyAfterTheUsersText)
{
    Type("Le");
    ASSERT_EQ(Phantom(), "ngth");
    CGContextRef image = CGContext::CreateImage(300, 20);
    editor->drawRect(*image, editor->bounds());
    // Inside the bezel: rows 2 to 17, up to column 296.
    auto darkest = [&](int from, int to) {
        int least = 255;
        for (int x = std::max(from, 2); x < std::min(to, 296); ++x)
            for (int y = 2; y < 18; ++y)
                least = std::min(least, int((image->PixelAt(x, y) >> 8) & 0xFF));
        return least;
    };
    int left = 2;
    while (left < 296 && darkest(left, left + 1) > 100)
        ++left;
    const int user = int(NSSizeOfText("Le").width), phantom = int(NSSizeOfText("ngth").width);
    EXPECT_LT(darkest(left, left + user), 60) << "the user's text is black";
    const int grey = darkest(left + user + 1, left + user + phantom);
    EXPECT_GT(grey, 120) << "the suggestion is lighter";
    EXPECT_LT(grey, 200) << "but drawn";
    EXPECT_EQ(darkest(left + user + phantom + 2, 296), 255) << "nothing after it";
}

// The list of a formula view inside a larger scrolled view fades out while
// the view scrolls, and comes back at the caret once scrolling has rested;
// with the caret's line scrolled out of sight it stays hidden. On the run
// loop's clock, moved on by hand.
TEST(CalcTextViewListFadeTest, ScrollingFadesTheListAndItComesBackAtTheCaretWhileTheCaretShows)
{
    NSApplication::sharedApplication();
    Candidates candidates;
    auto window = NSMake<NSWindow>(CGRectMake(0, 0, 300, 200));
    auto scroll = NSMake<NSScrollView>();
    scroll->setFrame(CGRectMake(0, 50, 300, 100));
    window->contentView()->addSubview(scroll);
    auto document = NSMake<NSView>(CGRectMake(0, 0, 300, 400));
    scroll->setDocumentView(document);
    // 20 points below the document's top: the first line is 20 to 36 down.
    auto view = NSMake<CalcTextView>();
    view->setFrame(CGRectMake(0, 60, 300, 320));
    view->setDelegate(&candidates);
    document->addSubview(view);
    window->makeKeyAndOrderFront(nullptr);
    window->makeFirstResponder(view.get());

    auto clock = std::make_shared<NSVirtualClock>(100);
    NSClock::Install(clock);
    NSRunLoop& loop = NSRunLoop::currentRunLoop();
    view->insertText(u"Le");
    loop.runUntilDate(100.01);
    ASSERT_TRUE(view->isListVisible());
    NSWindow& list = *view->windowController()->window();
    EXPECT_EQ(list.alphaValue(), 1);
    const double placed = list.frame().origin.y;

    const double step = CalcTextView::kFadeDuration;
    const struct {
        const char* what;
        double scrollTo;   // -1: no scrolling
        double until;      // seconds after the first scroll step
        double alphaLeast, alphaMost;
    } steps[] = {
        { "a scroll step starts the fade", 10, step / 2, 0.01, 0.99 },
        { "another step while it fades", 5, step / 2 + 0.01, 0.01, 0.99 },
        { "faded out, not back yet", -1, step + 0.05, 0, 0 },
        { "back once scrolling rested", -1, step * 2 + 0.05, 1, 1 },
        { "the caret's line scrolled out of sight", 40, step * 2 + 0.06 + step / 2, 0.01, 0.99 },
        { "it stays hidden", -1, step * 5, 0, 0 },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.scrollTo >= 0)
            scroll->scrollToPoint({ 0, s.scrollTo });
        loop.runUntilDate(100.01 + s.until);
        EXPECT_TRUE(view->isListVisible()) << "faded, not closed";
        EXPECT_GE(list.alphaValue(), s.alphaLeast);
        EXPECT_LE(list.alphaValue(), s.alphaMost);
        if (std::string(s.what) == "back once scrolling rested")
            EXPECT_EQ(list.frame().origin.y, placed + 5) << "at the caret, 5 points higher on the screen";
    }
    EXPECT_FALSE(view->isCaretOnScreen());
    NSClock::Install(nullptr);
    view->cleanup();
    EXPECT_EQ(view->windowController(), nullptr);
}

}
