/*
 * Collects owned units and keeps a running total of their widths.
 */
#pragma once

#include "text/XTextUnit.h"

#include <memory>
#include <vector>

class XTextUnitGroup {
public:
    XTextUnitGroup() = default;
    virtual ~XTextUnitGroup() = default;
    /* The width is read before the move, because u is null afterwards. */
    void AddTextUnit(std::unique_ptr<XITextUnit> u) { m_width += u->GetWidth(); m_units.push_back(std::move(u)); }
    float GetWidth() const { return m_width; }
    std::vector<std::unique_ptr<XITextUnit>>& Units() { return m_units; }

private:
    std::vector<std::unique_ptr<XITextUnit>> m_units;
    float m_width = 0;
};
