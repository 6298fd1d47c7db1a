/*
 * Splits a stored description at its last bar into search keys and display text, then puts any
 * prefix above it.
 */
#include "calc/CalcListData.h"

void CalcListData::SetDescription(const Vireo::unistring& source, const Vireo::unistring& prefix)
{
    const size_t bar = source.rfind(u'|');
    if (bar == Vireo::unistring::npos) {
        searchKeys.clear();
        description = source;
    } else {
        searchKeys = source.substr(0, bar);
        description = source.substr(bar + 1);
    }
    if (!prefix.empty())
        description = prefix + u"\n\n" + description.str();
}
