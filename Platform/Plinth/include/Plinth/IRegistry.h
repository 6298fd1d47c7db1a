#pragma once

#include "Plinth/unistring.h"

namespace Vireo {

// The outside libraries' view of the program's preference store: texts
// under a section and a key.
class IRegistry {
public:
    // True when a non-empty text is stored; otherwise out becomes the
    // default (or empty) and the answer is false.
    virtual bool Read(const unistring& section, const unistring& key, unistring& out,
        const unistring* defaultValue = nullptr) = 0;
    virtual bool Write(const unistring& section, const unistring& key, const unistring& text) = 0;
    // Removes every preference whose key begins with the prefix.
    virtual bool DeleteKey(const unistring& prefix) = 0;

protected:
    ~IRegistry() = default;
};

}
