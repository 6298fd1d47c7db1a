/*
 * Boxes a std::string as an NSObject, built through a factory and given no setter.
 */
#pragma once

#include "AppKit/NSObject.h"

#include <string>

// A text object, kept as UTF-8.
class NSString : public NSObject {
    NS_DECLARE_CLASS(NSString)
public:
    static NSRef<NSString> stringWithUTF8String(std::string text) { return NSRef<NSString>(new NSString(std::move(text))); }
    // The reference is valid only while this object lives.
    const std::string& UTF8String() const { return m_text; }

private:
    explicit NSString(std::string text) : m_text(std::move(text)) {}
    std::string m_text;
};
