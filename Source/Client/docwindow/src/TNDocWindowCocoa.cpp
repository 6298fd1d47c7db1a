/*
 * Implements the native window behind a document window and decides which events, focus changes
 * and frames it accepts. Its controller link leads to the DocWinControllerMac and from there to
 * the document, and either may be missing. Style defaults must be set before a window is
 * initialised, because initWithDefaults reads them from shared statics. Notification observers
 * turn sheet and focus notices into calls on this object and its controller. Mouse clicks pass
 * through sendEvent, which keeps the state of the last click and may refuse an event before
 * NSWindow sees it.
 */
#include "docwindow/TNDocWindowCocoa.h"

#include "docwindow/DocWinControllerMac.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/TNDocWindowControllerCocoa.h"
#include "docwindow/TNTopLevelViewHost.h"
#include "docwindow/TopLevelViewMac.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Lattice/EventSystem.h"
#include "Lattice/IView.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSWindowNotifications.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSScreen.h"
#include "AppKit/NSView.h"

NS_DEFINE_CLASS_FACTORY(TNDocWindowCocoa, NSWindow, nullptr)

namespace {

// These statics are shared by the windows created next and are not reset after use. A caller that
// wants another style must set both again before creating a window.
bool sNextHasCloseButton = true;
bool sNextIsKiosk = false;
constexpr NSUInteger kClosableMask = 2;

}

TNDocWindowCocoa::TNDocWindowCocoa() = default;

void TNDocWindowCocoa::SetDefaultHasGoAwayButtonMakeKioskStyle(bool closeButton, bool kiosk)
{
    sNextHasCloseButton = closeButton;
    sNextIsKiosk = kiosk;
}

bool TNDocWindowCocoa::DefaultMakesKioskStyle()
{
    return sNextIsKiosk;
}

void TNDocWindowCocoa::initWithDefaults()
{
    // A borderless kiosk window ignores the close button choice. Otherwise just the closable bit
    // changes, and the other style bits stay.
    if (sNextIsKiosk)
        setStyleMask(NSWindowStyleMaskBorderless);
    else
        setStyleMask(sNextHasCloseButton ? (styleMask() | kClosableMask) : (styleMask() & ~kClosableMask));
    m_closed = false;
    m_modalCount = 0;
    m_lastClickCount = 0;
    m_lastClickTime = 0;
}

// Null means that the window has no controller or that the controller has no owner yet. A non-null
// result therefore also proves that m_controller is set, which canBecomeMainWindow and sheetUp
// rely on.
TNDocWindow* TNDocWindowCocoa::documentWindow() const
{
    DocWinControllerMac* owner = m_controller ? m_controller->GetDocWinControllerMac() : nullptr;
    return owner ? &owner->GetDocWindow() : nullptr;
}

void TNDocWindowCocoa::makeKeyAndOrderFront(NSObject* sender)
{
    // A closed window may still be referenced, so late requests to bring it forward are dropped.
    if (m_closed)
        return;
    NSWindow::makeKeyAndOrderFront(sender);
}

void TNDocWindowCocoa::makeKeyAndOrderFrontSkipCheck(bool skip)
{
    // The flag holds just for the call below, during which canBecomeKeyWindow says yes without
    // asking the owner. It must be cleared afterwards, or the window would go on accepting focus
    // against the owner's rules.
    m_canBecomeKeyAndMain = skip;
    makeKeyAndOrderFront();
    m_canBecomeKeyAndMain = false;
}

bool TNDocWindowCocoa::canBecomeKeyWindow() const
{
    if (m_canBecomeKeyAndMain)
        return true;
    DocWinControllerMac* owner = m_controller ? m_controller->GetDocWinControllerMac() : nullptr;
    return owner && owner->OKToBecomeKeyWindow();
}

// Visibility, modality and the card flag are tested before the temporary override, so even
// makeKeyAndOrderFrontSkipCheck cannot make a hidden window or a card main. A document with a card
// over it may be main without asking the owner, while the card holds the key focus.
bool TNDocWindowCocoa::canBecomeMainWindow() const
{
    TNDocWindow* doc = documentWindow();
    if (!isVisible() || isModal() || !doc || doc->HasFlag(Vireo::TNWindowModel::kFlagCard))
        return false;
    if (m_canBecomeKeyAndMain || doc->GetCardChild())
        return true;
    DocWinControllerMac* owner = m_controller->GetDocWinControllerMac();
    return owner && owner->OKToBecomeMainWindow();
}

void TNDocWindowCocoa::sheetUp()
{
    TNDocWindow* doc = documentWindow();
    // A card's own sheet does not make its parent modal.
    if (!doc || doc->GetCardChild())
        return;
    // The first sheet makes this window the application's modal one, and later sheets just raise
    // the count. After two begin notices and one end notice the count is 1 and the window stays
    // modal.
    if (m_modalCount == 0)
        DocWinControllerMac::SetAppModalWindowController(m_controller->GetDocWinControllerMac());
    ++m_modalCount;
}

void TNDocWindowCocoa::sheetDown()
{
    // An end notice without a counted begin is ignored, as for a sheet that sheetUp passed over,
    // so the count cannot go below zero.
    if (m_modalCount <= 0)
        return;
    if (--m_modalCount == 0)
        DocWinControllerMac::SetAppModalWindowController(nullptr);
}

void TNDocWindowCocoa::observeSheets()
{
    // Old observers are removed first, so calling this twice does not count each sheet twice. The
    // handlers capture this as a plain pointer, so they must be removed before the window is
    // destroyed.
    stopObservingSheets();
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    m_sheetUpToken = center.addObserverForName(NSWindowWillBeginSheetNotification, this,
        [this](NSNotification&) { sheetUp(); });
    m_sheetDownToken = center.addObserverForName(NSWindowDidEndSheetNotification, this,
        [this](NSNotification&) { sheetDown(); });
}

void TNDocWindowCocoa::stopObservingSheets()
{
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    if (m_sheetUpToken)
        center.removeObserver(m_sheetUpToken.get());
    if (m_sheetDownToken)
        center.removeObserver(m_sheetDownToken.get());
    // Cleared tokens make a second call harmless and let observeSheets start afresh.
    m_sheetUpToken = nullptr;
    m_sheetDownToken = nullptr;
}

void TNDocWindowCocoa::observeActivation()
{
    stopObservingActivation();
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    // Pairs each notice with the controller method that handles it, so one loop can register them
    // all. Passing this window as the object limits the notices to its own.
    const std::pair<NSNotificationName, void (TNDocWindowControllerCocoa::*)()> notices[] = {
        { NSWindowDidBecomeKeyNotification, &TNDocWindowControllerCocoa::windowDidBecomeKey },
        { NSWindowDidResignKeyNotification, &TNDocWindowControllerCocoa::windowDidResignKey },
        { NSWindowDidBecomeMainNotification, &TNDocWindowControllerCocoa::windowDidBecomeMain },
        { NSWindowDidResignMainNotification, &TNDocWindowControllerCocoa::windowDidResignMain },
    };
    for (const auto& notice : notices) {
        // Copied into a local because the lambda outlives both the loop and the table.
        const auto handler = notice.second;
        m_activationTokens.push_back(center.addObserverForName(notice.first, this, [this, handler](NSNotification&) {
            // Focus notices can still arrive while a window is closing. The controller is looked
            // up at that moment, not when the observer was registered.
            if (m_controller && !m_closed)
                (m_controller->*handler)();
        }));
    }
}

void TNDocWindowCocoa::stopObservingActivation()
{
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    for (const NSRef<NSObject>& token : m_activationTokens)
        center.removeObserver(token.get());
    m_activationTokens.clear();
}

CGRect TNDocWindowCocoa::willPositionSheetUsingRect(NSWindow* sheet, CGRect rect)
{
    // Without a controller the sheet keeps the rectangle that was proposed.
    return m_controller ? m_controller->windowWillPositionSheetUsingRect(sheet, rect) : rect;
}

void TNDocWindowCocoa::windowWillMove()
{
    if (m_controller)
        m_controller->windowWillMove();
}

void TNDocWindowCocoa::windowDidMove()
{
    if (m_controller)
        m_controller->windowDidMove();
}

void TNDocWindowCocoa::windowWillExitFullScreen()
{
    if (m_controller)
        m_controller->windowWillExitFullScreen();
}

void TNDocWindowCocoa::windowDidExitFullScreen()
{
    if (m_controller)
        m_controller->windowDidExitFullScreen();
}

void TNDocWindowCocoa::toggleFullScreen(NSObject* sender)
{
    TNDocWindow* doc = documentWindow();
    if (doc && doc->IsValidActiveDocWindow())
        NSWindow::toggleFullScreen(sender);
}

// The owner can refuse, as during a script. An attached sheet is dismissed before the window
// shrinks, and the controller is told once the state has changed.
void TNDocWindowCocoa::miniaturize()
{
    DocWinControllerMac* owner = m_controller ? m_controller->GetDocWinControllerMac() : nullptr;
    if (!owner || !owner->ShouldMiniaturize())
        return;
    owner->DismissAttachedSheet();
    setMiniaturized(true);
    m_controller->windowDidMiniaturize();
}

void TNDocWindowCocoa::scrollWheel(NSEvent& event)
{
    TNDocWindow* doc = documentWindow();
    DocWinControllerMac* owner = doc ? doc->GetWindowController() : nullptr;
    auto* top = owner ? dynamic_cast<TopLevelViewMac*>(owner->GetTopLevelView()) : nullptr;
    if (!top || !IView::m_pEventSystem)
        return;
    // Holds a reference to the view during dispatch, since a handler might release it while the
    // event is still being processed.
    IViewReference keep(top);
    top->DispatchMouseEvent(event, NSEventTypeScrollWheel);
}

void TNDocWindowCocoa::toggleToolbarShown()
{
    TNDocWindow* doc = documentWindow();
    // A locked status area stays as it is, whether shown or hidden.
    if (!doc || doc->IsStatusLocked())
        return;
    doc->SetStatusAreaVisible(!doc->IsStatusAreaVisible());
}

void TNDocWindowCocoa::sendEvent(NSEvent& event)
{
    if (m_closed)
        return;
    const NSEventType type = event.type();
    if (type == NSEventTypeLeftMouseDown || type == NSEventTypeRightMouseDown) {
        if (type == NSEventTypeLeftMouseDown) {
            // The first click of a double click may not have come, or only
            // have activated the window: it is replayed as a single click first.
            const bool sawFirst
                = m_lastClickCount == 1 && !m_lastClickActivated && event.timestamp() - m_lastClickTime <= 0.5;
            NSWindow* key = NSApp ? NSApp->keyWindow() : nullptr;
            const bool activating = key && key != this && canBecomeKeyWindow();
            if (event.clickCount() == 2 && !sawFirst && !activating && contentView()) {
                NSRef<NSEvent> single = NSEvent::mouseEvent(NSEventTypeLeftMouseDown, event.locationInWindow(),
                    event.modifierFlags(), event.timestamp(), event.windowNumber(), 1);
                // The replayed click goes straight to the view under the pointer, not through
                // sendEvent, so it does not alter the record of the last click.
                if (NSView* hit = contentView()->hitTest(event.locationInWindow()))
                    hit->mouseDown(*single);
            }
            m_lastClickCount = int(event.clickCount());
            m_lastClickTime = event.timestamp();
            m_lastClickActivated = activating;
        }
        TNDocWindow* doc = documentWindow();
        Vireo::ScriptRuntimeBase* runtime = doc ? doc->GetScriptRuntime() : nullptr;
        const bool scriptRunning = runtime && runtime->IsScriptRunning();
        // A refused click is counted, answered with a beep and kept from NSWindow. A running
        // script blocks clicks just while the application is active, so a click that brings the
        // application forward still gets through.
        if (!canBecomeKeyWindow() || (scriptRunning && NSApp && NSApp->isActive())) {
            ++m_refusedClicks;
            TNTopLevelViewHost::Get().SysBeep();
            return;
        }
    } else if (type == NSEventTypeLeftMouseUp && !canBecomeKeyWindow()) {
        if (DocWinControllerMac* owner = m_controller ? m_controller->GetDocWinControllerMac() : nullptr)
            owner->RestoreWindowPosition();
    }
    NSWindow::sendEvent(event);
}

CGRect TNDocWindowCocoa::constrainFrameRectToScreen(CGRect proposed) const
{
    const auto screens = NSScreen::screens();
    if (screens.empty())
        return proposed;
    // The screen that holds the frame's origin, else the first.
    NSScreen* screen = screens.front().get();
    // The loop does not stop at a match, so if frames overlap the last matching screen is used.
    for (const auto& s : screens) {
        const CGRect f = s->frame();
        if (proposed.origin.x >= f.origin.x && proposed.origin.x < f.origin.x + f.size.width
            && proposed.origin.y >= f.origin.y && proposed.origin.y < f.origin.y + f.size.height)
            screen = s.get();
    }
    const CGRect visible = screen->visibleFrame();
    const double visibleTop = visible.origin.y + visible.size.height;
    CGRect r = proposed;
    const bool constrainedBefore = m_controller && m_controller->hasConstrainedFrameAfterFullscreenExit();
    // A frame from 400 with height 500 ends at 900; under a visible top of 875 it moves down by 25
    // to 375. The shift is skipped when the controller's flag says the frame was constrained
    // before.
    if (r.origin.y + r.size.height > visibleTop) {
        // The content has no title bar here, so its top is the frame's.
        if (!constrainedBefore)
            r.origin.y -= float(r.origin.y + r.size.height - visibleTop);
    }
    // Whole points in the top-down convention.
    const double screenHeight = screens.front()->frame().size.height;
    // Rounding is done on the distance from the top of the first screen, then turned back. On a
    // screen 900 high, a frame at 375.4 with height 500 has a top of 24.6, cut to 24, so its
    // origin becomes 376.
    const int16_t top = int16_t(screenHeight - (r.origin.y + r.size.height));
    r.origin.x = int16_t(r.origin.x);
    r.origin.y = screenHeight - top - r.size.height;
    if (r.size.height > visible.size.height) {
        // Raising the origin by the excess keeps the upper edge still while the height shrinks, so
        // the cut falls at the bottom. With 1000 on a visible height of 850, the origin rises by
        // 150.
        r.origin.y += r.size.height - visible.size.height;
        r.size.height = visible.size.height;
    }
    // Set on each pass that has a screen, even if the frame did not change. While it stays set,
    // later calls leave out the downward shift above.
    if (m_controller)
        m_controller->setHasConstrainedFrameAfterFullscreenExit(true);
    return r;
}
