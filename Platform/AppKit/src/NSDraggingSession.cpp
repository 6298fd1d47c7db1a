/*
 * Runs one drag, from the window it began in to a drop, a cancel or a handoff to the desktop.
 * trackEvents reads events and feeds each position to moveTo, which finds the accepting view and
 * keeps it in m_target with its answer in m_operation; perform then drops on that view. Once
 * m_ended is set, moveTo and perform refuse further work.
 */
#include "AppKit/NSDraggingSession.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSRunLoop.h"
#include "AppKit/NSWindow.h"

namespace {

NSDraggingSession::DesktopHandoff& Handoff()
{
    static NSDraggingSession::DesktopHandoff handoff;
    return handoff;
}

}

void NSDraggingSession::setDesktopHandoff(DesktopHandoff handoff) { Handoff() = std::move(handoff); }

// m_window follows the pointer from window to window, while m_home stays the one the drag began
// in.
NSDraggingSession::NSDraggingSession(NSWindow& window, NSPasteboard& pasteboard, NSObject* source,
    NSDragOperation sourceMask)
    : m_window(&window), m_home(window), m_pasteboard(pasteboard), m_source(source), m_sourceMask(sourceMask)
{
}

NSDraggingSession::~NSDraggingSession() { exit(); }

void NSDraggingSession::exit()
{
    m_operation = NSDragOperationNone;
    // The target is taken out of m_target before it is told, so a second exit sends nothing, and
    // the local reference keeps the view alive through the call.
    if (NSRef<NSView> target = std::move(m_target))
        target->draggingExited(this);
}

NSDragOperation NSDraggingSession::moveTo(CGPoint locationInWindow, NSUInteger modifierFlags)
{
    if (m_ended)
        return NSDragOperationNone;
    m_location = locationInWindow;
    m_modifiers = modifierFlags;
    NSView* content = m_window->contentView();
    NSView* hit = content ? content->hitTest(locationInWindow) : nullptr;
    // Views inside the target count as the target, so crossing them sends updates rather than an
    // exit and an enter. An update that answers none keeps the target, which may accept again on
    // the next move.
    if (m_target && hit && (hit == m_target.get() || hit->isDescendantOf(m_target.get())))
        return m_operation = NSDragOperation(m_target->draggingUpdated(*this) & m_sourceMask);
    exit();
    for (NSView* v = hit; v; v = v->superview()) {
        if (!hears(*v))
            continue;
        // The view may leave the tree while it answers.
        NSRef<NSView> keep(v);
        // The mask leaves only what the source allows: a view that answers copy when the source
        // allows only move comes out as none, and its superview is asked next.
        const auto op = NSDragOperation(v->draggingEntered(*this) & m_sourceMask);
        if (op != NSDragOperationNone) {
            m_target = keep;
            return m_operation = op;
        }
    }
    return NSDragOperationNone;
}

bool NSDraggingSession::hears(const NSView& view) const
{
    for (const std::string& wanted : view.registeredDraggedTypes())
        for (const std::string& offered : m_pasteboard.types())
            if (NSPasteboardTypeIsType(offered, wanted))
                return true;
    return false;
}

bool NSDraggingSession::perform()
{
    if (m_ended)
        return false;
    // Set before the view is called, so that a call back into the session during the drop is
    // refused.
    m_ended = true;
    NSRef<NSView> target = std::move(m_target);
    if (!target || m_operation == NSDragOperationNone)
        return false;
    m_operation = NSDragOperationNone;
    return target->prepareForDragOperation(*this) && target->performDragOperation(*this);
}

bool NSDraggingSession::trackEvents(NSApplication& app)
{
    const NSEventMask follow = NSEventMaskFromType(NSEventTypeLeftMouseDragged) | NSEventMaskFromType(NSEventTypeLeftMouseUp)
        | NSEventMaskFromType(NSEventTypeKeyDown);
    while (!m_ended) {
        NSRef<NSEvent> next = app.nextEventMatchingMask(follow, NSClock::kDistantFuture, NSEventTrackingRunLoopMode, true);
        // Escape, or no event at all, cancels the drag; the target hears of its exit first.
        if (!next || (next->type() == NSEventTypeKeyDown && next->characters() == "\x1b")) {
            exit();
            m_ended = true;
            return false;
        }
        // Other keys are read and dropped while the drag lasts.
        if (next->type() == NSEventTypeKeyDown)
            continue;
        // The events come to the window the button went down in; the
        // pointer is followed into another window of the program.
        NSWindow* from = app.windowWithWindowNumber(next->windowNumber());
        // Each window has its own base coordinates, so the point goes by way of the screen. An
        // unknown window number is read as the home window.
        const CGPoint screen = (from ? from : &m_home)->convertBaseToScreen(next->locationInWindow());
        CGPoint at = m_window->convertScreenToBase(screen);
        const auto inside = [](const NSWindow& w, CGPoint p) {
            const CGSize size = w.frame().size;
            return p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height;
        };
        if (!inside(*m_window, at)) {
            NSWindow* over = nullptr;
            // Where several windows hold the point, the last one in the application's order is
            // taken.
            for (NSWindow* w : app.windows())
                if (w && w != m_window && w->isVisible() && w->contentView() && inside(*w, w->convertScreenToBase(screen)))
                    over = w;
            if (over) {
                // The old target must hear of the exit before m_window changes.
                exit();
                m_window = over;
                at = m_window->convertScreenToBase(screen);
            } else if (next->type() == NSEventTypeLeftMouseDragged && Handoff()) {
                // Out of the program's windows the desktop takes it over,
                // from the window it began in.
                exit();
                m_window = &m_home;
                // True means the desktop has the drag and the session is over. False keeps
                // tracking, with the point worked out again for the home window.
                if (Handoff()(*this, *next)) {
                    m_ended = true;
                    return false;
                }
                at = m_window->convertScreenToBase(screen);
            }
        }
        // The release is a move as well, so perform drops on what lies under the pointer at that
        // moment.
        moveTo(at, next->modifierFlags());
        if (next->type() == NSEventTypeLeftMouseUp)
            return perform();
    }
    return false;
}
