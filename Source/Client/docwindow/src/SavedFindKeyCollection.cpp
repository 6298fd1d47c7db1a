/*
 * Hands out an iterator that is already at its end: Next() returns false on the first call, so a
 * Next() loop runs zero times.
 */
#include "docwindow/SavedFindKeyCollection.h"

namespace {

class EmptyIterator : public IKeyedObjectCollectionIterator {
public:
    void First() override {}
    bool Next() override { return false; }
    Vireo::unistring CurrentItemName() const override { return {}; }
    uint64_t CurrentItemKey() const override { return 0; }
};

}

std::unique_ptr<IKeyedObjectCollectionIterator> SavedFindKeyCollection::CreateIterator()
{
    return std::make_unique<EmptyIterator>();
}
