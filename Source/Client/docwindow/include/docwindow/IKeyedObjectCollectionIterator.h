#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

// Walks the named, keyed items of a collection. Next must be called once
// before the first item is read.
class IKeyedObjectCollectionIterator {
public:
    virtual ~IKeyedObjectCollectionIterator() = default;
    virtual void First() = 0;
    // False when no item is left.
    virtual bool Next() = 0;
    virtual Vireo::unistring CurrentItemName() const = 0;
    virtual uint64_t CurrentItemKey() const = 0;
};
