/*
 * Drives an application without a screen by injecting events and pumping them under a virtual
 * clock. Construction installs the clock and a guard timer that bounds the run, so an instance
 * must exist before the windows and timers of a test. Key events take the key window's number,
 * while mouse events take that of the window they are given.
 */
#include "HeadlessApp.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSProcessState.h"
#include "AppKit/NSTimer.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"

#include <cairo.h>
#include <cstring>
#include <vector>

namespace tn::test {

namespace {

// Looked up when the event is built; 0 while there is no application or no key window.
NSInteger KeyWindowNumber()
{
    NSWindow* key = NSApp ? NSApp->keyWindow() : nullptr;
    return key ? key->windowNumber() : 0;
}

}

HeadlessApp::HeadlessApp(double horizonSeconds)
    : m_clock(std::make_shared<NSVirtualClock>(0))
{
    NSResetProcessState();
    NSClock::Install(m_clock);
    // Repeats after the horizon: each tick ends the innermost modal session
    // or, with none left, the application's run.
    NSRef<NSTimer> guard = NSTimer::timerWithTimeInterval(1, true, [this](NSTimer&) {
        // Set before the checks, so horizonReached() answers true even with no application to
        // stop. The callback uses this object through a plain pointer, so it must not fire after
        // the object is gone.
        m_horizonReached = true;
        if (!NSApp)
            return;
        // One tick ends one level. With the default horizon and two nested sessions, the ticks at
        // 3600 and 3601 abort them and the one at 3602 stops the run.
        if (NSApp->modalWindow()) {
            NSApp->abortModal();
            return;
        }
        NSApp->stop(nullptr);
        // A stopped run loop notices only after it has handled an event, so an empty one is posted
        // to wake it.
        NSApp->postEvent(NSEvent::otherEvent(NSEventTypeApplicationDefined, {}, 0, m_clock->now(), 0, 0, 0, 0), false);
    });
    // Puts the first tick at the horizon instead of one second from now; the clock starts at 0, so
    // the horizon serves as a date unchanged.
    guard->setFireDate(horizonSeconds);
    NSRunLoop::currentRunLoop().addTimer(guard, NSRunLoopCommonModes);
}

HeadlessApp::~HeadlessApp()
{
    NSResetProcessState();
    NSClock::Install(nullptr);
}

void HeadlessApp::inject(NSRef<NSEvent> event) { NSApplication::sharedApplication().injectEvent(std::move(event)); }

// With charactersIgnoringModifiers left empty, characters stands for both, so it is needed only
// when a modifier changes the text.
void HeadlessApp::keyDown(const std::string& characters, unsigned short keyCode, NSUInteger modifierFlags,
    const std::string& charactersIgnoringModifiers)
{
    inject(NSEvent::keyEvent(NSEventTypeKeyDown, {}, modifierFlags, 0, KeyWindowNumber(), characters,
        charactersIgnoringModifiers.empty() ? characters : charactersIgnoringModifiers, false, keyCode));
}

void HeadlessApp::keyUp(const std::string& characters, unsigned short keyCode, NSUInteger modifierFlags)
{
    inject(NSEvent::keyEvent(NSEventTypeKeyUp, {}, modifierFlags, 0, KeyWindowNumber(), characters, characters,
        false, keyCode));
}

void HeadlessApp::mouseDown(const NSWindow& window, CGPoint location, NSUInteger modifierFlags)
{
    inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDown, location, modifierFlags, 0, window.windowNumber(), 1));
}

void HeadlessApp::mouseUp(const NSWindow& window, CGPoint location, NSUInteger modifierFlags)
{
    inject(NSEvent::mouseEvent(NSEventTypeLeftMouseUp, location, modifierFlags, 0, window.windowNumber(), 1));
}

void HeadlessApp::applicationDefined(short subtype, NSInteger data1, NSInteger data2)
{
    inject(NSEvent::otherEvent(NSEventTypeApplicationDefined, {}, 0, 0, 0, subtype, data1, data2));
}

// The condition is tested before the deadline, so one that already holds succeeds even with
// maxSeconds 0, and one met by the last event still counts.
bool HeadlessApp::runUntil(const std::function<bool()>& condition, double maxSeconds, const NSRunLoopMode& mode)
{
    NSApplication& app = NSApplication::sharedApplication();
    double limit = m_clock->now() + maxSeconds;
    while (!condition()) {
        if (m_clock->now() >= limit)
            return false;
        // Without an event nothing is sent and the loop goes round, so a condition met by a timer
        // alone is seen too.
        if (NSRef<NSEvent> event = app.nextEventMatchingMask(NSEventMaskAny, limit, mode, true))
            app.sendEvent(*event);
    }
    return true;
}

// The condition never holds, so only the deadline ends the wait.
void HeadlessApp::runFor(double seconds, const NSRunLoopMode& mode)
{
    runUntil([] { return false; }, seconds, mode);
}

// The action is kept until the timer fires, so whatever it captures by reference must live that
// long.
void HeadlessApp::at(double secondsFromNow, std::function<void()> action)
{
    NSRef<NSTimer> timer = NSTimer::timerWithTimeInterval(secondsFromNow, false,
        [action = std::move(action)](NSTimer&) { action(); });
    NSRunLoop::currentRunLoop().addTimer(timer, NSRunLoopCommonModes);
}

void HeadlessApp::answerModal(NSModalAnswer answer) { NSModalAnswers::push(std::move(answer)); }

bool HeadlessApp::writePNG(NSWindow& window, const std::string& path, std::string* error)
{
    return window.display().WritePNG(path, error);
}

std::string HeadlessApp::partialRepaintDifference(NSWindow& window)
{
    // Copies the pixels into rows without padding, so index i is y * width + x whatever the
    // surface's stride. The flush comes first because cairo may still hold drawing that the raw
    // data lacks.
    auto pixels = [](CGContext& image) {
        cairo_surface_t* surface = image.surface();
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        std::vector<uint32_t> out(size_t(image.Width()) * size_t(image.Height()));
        for (int y = 0; y < image.Height(); ++y)
            std::memcpy(&out[size_t(y) * image.Width()], data + size_t(y) * stride, size_t(image.Width()) * 4);
        return out;
    };
    // The partial repaint must come first and be copied: display() draws the whole window, after
    // which a view that failed to mark itself could no longer be told apart.
    window.displayIfNeeded();
    const std::vector<uint32_t> partial = pixels(*window.image());
    const std::vector<uint32_t> full = pixels(window.display());
    const int width = window.image()->Width();
    size_t count = 0, first = 0;
    // count++ runs only for a pixel that differs, so first keeps the earliest index. In a window
    // 300 wide, index 605 is reported as column 5, row 2.
    for (size_t i = 0; i < full.size(); ++i)
        if (partial[i] != full[i] && count++ == 0)
            first = i;
    if (count == 0)
        return {};
    return std::to_string(count) + " pixels differ, the first at column " + std::to_string(first % width) + ", row "
        + std::to_string(first / width) + " from the top";
}

}
