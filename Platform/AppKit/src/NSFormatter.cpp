/*
 * Registers the formatter class, whose default check accepts every partial string.
 */
#include "AppKit/NSFormatter.h"

NS_DEFINE_CLASS(NSFormatter, NSObject, nullptr)

bool NSFormatter::isPartialStringValid(std::u16string&, NSRange&, const std::u16string&, NSRange)
{
    return true;
}
