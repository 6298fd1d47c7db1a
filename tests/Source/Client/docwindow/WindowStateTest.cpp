// Document windows over the primary file: card windows shown as sheets,
// activation, showing and hiding, the pointer, mouse-downs and the page.
#include "DocWindowFixture.h"
#include "HeadlessApp.h"

#include "dialogs/CTNDialog.h"
#include "docwindow/CardWindowCloseButtonView.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "docwindow/ITNKeyboardOwner.h"
#include "docwindow/NotificationConsolidator.h"
#include "docwindow/TNDocWindowCocoa.h"
#include "docwindow/TNDocWindowControllerCocoa.h"
#include "docwindow/TNDocWindowTopLevelView.h"
#include "AppKit/NSApplication.h"
#include "AppKit/NSBeep.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSNotificationCenter.h"
#include "Trellis/TNScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using WM = Vireo::TNWindowModel;

// A keyboard owner that reports itself as a field and counts how often it is told to leave data
// entry. Tests create it on the stack, so the window must let go of it before teardown goes on.
class ExitCounter : public ITNKeyboardOwner {
public:
    Owner GetOwner() const override { return kField; }
    void ExitNonDataEntry() override { ++exits; }
    int exits = 0;
};

// Opens one document window, m_w, for each test and gives short ways to its native window and
// Cocoa object. The cards and further windows that tests add belong to the same file.
class WindowStateTest : public tn::test::DocWindowTest {
protected:
    void SetUp() override
    {
        tn::test::DocWindowTest::SetUp();
        m_w = Open();
        ASSERT_NE(m_w, nullptr);
        NSResetBeeps();
    }
    void TearDown() override
    {
        // A test's own keyboard owner is already destroyed at this point, so the window's pointer
        // is cleared before the base class starts to work with the window.
        if (m_w)
            m_w->SetKeyboardOwner(nullptr);
        tn::test::DocWindowTest::TearDown();
    }
    static NSWindow* NativeOf(TNDocWindow* w) { return w->GetWindowController()->GetNativeWindowPtr(); }
    static TNDocWindowCocoa* CocoaOf(TNDocWindow* w) { return w->GetWindowController()->GetTNDocWindowCocoa(); }
    // Relies on the window list running front to back and on at least one window being open.
    static NSWindow* Front() { return NSWindow::allWindows().front(); }
    // A second window of the file, shown as a card over the first.
    TNDocWindow* OpenCard()
    {
        TNDocWindow* card = Open();
        if (!card)
            return nullptr;
        // The parent has to be known before the platform style is set up, since that call is what
        // attaches the card as a sheet.
        card->SetCardParent(m_w);
        card->SetupWindowPlatformStyle();
        return card;
    }

    tn::test::HeadlessApp m_app;
    TNDocWindow* m_w = nullptr;
};

}

TEST_F(WindowStateTest, ACardIsASheetBelowTheBarsThatHoldsItsParentUntilItCloses)
{
    NSWindow* parent = NativeOf(m_w);
    TNDocWindow* card = OpenCard();
    ASSERT_NE(card, nullptr);
    NSWindow* sheet = NativeOf(card);
    ASSERT_EQ(parent->attachedSheet(), sheet);
    EXPECT_EQ(sheet->sheetParent(), parent);
    EXPECT_FALSE(CocoaOf(m_w)->isModal()) << "a card's sheet does not make the application modal";
    EXPECT_EQ(DocWinControllerMac::GetAppModalCocoaController(), nullptr);
    EXPECT_TRUE(card->GetWindowController()->HasCardCloseButton());
    // Setting up the style a second time must find the sheet already attached and leave it at one.
    card->SetupWindowPlatformStyle();
    EXPECT_EQ(parent->attachedSheetCount(), 1u) << "a card is attached once";

    // It hangs from the bottom of the status area, centred.
    const CGRect p = parent->frame();
    const CGRect s = sheet->frame();
    const double statusHeight = m_w->GetWindowController()->GetStatusViewHeight();
    // With a height of 0 the next check would also accept a sheet hung from the very top of the
    // content.
    ASSERT_GT(statusHeight, 0);
    // Screen y runs up, so origin plus height is the sheet's top edge. It is compared with the top
    // of the parent's content less the status area.
    EXPECT_DOUBLE_EQ(s.origin.y + s.size.height, p.origin.y + parent->contentView()->frame().size.height - statusHeight);
    EXPECT_DOUBLE_EQ(s.origin.x, p.origin.x + (p.size.width - s.size.width) / 2);

    // The parent takes no clicks or keys while the sheet is up.
    const int beeps = NSBeepCount();
    // The one event is sent twice, while the sheet is up and after it has closed, so that only the
    // sheet can make the difference. A refused click shows as one beep.
    auto click = NSEvent::mouseEvent(NSEventTypeLeftMouseDown, { 20, 20 }, 0, m_app.now(), parent->windowNumber(), 1);
    parent->sendEvent(*click);
    EXPECT_EQ(NSBeepCount(), beeps + 1);

    // False stands for no error here. The card and its sheet are not touched again after this
    // call.
    ASSERT_FALSE(card->CloseWindow());
    EXPECT_EQ(parent->attachedSheet(), nullptr);
    parent->sendEvent(*click);
    EXPECT_EQ(NSBeepCount(), beeps + 1) << "clicks reach the parent again";
}

namespace {

// What a step saw while the parent of a card moved under the running script.
struct CardMoveProbe {
    // The flags read after the move start with the values the test does not want, so a step that
    // was never run cannot pass as a success.
    std::function<void(DSScriptRuntimeBase&)> move;
    bool waited = false;
    bool pausedWhileWaiting = false;
    bool runLoopHeld = false;
    bool waitingAfter = true;
    bool runningAfter = false;
};
// Step handlers receive only the runtime and the step, so the probe of the current run reaches the
// handler through this pointer. It is set just for the length of a call.
CardMoveProbe* gCardMove = nullptr;
constexpr int16_t kCardMoveStep = 999;

// Runs the test's move from inside a running script and notes, straight afterwards, whether the
// runtime still waits and still counts the script as running.
Vireo::Error CardMoveStep(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep&)
{
    gCardMove->move(runtime);
    gCardMove->waitingAfter = runtime.IsWaitingForCardMove();
    gCardMove->runningAfter = runtime.IsScriptRunning();
    return {};
}

}

TEST_F(WindowStateTest, AScriptWaitsWhileACardsParentMovesAndGoesOnOnceTheCardHasMoved)
{
    TNDocWindow* card = OpenCard();
    ASSERT_NE(card, nullptr);
    // The waiting state and the count of run loop passes are read through this base class, so the
    // test cannot go on without the cast.
    auto* runtime = dynamic_cast<DSScriptRuntimeBase*>(m_w->GetScriptRuntime());
    ASSERT_NE(runtime, nullptr);
    NSWindow* parent = NativeOf(m_w);
    NSWindow* sheet = NativeOf(card);
    Vireo::XRect at;
    m_w->GetWindowController()->GetWindowBounds(at);
    // Builds the bounds to announce: dx shifts both side edges, dy the top and bottom, and grow
    // moves the right edge alone. The casts are needed because sums of int16_t are int.
    auto moved = [](Vireo::XRect r, int16_t dx, int16_t dy, int16_t grow) {
        r.left = int16_t(r.left + dx);
        r.right = int16_t(r.right + dx + grow);
        r.top = int16_t(r.top + dy);
        r.bottom = int16_t(r.bottom + dy);
        return r;
    };

    auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
    script->SetName(Vireo::unistring::FromUTF8("Move the parent"));
    script->GetSteps() = { Vireo::TNScriptStep(kCardMoveStep, true) };
    // The script has to be in the catalog before it can be called by its key.
    ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(script));
    DSScriptRuntimeBase::SetStepHandler(kCardMoveStep, CardMoveStep);
    // Performs one script call around a probe. The script is done when the call returns, so the
    // probe can be read at once and the global pointer dropped.
    auto run = [&](CardMoveProbe& probe) {
        gCardMove = &probe;
        EXPECT_FALSE(runtime->CallScript(m_w, script->GetKey(), {}, 0, false, nullptr, nullptr, false));
        gCardMove = nullptr;
    };

    // The wait itself: the run loop is not driven until the card has moved.
    CardMoveProbe direct;
    direct.move = [&](DSScriptRuntimeBase& rt) {
        // This only announces a move of 10 to the right; the parent itself stays where it is. The
        // wait therefore lasts until the sheet is moved by hand below.
        m_w->WillMoveResizeCardWindowParent(at, moved(at, 10, 0, 0));
        direct.waited = rt.IsWaitingForCardMove();
        direct.pausedWhileWaiting = rt.IsScriptPaused();
        // An unchanged count after DoRunLoop shows that the call returned without making a pass.
        const uint64_t passes = rt.GetRunLoopPasses();
        rt.DoRunLoop();
        direct.runLoopHeld = rt.GetRunLoopPasses() == passes;
        // Moving the sheet by the announced 10 points is what ends the wait, before the step
        // returns to the script.
        CGRect f = sheet->frame();
        f.origin.x += 10;
        sheet->setFrame(f);
    };
    run(direct);
    EXPECT_TRUE(direct.waited);
    EXPECT_TRUE(direct.pausedWhileWaiting);
    EXPECT_TRUE(direct.runLoopHeld);
    EXPECT_FALSE(direct.waitingAfter) << "the card's move ends the wait";
    EXPECT_TRUE(direct.runningAfter) << "and the script goes on";

    // Moving the parent's window: the card follows and the script goes on.
    CardMoveProbe byWindow;
    // Taken after the first run, which has already shifted the sheet by 10, so only the second
    // move is measured.
    const CGRect before = sheet->frame();
    byWindow.move = [&](DSScriptRuntimeBase&) {
        // Here the parent really moves, and announcing, moving the card and ending the wait all
        // have to happen within this call. Window bounds count down, so 20 more at the top takes
        // 20 from the sheet's y.
        m_w->GetWindowController()->SetWindowBounds(moved(at, 15, 20, 0), false);
    };
    run(byWindow);
    EXPECT_DOUBLE_EQ(sheet->frame().origin.x, before.origin.x + 15);
    EXPECT_DOUBLE_EQ(sheet->frame().origin.y, before.origin.y - 20) << "screen coordinates run up";
    EXPECT_FALSE(byWindow.waitingAfter);
    EXPECT_TRUE(byWindow.runningAfter);
    EXPECT_EQ(parent->attachedSheet(), sheet);

    // Only a move of the top or left edge waits, and only while a script runs.
    m_w->GetWindowController()->GetWindowBounds(at);
    CardMoveProbe growing;
    growing.move = [&](DSScriptRuntimeBase& rt) {
        m_w->WillMoveResizeCardWindowParent(at, moved(at, 0, 0, 30));
        growing.waited = rt.IsWaitingForCardMove();
    };
    run(growing);
    EXPECT_FALSE(growing.waited);
    // Shows that the step did run, which the false value of waited alone would not tell.
    EXPECT_TRUE(growing.runningAfter);
    // The top and left edges both change, which would start a wait inside a script. Nothing is
    // running now, so no wait may begin that no script could use.
    m_w->WillMoveResizeCardWindowParent(at, moved(at, 10, 10, 0));
    EXPECT_FALSE(runtime->IsWaitingForCardMove()) << "no script runs";
    EXPECT_FALSE(runtime->IsScriptPaused());
    // The handler is registered for the class, not for one runtime, and is taken out so that later
    // tests do not find it.
    DSScriptRuntimeBase::SetStepHandler(kCardMoveStep, nullptr);
}

TEST_F(WindowStateTest, TwoSheetsKeepTheWindowModalUntilBothEndAndMinimisingEndsThem)
{
    NSWindow* parent = NativeOf(m_w);
    // Plain windows rather than cards, so these sheets do make the window modal.
    auto first = NSMake<NSWindow>(CGRectMake(0, 0, 200, 100));
    auto second = NSMake<NSWindow>(CGRectMake(0, 0, 200, 100));
    // Collects the answers in the order in which the sheets end.
    std::vector<NSModalResponse> ended;
    parent->beginSheet(first.get(), [&](NSModalResponse r) { ended.push_back(r); });
    parent->beginSheet(second.get(), [&](NSModalResponse r) { ended.push_back(r); });
    EXPECT_TRUE(CocoaOf(m_w)->isModal());
    // The first sheet ends while the second is still attached, so the modal state may not simply
    // be dropped with any sheet that goes.
    parent->endSheet(first.get(), NSModalResponseOK);
    EXPECT_TRUE(CocoaOf(m_w)->isModal()) << "modal until the last sheet is gone";
    EXPECT_EQ(parent->attachedSheet(), second.get());

    CocoaOf(m_w)->miniaturize();
    EXPECT_TRUE(parent->isMiniaturized());
    EXPECT_TRUE(m_w->HasStateFlag(WM::kStateMinimized));
    EXPECT_EQ(parent->attachedSheet(), nullptr) << "minimising takes the sheet down";
    EXPECT_FALSE(CocoaOf(m_w)->isModal());
    // The first sheet gives the answer it was ended with; the second was ended by minimising and
    // reports an abort.
    EXPECT_EQ(ended, (std::vector<NSModalResponse> { NSModalResponseOK, NSModalResponseAbort }));
    EXPECT_FALSE(second->isVisible());
}

TEST_F(WindowStateTest, TheCardCloseButtonActsOnlyInsideItsCircle)
{
    auto button = NSMake<CardWindowCloseButtonView>(CGRectMake(8, 8, 17, 17));
    struct Case {
        CGPoint at;
        bool hits;
    };
    // Points are in the button's own coordinates, so the centre is 8.5, 8.5 wherever the button
    // sits. A distance of 7.5 (x 16) hits, while 7.9 (y 16.4) and 8 (x 16.5) miss. The corner
    // point 1, 1 is inside the square but about 10.6 away.
    const Case cases[] = { { { 8.5, 8.5 }, true }, { { 1, 1 }, false }, { { 16, 8.5 }, true }, { { 16.5, 8.5 }, false }, { { 1.5, 8.5 }, true },
        { { 8.5, 16.4 }, false }, { { -1, 8 }, false }, { { 20, 8 }, false } };
    for (const Case& c : cases)
        EXPECT_EQ(button->IsInsideCircle(c.at), c.hits) << c.at.x << "," << c.at.y;
}

TEST_F(WindowStateTest, ActivationGoesToTheSessionsLastModalWindow)
{
    TNDocWindow* modal = Open();
    ASSERT_NE(modal, nullptr);
    modal->SetFlag(WM::kFlagModal, true);
    m_w->SelectWindow(true);
    ASSERT_EQ(Front(), NativeOf(m_w));
    // Read after the set-up, since selecting windows may itself have activated this one.
    const int activations = m_w->GetActivationCount();

    // The request is passed on: the modal window comes to the front and the window that was asked
    // is not counted as activated.
    m_w->Activate(true);
    EXPECT_EQ(m_w->GetActivationCount(), activations) << "nothing else is done";
    EXPECT_EQ(Front(), NativeOf(modal));
    EXPECT_FALSE(m_w->GetWindowController()->OKToBecomeKeyWindow());
    EXPECT_TRUE(modal->GetWindowController()->OKToBecomeKeyWindow());

    m_w->SelectWindow(true);
    // Only the model's flag is set; the native window is left alone. The modal window then stays
    // behind, yet it still keeps the other from being activated.
    modal->SetStateFlag(WM::kStateMinimized, true);
    m_w->Activate(true);
    EXPECT_EQ(Front(), NativeOf(m_w)) << "a minimised modal window is not brought back";
    EXPECT_EQ(m_w->GetActivationCount(), activations);

    // With the modal flag gone the same call goes through and is counted.
    modal->SetFlag(WM::kFlagModal, false);
    m_w->Activate(true);
    EXPECT_EQ(m_w->GetActivationCount(), activations + 1);
}

TEST_F(WindowStateTest, DeactivatingLeavesDataEntryUnlessADialogIsOpen)
{
    ExitCounter owner;
    m_w->SetKeyboardOwner(&owner);
    // The static count alone stands for an open dialog. It is put back at once, because it is
    // shared with every other test in the process.
    ++CTNDialog::m_nDlogCount;
    m_w->Activate(false);
    --CTNDialog::m_nDlogCount;
    EXPECT_EQ(owner.exits, 0) << "the field stays active under the dialog";
    m_w->Activate(false);
    EXPECT_EQ(owner.exits, 1);
    // The switch of mode comes after the counted exit, so the total must stay at 1 from here on.
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
    m_w->Activate(false);
    EXPECT_EQ(owner.exits, 1) << "layout mode has no data entry to leave";
}

TEST_F(WindowStateTest, HidingTheFrontWindowBringsTheNextVisibleOneForward)
{
    TNDocWindow* second = Open();
    ASSERT_NE(second, nullptr);
    second->SelectWindow(true);
    second->UpdateWindow();
    ASSERT_EQ(Front(), NativeOf(second));
    second->HideWindow();
    // Both the window's own answer and the model's are checked, since the two could part when a
    // window is hidden.
    EXPECT_FALSE(second->IsVisible());
    EXPECT_FALSE(second->Vireo::TNWindowModel::IsVisible());
    EXPECT_EQ(Front(), NativeOf(m_w));

    // Shown again, the window's pending full update is done with.
    m_w->GetConsolidator().OnAllChange();
    // Both windows now have a full update pending. The first was visible all along and serves as
    // the comparison: showing the second must clear only the second's.
    second->GetConsolidator().OnAllChange();
    second->ShowWindow();
    EXPECT_TRUE(second->IsVisible());
    EXPECT_EQ(Front(), NativeOf(second));
    EXPECT_FALSE(second->GetConsolidator().IsFullUpdatePending());
    EXPECT_TRUE(m_w->GetConsolidator().IsFullUpdatePending()) << "only a window that was hidden";
}

TEST_F(WindowStateTest, TheWindowStateIsPushedToTheModelForTheNextWindow)
{
    const Vireo::XRect rect { 120, 140, 520, 740 };
    Vireo::XRect global = rect;
    // The window is moved in global coordinates but its state is stored in desktop ones, so the
    // stored frame is compared with rect and not with the converted copy.
    TNDocWindow::DesktopToGlobalWindowRect(global);
    m_w->MoveResizeWindow(global);
    EXPECT_FALSE(m_w->IsResizing());
    m_w->SetStateFlag(0x200000, true);
    // Writes the frame to the model and clears the flag set just above.
    m_w->PushWindowStateToUserModel();
    EXPECT_FALSE(m_w->HasStateFlag(0x200000)) << "the zoomed flag is cleared";
    const Vireo::XRect stored = m_w->GetFrame();
    EXPECT_EQ(stored.top, rect.top);
    EXPECT_EQ(stored.left, rect.left);
    EXPECT_EQ(stored.bottom, rect.bottom);
    EXPECT_EQ(stored.right, rect.right);
}

TEST_F(WindowStateTest, ThePointerBelongsToTheWindowUnlessADocumentWindowIsInFront)
{
    NSWindow* own = NativeOf(m_w);
    // On screen this window covers x 100 to 500 and the other 300 to 700, at the same height. The
    // later orderFront puts the other on top of the shared strip from 300 to 500.
    own->setFrame(CGRectMake(100, 100, 400, 300));
    own->orderFront();
    TNDocWindow* other = Open();
    ASSERT_NE(other, nullptr);
    NSWindow* front = NativeOf(other);
    front->setFrame(CGRectMake(300, 100, 400, 300));
    front->orderFront();

    struct Case {
        CGPoint inWindow;
        bool belongs;
    };
    // Points in the back window's coordinates.
    const Case cases[] = { { { 50, 50 }, true }, { { 250, 50 }, false }, { { 450, 50 }, false }, { { -20, 50 }, false } };
    DocWinControllerMac* controller = m_w->GetWindowController();
    for (const Case& c : cases) {
        // The controller's question takes no point and goes by the current pointer, so a mouse
        // event has to put the pointer in place first. The location is checked before the answer
        // is.
        NSApplication::sharedApplication().sendEvent(*NSEvent::mouseEvent(NSEventTypeMouseMoved, c.inWindow, 0, m_app.now(), own->windowNumber(), 0));
        const CGPoint at = NSEvent::mouseLocation();
        EXPECT_DOUBLE_EQ(at.x, 100 + c.inWindow.x);
        EXPECT_EQ(controller->EventBelongsToDocWindow(), c.belongs) << c.inWindow.x;
    }
}

TEST_F(WindowStateTest, AClickInABackgroundWindowBringsItForwardUnlessAScriptIsActive)
{
    TNDocWindow* other = Open();
    ASSERT_NE(other, nullptr);
    other->SelectWindow(true);
    ASSERT_EQ(Front(), NativeOf(other));
    EXPECT_TRUE(m_w->AllowMouseDown());
    // False tells the caller to go on handling the click, although the window has come forward.
    EXPECT_FALSE(m_w->MouseDownHandler(false)) << "never consumed";
    EXPECT_EQ(Front(), NativeOf(m_w));

    other->SelectWindow(true);
    // The argument says that the click was already dealt with, so the order of the windows stays
    // as it is.
    EXPECT_FALSE(m_w->MouseDownHandler(true));
    EXPECT_EQ(Front(), NativeOf(other)) << "handled elsewhere";

    // A closing window must not come forward. It beeps instead, and the flag is taken back at the
    // end so that teardown meets an ordinary window.
    m_w->SetStateFlag(WM::kStateClosing, true);
    const int beeps = NSBeepCount();
    m_w->MouseDown();
    EXPECT_EQ(NSBeepCount(), beeps + 1) << "not a valid active window";
    EXPECT_EQ(Front(), NativeOf(other));
    m_w->SetStateFlag(WM::kStateClosing, false);
}

TEST_F(WindowStateTest, PaperMarginsAndThePageComeFromThePageFormat)
{
    struct Case {
        int orientation;
        Vireo::CoordRect margins;
    };
    // The margins are held as left, top, right, bottom in the four places of a rectangle. In
    // orientations 2 and 3 each pair changes places, so 18, 24, 30, 36 becomes 24, 18, 36, 30.
    const Case cases[] = { { 1, { 18, 24, 30, 36 } }, { 2, { 24, 18, 36, 30 } }, { 3, { 24, 18, 36, 30 } } };
    for (const Case& c : cases) {
        TNDocWindow::SetPageGeometryProvider([&](const TNDocWindow&) {
            TNDocWindow::PageGeometry f;
            // The paper starts 18 left of and 24 above the printable area, which gives the first
            // two margins. What is left of 612 and 792 after the printable size gives the others,
            // 30 and 36.
            f.adjustedPaper = { -18, -24, 612, 792 };
            f.printableWidth = 612 - 18 - 30;
            f.printableHeight = 792 - 24 - 36;
            f.orientation = c.orientation;
            return f;
        });
        Vireo::CoordRect m;
        m_w->GetPaperMargins(m);
        EXPECT_EQ(m, c.margins) << c.orientation;
        Vireo::CoordRect page;
        m_w->GetPageRect(page);
        // 612 - 48 = 564 and 792 - 60 = 732, the same for every orientation: only the margins are
        // turned.
        EXPECT_EQ(page, (Vireo::CoordRect { 0, 0, 564, 732 }));
    }
    // The provider is static and refers to the loop's variables, so it must be removed before they
    // go out of use. The default page then applies.
    TNDocWindow::SetPageGeometryProvider(nullptr);
    Vireo::CoordRect m;
    m_w->GetDefaultPaperMargins(m);
    EXPECT_EQ(m, (Vireo::CoordRect { 36, 36, 36, 36 })) << "the default page: Letter with half-inch margins";
    m_w->GetPageRect(m);
    // Half an inch is 36 points, so 612 - 72 = 540 and 792 - 72 = 720.
    EXPECT_EQ(m, (Vireo::CoordRect { 0, 0, 540, 720 }));
}

namespace {

// The starting values are the opposite of what a triggered run should report, so a step that was
// never reached makes the test fail.
struct PauseProbe {
    bool autoPaused = false, pressAllowed = true, releaseAllowed = false;
};
PauseProbe* gPause = nullptr;
TNDocWindow* gPausedWindow = nullptr;

// Asks its questions between pausing and resuming, since the answers hold only while the script is
// paused. It resumes before it returns, so the script can finish within the call.
Vireo::Error PausingStep(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep&)
{
    runtime.PauseScript();
    TNDocWindowTopLevelView* top = gPausedWindow->GetWindowController()->GetCocoaController()->getTopLevelCocoaView();
    gPause->autoPaused = gPausedWindow->TriggerAutoPaused();
    gPause->pressAllowed = top->allowMouseEvent(true);
    gPause->releaseAllowed = top->allowMouseEvent(false);
    runtime.ResumeScript();
    return {};
}

TEST_F(WindowStateTest, WhileATriggersScriptPausesThePressesWait)
{
    constexpr int16_t kPausingStep = 998;
    auto* runtime = dynamic_cast<DSScriptRuntimeBase*>(m_w->GetScriptRuntime());
    ASSERT_NE(runtime, nullptr);
    auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
    script->SetName(Vireo::unistring::FromUTF8("Pause in place"));
    script->GetSteps() = { Vireo::TNScriptStep(kPausingStep, true) };
    ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(script));
    DSScriptRuntimeBase::SetStepHandler(kPausingStep, PausingStep);
    gPausedWindow = m_w;
    m_w->GetWindowController()->GetNativeWindowPtr()->makeKeyAndOrderFront(nullptr);
    // The same script runs twice, and only the trigger state passed to the call differs. A null
    // state must leave presses allowed during the pause.
    for (bool fromTrigger : { true, false }) {
        SCOPED_TRACE(fromTrigger);
        PauseProbe probe;
        gPause = &probe;
        Vireo::TriggerState state;
        state.window = m_w;
        EXPECT_FALSE(runtime->CallScript(m_w, script->GetKey(), {}, 0, false, fromTrigger ? &state : nullptr, nullptr, false));
        EXPECT_EQ(probe.autoPaused, fromTrigger);
        EXPECT_EQ(probe.pressAllowed, !fromTrigger) << "a press waits for the trigger's script";
        EXPECT_TRUE(probe.releaseAllowed) << "a release does not wait";
    }
    // Once the script has finished, no automatic pause may be left behind on the window.
    EXPECT_FALSE(m_w->TriggerAutoPaused());
    gPause = nullptr;
    gPausedWindow = nullptr;
    // The handler and the two pointers outlive the test's locals, so all are cleared here.
    DSScriptRuntimeBase::SetStepHandler(kPausingStep, nullptr);
}

}
