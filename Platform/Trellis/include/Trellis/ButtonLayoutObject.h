#pragma once

#include "Trellis/LayoutObject.h"
#include "Trellis/TNScript.h"

namespace Vireo {

// A button (kind 10) or popover button (kind 14); as a child of a button
// bar it is one of its segments.
class ButtonLayoutObject : public LayoutObject {
public:
    explicit ButtonLayoutObject(Kind kind = kButton) : LayoutObject(kind) {}
    const unistring& GetLabel() const { return m_label; }
    void SetLabel(unistring l) { m_label = std::move(l); }
    // A calculated label: the formula whose result the button shows; empty
    // for the fixed label.
    const unistring& GetLabelCalc() const { return m_labelCalc; }
    void SetLabelCalc(unistring c) { m_labelCalc = std::move(c); }
    // Name of the script the button performs; empty for none.
    const unistring& GetScriptName() const { return m_script; }
    void SetScriptName(unistring s) { m_script = std::move(s); }
    const unistring& GetScriptParameter() const { return m_parameter; }
    void SetScriptParameter(unistring p) { m_parameter = std::move(p); }
    // The single step the button runs in place of a script; id 0 for none.
    const TNScriptStep& GetScriptStep() const { return m_step; }
    void SetScriptStep(TNScriptStep step) { m_step = std::move(step); }
    const TNScriptStep* GetButtonStep() const override { return &m_step; }
    using LayoutObject::GetButtonStep;
    bool IsSegment() const { return m_segment; }
    void SetSegment(bool s) { m_segment = s; }
    // The popover a popover button opens.
    Key GetPopoverKey() const { return m_popover; }
    void SetPopoverKey(Key k) { m_popover = k; }
    // Where the icon sits: 0 label only, 1 icon only, 2 above the label,
    // 3 below, 4 left of it, 5 right of it; its size in points.
    enum IconPosition : uint8_t { kLabelOnly = 0, kIconOnly = 1, kIconAbove = 2, kIconBelow = 3, kIconLeft = 4,
        kIconRight = 5 };
    uint8_t GetIconPosition() const { return m_iconPosition; }
    void SetIconPosition(uint8_t p) { m_iconPosition = p; }
    int32_t GetIconSize() const { return m_iconSize; }
    void SetIconSize(int32_t s) { m_iconSize = s; }

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<ButtonLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    unistring m_label;
    unistring m_labelCalc;
    unistring m_script;
    unistring m_parameter;
    TNScriptStep m_step { 0 };
    bool m_segment = false;
    Key m_popover = kNoObjectKey;
    uint8_t m_iconPosition = kLabelOnly;
    int32_t m_iconSize = 16;
};

}
