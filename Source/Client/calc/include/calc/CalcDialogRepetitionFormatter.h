#pragma once

#include "cocoa/TNXNumberWithUnitsFormatter.h"

// The repetitions field of a calculation field: whole numbers only, no
// grouping; an empty text stands for 1.
class CalcDialogRepetitionFormatter : public TNXNumberWithUnitsFormatter {
    NS_DECLARE_CLASS(CalcDialogRepetitionFormatter)
public:
    CalcDialogRepetitionFormatter();

    bool getObjectValue(NSRef<NSNumber>& object, const std::u16string& text, std::u16string* error) override;
    // A character other than a digit is refused with a beep.
    bool isPartialStringValid(std::u16string& partial, NSRange& proposedSelection, const std::u16string& original,
        NSRange originalSelection) override;
};
