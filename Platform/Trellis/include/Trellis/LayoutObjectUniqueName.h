#pragma once

#include "Plinth/unistring.h"

#include <set>

namespace Vireo {

class LayoutObjectStore;

// Object names for one operation that adds objects to a store: a name
// is free when no object of the store has it and this generator did not
// give it out before.
class LayoutObjectUniqueName {
public:
    explicit LayoutObjectUniqueName(const LayoutObjectStore& store) : m_store(store) {}

    // The name itself when free, else the name with the next free number
    // after it ("Name 2" gives "Name 3"); empty stays empty. With reserve
    // the answer is taken; without increment a number the name already
    // ends in is kept as part of its base.
    unistring MakeName(const unistring& name, bool reserve, bool increment);

private:
    bool IsFree(const unistring& name) const;

    const LayoutObjectStore& m_store;
    std::set<unistring> m_given;
};

}
