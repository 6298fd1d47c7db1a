/*
 * Drops single ampersands in place and turns each doubled one into one, so "&Save && Quit" becomes
 * "Save & Quit".
 */
#include "Plinth/unistring.h"

namespace Vireo {

unistring& unistring::CleanupString(int)
{
    std::u16string out;
    out.reserve(m_s.size());
    for (size_t i = 0; i < m_s.size(); ++i) {
        if (m_s[i] == u'&') {
            if (i + 1 < m_s.size() && m_s[i + 1] == u'&') {
                out.push_back(u'&');
                ++i;
            }
            continue;
        }
        out.push_back(m_s[i]);
    }
    m_s = std::move(out);
    return *this;
}

}
