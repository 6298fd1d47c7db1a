// Key handling of the document window: the keystroke trigger first, then
// scrolling, the object that owns the keyboard and Continue.
#include "docwindow/TNDocWindow.h"

#include "dialogs/CursorStack.h"
#include "dialogs/TNError.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/CVPreviewDisplay.h"
#include "docwindow/DocViewController.h"
#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutObjectView.h"
#include "Trellis/LayoutPartList.h"
#include "docwindow/ITNKeyboardOwner.h"
#include "docwindow/TNTopLevelViewHost.h"
#include "docwindow/TopLevelViewMac.h"
#include "framework/CMacApp.h"
#include "framework/CMacKeyDownEvent.h"
#include "framework/ShellGlobals.h"
#include "framework/XKeyState.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"
#include "Lattice/EventSystem.h"
#include "Lattice/IEvent.h"
#include "docwindow/KeystrokeTrigger.h"
#include "docwindow/UserCommandEvent.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNSession.h"

#include "AppKit/NSClock.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSWindow.h"
#include "Plinth/CommandIds.h"

#include <cmath>

namespace {

// HandleKeyDown and HandleTextInsertion report this code after the handlers they ask have declined
// a key. Layout mode, preview mode and function keys return before the report.
constexpr int16_t kErrNothingTookTheKey = 3850;

// F1 to F19 type no character: nothing is reported when no one takes them.
bool IsFunctionKey(unsigned type)
{
    // The range is half open and relies on consecutive key codes: kXKeyF1 + 0 to kXKeyF1 + 18
    // pass, and kXKeyF1 + 19 is the first one refused.
    return type >= kXKeyF1 && type < kXKeyF1 + 19;
}

// Event number of a keystroke in a trigger state.
constexpr int16_t kKeystrokeEvent = 4;

// Owner of the keyboard, 0 when nothing owns it.
int OwnerOf(const ITNKeyboardOwner* owner)
{
    // Folding a null owner into kNone lets callers switch on the result without a null test. The
    // reverse does not hold, since an installed owner may itself answer kNone.
    return owner ? int(owner->GetOwner()) : ITNKeyboardOwner::kNone;
}

// Marks for the rest of a key press that the browse layer saw the key.
class BrowseKeyTried {
public:
    // The old value is copied before the body overwrites the flag. A key press handled inside
    // another one therefore gives the outer press its own value back when the inner guard ends.
    BrowseKeyTried(bool& flag, bool tried) : m_flag(flag), m_old(flag) { m_flag = tried; }
    ~BrowseKeyTried() { m_flag = m_old; }
    BrowseKeyTried(const BrowseKeyTried&) = delete;
    BrowseKeyTried& operator=(const BrowseKeyTried&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

// Every way out of the key path tells the selection's properties.
class PropertiesNotice {
public:
    // The notice is sent from the destructor, so it covers early returns too and comes after the
    // return value has been worked out. The window must outlive the guard.
    explicit PropertiesNotice(TNDocWindow& window) : m_window(window) {}
    ~PropertiesNotice() { m_window.GetSelectionPropMgr().PropertiesMayHaveChanged(false); }
    PropertiesNotice(const PropertiesNotice&) = delete;
    PropertiesNotice& operator=(const PropertiesNotice&) = delete;

private:
    TNDocWindow& m_window;
};

}

void TNDocWindow::ReportKeyError(int16_t code)
{
    // The code is stored before the error is handled, so m_lastKeyError already holds it while
    // HandleError runs.
    m_lastKeyError = code;
    TNError::HandleError(Vireo::Error(code));
}

// True means that a script took the key and the caller must stop. False covers both a key without
// a matching trigger and a trigger whose script could not be run, and the caller then handles the
// key itself.
bool TNDocWindow::AskKeystrokeTrigger(const CMacKeyDownEvent& event)
{
    // In layout mode the owner is not consulted at all. Whether a trigger fires there depends on
    // the checks in TriggerKeystrokeScript and on FiresInMode.
    if (GetUserMode() != kLayoutMode) {
        ITNKeyboardOwner* owner = m_keyboardOwner;
        // Web viewers and web containers keep their keystrokes, so no script is asked about them
        // outside layout mode.
        if (owner && (owner->IsWebViewer() || owner->IsWebContainer()))
            return false;
        constexpr uint32_t kEither = ITNKeyboardOwner::kPopupPassesKeys | ITNKeyboardOwner::kPopupEditKeys;
        // An open pop-up with neither flag set keeps the key from the trigger. With flags 0 the
        // method returns false here, while kPopupEditKeys or kPopupPassesKeys alone is enough to
        // go on to the script.
        if (owner && owner->IsPopupWindowOpen() && !(owner->GetStateFlags() & kEither))
            return false;
    }
    return TriggerKeystrokeScript(event);
}

// The active object's trigger wins over the layout's. The layout's is the fallback when there is
// no active object, when the object has no such trigger, and also when its trigger does not fire
// in the current mode. The result points to data the caller does not own, and is null when neither
// applies.
const Vireo::ScriptTrigger* TNDocWindow::GetKeystrokeScriptTrigger()
{
    const Vireo::TNLayout* layout = GetLayout().get();
    if (!layout)
        return nullptr;
    const int16_t mode = GetUserMode();
    // Triggers are read from the layout object, not from the active object, so its key is looked
    // up in the layout's store first. A key that is not found there falls through to the layout's
    // trigger.
    if (const Vireo::ActiveObjectBase* active = GetDataEntryModel().GetActiveObject())
        if (const Vireo::LayoutObject* object = layout->GetObjectStore().GetObject(active->GetObjectKey()))
            if (const Vireo::ScriptTrigger* t = object->GetScriptTrigger(Vireo::ScriptTrigger::kOnObjectKeystroke, false);
                t && t->FiresInMode(mode))
                return t;
    const Vireo::ScriptTrigger* t = layout->GetScriptTrigger(Vireo::ScriptTrigger::kOnLayoutKeystroke, false);
    return t && t->FiresInMode(mode) ? t : nullptr;
}

Vireo::Error TNDocWindow::CallScriptTrigger(uint16_t event, uint32_t, const Vireo::LayoutObject* object)
{
    Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
    // Without a runtime or an object there is nothing to fire, and the empty error tells the
    // caller that nothing failed. The mode test of the keystroke lookup is not made here.
    if (!runtime || !object)
        return {};
    return runtime->FireScriptTrigger(*this, object->GetScriptTrigger(event, false));
}

// Runs the script of a keystroke trigger in place of the key. The cheap refusals come first, then
// the active object finishes its input, then the script is resolved and called, and last the key
// is handed to the runtime. True is returned only when the script call gave no error.
bool TNDocWindow::TriggerKeystrokeScript(const CMacKeyDownEvent& event)
{
    Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
    // A replayed key has had its trigger.
    if (!runtime || !runtime->GetAllowKeystrokeTrigger() || KeystrokeTrigger::IsReplaying())
        return false;
    // Keys typed into a column header, and below keys for an active portal row, fire no keystroke
    // trigger and go straight on to normal handling.
    if (OwnerOf(m_keyboardOwner) == ITNKeyboardOwner::kColumnHeader)
        return false;
    Vireo::ActiveObjectBase* active = GetDataEntryModel().GetActiveObject();
    if (active && active->GetKind() == Vireo::ActiveObjectBase::kPortalRowObject)
        return false;
    const Vireo::ScriptTrigger* trigger = GetKeystrokeScriptTrigger();
    Vireo::unistring text;
    // The order of the test matters: the event is turned into text only once a trigger is known to
    // exist. A key that yields no text cannot fire the trigger.
    if (!trigger || !KeystrokeTrigger::MapEventToString(event, text))
        return false;
    // The active object hears of the trigger before its input is finished, and both come before
    // the script is called. They are not undone when a later step fails.
    if (active) {
        active->WillFireKeystrokeTrigger();
        active->FinishInput();
    }
    Vireo::TriggerState state;
    state.window = this;
    state.event = kKeystrokeEvent;
    state.value = text;
    // The steps below work on a copy, so they do not depend on the pointer into the layout or its
    // object while the runtime is resolving and calling the script.
    const Vireo::ScriptTrigger script = *trigger;
    Vireo::unistring parameter;
    Vireo::TNFileUser* scriptFile = nullptr;
    Vireo::Error e = runtime->ResolveScriptFile(*this, script, scriptFile);
    // Each step runs only when the one before gave no error, so the handler below sees the first
    // failure and a script is not called with an unsolved parameter.
    if (!e)
        e = runtime->SolveTriggerParameter(*this, script, parameter);
    if (!e)
        e = runtime->CallScript(this, script.GetScriptNumber(), parameter, 0, false, &state, nullptr, true);
    if (e) {
        // Nothing holds the key: it goes on as if no trigger were set.
        TNError::HandleError(e);
        return false;
    }
    // The key is wrapped for the runtime only after the script was called without error. The
    // IsReplaying test at the top keeps such a key from firing its trigger a second time when it
    // is replayed.
    runtime->CaptureTriggerAction(std::make_unique<KeystrokeTrigger>(&event), nullptr, true);
    return true;
}

namespace {

// Layout mode's arrow keys move the selection (Shift by ten points).
bool NudgeLayoutSelection(const TNDocWindow& window, const CMacKeyDownEvent& event)
{
    // One step is applied to one axis, with y growing downwards: Shift and Up Arrow give dx 0 and
    // dy -10, while Right Arrow alone gives dx 1 and dy 0.
    const int step = event.IsShiftKeyDown() ? 10 : 1;
    int dx = 0, dy = 0;
    switch (XGetKeyDownType(event)) {
    case kXKeyLeftArrow: dx = -step; break;
    case kXKeyRightArrow: dx = step; break;
    case kXKeyUpArrow: dy = -step; break;
    case kXKeyDownArrow: dy = step; break;
    default: return false;
    }
    SelectionViewManager* selection = window.GetSelectionViewManager();
    // False, either because there is no selection manager or because it moved nothing, lets
    // HandleKeyDown go on to scroll the window with the same arrow.
    return selection && selection->NudgeSelection(dx, dy);
}

}

// Offers a key to its takers in a fixed order: trigger script, browse layer, pop-up or edit
// handling, layout nudging, scrolling, and at last the error. The first taker ends the search.
// True means the key is used up, false leaves it to the caller.
bool TNDocWindow::HandleKeyDown(const CMacKeyDownEvent& event)
{
    // Declared before the BrowseKeyTried guard and so destroyed after it: the selection is told
    // once the flag is back to its old value.
    PropertiesNotice notice(*this);
    if (AskKeystrokeTrigger(event))
        return true;
    // An active object of the browse layer that has not installed itself as
    // the keyboard's owner handles its own pop-ups and keys first.
    const int16_t keyMode = GetUserMode();
    // The decision is kept because it is needed twice, to call the hook now and to mark the key as
    // tried below. An installed keyboard owner turns it off, as do layout and preview mode.
    const bool browseFirst = !m_keyboardOwner && sDataEntryHooks.keyDown && GetDataEntryModel().GetActiveObject()
        && (keyMode == kBrowseMode || keyMode == kFindMode);
    if (browseFirst && sDataEntryHooks.keyDown(*this, event))
        return true;
    // Without this mark, a key the hook has just declined would reach the same hook again through
    // HandleEditKey and BrowseKeyDown.
    BrowseKeyTried tried(m_browseKeyTried, browseFirst);
    // The owner, and the mode below, are read only after the trigger and the hook have run, so a
    // change made by either of them is taken into account.
    ITNKeyboardOwner* owner = m_keyboardOwner;
    const uint32_t flags = owner ? owner->GetStateFlags() : 0;
    const bool popupOpen = owner && owner->IsPopupWindowOpen();
    const bool popupKey = popupOpen && !(flags & ITNKeyboardOwner::kPopupPassesKeys);
    const unsigned type = XGetKeyDownType(event);
    const int16_t mode = GetUserMode();

    // Outside the range from Page Up to Tab, a key with Command or Control is left to the caller
    // here. Keys inside the range go on even with these modifiers, because some of them have a
    // meaning of their own below.
    if (type < kXKeyPageUp || type > kXKeyTab) {
        if (event.IsCommandKeyDown() || event.IsControlKeyDown())
            return false;
    } else {
        switch (type) {
        case kXKeyPageUp:
        case kXKeyPageDown: {
            // A pop-up that takes edit keys gets the page keys in place of the window. The key
            // counts as used whatever HandleEditKey answers, so the window behind the pop-up does
            // not scroll.
            if ((flags & ITNKeyboardOwner::kPopupEditKeys) && popupOpen) {
                HandleEditKey(event);
                return true;
            }
            const int setting = type == kXKeyPageUp ? ControlMgr::kScrollPageBack : ControlMgr::kScrollPageForward;
            // ScrollTo takes the horizontal move first and the vertical one second. Option swaps
            // the axis: Page Down moves one page down, Option and Page Down one page to the right.
            if (event.IsOptionKeyDown())
                m_controlMgr.ScrollTo(setting, ControlMgr::kScrollStay, 1);
            else
                m_controlMgr.ScrollTo(ControlMgr::kScrollStay, setting, 1);
            return true;
        }
        case kXKeyDelete:
            // Control with Delete is used up without any effect, so it reaches neither the edit
            // handling nor the error.
            if (event.IsControlKeyDown())
                return true;
            break;
        case kXKeyEscape: {
            const int who = OwnerOf(owner);
            // Dropping the current tool does not use up Escape: the key still goes on to the
            // handling below. The tool asked for depends on whether a layout object owns the
            // keyboard or nothing does.
            if (mode == kLayoutMode && (who == ITNKeyboardOwner::kLayoutObject || who == ITNKeyboardOwner::kNone)
                && m_controlMgr.GetCurrentTool() != ControlMgr::kPointerTool)
                m_controlMgr.SetCurrentTool(who == ITNKeyboardOwner::kLayoutObject ? 2 : ControlMgr::kToggleTool);
            break;
        }
        default:
            break;
        }
    }

    bool used = false;
    // With an open pop-up, flags 0 send the key to the pop-up itself. With kPopupEditKeys it goes
    // to HandleEditKey, and with kPopupPassesKeys popupKey is false and the key takes that same
    // way, as if no pop-up were open.
    if (popupKey && !(flags & ITNKeyboardOwner::kPopupEditKeys))
        used = owner->HandlePopupKeyDown(event);
    else
        used = HandleEditKey(event);
    if (used)
        return true;
    // An unused arrow, Home or End with Control stops here, so it neither scrolls the window nor
    // raises the error.
    if (event.IsControlKeyDown())
        return false;
    // Nudging needs a keyboard without an owner, since the arrows otherwise belong to the text
    // being edited. A nudge that fails falls through to the scrolling cases.
    if (mode == kLayoutMode && OwnerOf(owner) == ITNKeyboardOwner::kNone && NudgeLayoutSelection(*this, event))
        return true;
    using CM = ControlMgr;
    switch (type) {
    case kXKeyEnd:
        // End goes to the bottom but back to the left edge, and Home goes to the top left corner,
        // so both reset the horizontal position.
        m_controlMgr.ScrollTo(CM::kScrollStart, CM::kScrollEnd, 1);
        return true;
    case kXKeyHome:
        m_controlMgr.ScrollTo(CM::kScrollStart, CM::kScrollStart, 1);
        return true;
    case kXKeyLeftArrow:
        // Arrows nobody used scroll by one line on one axis, with kScrollStay holding the other.
        m_controlMgr.ScrollTo(CM::kScrollLineBack, CM::kScrollStay, 1);
        return true;
    case kXKeyRightArrow:
        m_controlMgr.ScrollTo(CM::kScrollLineForward, CM::kScrollStay, 1);
        return true;
    case kXKeyUpArrow:
        m_controlMgr.ScrollTo(CM::kScrollStay, CM::kScrollLineBack, 1);
        return true;
    case kXKeyDownArrow:
        m_controlMgr.ScrollTo(CM::kScrollStay, CM::kScrollLineForward, 1);
        return true;
    case kXKeyEnter:
    case kXKeyReturn:
        // The answer is passed on unchanged: a declined Enter or Return is left to the caller and
        // raises no error.
        return m_controlMgr.KeyDown(event);
    default:
        break;
    }
    if (mode == kLayoutMode || mode == kPreviewMode || IsFunctionKey(type))
        return false;
    ReportKeyError(kErrNothingTookTheKey);
    // A reported key counts as handled, so the user is told once and the caller does not pass it
    // on.
    return true;
}

// Routes an editing key by the kind of keyboard owner. False means nobody used it, which lets
// HandleKeyDown go on to nudging and scrolling.
bool TNDocWindow::HandleEditKey(const CMacKeyDownEvent& event)
{
    Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
    // While a script runs, keys that come this far only beep. Answering true also stops the caller
    // from scrolling with them.
    if (runtime && runtime->IsScriptRunning()) {
        TNTopLevelViewHost::Get().SysBeep();
        return true;
    }
    ITNKeyboardOwner* owner = m_keyboardOwner;
    switch (OwnerOf(owner)) {
    case ITNKeyboardOwner::kField:
        // The owner cannot be null in this case, so BrowseKeyDown passes the key to it and does
        // not reach the hook.
        return BrowseKeyDown(event);
    case ITNKeyboardOwner::kNumericEntry:
        return m_controlMgr.KeyDown(event);
    case ITNKeyboardOwner::kColumnHeader:
        return owner->BrowseKeyDown(event);
    case ITNKeyboardOwner::kLayoutObject:
        return owner->DoTextKeyDown(event);
    case ITNKeyboardOwner::kNone: {
        const int16_t mode = GetUserMode();
        // Escape closes an open popover first.
        const auto& layout = GetLayout();
        // Popovers matter only in browse and find mode. In other modes the flag stays false and
        // Escape goes to the control manager.
        const bool popover = (mode == kBrowseMode || mode == kFindMode) && layout
            && layout->GetObjectStore().GetActivePopover() != Vireo::LayoutObject::kNoObjectKey;
        // Preview sends each key to the control manager, other modes only an Escape with no
        // popover open. An Escape with a popover open goes on to the browse layer.
        if ((XGetKeyDownType(event) == kXKeyEscape && !popover) || mode == kPreviewMode)
            return m_controlMgr.KeyDown(event);
        // Layout mode answers false here for keys other than Escape, which is what lets the arrows
        // nudge the selection.
        return (mode == kBrowseMode || mode == kFindMode) && BrowseKeyDown(event);
    }
    default:
        return false;
    }
}

bool TNDocWindow::BrowseKeyDown(const CMacKeyDownEvent& event)
{
    // The installed keyboard owner moves between fields itself; otherwise
    // the browse layer's key handling does.
    if (m_keyboardOwner)
        return m_keyboardOwner->BrowseKeyDown(event);
    // The hook is skipped when HandleKeyDown has already tried it for this key. Coming from
    // HandleTextInsertion the flag has not been set for the key, so the hook gets its one chance
    // here.
    return !m_browseKeyTried && sDataEntryHooks.keyDown && sDataEntryHooks.keyDown(*this, event);
}

// Takes the same trigger and edit steps as HandleKeyDown but does no scrolling, and leaves unused
// navigation keys to the caller.
bool TNDocWindow::HandleTextInsertion(const ITextInputInsertEvent*, const CMacKeyDownEvent& event)
{
    PropertiesNotice notice(*this);
    if (AskKeystrokeTrigger(event))
        return true;
    const unsigned type = XGetKeyDownType(event);
    // A plain letter is outside the range but has no modifier, so it is offered for editing. The
    // same letter with Command fails both halves and is left to the caller. Type 10 is judged by
    // its modifiers although it may lie within the range.
    if ((type >= kXKeyPageUp && type <= kXKeyTab && type != 10)
        || !(event.IsCommandKeyDown() || event.IsControlKeyDown())) {
        if (HandleEditKey(event))
            return true;
    } else {
        return false;
    }
    // These keys have a use outside text entry, so when editing declines them the caller gets them
    // back and no error is shown.
    if (event.IsControlKeyDown() || (type >= kXKeyEnd && type <= kXKeyDownArrow) || type == kXKeyEnter
        || type == kXKeyReturn)
        return false;
    const int16_t mode = GetUserMode();
    if (mode == kLayoutMode || mode == kPreviewMode || IsFunctionKey(type))
        return false;
    // A web viewer that did not use the key still ends the search quietly: the key is used up
    // without an error.
    if (m_keyboardOwner && m_keyboardOwner->IsWebViewer())
        return true;
    ReportKeyError(kErrNothingTookTheKey);
    return true;
}

bool TNDocWindow::PerformKeyEquivalent(const CMacKeyDownEvent& event)
{
    // External objects and interactive containers take their own equivalents.
    if (m_keyboardOwner && (m_keyboardOwner->IsWebViewer() || m_keyboardOwner->IsWebContainer()))
        return false;
    // Other equivalents take the full key path, keystroke trigger included.
    return HandleKeyDown(event);
}

bool TNDocWindow::OnIViewKeyDown(const IKeyDownEvent* event)
{
    if (!event || !event->nativeEvent)
        return false;
    // The session is marked as busy before the key is handled, so even a key nobody uses counts as
    // activity. An event without a native part has already been turned away.
    GetSession().IndicateNotIdle();
    // The cast is unchecked: whoever fills nativeEvent must put a CMacKeyDownEvent there.
    return HandleKeyDown(*static_cast<const CMacKeyDownEvent*>(event->nativeEvent.get()));
}

void TNDocWindow::DoKeyMenu(unsigned command)
{
    // Moving the focus and quick find leave the active field first.
    const bool leavesField = command == cmd::kMoveFocusToToolbar || command == cmd::kQuickFindByKeyboard
        || command == cmd::kQuickFind;
    // When the active field cannot be left, the command is dropped and the focus stays where it
    // is.
    if (leavesField && !UserCommandEvent::ExitActive(*this, command))
        return;
    switch (command) {
    case cmd::kCancel:
        m_controlMgr.CancelButton(false);
        break;
    case cmd::kStatusToolbar:
        SetStatusAreaVisible(!IsStatusAreaVisible());
        break;
    case cmd::kZoomWindow:
        ZoomWindow(0, false);
        break;
    case cmd::kNextRecord:
    case cmd::kNextRequest:
    case cmd::kNextLayout:
        // Only the direction is passed on, so the record, request and layout commands are
        // interchangeable here.
        m_controlMgr.AdvanceBook(true);
        break;
    case cmd::kPreviousRecord:
    case cmd::kPreviousRequest:
    case cmd::kPreviousLayout:
        m_controlMgr.AdvanceBook(false);
        break;
    case cmd::kCustomiseStatusToolbar:
        if (m_controller)
            m_controller->DoCustomizeStatusArea();
        break;
    case cmd::kMoveFocusToToolbar:
        if (m_controller)
            m_controller->DoFocusNavigation();
        break;
    case cmd::kQuickFindByKeyboard:
        // The keyboard variant needs the quick find control to be visible, while the mouse variant
        // below asks only for a controller.
        if (m_controller && m_controller->IsQuickFindControlVisible())
            m_controller->DoQuickFindKeyboardActivate();
        break;
    case cmd::kQuickFind:
        if (m_controller)
            m_controller->DoQuickFindMouseActivate();
        break;
    case cmd::kExcludeRequest:
        GetDataEntryModel().SetOmitRequest(true, false);
        break;
    case cmd::kFormattingBar:
    case cmd::kFormattingBarControls:
        // Both commands show the bar and neither hides it, unlike the status toolbar command
        // above, which toggles.
        SetFormattingBarVisible(true);
        break;
    default:
        break;
    }
}

bool TNDocWindow::ShouldDoSpecialTabKeyHandling() const
{
    return m_keyboardOwner && m_keyboardOwner->IsWebViewer();
}

bool TNDocWindow::IsDocumentModal() const
{
    return m_controller && m_controller->InDocumentModalState();
}

bool TNDocWindow::InModalState() const
{
    // A modal window of the application is looked for first. Failing that, the window still counts
    // as modal when it has a document modal state or is not the valid active document window.
    if (gCMacApp && gCMacApp->HasModalWindow())
        return true;
    return IsDocumentModal() || !IsValidActiveDocWindow();
}

void TNDocWindow::EnterApplicationModalState(TNDocWindow* front)
{
    // A null front window clears the modal controller, with the same effect as
    // ExitApplicationModalState.
    DocWinControllerMac::SetAppModalWindowController(front ? front->GetWindowController() : nullptr);
}

void TNDocWindow::ExitApplicationModalState()
{
    DocWinControllerMac::SetAppModalWindowController(nullptr);
}

void TNDocWindow::TrackCursor()
{
    if (!m_controller || GetLayoutViewNeedsUpdate())
        return;
    NSWindow* w = m_controller->GetNativeWindowPtr();
    auto* top = dynamic_cast<TopLevelViewMac*>(m_controller->GetTopLevelView());
    // Without a view to ask, or with the event outside this window, the cursor falls back to the
    // arrow, so no shape from an earlier view is left behind.
    if (!w || !top || !IView::m_pEventSystem || !m_controller->EventBelongsToDocWindow()) {
        ChangeCursor(kCursorArrow);
        return;
    }
    CGPoint at = NSEvent::mouseLocation();
    // Turns the screen position into one within the window: a mouse at (500, 400) over a frame
    // with origin (200, 100) gives (300, 300). LocationInView then converts it for the top view.
    at.x -= w->frame().origin.x;
    at.y -= w->frame().origin.y;
    // A made-up mouse move lets the view under the pointer choose the cursor, although the mouse
    // itself has not moved.
    IView::m_pEventSystem->SystemEventRelativeToView_MouseMove(top, top->LocationInView(at), 0,
        NSClock::Current().now(), true);
}

void TNDocWindow::ScrollWindow(int command)
{
    // The command is remembered before it is looked at, so an unknown code is recorded too
    // although it scrolls nothing.
    m_lastScrollCommand = command;
    using CM = ControlMgr;
    switch (command) {
    case 1: m_controlMgr.ScrollTo(CM::kScrollStay, CM::kScrollStart, 1); break;
    case 2: m_controlMgr.ScrollTo(CM::kScrollStay, CM::kScrollEnd, 1); break;
    case 3: m_controlMgr.ScrollTo(CM::kScrollStay, CM::kScrollPageBack, 1); break;
    case 4: m_controlMgr.ScrollTo(CM::kScrollStay, CM::kScrollPageForward, 1); break;
    case 5:
        if (Vireo::ActiveObjectBase* active = GetDataEntryModel().GetActiveObject())
            active->ScrollIntoView(false, false);
        break;
    default: break;
    }
}

void TNDocWindow::GetViewMax(Vireo::Coord& width, Vireo::Coord& height, bool useCurrentActiveFrame,
    bool fullLayoutHeight) const
{
    // A layout without access has no extent at all, whatever the mode. In a mode the switch does
    // not list, both values keep what the caller put there.
    if (GetLayout() && GetLayout()->GetLayoutAccess() == Vireo::TNLayout::kNoAccess) {
        width = height = 0;
        return;
    }
    switch (GetUserMode()) {
    case kPreviewMode: GetPreviewViewMax(width, height); break;
    case kLayoutMode: GetLayoutViewMax(width, height); break;
    case kBrowseMode:
    case kFindMode: GetBrowseViewMax(width, height, useCurrentActiveFrame, fullLayoutHeight); break;
    default: break;
    }
}

// Takes the layout's scaled size and widens it when the active object reaches beyond it. Without a
// layout nothing is written, and in a multi-row view the height passed in is the starting value,
// so callers must set both beforehand.
void TNDocWindow::GetBrowseViewMax(Vireo::Coord& width, Vireo::Coord& height, bool useCurrentActiveFrame,
    bool fullLayoutHeight) const
{
    if (!GetLayout())
        return;
    const Vireo::TNLayout& layout = *GetLayout();
    const double scale = GetScaleSetting();
    width = GetShownLayoutWidth() * scale;
    // Lists and tables keep the height of their rows.
    if (!IsMultiRowView()) {
        const Vireo::LayoutPartList& parts = layout.GetPartList();
        int total = parts.GetTotalHeight();
        // Navigation parts are left out unless the full height is wanted: parts of 300 in total
        // with a navigation part of 40 leave 260, which at scale 1.5 makes 390.
        if (!fullLayoutHeight)
            for (size_t i = 0; i < parts.Count(); ++i)
                if (parts.GetPart(i).IsNavigationPart())
                    total -= parts.GetPart(i).GetHeight();
        height = total * scale;
    }
    const Vireo::ActiveObjectBase* active = GetDataEntryModel().GetActiveObject();
    // Objects inside a portal do not enlarge the extent.
    if (!active || active->GetPortalKey() != Vireo::LayoutObject::kNoObjectKey)
        return;
    Vireo::CoordRect frame;
    const auto* host = dynamic_cast<const IActiveObjectView*>(m_activeObjectView.get());
    LayoutObjectView* shown = host ? host->GetInteractiveView() : nullptr;
    IView* layoutView = GetDocViewController() ? GetDocViewController()->GetLayoutView() : nullptr;
    // The frame of the live view is preferred, converted to the layout view's coordinates. An
    // orphaned view has no usable place there, so the object's stored bounds serve instead.
    if (useCurrentActiveFrame && shown && layoutView && !shown->IsInOrphanedHierarchy()) {
        frame = shown->ConvertRectToView(shown->GetBounds(), layoutView);
    } else if (const Vireo::LayoutObject* object = layout.GetObjectStore().GetObject(active->GetObjectKey())) {
        const Vireo::XRect b = object->GetBounds();
        frame = { double(b.left), double(b.top), double(b.Width()), double(b.Height()) };
    } else {
        return;
    }
    // Only the right and bottom edges can enlarge the result. At scale 2 a layout 600 wide gives
    // 1200, and an object at 550 with width 100 raises that to 1300.
    width = std::max(width, (frame.left + frame.width) * scale);
    height = std::max(height, (frame.top + frame.height) * scale);
}

void TNDocWindow::GetLayoutViewMax(Vireo::Coord& width, Vireo::Coord& height) const
{
    constexpr double kLayoutExtent = 32000;
    const double scale = GetScaleSetting();
    // Layout mode has a fixed working area that does not depend on the parts: at scale 0.5 both
    // sides are 16000.
    width = height = kLayoutExtent * scale;
    // The part labels take a column beside the parts.
    const uint32_t flags = GetLayout() ? GetLayout()->GetPrintFlags() : 0;
    // The column is added after scaling, at the width GetPartWidth gives. Without a layout the
    // flags are 0, so the column is counted then too.
    if (flags == 0 || (flags & Vireo::TNLayout::kPartLabelColumn))
        width += GetPartWidth();
}

void TNDocWindow::GetPreviewViewMax(Vireo::Coord& width, Vireo::Coord& height) const
{
    const double scale = GetScaleSetting();
    // The desk around the page stays in reach.
    if (const CVPreviewDisplay* display = GetPreviewDisplay()) {
        width = display->GetFrame().width * scale;
        height = display->GetFrame().height * scale;
        return;
    }
    const Vireo::CoordRect paper = GetPageGeometry().adjustedPaper;
    width = paper.width * scale;
    height = paper.height * scale;
}

void TNDocWindow::DoUndo(bool redo)
{
    Vireo::CommandManagerBase& commands = GetCommandManager();
    if (redo ? !commands.CanRedo() : !commands.CanUndo())
        return;
    PushCursor(kCursorBusy);
    // A true answer from ExitObject ends the call before anything is undone or redone. The busy
    // cursor has to be popped on this way out as well.
    if (GetDataEntryModel().GetActiveObject() && GetDataEntryModel().ExitObject(true)) {
        PopCursor();
        return;
    }
    if (redo)
        commands.Redo();
    else
        commands.Undo();
    PopCursor();
    // The command may have changed what lies under the pointer, so the cursor is worked out afresh
    // once the busy cursor is gone.
    TrackCursor();
}

void TNDocWindow::OnAboutToScrollInteractively()
{
    if (!m_keyboardOwner || !m_keyboardOwner->HasActiveText())
        return;
    // Input is finished before the pop-up is closed, so the active object completes its entry
    // first.
    if (Vireo::ActiveObjectBase* active = GetDataEntryModel().GetActiveObject())
        active->FinishInput();
    if (m_keyboardOwner->IsPopupWindowOpen())
        m_keyboardOwner->ClosePopupWindow();
}

Vireo::CoordRect TNDocWindow::GetScrollableViewBounds() const
{
    ScrollerViewController* scroller = GetScrollerViewController();
    if (!scroller || !scroller->GetScrollView())
        return {};
    const ScrollView& view = *scroller->GetScrollView();
    const Vireo::CoordPoint at = view.GetScrollPosition();
    const Vireo::CoordRect frame = view.GetContentFrame();
    // The visible part of the content: the origin is the scroll position and the size is that of
    // the content frame. Without a scroll view the result is an empty rectangle.
    return { at.x, at.y, frame.width, frame.height };
}

void TNDocWindow::ScrollWheel(const Vireo::CoordPoint&, double dx, double dy)
{
    const Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
    // The wheel is ignored while a script runs or blocks the interface. The tests below add an
    // open pop-up, a modal state, and suppressed or frozen updates.
    if (runtime && (runtime->IsScriptRunning() || runtime->IsUIBlocked()))
        return;
    if (m_keyboardOwner && m_keyboardOwner->IsPopupWindowOpen())
        return;
    if (InModalState() || gSuppressUpdates != 0)
        return;
    const auto* scripts = dynamic_cast<const DSScriptRuntimeBase*>(runtime);
    if (scripts && scripts->IsWindowUpdatingFrozen())
        return;
    // Input is finished for any movement, even one too small to scroll a line below.
    if (dx != 0 || dy != 0)
        if (Vireo::ActiveObjectBase* active = GetDataEntryModel().GetActiveObject())
            active->FinishInput();
    using CM = ControlMgr;
    // A positive delta scrolls back, and the fraction is dropped: 2.7 moves two lines back, -1.2
    // one line forward and 0.4 nothing. Each axis is scrolled by its own call.
    if (std::fabs(dx) >= 1)
        m_controlMgr.ScrollTo(dx > 0 ? CM::kScrollLineBack : CM::kScrollLineForward, CM::kScrollStay, int(std::fabs(dx)));
    if (std::fabs(dy) >= 1)
        m_controlMgr.ScrollTo(CM::kScrollStay, dy > 0 ? CM::kScrollLineBack : CM::kScrollLineForward, int(std::fabs(dy)));
}
