#pragma once

#include "AppKit/NSColor.h"
#include "AppKit/NSControl.h"

// A control showing one colour; a click sends its action.
class NSColorWell : public NSControl {
    NS_DECLARE_CLASS(NSColorWell)
public:
    NSColorWell();

    NSColor* color() const { return m_color.get(); }
    void setColor(NSRef<NSColor> color);

    void drawRect(CGContext& context, CGRect dirtyRect) override;

private:
    NSRef<NSColor> m_color;
};
