#include "AppKit/NSButton.h"

#include "AppKit/NSDrawing.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"
#include "CoreGraphics/CGContext.h"

namespace {

void AddButtonActions(NSClass& cls)
{
    cls.addAction("setTitle:", [](NSObject& self, NSObject* arg) {
        if (auto* text = NSDynamicCast<NSString>(arg))
            static_cast<NSButton&>(self).setTitle(text->UTF8String());
    });
}

}

NS_DEFINE_CLASS_FACTORY(NSButton, NSControl, AddButtonActions)
NS_DEFINE_CLASS_FACTORY(NSCheckBoxButton, NSButton, nullptr)

void NSButton::setState(NSInteger state)
{
    setNeedsDisplay(true);
    if (state != NSControlStateValueOn && state != NSControlStateValueOff)
        state = NSControlStateValueMixed;
    m_state = state;
}

bool NSButton::performKeyEquivalent(NSEvent& event)
{
    if (m_keyEquivalent.empty() || event.type() != NSEventTypeKeyDown || event.characters() != m_keyEquivalent)
        return false;
    performClick(this);
    return true;
}

NSRef<NSObject> NSButton::objectValue() const
{
    return NSNumber::numberWithInt(m_state);
}

void NSButton::setObjectValue(NSObject* value)
{
    auto* number = NSDynamicCast<NSNumber>(value);
    setState(number ? number->intValue() : NSControlStateValueOff);
}

void NSButton::performClick(NSObject* sender)
{
    if (!isEnabled())
        return;
    if (m_type == NSButtonTypeSwitch) {
        if (m_state == NSControlStateValueOff)
            m_state = NSControlStateValueOn;
        else if (m_state == NSControlStateValueOn && m_allowsMixed)
            m_state = NSControlStateValueMixed;
        else
            m_state = NSControlStateValueOff;
    } else if (m_type == NSButtonTypeRadio) {
        m_state = NSControlStateValueOn;
    }
    NSControl::performClick(sender);
}

void NSButton::drawRect(CGContext& context, CGRect)
{
    CGRect b = bounds();
    double textGrey = isEnabled() ? 0 : 0.6;
    if (m_linkStyle) {
        NSDrawText(context, m_title, b, 13, false, 0);
        // The text is drawn black; the link's colour and underline go over it.
        context.SetRGBFillColor(0, 0, 0.9);
        context.FillRect(CGRectMake(3, (b.size.height - 13) / 2, b.size.width - 6, 1));
        return;
    }
    if (m_type == NSButtonTypeMomentaryPushIn) {
        bool isDefault = m_keyEquivalent == "\r";
        NSDrawBezel(context, b, isDefault ? 0.80 : 0.95, 0.4);
        NSDrawText(context, m_title, b, 12, true, textGrey);
        return;
    }
    CGRect mark = CGRectMake(2, (b.size.height - 12) / 2, 12, 12);
    context.SetRGBFillColor(1, 1, 1);
    context.SetRGBStrokeColor(0.3, 0.3, 0.3);
    context.SetLineWidth(1);
    context.BeginPath();
    if (m_type == NSButtonTypeRadio)
        context.AddEllipseInRect(mark);
    else
        context.AddRect(mark);
    context.FillPath();
    context.BeginPath();
    if (m_type == NSButtonTypeRadio)
        context.AddEllipseInRect(mark);
    else
        context.AddRect(mark);
    context.StrokePath();
    if (m_state != NSControlStateValueOff) {
        context.SetRGBFillColor(0.1, 0.1, 0.1);
        CGRect dot = CGRectMake(mark.origin.x + 3, mark.origin.y + (m_state == NSControlStateValueMixed ? 5 : 3), 6,
            m_state == NSControlStateValueMixed ? 2 : 6);
        context.FillRect(dot);
    }
    NSDrawText(context, m_title, CGRectMake(16, 0, b.size.width - 16, b.size.height), 12, false, textGrey);
}
