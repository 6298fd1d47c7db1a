#pragma once

#include "cocoa/TNDialogControllerMac.h"
#include "cocoa/TNXNumberWithUnitsFormatter.h"

#include "AppKit/NSTextField.h"

#include <string>

// The custom font size window: one size field of whole points from 1 to
// kMaximumSize. OK with text that is no size in range keeps the window
// open, tells why, and leaves the caller's size alone.
class TNCustomFontSizeControllerMac : public TNDialogControllerMac {
    NS_DECLARE_CLASS(TNCustomFontSizeControllerMac)
public:
    static constexpr int kSizeFieldTag = 10;
    static constexpr int kMaximumSize = 1638;

    void setModel(void* size) override { m_size = static_cast<int*>(size); }
    void windowDidLoad() override;
    NSTextField* sizeField() const;
    TNXNumberWithUnitsFormatter* formatter() const { return m_formatter.get(); }
    void OnOK(NSObject* sender);
    // The message of the last refused OK; empty when none was.
    const std::u16string& lastMessage() const { return m_message; }

private:
    int* m_size = nullptr;
    NSRef<TNXNumberWithUnitsFormatter> m_formatter;
    std::u16string m_message;
};
