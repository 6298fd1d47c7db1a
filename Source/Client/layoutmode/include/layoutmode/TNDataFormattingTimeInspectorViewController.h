#pragma once

#include "AppKit/NSObject.h"

class NSTextField;

// The time panel of the inspector's data formats: choosing an option puts
// the focus in the field that goes with it.
class TNDataFormattingTimeInspectorViewController : public NSObject {
    NS_DECLARE_CLASS(TNDataFormattingTimeInspectorViewController)
public:
    TNDataFormattingTimeInspectorViewController() = default;

    void setTwentyFourField(NSTextField* field) { m_twentyFour = field; }
    void setTwelveField(NSTextField* field) { m_twelve = field; }
    void setSeparatorField(NSTextField* field) { m_separator = field; }

    void twentyFourRadioSelected(NSObject* sender);
    void twelveRadioSelected(NSObject* sender);
    // The pop-up's first item is the typed separator.
    void symbolSelected(NSObject* sender);

private:
    NSTextField* m_twentyFour = nullptr;
    NSTextField* m_twelve = nullptr;
    NSTextField* m_separator = nullptr;
};
