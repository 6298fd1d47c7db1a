/*
 * Limits typed text to the digits 0 to 9 and turns a finished entry into a number, reading an
 * empty one as 1. Both checks run before the base class, which decides on the rest.
 */
#include "calc/CalcDialogRepetitionFormatter.h"

#include "AppKit/NSBeep.h"

NS_DEFINE_CLASS_FACTORY(CalcDialogRepetitionFormatter, TNXNumberWithUnitsFormatter, nullptr)

CalcDialogRepetitionFormatter::CalcDialogRepetitionFormatter()
{
    setAllowsFloats(false);
}

bool CalcDialogRepetitionFormatter::getObjectValue(NSRef<NSNumber>& object, const std::u16string& text,
    std::u16string* error)
{
    if (text.empty()) {
        object = NSNumber::numberWithInt(1);
        return true;
    }
    return TNXNumberWithUnitsFormatter::getObjectValue(object, text, error);
}

bool CalcDialogRepetitionFormatter::isPartialStringValid(std::u16string& partial, NSRange& proposedSelection,
    const std::u16string& original, NSRange originalSelection)
{
    // Empty text passes, so the field can be cleared; a minus sign, space or decimal point beeps.
    if (partial.find_first_not_of(u"0123456789") != std::u16string::npos) {
        NSBeep();
        return false;
    }
    return TNXNumberWithUnitsFormatter::isPartialStringValid(partial, proposedSelection, original, originalSelection);
}
