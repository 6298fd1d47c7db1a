#pragma once

#include "AppKit/NSView.h"

class NSPopover;
class NSWindow;

class NSPopoverDelegate {
public:
    // False keeps the popover open when it is asked to close.
    virtual bool popoverShouldClose(NSPopover&) { return true; }

protected:
    ~NSPopoverDelegate() = default;
};

// A view shown in a borderless window of its own under a rectangle of
// another view, above the normal windows.
class NSPopover : public NSObject {
    NS_DECLARE_CLASS(NSPopover)
public:
    NSPopover() = default;
    ~NSPopover() override;

    NSView* contentView() const { return m_content.get(); }
    void setContentView(NSRef<NSView> view) { m_content = std::move(view); }
    NSPopoverDelegate* delegate() const { return m_delegate; }
    void setDelegate(NSPopoverDelegate* delegate) { m_delegate = delegate; }

    bool isShown() const { return m_window != nullptr; }
    // The window that shows the content, null while closed.
    NSWindow* window() const { return m_window.get(); }
    // Shows the content with its top left under the rectangle's lower left
    // (view coordinates); nothing for a view outside a window.
    void showRelativeToRect(CGRect rect, NSView& view);
    // Asks the delegate first.
    void performClose(NSObject* sender);
    void close();

private:
    NSRef<NSView> m_content;
    NSRef<NSWindow> m_window;
    NSPopoverDelegate* m_delegate = nullptr;
};
