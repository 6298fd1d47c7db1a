/*
 * Takes the system's number and date formats from ICU's default locale and compares two locales by
 * separators and date order, so that differently named locales with the same formats count as
 * equal.
 */
#include "app/SystemFormats.h"

#include <unicode/uloc.h>

#include <string>

Vireo::DBLocale SYSFMT_SystemLocale()
{
    std::string name = uloc_getDefault();
    // The C and POSIX locales write values as the files do.
    if (name.empty() || name == "en_US_POSIX")
        return SYSFMT_FileLocale();
    return Vireo::DBLocale { name };
}

Vireo::DBLocale SYSFMT_FileLocale() { return Vireo::DBLocale {}; }

bool SYSFMT_FormatsDiffer(const Vireo::DBLocale& a, const Vireo::DBLocale& b)
{
    return a.DecimalSeparator() != b.DecimalSeparator() || a.GroupingSeparator() != b.GroupingSeparator()
        || a.DateOrder() != b.DateOrder() || a.DateSeparator() != b.DateSeparator();
}
