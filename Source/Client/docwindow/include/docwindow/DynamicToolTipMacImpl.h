#pragma once

#include "AppKit/NSObject.h"
#include "CoreGraphics/CGGeometry.h"

#include <string>

class DynamicToolTipTextField;
class NSWindow;

// The tooltip window and its label; one shared instance at a time.
class DynamicToolTipMacImpl : public NSObject {
    NS_DECLARE_CLASS(DynamicToolTipMacImpl)
public:
    DynamicToolTipMacImpl();
    ~DynamicToolTipMacImpl() override;

    static void setStringAtPosition(const std::string& text, const CGPoint* point);
    static void discardToolTip();
    // The shared instance, or null when none is shown.
    static DynamicToolTipMacImpl* sharedInstance();

    void setString(const std::string& text, const CGPoint* point);
    NSWindow* window() const { return m_window.get(); }
    DynamicToolTipTextField* textField() const { return m_textField.get(); }

private:
    NSRef<NSWindow> m_window;
    NSRef<DynamicToolTipTextField> m_textField;
    // The measuring attribute the label's text is drawn with: its point size.
    double m_textAttributes = 0;
};
