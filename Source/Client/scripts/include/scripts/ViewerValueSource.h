#pragma once

#include "Plinth/unistring.h"

#include <set>
#include <vector>

// What a data viewer page lists: it refreshes its rows and answers their
// count and names, and drops rows by name.
class ViewerValueSource {
public:
    virtual ~ViewerValueSource() = default;
    virtual void Refresh() = 0;
    virtual int GetCount() const = 0;
    virtual Vireo::unistring GetName(int row) const = 0;
    // Drops the rows whose names are in names; their names go to removed.
    virtual void Remove(const std::set<Vireo::unistring>& names, std::vector<Vireo::unistring>& removed) = 0;
    virtual void Clear(bool all, bool flag) = 0;
};
