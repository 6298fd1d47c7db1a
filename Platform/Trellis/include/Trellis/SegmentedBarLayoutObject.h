#pragma once

#include "Trellis/LayoutObject.h"

namespace Vireo {

// A button bar; its segments are child buttons.
class SegmentedBarLayoutObject : public LayoutObject {
public:
    SegmentedBarLayoutObject() : LayoutObject(kSegmentedBar) {}
    bool IsVertical() const { return m_vertical; }
    void SetVertical(bool v) { m_vertical = v; }
    // Index of the segment shown as active; -1 none.
    int16_t GetActiveSegment() const { return m_active; }
    void SetActiveSegment(int16_t i) { m_active = i; }

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<SegmentedBarLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    bool m_vertical = false;
    int16_t m_active = -1;
};

}
