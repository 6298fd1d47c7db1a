#pragma once

#include "Plinth/unistring.h"

#include <map>

namespace Vireo {

// Tables that took another name in the destination, by their source name,
// so that what refers to them finds them again.
class TNTableNameRemap {
public:
    void Add(const unistring& from, const unistring& to) { m_names[from] = to; }
    // The new name, or the name itself.
    const unistring& Map(const unistring& name) const
    {
        auto it = m_names.find(name);
        return it == m_names.end() ? name : it->second;
    }
    bool empty() const { return m_names.empty(); }

private:
    std::map<unistring, unistring> m_names;
};

}
