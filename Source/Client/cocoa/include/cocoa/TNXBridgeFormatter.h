#pragma once

#include "cocoa/BridgeFormatter.h"

#include "AppKit/NSFormatter.h"

#include <memory>
#include <optional>
#include <string>

class NSObject;

// A Cocoa formatter that lets its platform-neutral validator decide.
class TNXBridgeFormatter : public NSFormatter {
    NS_DECLARE_CLASS(TNXBridgeFormatter)
public:
    BridgeFormatter* formatter() const { return m_cppFormatter.get(); }
    void setFormatter(std::unique_ptr<BridgeFormatter> formatter) { m_cppFormatter = std::move(formatter); }

    // The text of a string object; none for anything else.
    std::optional<std::u16string> stringForObjectValue(NSObject* value) const;
    // Without a validator every text is accepted as it is.
    bool getObjectValue(std::u16string& object, const std::u16string& text, std::u16string* error) const;

private:
    std::unique_ptr<BridgeFormatter> m_cppFormatter;
};
