#pragma once

#include "Trellis/LayoutObject.h"

namespace Vireo {

// A tab control; its panels are its child objects of kind 12.
class TabLayoutObject : public LayoutObject {
public:
    enum Justification : uint8_t { kLeft = 0, kCenter = 1, kRight = 2, kFull = 3 };
    // How wide each tab is: its label, its label and a margin of the width
    // value, as wide as the widest label, at least or exactly the width value.
    enum WidthKind : uint16_t { kLabelWidth = 0, kLabelPlusMargin = 1, kWidestLabel = 2, kMinimumWidth = 3, kFixedWidth = 4 };
    // The option word: bits 2-3 the unit the width is shown in, bits 4-7 the
    // width kind, bit 8 all panels share one style.
    static constexpr uint16_t kUnitMask = 0x000C, kWidthKindMask = 0x00F0, kSharedStyle = 0x0100;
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
    // The width value of the width kind, in points.
    int16_t GetTabWidth() const { return m_tabWidth; }
    void SetTabWidth(int16_t w) { m_tabWidth = w; }
    // Tabs at least w wide.
    void SetMinTabWidth(int16_t w)
    {
        SetWidthKind(kMinimumWidth);
        m_tabWidth = w;
    }
    uint16_t GetTabOptions() const { return m_options; }
    void SetTabOptions(uint16_t o) { m_options = o; }
    uint16_t GetWidthKind() const { return uint16_t((m_options & kWidthKindMask) >> 4); }
    void SetWidthKind(uint16_t k) { m_options = uint16_t((m_options & ~kWidthKindMask) | ((k << 4) & kWidthKindMask)); }
    uint16_t GetWidthUnit() const { return uint16_t((m_options & kUnitMask) >> 2); }
    void SetWidthUnit(uint16_t u) { m_options = uint16_t((m_options & ~kUnitMask) | ((u << 2) & kUnitMask)); }
    bool SharesPanelStyle() const { return (m_options & kSharedStyle) != 0; }
    void SetSharesPanelStyle(bool b) { m_options = uint16_t(b ? m_options | kSharedStyle : m_options & ~kSharedStyle); }

    // Positions of the tabs, relative to the control, for labels of the given
    // widths. A tab is its label plus padding on each side, widened or fixed
    // by the width kind; tabs too wide for the control share its width.
    std::vector<TabPosition> LayoutPanels(const std::vector<int>& labelWidths, int padding) const;
    // Measures a panel's label for the layout of the tabs.
    class IPanelTextMetric {
    public:
        virtual ~IPanelTextMetric() = default;
        virtual double CalculateLabelWidth(const LayoutObject& panel) const = 0;
    };
    // The same, each panel's label measured by the metric, rounded up.
    std::vector<TabPosition> LayoutPanels(const std::vector<const LayoutObject*>& panels, const IPanelTextMetric& metric,
        int padding) const;

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<TabLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    uint8_t m_justification = kLeft;
    int16_t m_defaultPanel = 0;
    int16_t m_tabWidth = 0;
    uint16_t m_options = 0;
    // Set once a reader has met the option word.
    bool m_optionsRead = false;
};

}
