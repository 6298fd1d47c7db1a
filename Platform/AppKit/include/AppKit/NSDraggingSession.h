#pragma once

#include "AppKit/NSDragging.h"
#include "AppKit/NSView.h"

#include <functional>

class NSApplication;
class NSEvent;
class NSWindow;

// A drag over one window, driven a step at a time: the pointer moves, leaves
// or drops, and the view under it that registered a type the drag carries
// hears entered, updated, exited and perform. The view answering an entry
// is the target until the pointer leaves it or the drop ends the session.
// Tracking the events, the drag goes on over another visible window of the
// program that the pointer carries it into.
class NSDraggingSession final : public NSDraggingInfo {
public:
    NSDraggingSession(NSWindow& window, NSPasteboard& pasteboard, NSObject* source = nullptr,
        NSDragOperation sourceMask = NSDragOperationEvery);
    ~NSDraggingSession();
    NSDraggingSession(const NSDraggingSession&) = delete;
    NSDraggingSession& operator=(const NSDraggingSession&) = delete;

    // Moves the pointer (window base coordinates) with the modifiers held;
    // answers the target's operation.
    NSDragOperation moveTo(CGPoint locationInWindow, NSUInteger modifierFlags = 0);
    // The pointer leaves the window; a later move may enter again.
    void exit();
    // Drops at the last place and ends the session: false without a target
    // or an operation.
    bool perform();
    // Follows the pointer through the dragged events of the run loop and
    // drops where the button goes up; Escape or the end of the events ends
    // the session without a drop. Answers whether the drop was taken.
    bool trackEvents(NSApplication& app);

    // Where a drag goes once the pointer carries it out of its window:
    // another program's, when the handler takes it over (a presenter on a
    // desktop); the session then ends without a drop of its own.
    using DesktopHandoff = std::function<bool(NSDraggingSession& session, const NSEvent& event)>;
    static void setDesktopHandoff(DesktopHandoff handoff);

    // The window the drag is over now.
    NSWindow& window() const { return *m_window; }
    NSView* target() const { return m_target.get(); }
    NSDragOperation operation() const { return m_operation; }
    bool ended() const { return m_ended; }

    NSPasteboard& draggingPasteboard() override { return m_pasteboard; }
    NSObject* draggingSource() override { return m_source; }
    CGPoint draggingLocation() const override { return m_location; }
    NSDragOperation draggingSourceOperationMask() const override { return m_sourceMask; }
    NSUInteger draggingModifierFlags() const override { return m_modifiers; }
    // The source's promised files, written by the writer it was given.
    using PromiseWriter = std::function<std::vector<std::string>(const std::filesystem::path& folder)>;
    void setPromisedFileWriter(PromiseWriter writer) { m_promiseWriter = std::move(writer); }
    std::vector<std::string> namesOfPromisedFilesDroppedAtDestination(const std::filesystem::path& folder) override
    {
        return m_promiseWriter ? m_promiseWriter(folder) : std::vector<std::string> {};
    }

private:
    // A view hears the drag when it registered a type the pasteboard offers.
    bool hears(const NSView& view) const;

    NSWindow* m_window;
    // The window the drag began in.
    NSWindow& m_home;
    NSPasteboard& m_pasteboard;
    NSObject* m_source;
    NSDragOperation m_sourceMask;
    NSRef<NSView> m_target;
    NSDragOperation m_operation = NSDragOperationNone;
    CGPoint m_location {};
    NSUInteger m_modifiers = 0;
    bool m_ended = false;
    PromiseWriter m_promiseWriter;
};
