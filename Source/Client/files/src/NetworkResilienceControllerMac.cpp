/*
 * Runs the reconnect dialog, retrying on a one-shot timer until the user answers, the model
 * reconnects or the model asks to stop. The model has to be set before the window loads, since
 * windowDidLoad takes the title from it and starts the first timer. Each tryToReconnect then
 * either ends the modal run or arms the next timer, and the model carries the result.
 */
#include "files/NetworkResilienceControllerMac.h"

#include "files/NetworkResilienceModel.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSRunLoop.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"

#include <algorithm>
#include <iterator>

namespace {

// The selector names must match the strings windowDidLoad gives to setButtonAction.
void AddActions(NSClass& cls)
{
    cls.addMethod(SEL("onYesButton:"), &NetworkResilienceControllerMac::onYesButton);
    cls.addMethod(SEL("onNoButton:"), &NetworkResilienceControllerMac::onNoButton);
}

}

NS_DEFINE_CLASS_FACTORY(NetworkResilienceControllerMac, TNDialogControllerMac, AddActions)

void NetworkResilienceControllerMac::setModel(void* model)
{
    // The pointer arrives untyped and is kept as it is, so it must be a NetworkResilienceModel
    // that outlives its use here.
    m_model = static_cast<NetworkResilienceModel*>(model);
    m_reconnectAttempt = 0;
    m_timeSchemaIndex = 0;
}

void NetworkResilienceControllerMac::windowDidLoad()
{
    setButtonAction(1, "onYesButton:");
    setButtonAction(2, "onNoButton:");
    TNDialogControllerMac::windowDidLoad();
    NSView* content = window() ? window()->contentView() : nullptr;
    if (auto* title = content ? NSDynamicCast<NSTextField>(content->viewWithTag(kTitleTag)) : nullptr)
        title->setStringValue(titleString().ToUTF8());
    addRetryTimer();
}

Vireo::unistring NetworkResilienceControllerMac::titleString() const
{
    return m_model ? m_model->GetDeadFileName() : Vireo::unistring();
}

void NetworkResilienceControllerMac::onYesButton(NSObject* sender)
{
    if (m_model)
        m_model->SetResult(true);
    clearRetryTimer();
    OnOK(sender);
}

void NetworkResilienceControllerMac::onNoButton(NSObject* sender)
{
    if (m_model)
        m_model->SetResult(false);
    clearRetryTimer();
    OnCancel(sender);
}

namespace {

// A modal run stopped from a timer ends at the next event: post one.
void WakeModalRun()
{
    NSApplication::sharedApplication().postEvent(
        NSEvent::otherEvent(NSEventTypeApplicationDefined, {}, 0, NSClock::Current().now(), 0, 0, 0, 0), false);
}

}

void NetworkResilienceControllerMac::tryToReconnect()
{
    // The timer that led here has fired and does not repeat, so it is just forgotten.
    m_retry = nullptr;
    if (!m_model)
        return;
    // Every third attempt moves on to the next interval, and the last one is kept once reached.
    // Attempts 1 to 3 each follow a wait of interval 0; the wait before attempt 4 uses interval 1.
    if (++m_reconnectAttempt == 3) {
        m_timeSchemaIndex = std::min<unsigned>(m_timeSchemaIndex + 1, unsigned(std::size(kRetryIntervals) - 1));
        m_reconnectAttempt = 0;
    }
    if (m_model->AttemptReconnect(false)) {
        // The session need not reconnect again; it may still log in again.
        m_model->SetResult(false);
        OnOK(nullptr);
        WakeModalRun();
        // The dialog has already been told to end, so the outcome of this call no longer affects
        // it.
        m_model->AttemptReauthenticateIfNeeded();
        return;
    }
    if (m_model->ShouldAbort()) {
        m_model->SetResult(false);
        OnCancel(nullptr);
        WakeModalRun();
        return;
    }
    addRetryTimer();
}

void NetworkResilienceControllerMac::addRetryTimer()
{
    // Keeps at most one timer pending.
    clearRetryTimer();
    // Also while the dialog runs modally and while the mouse is held.
    m_retry = NSTimer::timerWithTimeInterval(kRetryIntervals[m_timeSchemaIndex], false,
        [this](NSTimer&) { tryToReconnect(); });
    NSRunLoop::currentRunLoop().addTimer(m_retry, NSModalPanelRunLoopMode);
    NSRunLoop::currentRunLoop().addTimer(m_retry, NSEventTrackingRunLoopMode);
}

// The timer's callback holds a bare this pointer, so a pending timer has to be invalidated before
// the controller goes away.
void NetworkResilienceControllerMac::clearRetryTimer()
{
    if (m_retry)
        m_retry->invalidate();
    m_retry = nullptr;
}
