#pragma once

#include "Trellis/ILayoutObjectVisitor.h"
#include "Trellis/LayoutPartList.h"

#include <cstdint>

// The objects whose top lies in one part of the layout.
class LayoutPartVisitor : public Vireo::ILayoutObjectVisitor {
public:
    LayoutPartVisitor(int16_t part, const Vireo::LayoutPartList& parts) : m_part(part), m_parts(parts) {}
    bool ShouldIncludeObject(const Vireo::LayoutObject& object) override
    {
        return m_parts.PartAt(object.GetBounds().top) == m_part;
    }

private:
    int16_t m_part;
    const Vireo::LayoutPartList& m_parts;
};
