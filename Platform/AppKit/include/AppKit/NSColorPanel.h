#pragma once

#include "AppKit/NSColor.h"
#include "AppKit/NSObject.h"

// The one colour panel of the program, which colour wells share: whether
// it offers an opacity slider, and whether it is shown.
class NSColorPanel : public NSObject {
    NS_DECLARE_CLASS(NSColorPanel)
public:
    static NSColorPanel* sharedColorPanel();
    // Whether the panel exists yet, without making it.
    static bool sharedColorPanelExists();

    bool showsAlpha() const { return m_showsAlpha; }
    void setShowsAlpha(bool shows) { m_showsAlpha = shows; }
    NSColor* color() const { return m_color.get(); }
    void setColor(NSRef<NSColor> color) { m_color = std::move(color); }
    bool isVisible() const { return m_visible; }
    void orderFront(NSObject* sender);
    void close();

private:
    bool m_showsAlpha = true;
    bool m_visible = false;
    NSRef<NSColor> m_color = NSColor::colorWithDeviceRed(1, 1, 1, 1);
};
