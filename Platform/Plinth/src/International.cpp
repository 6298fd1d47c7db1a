/*
 * Compares two strings by the collation rules of a locale, using ICU.
 */
#include "Plinth/International.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <memory>

namespace Vireo {

int International::Compare(const Locale& locale, const unistring& a, const unistring& b)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> coll(icu::Collator::createInstance(icu::Locale(locale.GetName().c_str()), status));
    // Without a collator the order falls back to plain code unit values, so callers still get a
    // consistent order.
    if (U_FAILURE(status) || !coll)
        return std::u16string_view(a.data(), a.size()).compare(std::u16string_view(b.data(), b.size()));
    UCollationResult r = coll->compare(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()), status);
    return U_FAILURE(status) ? 0 : static_cast<int>(r);
}

}
