#pragma once

#include "AppKit/NSObject.h"

class NSTextField;

// The number panel of the inspector's data formats: turning an option on
// puts the focus in the field that goes with it.
class TNDataFormattingNumberInspectorViewController : public NSObject {
    NS_DECLARE_CLASS(TNDataFormattingNumberInspectorViewController)
public:
    TNDataFormattingNumberInspectorViewController() = default;

    void setNumDecimalField(NSTextField* field) { m_decimals = field; }
    void setThousandSepField(NSTextField* field) { m_thousands = field; }

    void decimalSelected(NSObject* sender);
    void thousandSelected(NSObject* sender);

private:
    NSTextField* m_decimals = nullptr;
    NSTextField* m_thousands = nullptr;
};
