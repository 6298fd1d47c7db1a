#pragma once

#include "AppKit/NSTextField.h"

// The tooltip's label: a text field with a light frame.
class DynamicToolTipTextField : public NSTextField {
    NS_DECLARE_CLASS(DynamicToolTipTextField)
public:
    DynamicToolTipTextField() = default;
    explicit DynamicToolTipTextField(CGRect frame) : NSTextField(frame) {}

    void drawRect(CGContext& context, CGRect dirtyRect) override;
};
