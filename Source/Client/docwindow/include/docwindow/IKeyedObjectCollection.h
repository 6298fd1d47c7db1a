#pragma once

#include "docwindow/IKeyedObjectCollectionIterator.h"

#include <memory>

// Named, keyed items a toolbar lists (layouts, finds).
class IKeyedObjectCollection {
public:
    virtual ~IKeyedObjectCollection() = default;
    virtual std::unique_ptr<IKeyedObjectCollectionIterator> CreateIterator() = 0;
    // Ends the iterator; an empty pointer is left alone.
    virtual void DestroyIterator(std::unique_ptr<IKeyedObjectCollectionIterator>& iterator) { iterator.reset(); }
};
