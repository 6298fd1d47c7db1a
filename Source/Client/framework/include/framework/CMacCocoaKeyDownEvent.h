#pragma once

#include "framework/CMacKeyDownEvent.h"

#include "AppKit/NSEvent.h"

// A key-down event over a native key event, retained for the object's life.
class CMacCocoaKeyDownEvent : public CMacKeyDownEvent {
public:
    explicit CMacCocoaKeyDownEvent(NSEvent* event);

    Vireo::unistring GetInputText() const override;
    char16_t GetInputChar() const override;
    bool GetVirtualKeyCode(unsigned int& code) const override;
    bool GetCocoaEvent(void** event) const override;
    uint16_t GetModifiers() const override;
    std::unique_ptr<CMacKeyDownEvent> Duplicate() const override;

private:
    NSRef<NSEvent> m_event;
};
