/*
 * Converts an NSString value to UTF-16 text and takes edited text back, letting an optional C++
 * formatter reject or rewrite it.
 */
#include "cocoa/TNXBridgeFormatter.h"

#include "AppKit/NSString.h"

NS_DEFINE_CLASS_FACTORY(TNXBridgeFormatter, NSFormatter, nullptr)

std::optional<std::u16string> TNXBridgeFormatter::stringForObjectValue(NSObject* value) const
{
    auto* s = NSDynamicCast<NSString>(value);
    if (!s)
        return std::nullopt;
    return Vireo::unistring::FromUTF8(s->UTF8String()).str();
}

bool TNXBridgeFormatter::getObjectValue(std::u16string& object, const std::u16string& text,
    std::u16string* error) const
{
    // Without a formatter the text is accepted as typed.
    if (!m_cppFormatter) {
        object = text;
        return true;
    }
    Vireo::unistring output;
    Vireo::unistring message;
    // On rejection object keeps its old value, and a message is requested only if the caller
    // passed somewhere to put it.
    if (m_cppFormatter->GetStringValue(Vireo::unistring(text), output, error ? &message : nullptr)) {
        object = output.str();
        return true;
    }
    if (error)
        *error = message.str();
    return false;
}
