#pragma once

#include "Trellis/LayoutObject.h"

namespace Vireo {

// A panel of a tab control (kind 12) or of a slide control (kind 17).
class PanelLayoutObject : public LayoutObject {
public:
    explicit PanelLayoutObject(Kind kind = kTabPanel) : LayoutObject(kind) {}
    // The literal label; empty while the label is a formula.
    const unistring& GetLabel() const { return m_label; }
    void SetLabel(unistring l)
    {
        m_label = std::move(l);
        m_labelCalc.clear();
    }
    // The label as a calculation: a literal label as a text constant in
    // double quotes, else the formula.
    unistring GetPanelCalcText() const;
    // A lone text constant becomes the literal label; any other formula is
    // kept as written and evaluated where the label is shown.
    void SetPanelCalcText(const unistring& calc);
    // The formula of a label that is not a text constant; empty otherwise.
    const unistring& GetLabelCalc() const { return m_labelCalc; }

    static unistring QuoteText(const unistring& text);
    // The text of a formula that is one text constant and nothing else.
    static bool UnquoteText(const unistring& calc, unistring& text);

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<PanelLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    unistring m_label;
    unistring m_labelCalc;
};

}
