#include "AppKit/NSColorPanel.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSSlider.h"
#include "AppKit/NSTextField.h"

#include <cctype>
#include <cmath>
#include <cstdio>

NS_DEFINE_CLASS_FACTORY(NSColorPanel, NSPanel, nullptr)

namespace {

// Kept to the end of the process: a window outlives no static it needs.
NSRef<NSColorPanel>& SharedPanel()
{
    static auto* panel = new NSRef<NSColorPanel>();
    return *panel;
}

int Byte(double component) { return int(std::lround(std::fmin(std::fmax(component, 0.0), 1.0) * 255)); }

}

NSColorPanel* NSColorPanel::sharedColorPanel()
{
    NSRef<NSColorPanel>& panel = SharedPanel();
    if (!panel)
        panel = NSMake<NSColorPanel>();
    return panel.get();
}

bool NSColorPanel::sharedColorPanelExists()
{
    return bool(SharedPanel());
}

NSColorPanel::NSColorPanel() : NSPanel(CGRectMake(240, 240, 240, 90))
{
    setTitle("Colours");
    setFloatingPanel(true);
    auto content = NSMake<NSView>(CGRectMake(0, 0, 240, 90));
    auto hex = NSMake<NSTextField>(CGRectMake(10, 54, 220, 24));
    hex->setTag(kHexFieldTag);
    m_hex = hex.get();
    content->addSubview(hex);
    auto opacity = NSMake<NSSlider>(CGRectMake(10, 14, 220, 24));
    opacity->setTag(kOpacitySliderTag);
    opacity->setMinValue(0);
    opacity->setMaxValue(100);
    m_opacity = opacity.get();
    content->addSubview(opacity);
    setContentView(content);
    showColor();
}

void NSColorPanel::setShowsAlpha(bool shows)
{
    m_showsAlpha = shows;
    m_opacity->setHidden(!shows);
}

void NSColorPanel::setColor(NSRef<NSColor> color)
{
    if (!color)
        return;
    m_color = std::move(color);
    showColor();
}

void NSColorPanel::showColor()
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", Byte(m_color->redComponent()), Byte(m_color->greenComponent()),
        Byte(m_color->blueComponent()));
    m_hex->setStringValue(text);
    m_opacity->setDoubleValue(std::round(m_color->alphaComponent() * 100));
}

bool NSColorPanel::applyHexText()
{
    std::string digits = m_hex->stringValue();
    if (!digits.empty() && digits[0] == '#')
        digits.erase(0, 1);
    if (digits.size() != 6)
        return false;
    for (char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    const unsigned long rgb = std::stoul(digits, nullptr, 16);
    const double alpha = m_showsAlpha ? m_opacity->doubleValue() / 100 : 1;
    m_color = NSColor::colorWithDeviceRed(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
        (rgb & 0xFF) / 255.0, alpha);
    showColor();
    NSRef<NSColorPanel> keepAlive(this);
    if (m_target)
        NSApplication::sharedApplication().sendAction(m_action, m_target, this);
    return true;
}

void NSColorPanel::makeKeyAndOrderFront(NSObject* sender)
{
    NSWindow::makeKeyAndOrderFront(sender);
    editHexField();
}

bool NSColorPanel::editHexField()
{
    if (firstResponder() == m_hex || !makeFirstResponder(m_hex) || firstResponder() == this)
        return false;
    m_hex->selectText();
    return true;
}

void NSColorPanel::keyDown(NSEvent& event)
{
    const std::string& chars = event.characters();
    if (chars == "\x1b") {
        close();
        return;
    }
    if (chars == "\r" || chars == "\x03") {
        if (!applyHexText())
            showColor();
        return;
    }
    // Typing with nothing else taking the keys goes into the digits, which
    // it replaces.
    if (firstResponder() == this && !(event.modifierFlags() & NSEventModifierFlagCommand) && editHexField()) {
        sendEvent(event);
        return;
    }
    NSWindow::keyDown(event);
}
