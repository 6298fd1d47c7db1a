#pragma once

#include "Trellis/ILayoutObjectVisitor.h"
#include "Trellis/LayoutObjectStore.h"

// Every object but one; an object on a popover only while that popover is
// the one shown.
class SelectionLayoutObjectVisitor : public Vireo::ILayoutObjectVisitor {
public:
    SelectionLayoutObjectVisitor(const Vireo::LayoutObjectStore& store, const Vireo::LayoutObject* except)
        : m_store(store), m_except(except)
    {
    }
    bool ShouldIncludeObject(const Vireo::LayoutObject& object) override
    {
        if (&object == m_except)
            return false;
        const Vireo::LayoutObject* popover = object.GetOwningPopover();
        return !popover || popover->GetKey() == m_store.GetActivePopover();
    }

private:
    const Vireo::LayoutObjectStore& m_store;
    const Vireo::LayoutObject* m_except;
};
