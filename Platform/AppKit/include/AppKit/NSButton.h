#pragma once

#include "AppKit/NSControl.h"
#include "AppKit/NSImage.h"

enum NSButtonType {
    NSButtonTypeMomentaryPushIn = 7,
    NSButtonTypeSwitch = 3,
    NSButtonTypeRadio = 4,
};

inline constexpr NSInteger NSControlStateValueMixed = -1;
inline constexpr NSInteger NSControlStateValueOff = 0;
inline constexpr NSInteger NSControlStateValueOn = 1;

// A push button, check box or radio button. The title is the button's
// string value. A click turns a check box over (through mixed when it
// allows mixed) and a radio button on, then sends the action.
class NSButton : public NSControl {
    NS_DECLARE_CLASS(NSButton)
public:
    NSButton() = default;
    explicit NSButton(CGRect frame) : NSControl(frame) {}

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); setNeedsDisplay(true); }
    std::string stringValue() const override { return m_title; }
    void setStringValue(std::string value) override { m_title = std::move(value); setNeedsDisplay(true); }

    NSButtonType buttonType() const { return m_type; }
    void setButtonType(NSButtonType type) { m_type = type; }
    NSInteger state() const { return m_state; }
    void setState(NSInteger state);
    // A button's object value is its state.
    NSRef<NSObject> objectValue() const override;
    void setObjectValue(NSObject* value) override;
    bool allowsMixedState() const { return m_allowsMixed; }
    void setAllowsMixedState(bool allows) { m_allowsMixed = allows; }

    // Drawn as a link: blue, underlined, without a bezel.
    bool isLinkStyle() const { return m_linkStyle; }
    void setLinkStyle(bool on) { m_linkStyle = on; }
    // The bundle image shown on the button, by name.
    const std::string& imageName() const { return m_imageName; }
    void setImageName(std::string name) { m_imageName = std::move(name); setNeedsDisplay(true); }
    // An image made by the program for the button, and the one it shows
    // while pressed or on.
    NSImage* image() const { return m_image.get(); }
    void setImage(NSRef<NSImage> image) { m_image = std::move(image); setNeedsDisplay(true); }
    NSImage* alternateImage() const { return m_alternateImage.get(); }
    void setAlternateImage(NSRef<NSImage> image) { m_alternateImage = std::move(image); setNeedsDisplay(true); }

    // One character ("\r" Return, "\x1b" Escape) or empty.
    const std::string& keyEquivalent() const { return m_keyEquivalent; }
    void setKeyEquivalent(std::string key) { m_keyEquivalent = std::move(key); }
    // Clicks the button when the key event matches its key equivalent.
    virtual bool performKeyEquivalent(NSEvent& event);

    void performClick(NSObject* sender) override;
    void drawRect(CGContext& context, CGRect dirtyRect) override;

private:
    std::string m_title;
    NSButtonType m_type = NSButtonTypeMomentaryPushIn;
    NSInteger m_state = NSControlStateValueOff;
    bool m_allowsMixed = false;
    std::string m_keyEquivalent;
    bool m_linkStyle = false;
    std::string m_imageName;
    NSRef<NSImage> m_image;
    NSRef<NSImage> m_alternateImage;
};

// A button made as a check box, for window descriptions (which name a
// class, not a button type).
class NSCheckBoxButton : public NSButton {
    NS_DECLARE_CLASS(NSCheckBoxButton)
public:
    NSCheckBoxButton() { setButtonType(NSButtonTypeSwitch); }
};
