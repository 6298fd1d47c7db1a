#pragma once

#include "AppKit/NSColor.h"
#include "AppKit/NSControl.h"

// A control showing one colour; a click sends its action. An active well
// is the shared colour panel's target: the panel's colour becomes the
// well's (changeColor) and the well sends its action.
class NSColorWell : public NSControl {
    NS_DECLARE_CLASS(NSColorWell)
public:
    NSColorWell();
    ~NSColorWell() override;

    NSColor* color() const { return m_color.get(); }
    virtual void setColor(NSRef<NSColor> color);

    bool isActive() const { return m_active; }
    // Connects the panel to this well and shows it with the well's colour;
    // exclusive deactivates the well the panel served before.
    void activate(bool exclusive);
    void deactivate();
    // What the panel sends: its colour becomes the well's, then the action.
    virtual void changeColor(NSObject* sender);

    void drawRect(CGContext& context, CGRect dirtyRect) override;

private:
    NSRef<NSColor> m_color;
    bool m_active = false;
};
