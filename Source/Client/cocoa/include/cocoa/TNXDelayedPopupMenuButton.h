#pragma once

#include "AppKit/NSButton.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSTimer.h"

// A button whose click sends its action and whose press, held for a
// quarter second or dragged, opens its menu below it instead.
class TNXDelayedPopupMenuButton : public NSButton {
    NS_DECLARE_CLASS(TNXDelayedPopupMenuButton)
public:
    static constexpr double kMenuDelay = 0.25;

    TNXDelayedPopupMenuButton() = default;
    explicit TNXDelayedPopupMenuButton(CGRect frame) : NSButton(frame) {}
    ~TNXDelayedPopupMenuButton() override;

    NSMenu* popupMenu() const { return m_popupMenu.get(); }
    void setPopupMenu(NSRef<NSMenu> menu) { m_popupMenu = std::move(menu); }
    bool isMenuPopped() const { return m_menuPopped; }
    bool isHighlighted() const { return m_highlighted; }

    void mouseDown(NSEvent& event) override;
    void mouseDragged(NSEvent& event) override;
    void mouseUp(NSEvent& event) override;
    // The held press: a drag to just below the button.
    void timerBasedMenuAction();

private:
    void CancelTimer();
    // The point 3 below the button's bottom-left corner, in the window.
    CGPoint BelowInWindow() const;

    NSRef<NSMenu> m_popupMenu;
    NSRef<NSTimer> m_timer;
    CGPoint m_mouseDownLocation {};
    bool m_menuPopped = false;
    bool m_mouseDown = false;
    bool m_highlighted = false;
};
