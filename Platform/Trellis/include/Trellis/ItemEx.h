#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

namespace Vireo {

// One schema item on one side of an exchange: a stored member, a script
// step, or an element of an XML document. An item is filled from an item
// of another side of the same kind.
class ItemEx {
public:
    virtual ~ItemEx() = default;
    virtual bool IsValid() const { return true; }
    // Fills this item from the source; error 1630 when the source is not
    // of this item's kind.
    virtual Error Read(const ItemEx& source) = 0;
    // Removes the stored member.
    virtual Error Delete() { return {}; }
    virtual bool IsUserVisible() const { return true; }
    // Makes the stored member the source's item will fill.
    virtual Error Create(const ItemEx& source)
    {
        (void)source;
        return {};
    }
    virtual unistring GetName() const { return {}; }
};

}
