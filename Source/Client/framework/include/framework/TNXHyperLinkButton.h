#pragma once

#include "AppKit/NSButton.h"
#include "AppKit/NSColor.h"

class TNXHyperLinkButton;

// Hears a link button's clicks.
class TNXHyperLinkButtonDelegate {
public:
    virtual void DoButtonClick(TNXHyperLinkButton& button) = 0;

protected:
    ~TNXHyperLinkButtonDelegate() = default;
};

// A button drawn as a link: its title in the link colour, underlined while
// the pointer is over an enabled button or always when asked, with the
// pointing hand over it. A click goes to the delegate, not to the target.
class TNXHyperLinkButton : public NSButton {
    NS_DECLARE_CLASS(TNXHyperLinkButton)
public:
    TNXHyperLinkButton() = default;

    TNXHyperLinkButtonDelegate* delegate() const { return m_delegate; }
    // Not retained.
    void setDelegate(TNXHyperLinkButtonDelegate* delegate) { m_delegate = delegate; }
    bool wantsPersistentUnderline() const { return m_persistentUnderline; }
    void setPersistentUnderline(bool on);
    bool isUnderlined() const { return m_underlined; }
    NSColor* linkColor() const { return m_linkColor.get(); }
    // The pointing hand shows over the button.
    bool showsPointingHand() const { return m_pointingHand; }

    // Link colour, tracking of the pointer and the hand.
    void awakeFromNib(NSObject* sender);
    void resetCursorRects();
    void mouseEntered(NSEvent& event) override;
    void mouseExited(NSEvent& event) override;
    void mouseDown(NSEvent& event) override;
    void performClick(NSObject* sender) override;
    void setEnabled(bool enabled) override;
    void drawRect(CGContext& context, CGRect dirtyRect) override;

private:
    void Underline(bool on);

    TNXHyperLinkButtonDelegate* m_delegate = nullptr;
    bool m_persistentUnderline = false;
    bool m_underlined = false;
    bool m_pointingHand = false;
    NSRef<NSColor> m_linkColor;
};
