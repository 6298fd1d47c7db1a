/*
 * Declares a forward iterator whose position is before the first item until Next returns true.
 * First rewinds it without fetching the keys again.
 */
#pragma once

#include "docwindow/IKeyedObjectCollectionIterator.h"

#include <cstdint>
#include <vector>

namespace Vireo {
class TNLayout;
class TNLayoutCatalog;
}

class LayoutKeyCollectionIterator : public IKeyedObjectCollectionIterator {
public:
    LayoutKeyCollectionIterator(const Vireo::TNLayoutCatalog& catalog, const Vireo::TNLayout* current, bool showHidden);
    void First() override { m_next = 0; m_key = 0; }
    bool Next() override;
    Vireo::unistring CurrentItemName() const override;
    uint64_t CurrentItemKey() const override { return m_key; }

private:
    bool Qualifies(uint32_t key) const;

    const Vireo::TNLayoutCatalog& m_catalog;
    const Vireo::TNLayout* m_current;
    bool m_showHidden;
    /* Keys copied at construction, so later changes to the catalog's order don't show up in a
       running iteration. */
    std::vector<uint32_t> m_members;
    size_t m_next = 0;
    uint32_t m_key = 0;
};
