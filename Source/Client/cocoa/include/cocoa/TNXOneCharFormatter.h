#pragma once

#include "AppKit/NSFormatter.h"

#include <optional>
#include <string>

class NSObject;

// A field of at most one character: a longer paste keeps its first.
class TNXOneCharFormatter : public NSFormatter {
    NS_DECLARE_CLASS(TNXOneCharFormatter)
public:
    // The text of a string object; none for anything else.
    std::optional<std::u16string> stringForObjectValue(NSObject* value) const;
    // Accepts texts of 0 or 1 character (UTF-16 units).
    bool getObjectValue(std::u16string& object, const std::u16string& text) const;
    bool isPartialStringValid(std::u16string& partial, NSRange& proposedSelection, const std::u16string& original,
        NSRange originalSelection) override;
};
