/*
 * Holds indexes in a std::set, which keeps them ascending and ignores duplicates: adding 5, 2, 5
 * gives a count of 2 and a firstIndex of 2.
 */
#pragma once

#include "AppKit/NSObject.h"

#include <cstddef>
#include <set>

// A set of indexes (the selected rows of a list).
class NSIndexSet : public NSObject {
    NS_DECLARE_CLASS(NSIndexSet)
public:
    // The largest size_t; a set holding only this index would answer firstIndex as an empty one
    // does.
    static constexpr size_t NSNotFound = size_t(-1);

    static NSRef<NSIndexSet> indexSet() { return NSMake<NSIndexSet>(); }
    static NSRef<NSIndexSet> indexSetWithIndex(size_t index)
    {
        NSRef<NSIndexSet> set = indexSet();
        set->addIndex(index);
        return set;
    }

    size_t count() const { return m_indexes.size(); }
    // NSNotFound when empty.
    size_t firstIndex() const { return m_indexes.empty() ? NSNotFound : *m_indexes.begin(); }
    bool containsIndex(size_t index) const { return m_indexes.count(index) != 0; }
    void addIndex(size_t index) { m_indexes.insert(index); }
    const std::set<size_t>& indexes() const { return m_indexes; }

private:
    std::set<size_t> m_indexes;
};
