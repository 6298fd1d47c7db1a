#pragma once

#include "Trellis/LayoutObject.h"

namespace Vireo {

class TNWindowModel;

class SegmentedBarLayoutObject : public LayoutObject {
public:
    SegmentedBarLayoutObject() : LayoutObject(kSegmentedBar) {}
    bool IsVertical() const { return m_vertical; }
    void SetVertical(bool v) { m_vertical = v; }
    // Index of the segment shown as active; -1 none.
    int16_t GetActiveSegment() const { return m_active; }
    void SetActiveSegment(int16_t i) { m_active = i; }
    // A calculation that chooses the active segment on every record: a
    // number is the segment's place (from 1), a text its object name.
    const unistring& GetActiveSegmentCalc() const { return m_activeCalc; }
    void SetActiveSegmentCalc(unistring calc) { m_activeCalc = std::move(calc); }
    bool HasCalculatedActiveSegment() const { return !m_activeCalc.empty(); }
    // The segment the calculation chooses on the record (the main row, or
    // the portal row for a bar in a portal); 0 for none, for a calculation
    // that does not parse or evaluate, and for a bar without one.
    Key EvaluateActiveSegment(const TNWindowModel& window, uint64_t mainRow, uint64_t portalRow) const;

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<SegmentedBarLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    bool m_vertical = false;
    int16_t m_active = -1;
    unistring m_activeCalc;
};

}
