#pragma once

#include "AppKit/NSObject.h"

#include <string>

struct NSRange {
    NSUInteger location = 0;
    NSUInteger length = 0;
    friend bool operator==(const NSRange&, const NSRange&) = default;
};

// Turns values into text and checks partial edits as the user types.
// Texts are UTF-16, ranges count UTF-16 units.
class NSFormatter : public NSObject {
    NS_DECLARE_CLASS(NSFormatter)
public:
    // The proposed text and selection may be replaced; false refuses the
    // edit (the field then shows what the formatter left in them).
    virtual bool isPartialStringValid(std::u16string& partial, NSRange& proposedSelection,
        const std::u16string& original, NSRange originalSelection);
};
