#pragma once

#include "Trellis/LayoutObject.h"

namespace Vireo {

// A tab control; its panels are its child objects of kind 12.
class TabLayoutObject : public LayoutObject {
public:
    enum Justification : uint8_t { kLeft = 0, kCenter = 1, kRight = 2, kFull = 3 };
    struct TabPosition {
        int left = 0;
        int width = 0;
        friend bool operator==(const TabPosition&, const TabPosition&) = default;
    };

    TabLayoutObject() : LayoutObject(kTabControl) {}
    uint8_t GetJustification() const { return m_justification; }
    void SetJustification(uint8_t j) { m_justification = j; }
    // Index of the panel shown first.
    int16_t GetDefaultPanel() const { return m_defaultPanel; }
    void SetDefaultPanel(int16_t i) { m_defaultPanel = i; }
    int16_t GetMinTabWidth() const { return m_minTabWidth; }
    void SetMinTabWidth(int16_t w) { m_minTabWidth = w; }

    // Positions of the tabs, relative to the control, for labels of the given
    // widths. A tab is its label plus padding on each side and no narrower
    // than the minimum; tabs too wide for the control share its width.
    std::vector<TabPosition> LayoutPanels(const std::vector<int>& labelWidths, int padding) const;

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<TabLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    uint8_t m_justification = kLeft;
    int16_t m_defaultPanel = 0;
    int16_t m_minTabWidth = 0;
};

}
