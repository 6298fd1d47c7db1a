#pragma once

#include "AppKit/NSResponder.h"
#include "CoreGraphics/CGContext.h"
#include "CoreGraphics/CGGeometry.h"

#include <string>
#include <vector>

class NSEvent;
class NSView;

// A window, headless: its frame is in screen coordinates, its content view
// fills it, and display() renders the views into the window's own image.
class NSWindow : public NSResponder {
    NS_DECLARE_CLASS(NSWindow)
public:
    NSWindow();
    explicit NSWindow(CGRect frame);
    ~NSWindow() override;

    NSInteger windowNumber() const { return m_windowNumber; }
    CGRect frame() const { return m_frame; }
    void setFrame(CGRect frame);
    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }

    NSView* contentView() const { return m_contentView.get(); }
    void setContentView(NSRef<NSView> view);

    bool isVisible() const { return m_visible; }
    bool isKeyWindow() const;
    bool isMainWindow() const;
    void makeKeyAndOrderFront(NSObject* sender = nullptr);
    void makeKeyWindow();
    void makeMainWindow();
    void orderFront(NSObject* sender = nullptr);
    void orderOut(NSObject* sender = nullptr);
    virtual void close();

    NSResponder* firstResponder() const { return m_firstResponder ? m_firstResponder : const_cast<NSWindow*>(this); }
    // False when the responder is not this window or one of its views.
    bool makeFirstResponder(NSResponder* responder);

    // Key events go to the first responder, mouse events to the view under
    // the point.
    virtual void sendEvent(NSEvent& event);

    // Renders the content view into the window's image and returns it.
    CGContext& display();
    CGContext* image() const { return m_image.get(); }

    // The windows that exist, front to back (visible ones first).
    static std::vector<NSWindow*> allWindows();
    static NSWindow* windowWithNumber(NSInteger number);

private:
    friend class NSView;
    void detachFirstResponder();

    NSInteger m_windowNumber;
    CGRect m_frame;
    std::string m_title;
    NSRef<NSView> m_contentView;
    bool m_visible = false;
    NSResponder* m_firstResponder = nullptr;
    CGContextRef m_image;
};
