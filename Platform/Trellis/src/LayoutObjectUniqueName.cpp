/*
 * Makes a name that neither the store nor an earlier reserved answer uses, by adding a number from
 * 2 upwards.
 */
#include "Trellis/LayoutObjectUniqueName.h"

#include "Trellis/LayoutObjectStore.h"

#include <string>

namespace Vireo {

bool LayoutObjectUniqueName::IsFree(const unistring& name) const
{
    return !m_given.count(name) && m_store.IsObjectNameUnique(name);
}

unistring LayoutObjectUniqueName::MakeName(const unistring& name, bool reserve, bool increment)
{
    if (name.empty())
        return name;
    unistring answer = name;
    if (!IsFree(name)) {
        std::string base = name.ToUTF8();
        const size_t digits = base.find_last_not_of("0123456789");
        // With increment, "Field 3" is cut to "Field", so counting starts again at "Field 2".
        // "Field3" has no space before the digit and goes on to "Field3 2".
        if (increment && digits != std::string::npos && digits > 0 && digits + 1 < base.size() && base[digits] == ' ')
            base.resize(digits);
        for (int n = 2;; ++n) {
            answer = unistring::FromUTF8(base + " " + std::to_string(n));
            if (IsFree(answer))
                break;
        }
    }
    // Keeps names apart that are handed out before their objects reach the store.
    if (reserve)
        m_given.insert(answer);
    return answer;
}

}
