/*
 * Formatter that limits a field to a single UTF-16 unit, both when the finished text is read and
 * while it is typed.
 */
#include "cocoa/TNXOneCharFormatter.h"

#include "AppKit/NSString.h"
#include "Plinth/unistring.h"

NS_DEFINE_CLASS_FACTORY(TNXOneCharFormatter, NSFormatter, nullptr)

std::optional<std::u16string> TNXOneCharFormatter::stringForObjectValue(NSObject* value) const
{
    auto* s = NSDynamicCast<NSString>(value);
    if (!s)
        return std::nullopt;
    return Vireo::unistring::FromUTF8(s->UTF8String()).str();
}

bool TNXOneCharFormatter::getObjectValue(std::u16string& object, const std::u16string& text) const
{
    // Empty text is accepted. When longer text is refused, object keeps its old value.
    if (text.size() > 1)
        return false;
    object = text;
    return true;
}

bool TNXOneCharFormatter::isPartialStringValid(std::u16string& partial, NSRange& proposedSelection,
    const std::u16string& original, NSRange originalSelection)
{
    if (partial.size() > 1) {
        // Typing or pasting "abc" leaves "a" with the cursor after it. Returning false reports
        // that the text was replaced.
        partial = partial.substr(0, 1);
        proposedSelection = { 1, 0 };
        return false;
    }
    return NSFormatter::isPartialStringValid(partial, proposedSelection, original, originalSelection);
}
