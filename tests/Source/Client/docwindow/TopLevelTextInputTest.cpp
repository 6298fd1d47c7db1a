/*
 * Keys and input method calls go into a root view here, and the tests check the text, marked text
 * and key events that the focused probe receives. A key runs through the application to the view,
 * which passes it to the host's input method unless it bypasses it; what the input method inserts
 * is queued and delivered once it returns. Queries from the input method go the other way and are
 * answered by whichever view holds the keyboard. A second fixture swaps in a client that can also
 * turn to a document's active text view. Ranges change form on the way: the input method's are
 * location and length, the tree's mostly first and last index.
 */
#include "TopViewFixture.h"

#include "AppKit/NSScreen.h"
#include "AppKit/NSString.h"
#include "docwindow/ITNDocTextInputSource.h"
#include "docwindow/TNDocWindowTopLevelViewMacIMESupport.h"

using namespace tn::test;

namespace {

using Underlines = std::vector<IEvent::IMEUnderline>;

class TopLevelTextInputTest : public TopViewTest {
protected:
    void SetUp() override
    {
        TopViewTest::SetUp();
        // Without this capture the root would be the keyboard view, and `a` would record nothing.
        EventSystem::Get().CaptureKeyboardForView(a.get(), false);
    }
    // Takes the full path through the application, so the host's InterpretKeyEvent is part of what
    // is tested. Tests that want to skip the key-down call client() directly.
    void Key(const std::string& characters, NSUInteger flags = 0, const std::string& ignoring = {})
    {
        app.keyDown(characters, 0, flags, ignoring);
        app.runFor(0.001);
    }
    TopLevelViewMacIMESupport& client() { return *view->textInputClient(); }
    static NSRef<NSObject> Plain(const std::string& s) { return NSString::stringWithUTF8String(s); }
};

TEST_F(TopLevelTextInputTest, KeysReachTheTreeAsTextOrAsRawKeyDowns)
{
    // Text and raw key-downs leave different entries, "text:" and "key:", so the log shows which
    // route a key took. Return and Tab still pass through the input method and come back as raw
    // keys.
    struct Case {
        const char* what;
        std::string characters;
        NSUInteger flags;
        Log expected;
    } cases[] = {
        { "a letter is inserted text", "h", 0, { "a:text:h" } },
        { "an arrow is a raw key-down", "\xEF\x9C\x82", 0, { "a:key:\xEF\x9C\x82" } },
        { "Return is a raw key-down", "\r", 0, { "a:key:\r" } },
        { "Tab is a raw key-down", "\t", 0, { "a:key:\t" } },
        { "Command-Delete passes the input method by", "\x7f", NSEventModifierFlagCommand, { "a:key:\x7f" } },
        { "Option-Delete too", "\x7f", NSEventModifierFlagOption, { "a:key:\x7f" } },
    };
    for (const Case& c : cases) {
        log.clear();
        host.interpretCalls = 0;
        Key(c.characters, c.flags);
        EXPECT_EQ(log, c.expected) << c.what;
        // The two Delete cases are the ones with this character. They must reach the tree without
        // the input method being asked at all.
        bool bypass = c.characters == "\x7f";
        EXPECT_EQ(host.interpretCalls, bypass ? 0 : 1) << c.what;
    }
    // One idle pass for each of the six keys, whichever route it took.
    EXPECT_EQ(host.idlePasses, 6);
}

TEST_F(TopLevelTextInputTest, InsertedTextOfAKeyIsDeliveredAfterTheInputMethodReturnsWithTheKeyEvent)
{
    // Starts at a value the script cannot produce, so the check for 0 fails if the input method is
    // never called.
    size_t seenDuringInterpretation = 99;
    host.inputMethod = [&](TopLevelViewMacIMESupport& c, NSEvent&) {
        c.insertText(Plain("x").get());
        c.insertTextReplacementRange(Plain("y").get(), { 2, 3 });
        seenDuringInterpretation = a->insertions.size();
    };
    Key("x");
    // Both insertions were still queued while the input method ran. They come out afterwards, in
    // order and marked as coming from the key.
    EXPECT_EQ(seenDuringInterpretation, 0u);
    ASSERT_EQ(a->insertions.size(), 2u);
    const ITextInputInsertEvent& first = a->insertions[0];
    EXPECT_TRUE(first.fromKeyDown);
    EXPECT_TRUE(first.keyEvent);
    EXPECT_EQ(first.inputKind, 76);
    EXPECT_FALSE(first.hasReplacementRange);
    const ITextInputInsertEvent& second = a->insertions[1];
    EXPECT_TRUE(second.hasReplacementRange);
    // The range { 2, 3 } has location 2 and length 3, so its last index, which counts as inside,
    // is 2 + 3 - 1 = 4.
    EXPECT_EQ(second.replacementFirst, 2);
    EXPECT_EQ(second.replacementLast, 4);
    // Queueing has to end with the key; otherwise insertions made outside a key-down would be held
    // back.
    EXPECT_FALSE(EventSystem::Get().IsKeyboardEventQueueing());

    // Outside a key-down: delivered at once, not from a key.
    client().insertText(Plain("z").get());
    EXPECT_FALSE(a->insertions.back().fromKeyDown);
    EXPECT_FALSE(a->insertions.back().keyEvent);
    // Neither a plain nor an attributed string.
    NSRef<NSObject> odd(new NSObject());
    client().insertText(odd.get());
    EXPECT_EQ(a->insertions.back().text, "<error>");
}

TEST_F(TopLevelTextInputTest, MarkedTextFlushesQueuedInsertionsFirst)
{
    // The marked text is not queued like the insertion before it. If it went ahead of the queue,
    // the tree would see "ab" before "k", the reverse of what the input method asked for.
    host.inputMethod = [&](TopLevelViewMacIMESupport& c, NSEvent&) {
        c.insertText(Plain("k").get());
        c.setMarkedTextSelectedRange(Plain("ab").get(), { 2, 0 });
    };
    Key("k");
    EXPECT_EQ(log, (Log { "a:text:k", "a:marked:ab" }));
    ASSERT_TRUE(a->marks.back().keyEvent);
}

TEST_F(TopLevelTextInputTest, MarkedTextRangesAndUnderlines)
{
    using Run = TNInputAttributedString::UnderlineRun;
    // Each run is a start, a length and an optional underline style, laid over the four characters
    // "abcd".
    auto attributed = [](std::vector<Run> runs) {
        return NSRef<NSObject>(new TNInputAttributedString("abcd", std::move(runs)));
    };
    // Underlines count from the start of the marked text and include both ends: the run { 0, 2, 1
    // } becomes 0 to 1, thin. The replacement and marked ranges are positions in the view's text
    // instead.
    struct Case {
        const char* what;
        NSRef<NSObject> text;
        bool marked;
        Underlines underlines;
        std::pair<int32_t, int32_t> replacement, markedRange;
    } cases[] = {
        { "plain text is one thick underline, replacing the selection", Plain("ab"), false, { { 0, 1, true } },
            { 3, 4 }, { 3, 4 } },
        { "style 1 is thin, 2 thick, no attribute none",
            attributed({ { 0, 2, 1 }, { 2, 1, std::nullopt }, { 3, 1, 2 } }), false,
            { { 0, 1, false }, { 3, 3, true } }, { 3, 4 }, { 3, 6 } },
        { "text already marked is replaced", Plain("xyz"), true, { { 0, 2, true } }, { 3, 5 }, { 3, 5 } },
    };
    // The selection's end lies outside it and the marked range's last index inside, so 3 and 5
    // mean two selected characters but three marked ones. Replacing the selection thus gives 3 to
    // 4. The new marked range starts at 3 and follows the text's length: "abcd" ends at 3 + 4 - 1
    // = 6.
    a->selectedFirst = 3;
    a->selectedEnd = 5;
    a->markedFirst = 3;
    a->markedLast = 5;
    for (const Case& c : cases) {
        a->markedText = c.marked;
        client().setMarkedTextSelectedRange(c.text.get(), { 1, 1 });
        const ITextInputSetMarkedTextEvent& e = a->marks.back();
        EXPECT_EQ(e.underlines, c.underlines) << c.what;
        EXPECT_EQ(std::make_pair(e.replacementFirst, e.replacementLast), c.replacement) << c.what;
        EXPECT_EQ(std::make_pair(e.markedFirst, e.markedLast), c.markedRange) << c.what;
        EXPECT_EQ(std::make_pair(e.selectionFirst, e.selectionLast), std::make_pair(1, 1)) << c.what;
        EXPECT_TRUE(e.hasSelection);
    }
    // The last case left the probe with marked text, so this also shows that an explicit range
    // wins over it: location 7 and length 2 give 7 to 8.
    client().setMarkedTextSelectedRangeReplacementRange(Plain("q").get(), { 0, 0 }, { 7, 2 });
    EXPECT_EQ(a->marks.back().replacementFirst, 7);
    EXPECT_EQ(a->marks.back().replacementLast, 8);
    client().unmarkText();
    EXPECT_EQ(log.back(), "a:unmark");
}

TEST_F(TopLevelTextInputTest, InputMethodQueriesAreAnsweredByTheKeyboardView)
{
    // Without marked text the answer is the special no-range value, not an empty range at some
    // position.
    EXPECT_EQ(client().markedRange(), TopLevelViewMacIMESupport::kNoRange);
    a->markedText = true;
    a->markedFirst = 3;
    a->markedLast = 5;
    a->selectedFirst = 3;
    a->selectedEnd = 5;
    EXPECT_TRUE(client().hasMarkedText());
    // Marked 3 to 5 includes both ends, so its length is 3. The selection ends before 5, so its
    // length is 2.
    EXPECT_EQ(client().markedRange(), (NSRange { 3, 3 }));
    EXPECT_EQ(client().selectedRange(), (NSRange { 3, 2 }));
    NSRange actual;
    // The probe's text is "hello world"; location 6 and length 5 ask for indexes 6 to 10, which is
    // "world".
    auto sub = client().attributedSubstringForProposedRangeActualRange({ 6, 5 }, &actual);
    EXPECT_EQ(sub->string(), "world");
    EXPECT_EQ(actual, (NSRange { 6, 5 }));
    EXPECT_EQ(client().conversationIdentifier(), static_cast<NSInteger>(a->GetViewID()));

    CGRect rect = client().firstRectForCharacterRange({ 0, 2 });
    EXPECT_EQ(rect.size.width, 10);
    EXPECT_EQ(rect.size.height, 12);
    // Once out of the tree, `a` has no place on the screen even though it holds the keyboard, so
    // the rectangle must come back empty instead of carrying the probe's fixed size.
    a->RemoveFromParent();
    EventSystem::Get().CaptureKeyboardForView(a.get(), false);
    rect = client().firstRectForCharacterRange({ 0, 2 });
    EXPECT_EQ(rect.size.width, 0);
    EXPECT_EQ(rect.origin.x, 0);
}

TEST_F(TopLevelTextInputTest, KeyUpAndModifierChangesCarryTheirValues)
{
    app.keyUp("A", 0, NSEventModifierFlagShift);
    app.runFor(0.001);
    ASSERT_EQ(a->keyUps.size(), 1u);
    EXPECT_EQ(a->keyUps[0].characters, "A");
    EXPECT_EQ(a->keyUps[0].charactersIgnoringModifiers, "A");
    EXPECT_EQ(a->keyUps[0].modifiers, IEvent::kShiftKey);

    // Return is used because it arrives as a raw key-down; a letter would end up in insertions and
    // leave keyDowns empty.
    Key("\r", NSEventModifierFlagShift, "\r");
    ASSERT_EQ(a->keyDowns.size(), 1u);
    EXPECT_EQ(a->keyDowns[0].modifiers, IEvent::kShiftKey);
    EXPECT_TRUE(a->keyDowns[0].nativeEvent);
    // A command outside a key-down does nothing.
    client().doCommandBySelector(SEL("insertNewline:"));
    EXPECT_EQ(a->keyDowns.size(), 1u);
}

TEST_F(TopLevelTextInputTest, RomanOnlyInputIsSetAndRestoredAndAnEndWithoutABeginChangesNothing)
{
    TNTextInputContext& context = view->inputContext();
    context.allowedInputSourceLocales = { "ja" };
    context.selectedKeyboardInputSource = "kana";
    // An end without a begin has nothing saved to restore and must leave the context's own list
    // alone.
    a->EndForceRomanInputSourcesOnly();
    EXPECT_EQ(context.allowedInputSourceLocales, (std::vector<std::string> { "ja" }));

    a->BeginForceRomanInputSourcesOnly();
    EXPECT_EQ(context.allowedInputSourceLocales,
        (std::vector<std::string> { TNTextInputContext::kAllRomanInputSourcesLocaleIdentifier }));
    // Stands for the input source changing while the restriction is on. The end must bring back
    // both the locale list and the source selected before the begin.
    context.selectedKeyboardInputSource = "roman";
    a->EndForceRomanInputSourcesOnly();
    EXPECT_EQ(context.allowedInputSourceLocales, (std::vector<std::string> { "ja" }));
    EXPECT_EQ(context.selectedKeyboardInputSource, "kana");

    a->AbandonIMETextInput();
    EXPECT_EQ(context.discardedMarkedTextCount, 1);
}

}

namespace {

// Scripted answers for the document side. The view pointer is not owned, so the test keeps the
// view alive.
class DocTextSource : public ITNDocTextInputSource {
public:
    bool activeText = false;
    IView* textView = nullptr;
    bool HasActiveText() const override { return activeText; }
    IView* GetActiveTextView() const override { return textView; }
};

class DocTopLevelView : public TNTopLevelView {
public:
    static NSRef<TNTopLevelView> create(CGRect frame, DocTextSource* source)
    {
        NSRef<DocTopLevelView> v(new DocTopLevelView(frame));
        // The source is stored before commonInit, so that newTopLevelVIewIMESupport finds it set
        // whenever the base class calls it. Swapping the two lines could hand the client a null
        // source.
        v->m_source = source;
        v->commonInit();
        return v;
    }

protected:
    // Replaces the default input method client by the document one and ties it to the source
    // before anyone can use it.
    NSRef<TopLevelViewMacIMESupport> newTopLevelVIewIMESupport(IView* root) override
    {
        NSRef<TNDocWindowTopLevelViewMacIMESupport> client(
            new TNDocWindowTopLevelViewMacIMESupport(this, root, IView::m_pEventSystem));
        client->setTNDocTopLevelView(m_source);
        return client;
    }

private:
    using TNTopLevelView::TNTopLevelView;
    DocTextSource* m_source = nullptr;
};

class DocTopViewTest : public TopViewTest {
protected:
    // SetUp calls this after the fixture is fully constructed, so `source` exists by the time its
    // address is taken.
    NSRef<TNTopLevelView> MakeView() override { return DocTopLevelView::create({ { 0, 0 }, { 200, 100 } }, &source); }
    DocTextSource source;
};

TEST_F(DocTopViewTest, WhileTheWindowEditsTextTheActiveTextViewAnswersTheInputMethod)
{
    TopLevelViewMacIMESupport& client = *view->textInputClient();
    source.textView = a.get();
    a->markedText = true;
    // A text view alone is not enough: until the source reports active text, the root answers, and
    // it has no marked text.
    EXPECT_EQ(client.getKeyboardView(), root());
    EXPECT_FALSE(client.hasMarkedText());
    source.activeText = true;
    EXPECT_EQ(client.getKeyboardView(), a.get());
    EXPECT_TRUE(client.hasMarkedText());
    // A view holding the keyboard keeps it.
    EventSystem::Get().CaptureKeyboardForView(base.get(), false);
    // This gives the order of choice: a view that captured the keyboard, then the active text
    // view, then the root.
    EXPECT_EQ(client.getKeyboardView(), base.get());
}

TEST_F(TopViewTest, ScreenCoordinatesRunDownFromTheTopOfTheMenuBarScreen)
{
    // The usable area is 20 points shorter than the screen's 800, which shows that the full height
    // is the one the conversion uses.
    NSScreen::setScreens({ NSMake<NSScreen>(CGRect { { 0, 0 }, { 1000, 800 } }, CGRect { { 0, 0 }, { 1000, 780 } }, 1) });
    Vireo::CoordPoint screen = root()->GetScreenCoordinatesFromLocal({ 10, 20 });
    EXPECT_DOUBLE_EQ(screen.x, 110);
    // The window covers native y 100 to 200, so 20 down from its top is native y 180, and 800 -
    // 180 = 620 from the top of the screen. x is simply 100 + 10.
    EXPECT_DOUBLE_EQ(screen.y, 620);
    Vireo::CoordPoint back = root()->GetLocalCoordinatesFromScreen(screen);
    EXPECT_DOUBLE_EQ(back.x, 10);
    EXPECT_DOUBLE_EQ(back.y, 20);

    EventSystem::Get().CaptureKeyboardForView(a.get(), false);
    CGRect first = view->textInputClient()->firstRectForCharacterRange({ 0, 2 });
    EXPECT_DOUBLE_EQ(first.origin.x, 112);
    // The input method gets native coordinates with y up. The probe's rectangle spans 13 to 25 in
    // the root view, so its lower edge is at 200 - 25 = 175; x is 100 + 10 + 2 = 112.
    EXPECT_DOUBLE_EQ(first.origin.y, 175);
    EXPECT_DOUBLE_EQ(first.size.height, 12);

    Vireo::CoordRect native = view->backEnd()->GetNativeScreenBoundingRectFromViewSystemScreenBoundingRect({ 100, 600, 20, 10 });
    // A rectangle flips by its far edge: 800 - (600 + 10) = 190. Converting back must give the
    // original again.
    EXPECT_EQ(native, (Vireo::CoordRect { 100, 190, 20, 10 }));
    EXPECT_EQ(view->backEnd()->GetViewSystemScreenBoundingRectFromNativeScreenBoundingRect(native),
        (Vireo::CoordRect { 100, 600, 20, 10 }));
    // The screens are shared by the process, so the replacement must not stay for later tests.
    NSScreen::resetScreens();
}

}
