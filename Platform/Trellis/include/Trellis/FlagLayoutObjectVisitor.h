#pragma once

#include "Trellis/ILayoutObjectVisitor.h"

#include <cstdint>

namespace Vireo {

// Takes the objects whose flag word has each flag set with SetFlag on or
// off as asked; with no flag set it takes every object.
class FlagLayoutObjectVisitor : public ILayoutObjectVisitor {
public:
    void SetFlag(uint32_t flag, bool value)
    {
        m_mask |= flag;
        m_values = value ? (m_values | flag) : (m_values & ~flag);
    }
    bool ShouldIncludeObject(const LayoutObject& object) override
    {
        return (object.GetFlags() & m_mask) == m_values;
    }

private:
    uint32_t m_mask = 0;
    uint32_t m_values = 0;
};

}
