#pragma once

#include "AppKit/NSObject.h"

// An object wrapping a pointer to a value that someone else owns.
class NSValue : public NSObject {
    NS_DECLARE_CLASS(NSValue)
public:
    static NSRef<NSValue> valueWithPointer(const void* pointer)
    {
        NSRef<NSValue> value = NSMake<NSValue>();
        value->m_pointer = pointer;
        return value;
    }
    const void* pointerValue() const { return m_pointer; }

private:
    const void* m_pointer = nullptr;
};
