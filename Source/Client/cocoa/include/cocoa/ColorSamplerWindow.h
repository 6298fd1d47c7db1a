#pragma once

#include "AppKit/NSWindow.h"

// A clear window over a frame, above every other window, that catches the
// next click to sample a colour: the click goes to the target's action
// (after a delay of 0) and the window closes. It closes as well when the
// program stops being the active one.
class ColorSamplerWindow : public NSWindow {
    NS_DECLARE_CLASS(ColorSamplerWindow)
public:
    ColorSamplerWindow(CGRect frame, NSObject* target, SEL action);
    ~ColorSamplerWindow() override;

    NSObject* target() const { return m_target; }
    SEL action() const { return m_action; }

    void sendEvent(NSEvent& event) override;
    void mouseDown(NSEvent& event) override;
    // The program resigned being active.
    void applicationDidResignActive(NSObject* notification);

private:
    NSObject* m_target;
    SEL m_action;
};
