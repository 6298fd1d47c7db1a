/*
 * Gives the stored query with carriage returns as its line ends: CR LF and a lone LF each become
 * one CR.
 */
#include "Trellis/TNODBCConnProfile.h"

namespace Vireo {

unistring TNODBCConnProfile::GetQueryForDialog() const
{
    std::u16string text;
    const std::u16string& query = m_query.str();
    for (size_t i = 0; i < query.size(); ++i) {
        if (query[i] == u'\r' && i + 1 < query.size() && query[i + 1] == u'\n')
            continue;
        text += query[i] == u'\n' ? u'\r' : query[i];
    }
    return unistring(text);
}

}
