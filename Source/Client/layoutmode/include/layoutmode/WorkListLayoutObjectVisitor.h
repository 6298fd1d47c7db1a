/*
 * Filters objects by one bit of the store's volatile flags, looked up by key at each call, so a
 * changed mark counts from the next test.
 */
#pragma once

#include "Trellis/ILayoutObjectVisitor.h"
#include "Trellis/LayoutObjectStore.h"

// The objects marked for the current work list.
class WorkListLayoutObjectVisitor : public Vireo::ILayoutObjectVisitor {
public:
    static constexpr uint32_t kInWorkList = 0x2;

    explicit WorkListLayoutObjectVisitor(const Vireo::LayoutObjectStore& store) : m_store(store) {}
    bool ShouldIncludeObject(const Vireo::LayoutObject& object) override
    {
        return (m_store.GetVolatileFlags(object.GetKey()) & kInWorkList) != 0;
    }

private:
    // Held by reference, so the store must outlive the visitor.
    const Vireo::LayoutObjectStore& m_store;
};
