/*
 * Drives the shared NSApplication through launch, termination, modal sessions, action dispatch,
 * menu keys and work from other threads, without a display. HeadlessApp supplies the clock: work
 * queued with at() or answerModal() runs when run() or runModalForWindow() reaches its time, so
 * scripts are set up before the blocking call and the results read after it. Recorder, KeyView and
 * the target classes keep logs that show who was reached and in what order. Wake() gives the loop
 * an event where a stop request needs one to take effect.
 */
#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSMenuItemValidation.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSNotificationQueue.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSTimer.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using tn::test::HeadlessApp;

// Logs the delegate calls in the order they arrive. The reply can be changed while the application
// runs, so one run can refuse a termination and later accept it.
class Recorder : public NSObject, public NSApplicationDelegate {
public:
    std::vector<std::string> log;
    NSApplicationTerminateReply reply = NSTerminateNow;
    bool stopOnLaunch = false;
    void applicationWillFinishLaunching(NSNotification&) override { log.push_back("will-finish"); }
    void applicationDidFinishLaunching(NSNotification&) override
    {
        log.push_back("did-finish");
        if (stopOnLaunch)
            NSApp->terminate(nullptr);
    }
    void applicationDidBecomeActive(NSNotification&) override { log.push_back("active"); }
    NSApplicationTerminateReply applicationShouldTerminate(NSApplication&) override
    {
        log.push_back("should-terminate");
        return reply;
    }
};

// Puts clicks and typed characters into one list, so a test sees their order as well as their
// arrival. It has to accept first responder status, or the window would not send it keys.
class KeyView : public NSView {
public:
    std::vector<std::string> keys;
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(NSEvent& e) override { keys.push_back(e.characters()); }
    void mouseDown(NSEvent&) override { keys.push_back("click"); }
};

// An application-defined event with no window and no data. It asks for nothing itself and serves
// only to make the loop take an event.
NSRef<NSEvent> Wake() { return NSEvent::otherEvent(NSEventTypeApplicationDefined, {}, 0, 0, 0, 0, 0, 0); }

TEST(NSApplicationTest, RunLaunchesThroughTheDelegateAndStopsAtTheNextEvent)
{
    HeadlessApp app;
    auto delegate = NSMake<Recorder>();
    NSApplication& nsapp = NSApplication::sharedApplication();
    nsapp.setDelegate(delegate.get());
    // stop: from a timer takes effect only when an event comes through.
    app.at(1, [&] { nsapp.stop(nullptr); });
    app.at(2, [&] { nsapp.postEvent(Wake(), false); });
    nsapp.run();
    EXPECT_EQ(delegate->log, (std::vector<std::string> { "will-finish", "did-finish", "active" }));
    // The stop was asked for at 1, but the run lasts until the event at 2.
    EXPECT_DOUBLE_EQ(app.now(), 2);
    // This shows that the stop ended the run and not the clock running out.
    EXPECT_FALSE(app.horizonReached());
}

TEST(NSApplicationTest, TerminateAsksTheDelegate)
{
    HeadlessApp app;
    auto delegate = NSMake<Recorder>();
    NSApplication& nsapp = NSApplication::sharedApplication();
    nsapp.setDelegate(delegate.get());
    // The refusal at 1 leaves the loop running, which is why the second request at 2 is reached at
    // all. Both requests ask the delegate, hence two log entries.
    delegate->reply = NSTerminateCancel;
    app.at(1, [&] { nsapp.terminate(nullptr); });
    app.at(2, [&] { delegate->reply = NSTerminateNow; nsapp.terminate(nullptr); });
    nsapp.run();
    EXPECT_DOUBLE_EQ(app.now(), 2);
    EXPECT_TRUE(nsapp.isTerminating());
    EXPECT_EQ(std::count(delegate->log.begin(), delegate->log.end(), "should-terminate"), 2);
}

TEST(NSApplicationTest, InjectedKeysReachTheKeyWindowsFirstResponder)
{
    HeadlessApp app;
    NSApplication& nsapp = NSApplication::sharedApplication();
    auto window = NSMake<NSWindow>(CGRectMake(0, 0, 200, 100));
    auto view = NSMake<KeyView>();
    view->setFrame(CGRectMake(10, 10, 50, 50));
    window->contentView()->addSubview(view);
    window->makeKeyAndOrderFront();
    // The point lies inside the view's frame, which spans 10 to 60 both ways. Nothing here calls
    // makeFirstResponder: the click is what gives the view the focus, so it has to come before the
    // keys.
    app.mouseDown(*window, CGPointMake(20, 20));
    app.keyDown("a", 0);
    app.keyDown("b", 11);
    // Injected events wait in the queue; the view has heard them all only once the queue is
    // drained.
    app.runUntil([&] { return nsapp.queuedEventCount() == 0; }, 1);
    EXPECT_EQ(view->keys, (std::vector<std::string> { "click", "a", "b" }));
    EXPECT_EQ(window->firstResponder(), view.get());
}

TEST(NSApplicationTest, ModalSessionRunsModalTimersAndEndsByStopOrAbort)
{
    HeadlessApp app;
    NSApplication& nsapp = NSApplication::sharedApplication();
    auto panel = NSMake<NSWindow>(CGRectMake(0, 0, 100, 100));
    int modalTicks = 0, defaultTicks = 0;
    auto modalTimer = NSTimer::timerWithTimeInterval(0.1, true, [&](NSTimer&) { ++modalTicks; });
    NSRunLoop::currentRunLoop().addTimer(modalTimer, NSModalPanelRunLoopMode);
    // This timer is the control: it has the same interval but is in the default mode only, so it
    // must stay silent while the session runs in the modal panel mode.
    NSRunLoop::currentRunLoop().addTimer(
        NSTimer::timerWithTimeInterval(0.1, true, [&](NSTimer&) { ++defaultTicks; }), NSDefaultRunLoopMode);

    // stopModal from a timer waits for the next event.
    app.at(1.05, [&] { nsapp.stopModalWithCode(7); });
    app.at(1.55, [&] { nsapp.postEvent(Wake(), false); });
    EXPECT_EQ(nsapp.runModalForWindow(panel.get()), 7);
    EXPECT_DOUBLE_EQ(app.now(), 1.55);
    // Ticks fall at 0.1, 0.2 and so on up to 1.5, which makes 15 before the end at 1.55. Had the
    // stop at 1.05 ended the session by itself, there would be 10. The odd .05 keeps both moments
    // clear of a tick.
    EXPECT_EQ(modalTicks, 15);
    EXPECT_EQ(defaultTicks, 0);

    // abortModal from a timer ends the session at once.
    app.at(0.3, [&] { nsapp.abortModal(); });
    EXPECT_EQ(nsapp.runModalForWindow(panel.get()), NSModalResponseAbort);
    EXPECT_DOUBLE_EQ(app.now(), 1.85);
    EXPECT_EQ(nsapp.modalWindow(), nullptr);
}

TEST(NSApplicationTest, ModalSessionDropsInputForOtherWindows)
{
    HeadlessApp app;
    NSApplication& nsapp = NSApplication::sharedApplication();
    auto main = NSMake<NSWindow>(CGRectMake(0, 0, 100, 100));
    auto mainView = NSMake<KeyView>();
    mainView->setFrame(CGRectMake(0, 0, 100, 100));
    main->contentView()->addSubview(mainView);
    main->makeKeyAndOrderFront();
    auto panel = NSMake<NSWindow>(CGRectMake(0, 0, 100, 100));
    auto panelView = NSMake<KeyView>();
    panelView->setFrame(CGRectMake(0, 0, 100, 100));
    panel->contentView()->addSubview(panelView);
    panel->makeFirstResponder(panelView.get());

    // The input is injected from inside the session, since it is the session that filters it. The
    // click on main comes first and must vanish without holding up the two events behind it.
    app.at(0.1, [&] {
        app.mouseDown(*main, CGPointMake(5, 5));
        app.mouseDown(*panel, CGPointMake(5, 5));
        app.keyDown("k");
    });
    // The answer ends the session after 0.5, leaving time for the input injected at 0.1 to be
    // handled.
    app.answerModal({ NSModalResponseOK, 0.5, nullptr });
    EXPECT_EQ(nsapp.runModalForWindow(panel.get()), NSModalResponseOK);
    EXPECT_TRUE(mainView->keys.empty());
    // The key carries no window of its own here, and it lands in the panel although main was made
    // key before the session.
    EXPECT_EQ(panelView->keys, (std::vector<std::string> { "click", "k" }));
    EXPECT_EQ(nsapp.keyWindow(), main.get());
}

// A modal window's text takes the editing keys (the main menu does not
// run while it is up): Command-A selects all of it, so typing replaces it,
// and Command-C copies the selection.
TEST(NSApplicationTest, EditingKeysReachTheTextOfAModalWindow)
{
    HeadlessApp app;
    NSApplication& nsapp = NSApplication::sharedApplication();
    auto panel = NSMake<NSWindow>(CGRectMake(0, 0, 200, 100));
    auto field = NSMake<NSTextField>();
    field->setFrame(CGRectMake(10, 10, 150, 22));
    field->setStringValue("0221 3456");
    panel->contentView()->addSubview(field);
    panel->makeFirstResponder(field.get());
    // Declaring no types empties the shared pasteboard, so text found there later can only come
    // from this test's Command-C.
    NSPasteboard::pasteboardWithName(NSGeneralPboard).declareTypes({});
    app.at(0.1, [&] {
        app.keyDown("a", 0, NSEventModifierFlagCommand);
        app.keyDown("c", 8, NSEventModifierFlagCommand);
        // The order matters: the copy has to happen while the old text is still selected, because
        // this key then replaces all of it.
        app.keyDown("7");
    });
    app.answerModal({ NSModalResponseOK, 0.5, nullptr });
    EXPECT_EQ(nsapp.runModalForWindow(panel.get()), NSModalResponseOK);
    EXPECT_EQ(field->stringValue(), "7");
    // A null result means no text was copied; it is compared as an empty string, so the test fails
    // instead of reading through a null pointer.
    const std::string* copied = NSPasteboard::pasteboardWithName(NSGeneralPboard).dataForType(NSStringPboardType);
    EXPECT_EQ(copied ? *copied : std::string(), "0221 3456");
}

TEST(NSApplicationTest, ScriptedAnswerRunsItsActionWithTheModalWindow)
{
    HeadlessApp app;
    NSApplication& nsapp = NSApplication::sharedApplication();
    auto panel = NSMake<NSWindow>();
    NSWindow* seen = nullptr;
    // The action receives the window whose session is being answered. The 2 is the delay, which
    // the clock shows afterwards, and the answer is gone from the queue once used.
    app.answerModal({ NSAlertSecondButtonReturn, 2, [&](NSWindow* w) { seen = w; } });
    EXPECT_EQ(nsapp.runModalForWindow(panel.get()), NSAlertSecondButtonReturn);
    EXPECT_EQ(seen, panel.get());
    EXPECT_DOUBLE_EQ(app.now(), 2);
    EXPECT_EQ(NSModalAnswers::count(), 0u);
}

TEST(NSApplicationTest, HorizonEndsAModalSessionThatNothingEnds)
{
    // With no answer and no stop scripted, the horizon of 10 is the only thing that lets the modal
    // call return. It reports an abort, so a forgotten answer shows up as a wrong code and not as
    // a hang.
    HeadlessApp app(10);
    auto panel = NSMake<NSWindow>();
    EXPECT_EQ(NSApplication::sharedApplication().runModalForWindow(panel.get()), NSModalResponseAbort);
    EXPECT_TRUE(app.horizonReached());
}

// Notes who sent "act:". It keeps plain pointers, so a sender must live for as long as the list is
// read through.
class ActionTarget : public NSResponder {
    NS_DECLARE_CLASS(ActionTarget)
public:
    void act(NSObject* sender) { senders.push_back(sender); }
    std::vector<NSObject*> senders;
};
// Actions are looked up by selector name, so the method has to be registered with the class;
// declaring it in C++ is not enough for sendAction to find it.
void ActionTargetActions(NSClass& cls) { cls.addMethod<ActionTarget>("act:", &ActionTarget::act); }
NS_DEFINE_CLASS(ActionTarget, NSResponder, ActionTargetActions)

TEST(NSApplicationTest, NilTargetedActionsGoAlongTheChainToTheDelegate)
{
    HeadlessApp app;
    NSApplication& nsapp = NSApplication::sharedApplication();
    auto delegate = NSMake<ActionTarget>();
    nsapp.setDelegate(delegate.get());
    auto sender = NSMake<NSObject>();
    EXPECT_TRUE(nsapp.sendAction("act:", nullptr, sender.get()));
    EXPECT_FALSE(nsapp.sendAction("nobody:", nullptr, sender.get()));

    // A window's view chain comes before the delegate.
    auto window = NSMake<NSWindow>();
    auto inChain = NSMake<ActionTarget>();
    // The window does not handle "act:" itself, so the search moves on to its next responder and
    // ends there. The delegate's count therefore stays at the 1 from the earlier call.
    window->setNextResponder(inChain.get());
    window->makeKeyAndOrderFront();
    EXPECT_TRUE(nsapp.sendAction("act:", nullptr, sender.get()));
    EXPECT_EQ(delegate->senders.size(), 1u);
    EXPECT_EQ(inChain->senders.size(), 1u);
}


// Refuses the one item whose tag equals refused. The items below are tagged from 1, so the initial
// 0 refuses none of them.
class ValidatingTarget : public ActionTarget, public NSMenuItemValidation {
public:
    bool validateMenuItem(NSMenuItem& item) const override { return item.tag() != refused; }
    NSInteger refused = 0;
};

// Command keys go to the main menu's items before the key window; the
// item's target decides at that moment whether the item is usable.
TEST(NSApplicationTest, CommandKeysPerformTheMenuItemsWhoseKeyEquivalentTheyAre)
{
    HeadlessApp app;
    NSApplication& nsapp = NSApplication::sharedApplication();
    auto target = NSMake<ValidatingTarget>();
    auto edit = NSMake<NSMenu>("Edit");
    // Each item names its target outright, so no responder chain search is involved and that
    // target is the one asked to validate.
    auto add = [&](NSInteger tag, const char* key) {
        auto item = NSMake<NSMenuItem>("item", SEL("act:"), key);
        item->setTag(tag);
        item->setTarget(target.get());
        edit->addItem(item);
    };
    add(1, "z");
    add(2, "Z");
    add(3, "c");
    auto bar = NSMake<NSMenu>("Main");
    // The holder has no action or key of its own. It only carries the submenu, so the key search
    // must go down a level from the bar to find the items.
    auto holder = NSMake<NSMenuItem>("Edit", SEL(), "");
    holder->setSubmenu(edit);
    bar->addItem(holder);
    nsapp.setMainMenu(bar);
    auto window = NSMake<NSWindow>(CGRectMake(0, 0, 200, 100));
    auto view = NSMake<KeyView>();
    window->contentView()->addSubview(view);
    window->makeKeyAndOrderFront();
    window->makeFirstResponder(view.get());
    // Set after the menu is complete, so the refusal can only work if validation happens when the
    // key arrives.
    target->refused = 3;

    struct Case {
        const char* characters;
        NSUInteger flags;
        NSInteger performed; // 0: the key window gets the key
    };
    // An upper-case equivalent stands for the key with Shift, so Command-Shift reaches item 2
    // whether the event says "z" or "Z". An extra Option or a missing Command matches no item. "c"
    // matches item 3, but the target refuses it, so the key goes on to the view like any unmatched
    // one.
    const Case cases[] = {
        { "z", NSEventModifierFlagCommand, 1 },
        { "Z", NSEventModifierFlagCommand | NSEventModifierFlagShift, 2 },
        { "z", NSEventModifierFlagCommand | NSEventModifierFlagShift, 2 },
        { "z", NSEventModifierFlagCommand | NSEventModifierFlagOption, 0 },
        { "z", 0, 0 },
        { "c", NSEventModifierFlagCommand, 0 },
    };
    for (const Case& c : cases) {
        target->senders.clear();
        view->keys.clear();
        auto event = NSEvent::keyEvent(NSEventTypeKeyDown, {}, c.flags, 0, window->windowNumber(), c.characters,
            c.characters, false, 0);
        // Sending directly skips the queue, so the outcome can be checked as soon as the call
        // returns.
        nsapp.sendEvent(*event);
        SCOPED_TRACE(std::string(c.characters) + " " + std::to_string(c.flags));
        if (c.performed) {
            ASSERT_EQ(target->senders.size(), 1u);
            // The sender of a menu action is the item itself, and its tag tells "z" from "Z".
            EXPECT_EQ(static_cast<NSMenuItem*>(target->senders[0])->tag(), c.performed);
            EXPECT_TRUE(view->keys.empty());
        } else {
            EXPECT_TRUE(target->senders.empty());
            EXPECT_EQ(view->keys.size(), 1u);
        }
    }
}

// The window's own edit commands, standing for a document's record copy.
class EditTarget : public NSResponder {
    NS_DECLARE_CLASS(EditTarget)
public:
    void copy(NSObject*) { log.push_back("copy"); }
    void paste(NSObject*) { log.push_back("paste"); }
    void cut(NSObject*) { log.push_back("cut"); }
    std::vector<std::string> log;
};
void EditTargetActions(NSClass& cls)
{
    cls.addMethod<EditTarget>("copy:", &EditTarget::copy);
    cls.addMethod<EditTarget>("paste:", &EditTarget::paste);
    cls.addMethod<EditTarget>("cut:", &EditTarget::cut);
}
NS_DEFINE_CLASS(EditTarget, NSResponder, EditTargetActions)

// A field being typed into takes Copy, Cut and Paste for its own text; a
// password field lets nothing out, so those keys pass on to the window.
TEST(NSApplicationTest, EditKeysInATextFieldActOnItsTextNotOnTheWindow)
{
    HeadlessApp app;
    NSApplication& nsapp = NSApplication::sharedApplication();
    auto edit = NSMake<NSMenu>("Edit");
    // These items get no target, so each action looks for its taker from the first responder
    // outwards: the field first, then the window's next responder.
    for (const auto& [action, key] : { std::pair { "copy:", "c" }, { "cut:", "x" }, { "paste:", "v" } })
        edit->addItem(NSMake<NSMenuItem>("item", SEL(action), key));
    auto bar = NSMake<NSMenu>("Main");
    auto holder = NSMake<NSMenuItem>("Edit", SEL(), "");
    holder->setSubmenu(edit);
    bar->addItem(holder);
    nsapp.setMainMenu(bar);
    NSPasteboard& board = NSPasteboard::pasteboardWithName(NSGeneralPboard);
    const auto press = [&](NSWindow& window, const char* key) {
        auto event = NSEvent::keyEvent(NSEventTypeKeyDown, {}, NSEventModifierFlagCommand, 0, window.windowNumber(),
            key, key, false, 0);
        nsapp.sendEvent(*event);
    };
    // The marker tells a pasteboard without text from one that holds an empty string.
    const auto boardText = [&] {
        const std::string* text = board.dataForType(NSStringPboardType);
        return text ? *text : std::string("(none)");
    };

    for (bool secure : { false, true }) {
        SCOPED_TRACE(secure ? "password field" : "text field");
        auto window = NSMake<NSWindow>(CGRectMake(0, 0, 300, 100));
        auto doc = NSMake<EditTarget>();
        window->setNextResponder(doc.get());
        NSRef<NSTextField> field = secure ? NSRef<NSTextField>(NSMake<NSSecureTextField>()) : NSMake<NSTextField>();
        field->setFrame(CGRectMake(0, 0, 100, 20));
        window->contentView()->addSubview(field);
        window->makeKeyAndOrderFront();
        field->setStringValue("1234");
        ASSERT_TRUE(window->makeFirstResponder(field.get()));
        // The known text makes any write visible. EditTarget only logs, so a change on the
        // pasteboard must come from the field.
        board.declareTypes({ NSStringPboardType });
        board.setDataForType("before", NSStringPboardType);

        // The range is a start and a length: { 1, 2 } in "1234" covers "23". Copy puts that on the
        // pasteboard and Cut removes it, leaving "14".
        field->setSelectedRange({ 1, 2 });
        press(*window, "c");
        press(*window, "x");
        // The password field declines both commands, so they reach doc, while the pasteboard and
        // the field's text stay as they were.
        if (secure) {
            EXPECT_EQ(doc->log, (std::vector<std::string> { "copy", "cut" }));
            EXPECT_EQ(boardText(), "before");
            EXPECT_EQ(field->stringValue(), "1234");
            continue;
        }
        EXPECT_TRUE(doc->log.empty());
        EXPECT_EQ(boardText(), "23");
        EXPECT_EQ(field->stringValue(), "14");
        // A length of 0 is just an insertion point after the "1". Pasting "23" there turns "14"
        // back into "1234".
        field->setSelectedRange({ 1, 0 });
        press(*window, "v");
        EXPECT_EQ(field->stringValue(), "1234");
        EXPECT_TRUE(doc->log.empty());
        // Nothing selected: Copy is not the field's to take, and no "c" is typed.
        press(*window, "c");
        EXPECT_EQ(boardText(), "23");
        EXPECT_EQ(field->stringValue(), "1234");
    }
}

}

// Work another thread hands over runs on the main thread, in its order,
// when the run loop takes the events posted for it; a plain
// application-defined event runs none.
TEST(NSApplicationTest, WorkFromAnotherThreadRunsOnTheMainThreadInOrder)
{
    HeadlessApp app;
    NSApplication& nsapp = NSApplication::sharedApplication();
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> ran;
    bool elsewhere = false;
    app.at(1, [&] {
        std::thread poster([&] {
            // The block copies i, because it runs after the loop has moved on and the thread has
            // ended. The other captures are references to locals of the test, which stay alive
            // until run() returns.
            for (int i = 1; i <= 3; ++i)
                nsapp.performOnMainThread([&, i] {
                    ran.push_back(i);
                    elsewhere = elsewhere || std::this_thread::get_id() != main;
                });
        });
        // Joining makes sure that all three pieces are handed over before the check below. The
        // main thread is still inside this callback, so it cannot have taken their events yet.
        poster.join();
        // Posted at the front of the queue, this event comes ahead of those that announce the
        // work.
        nsapp.postEvent(Wake(), true);
        EXPECT_TRUE(ran.empty()) << "not before the events are taken";
    });
    app.at(2, [&] { nsapp.stop(nullptr); });
    // The stop at 2 needs this event to end the run, well after the work handed over at 1.
    app.at(3, [&] { nsapp.postEvent(Wake(), false); });
    nsapp.run();
    EXPECT_EQ(ran, (std::vector<int> { 1, 2, 3 }));
    EXPECT_FALSE(elsewhere);
}
