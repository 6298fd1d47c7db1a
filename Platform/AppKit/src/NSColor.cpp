#include "AppKit/NSColor.h"

NS_DEFINE_CLASS(NSColor, NSObject, nullptr)

NSRef<NSColor> NSColor::colorWithDeviceRed(double red, double green, double blue, double alpha)
{
    return NSRef<NSColor>(new NSColor(red, green, blue, alpha));
}

NSRef<NSColor> NSColor::alternateSelectedControlColor()
{
    // The highlight of menus drawn by the stand-in.
    return colorWithDeviceRed(0.2, 0.4, 0.85, 1);
}

NSRef<NSColor> NSColor::controlColor()
{
    return colorWithDeviceRed(0.9294, 0.9294, 0.9294, 1);
}

NSRef<NSColor> NSColor::controlTextColor()
{
    return colorWithDeviceRed(0, 0, 0, 0.85);
}

NSRef<NSColor> NSColor::disabledControlTextColor()
{
    return colorWithDeviceRed(0, 0, 0, 0.25);
}
