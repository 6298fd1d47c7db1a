#pragma once

#include "AppKit/NSObject.h"

// A colour in device RGB, components 0 ... 1.
class NSColor : public NSObject {
    NS_DECLARE_CLASS(NSColor)
public:
    static NSRef<NSColor> colorWithDeviceRed(double red, double green, double blue, double alpha);
    static NSRef<NSColor> controlTextColor();
    static NSRef<NSColor> disabledControlTextColor();
    // The colour of a selected item in a list or menu that has the focus.
    static NSRef<NSColor> alternateSelectedControlColor();
    // The face of controls and of the panels that hold them.
    static NSRef<NSColor> controlColor();

    double redComponent() const { return m_red; }
    double greenComponent() const { return m_green; }
    double blueComponent() const { return m_blue; }
    double alphaComponent() const { return m_alpha; }

private:
    NSColor() = default;
    NSColor(double r, double g, double b, double a) : m_red(r), m_green(g), m_blue(b), m_alpha(a) {}
    double m_red = 0, m_green = 0, m_blue = 0, m_alpha = 1;
};
