#pragma once

#include "AppKit/NSObject.h"

#include <string>
#include <vector>

// Converts a bound value for display and back; registered by name for the
// bindings of nib controls. The base passes values through unchanged.
class NSValueTransformer : public NSObject {
    NS_DECLARE_CLASS(NSValueTransformer)
public:
    virtual NSRef<NSObject> transformedValue(NSObject* value) const { return NSRef<NSObject>(value); }
    virtual bool allowsReverseTransformation() const { return false; }
    virtual NSRef<NSObject> reverseTransformedValue(NSObject* value) const { return NSRef<NSObject>(value); }

    // Null removes the name.
    static void setValueTransformerForName(NSRef<NSValueTransformer> transformer, const std::string& name);
    static NSValueTransformer* valueTransformerForName(const std::string& name);
    static std::vector<std::string> valueTransformerNames();
    static void removeAll();
};
