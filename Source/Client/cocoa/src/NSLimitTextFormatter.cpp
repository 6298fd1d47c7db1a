/*
 * Stops typing that would take a text past m_textLimit: the old text is put back, a beep is
 * counted and the shared alert, if set, is called with the limit.
 */
#include "cocoa/NSLimitTextFormatter.h"

#include "AppKit/NSString.h"
#include "Plinth/unistring.h"

#include <algorithm>

NS_DEFINE_CLASS_FACTORY(NSLimitTextFormatter, NSFormatter, nullptr)

namespace {

std::function<void(int64_t)>& Alert()
{
    static std::function<void(int64_t)> alert;
    return alert;
}

int sBeeps = 0;

} // namespace

void NSLimitTextFormatter::SetOverLimitAlert(std::function<void(int64_t limit)> alert)
{
    Alert() = std::move(alert);
}

int NSLimitTextFormatter::beepCount()
{
    return sBeeps;
}

std::u16string NSLimitTextFormatter::stringForObjectValue(NSObject* value) const
{
    if (!value)
        return {};
    if (auto* s = NSDynamicCast<NSString>(value))
        return Vireo::unistring::FromUTF8(s->UTF8String()).str();
    return Vireo::unistring::FromUTF8(value->className()).str();
}

bool NSLimitTextFormatter::isPartialStringValid(std::u16string& partial, NSRange& proposedSelection,
    const std::u16string& original, NSRange originalSelection)
{
    if (proposedSelection.length != 0)
        return true;
    // An edit that adds no characters.
    size_t removed = originalSelection.length == 0 ? 1 : originalSelection.length;
    // Lets a text that is already too long be shortened. With a limit of 5, deleting one of 10
    // characters leaves 9, and 10 - 1 >= 9 accepts it.
    if (original.size() >= removed && original.size() - removed >= partial.size())
        return true;
    // A limit of zero or less means no limit; length is counted in UTF-16 units.
    if (m_textLimit <= 0 || int64_t(partial.size()) <= m_textLimit)
        return true;

    ++sBeeps;
    if (const auto& alert = Alert())
        alert(m_textLimit);
    partial = original;
    // Selects the restored text from its start, up to the limit.
    proposedSelection = { 0, NSUInteger(std::min<int64_t>(m_textLimit, int64_t(partial.size()))) };
    return false;
}
