#pragma once

#include "AppKit/NSColor.h"
#include "AppKit/NSPanel.h"

#include <string>

class NSTextField;
class NSSlider;

// The one colour panel of the program, which colour wells share: a window
// with the colour as six hexadecimal digits and, when it shows opacity, an
// opacity slider. Return after the digits makes them the colour and sends
// the action ("changeColor:") to the target, the well that activated the
// panel; Escape or Close orders the panel out, changing nothing, and ends a
// modal run of it.
class NSColorPanel : public NSPanel {
    NS_DECLARE_CLASS(NSColorPanel)
public:
    enum : NSInteger { kHexFieldTag = 1, kOpacitySliderTag = 2 };

    static NSColorPanel* sharedColorPanel();
    // Whether the panel exists yet, without making it.
    static bool sharedColorPanelExists();

    NSColorPanel();

    bool showsAlpha() const { return m_showsAlpha; }
    void setShowsAlpha(bool shows);
    NSColor* color() const { return m_color.get(); }
    // Shows the colour; sends nothing.
    void setColor(NSRef<NSColor> color);
    NSObject* target() const { return m_target; }
    void setTarget(NSObject* target) { m_target = target; }
    SEL action() const { return m_action; }
    void setAction(SEL action) { m_action = action; }
    bool worksWhenModal() const override { return true; }

    NSTextField* hexField() const { return m_hex; }
    NSSlider* opacitySlider() const { return m_opacity; }
    // Takes the digits typed (with or without "#"); false, changing
    // nothing, when they are not six hexadecimal digits.
    bool applyHexText();

    // Made key, the panel takes typing in its digits, selected.
    void makeKeyAndOrderFront(NSObject* sender = nullptr) override;
    void keyDown(NSEvent& event) override;

private:
    void showColor();
    // The digits take the keyboard, selected; false when they had it.
    bool editHexField();

    bool m_showsAlpha = true;
    NSRef<NSColor> m_color = NSColor::colorWithDeviceRed(1, 1, 1, 1);
    NSObject* m_target = nullptr;
    SEL m_action = SEL("changeColor:");
    NSTextField* m_hex = nullptr;
    NSSlider* m_opacity = nullptr;
};
